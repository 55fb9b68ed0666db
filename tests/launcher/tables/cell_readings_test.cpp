/*
 * Checks the table helpers through case tables run in loops: how a row is classed, the lenient
 * JSON field writer, reading a cell as an integer, a float or text, and whether text fits GBK. It
 * also checks stored-path separators and that streamed GBK conversion and compression give the
 * same bytes as a whole conversion. Finally it checks that the JSON string and number writers
 * produce the same text as nlohmann's dump. Each failing case prints its input.
 */
#include "common/text_codec.h"
#include "common/zlib_util.h"
#include "launcher/tables/cell_readings.h"
#include "launcher/tables/gbk_stream.h"
#include "launcher/tables/json_text.h"
#include "launcher/tables/stored_path.h"

#include <gtest/gtest.h>

#include <limits>

using namespace launchsmith;
using Kind = TSheetCell::Kind;

namespace {

// These helpers fill a TSheetCell in the order kind, integer, double, text, and set only the field
// that belongs to the kind.
TSheetCell Text(std::string_view text)
{
    return {Kind::Text, 0, 0, text};
}
TSheetCell Int(std::int64_t value)
{
    return {Kind::Integer, value, 0, {}};
}
TSheetCell Dbl(double value)
{
    return {Kind::Double, 0, value, {}};
}

} // namespace

// Blank or control-only text ends the table. Only a leading "//" makes a comment, so a single
// slash or a "//" after spaces is a data row.
TEST(CellReadings, RowTest)
{
    const struct {
        std::string_view text;
        int kind;
    } cases[] {
        {"", kEndOfTable},   {" \t\r\n", kEndOfTable}, {std::string_view("\0\x01 ", 3), kEndOfTable},
        {"//", kCommentRow}, {"//注释", kCommentRow},  {"/", kDataRow},
        {"/x/", kDataRow},   {" //", kDataRow}, // the slashes are tested untrimmed
        {"1", kDataRow},     {"  a  ", kDataRow},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckRow(c.text), c.kind) << '"' << c.text << '"';
}

// The writer should return true exactly when the object gains the key. Blank text writes nothing
// and text is trimmed. With asInteger set, text that does not parse in full (trailing letters, a
// decimal, an inner space, or 20 digits beyond int64) still writes 0 rather than nothing.
TEST(CellReadings, TolerantWriter)
{
    const struct {
        std::string_view text;
        bool asInteger;
        const char* json; // the object after the write
    } cases[] {
        {"", false, "{}"},
        {" \t ", true, "{}"},
        {" 比奇 ", false, R"({"k":"比奇"})"},
        {"0", false, R"({"k":"0"})"},
        {"12", true, R"({"k":12})"},
        {" -7 ", true, R"({"k":-7})"},
        {"+4", true, R"({"k":4})"},
        {"12a", true, R"({"k":0})"},
        {"7.5", true, R"({"k":0})"},
        {"1 2", true, R"({"k":0})"},
        {"99999999999999999999", true, R"({"k":0})"},
    };
    for (const auto& c : cases) {
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        EXPECT_EQ(SetJsonField(object, "k", c.text, c.asInteger), std::string_view(c.json) != "{}") << c.text;
        EXPECT_EQ(object.dump(), c.json) << '"' << c.text << '"';
    }
}

TEST(CellReadings, IntegerFloatAndTextOfEachCellKind)
{
    const struct {
        TSheetCell cell;
        std::int64_t integer;
        double real;
        std::string_view text;
    } cases[] {
        {{}, 0, 0, ""},
        {Int(-12), -12, -12, "-12"},
        {Dbl(5.5), 5, 5.5, "5.5"},
        {Dbl(-1.9), -1, -1.9, "-1.9"},
        {Dbl(3.0), 3, 3, "3"},
        {Dbl(0.1), 0, 0.1, "0.1"},
        {Dbl(1e300), 0, 1e300, "1e+300"},
        {Text(" 42 "), 42, 42, " 42 "},
        {Text("2.5"), 0, 2.5, "2.5"},
        {Text("+2.5"), 0, 2.5, "+2.5"},
        {Text("abc"), 0, 0, "abc"},
        {Text("nan"), 0, 0, "nan"},
        {Text("inf"), 0, 0, "inf"},
        {Text(""), 0, 0, ""},
    };
    for (const auto& c : cases) {
        // Each failure is labelled with the cell's text.
        SCOPED_TRACE(std::string(CellText(c.cell)));
        EXPECT_EQ(CellInteger(c.cell), c.integer);
        EXPECT_EQ(CellFloat(c.cell), c.real);
        EXPECT_EQ(CellText(c.cell), c.text);
    }
    EXPECT_EQ(CellFloat(Dbl(std::numeric_limits<double>::infinity())), 0);
}

// The euro sign must fit GBK, but an emoji must not.
TEST(CellReadings, GbkFit)
{
    EXPECT_TRUE(FitsGbk(""));
    EXPECT_TRUE(FitsGbk("plain ?"));
    EXPECT_TRUE(FitsGbk("金创药€"));
    EXPECT_FALSE(FitsGbk("音效😀"));
}

// The path keeps its own separator style. "/" stays "/" when the separator is removed. The folder
// of "D:\\Data" is "D:\\", and a bare name has an empty folder.
TEST(StoredPath, FolderTexts)
{
    const struct {
        std::string_view path, withSep, withoutSep, folder;
    } cases[] {
        {"/srv/Envir/Data", "/srv/Envir/Data/", "/srv/Envir/Data", "/srv/Envir"},
        {"/srv/Envir/Data/", "/srv/Envir/Data/", "/srv/Envir/Data", "/srv/Envir"},
        {"D:\\Vel\\Envir\\Data", "D:\\Vel\\Envir\\Data\\", "D:\\Vel\\Envir\\Data", "D:\\Vel\\Envir"},
        {"D:\\Data\\", "D:\\Data\\", "D:\\Data", "D:\\"},
        {"/Data", "/Data/", "/Data", "/"},
        {"/", "/", "/", "/"},
        {"Data", "Data/", "Data", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WithTrailingSeparator(c.path), c.withSep) << c.path;
        EXPECT_EQ(WithoutTrailingSeparator(c.path), c.withoutSep) << c.path;
        EXPECT_EQ(StoredFolderOf(WithoutTrailingSeparator(c.path)), c.folder) << c.path;
    }
    // Joining uses the folder's separator style, and an empty folder gives the bare name.
    EXPECT_EQ(JoinStoredPath("D:\\Envir", "ItemDescList.txt"), "D:\\Envir\\ItemDescList.txt");
    EXPECT_EQ(JoinStoredPath("/srv/Envir", "ItemDescList.txt"), "/srv/Envir/ItemDescList.txt");
    EXPECT_EQ(JoinStoredPath("", "ItemDescList.txt"), "ItemDescList.txt");
}

TEST(GbkStream, SameBytesAsAWholeConversion)
{
    // Long enough for several slices, with double-byte characters across every slice boundary.
    std::string long_text;
    // The text is grown past 300 * 1024 = 307200 bytes so the converter works through several
    // slices.
    for (int i = 0; long_text.size() < 300 * 1024; ++i)
        long_text += "{\"name\":\"模型" + std::to_string(i) + "\",\"v\":1.5},";
    // "\xE9\x87" is a cut-off UTF-8 sequence, checked to convert exactly as the whole conversion
    // does.
    const std::string cases[] {"", "plain ascii", "金创药", "a金b€c😀d", std::string("\xE9\x87", 2), long_text};
    for (const std::string& text : cases) {
        const std::string gbk = common::Utf8ToGbk(text);
        std::string appended = "x";
        AppendGbk(text, appended);
        EXPECT_EQ(appended, "x" + gbk) << text.substr(0, 40);
        const std::string stream = CompressAsGbk(text, 2);
        // The stream must begin with the zlib header bytes 78 5E, whose level bits read as 1 in
        // launcher_reader.
        EXPECT_EQ(stream.substr(0, 2), "\x78\x5e");
        EXPECT_EQ(common::ZlibInflate(stream, 1 << 24), gbk) << text.substr(0, 40);
    }
}

// Strings must match dump with no indent, ensure_ascii off and the replace error handler, so the
// truncated, surrogate and overlong byte runs must become the same replacement text. The fourth
// string gives its length as 9 so the leading NUL is kept.
TEST(JsonText, SameTextAsTheLibrarysDump)
{
    const std::string strings[] {"",
                                 "plain",
                                 "金创药 \"引号\" back\\slash /",
                                 std::string("\x00\x01\b\f\n\r\t\x1f\x7f", 9),
                                 "😀€",
                                 "bad \xE9\x87 tail",
                                 "\xED\xA0\x80 surrogate",
                                 "\xC0\xAF overlong"};
    for (const std::string& s : strings) {
        std::string out;
        AppendJsonString(out, s);
        EXPECT_EQ(out,
                  nlohmann::ordered_json(s).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    }
    // -0.0, neighbours such as 1e15 and 1e16 or 1e-4 and 1e-5, and 1e300 must each give the
    // library's exact text.
    const double doubles[] {0.0, -0.0, 1.0, -10.0, 0.5, 0.1, 1.2, 20.7, 1e15, 1e16, 1e-4, 1e-5, 1e300, 123456.789};
    for (const double d : doubles) {
        std::string out;
        AppendJsonNumber(out, d);
        EXPECT_EQ(out, nlohmann::ordered_json(d).dump()) << d;
    }
    // The int64 extremes check that the writer handles both ends of the range.
    const std::int64_t integers[] {0, -1, 42, std::numeric_limits<std::int64_t>::min(),
                                   std::numeric_limits<std::int64_t>::max()};
    for (const std::int64_t n : integers) {
        std::string out;
        AppendJsonNumber(out, n);
        EXPECT_EQ(out, nlohmann::ordered_json(n).dump());
    }
}
