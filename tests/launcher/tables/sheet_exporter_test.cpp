#include "launcher/tables/sheet_exporter.h"

#include "common/digests.h"
#include "common/text_codec.h"
#include "common/zlib_util.h"
#include "launcher/tables/gbk_stream.h"
#include "tests/launcher/tables/table_workbooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace launchsmith;

namespace {

// A stream of a head and a tail compressed apart inflates to both, whatever the pieces.
TEST(SplitDeflater, InflatesToHeadAndTail)
{
    std::string large;
    for (int i = 0; large.size() < 3 * 1024 * 1024; ++i)
        large += "{\"id\":" + std::to_string(i * 7919 % 100003) + ",\"file\":\"\xD2\xF4\xD0\xA7" + std::to_string(i) +
                 ".wav\"},";
    struct Case {
        const char* name;
        std::string head;
        std::vector<std::string> tail;
    };
    const Case cases[] {
        {"no tail", "{\"LableName\":\"x\",\"Ver\":\"0123\",\"Value\":", {}},
        {"empty pieces", "head", {"", "", ""}},
        {"one piece", "head", {"[1,2,3]}"}},
        {"the head repeated in the tail", "abcabcabc", {"abcabcabc", "abcabcabc"}},
        {"many small pieces of a large tail", "h", {}},
        {"one large piece", "{\"Value\":", {large}},
    };
    for (Case c : cases) {
        if (std::string(c.name) == "many small pieces of a large tail")
            for (std::size_t at = 0; at < large.size(); at += 4093)
                c.tail.push_back(large.substr(at, 4093));
        TSplitDeflater deflater(kCfgDataZlibLevel);
        std::string whole = c.head;
        for (const std::string& piece : c.tail) {
            deflater.FeedTail(piece);
            whole += piece;
        }
        const std::string stream = deflater.Finish(c.head);
        EXPECT_EQ(stream.substr(0, 2), "\x78\x5e") << c.name;
        EXPECT_EQ(common::ZlibInflate(stream, 1 << 26), whole) << c.name;
    }
}

// A sheet of several chunks of rows gives the same document, file and lossy rows with one writer
// as with four; the file is the document in GBK, the "Ver" the digest of the "Value" text.
TEST(ExportSheet, SameDocumentAndFileForAnyNumberOfWriters)
{
    const TTableMap& map = *FindTableMap("cfg_sound");
    TXlsSheet sheet;
    ASSERT_TRUE(sheet.Open(tables_test::TableWorkbooks() / "many_rows" / "cfg_sound.xls"));
    const TSheetDocument one = ExportSheet(map, sheet, 1);
    const TSheetDocument four = ExportSheet(map, sheet, 4);
    EXPECT_EQ(four.sDocument, one.sDocument);
    EXPECT_EQ(four.LossyRows, one.LossyRows);
    EXPECT_EQ(common::ZlibInflate(four.sFileBytes, 1 << 26), common::ZlibInflate(one.sFileBytes, 1 << 26));

    // Rows 1..7000 of the sheet, but for the comment rows every 500; emoji in rows 7, 1507, ...
    const std::vector<std::uint32_t> lossy {7, 1507, 3007, 4507, 6007};
    EXPECT_EQ(one.LossyRows, lossy);
    std::string value = "[";
    for (int i = 1; i <= 7000; ++i) {
        if (i % 500 == 0)
            continue;
        if (value.size() > 1)
            value += ',';
        value += "{\"id\":" + std::to_string(i) + ",\"file\":\"音效" + std::to_string(i) + (i % 1500 == 7 ? "😀" : "") +
                 ".wav\"}";
    }
    value += ']';
    const std::string expected = R"({"LableName":"cfg_sound","Ver":")" +
                                 common::MD5DigestToHex(common::MD5OfString(value)) + R"(","Value":)" + value + "}";
    EXPECT_EQ(one.sDocument, expected);
    EXPECT_EQ(common::ZlibInflate(four.sFileBytes, 1 << 26), common::Utf8ToGbk(expected));

    // A stop ends the work on the sheet, with any number of writers; a signal no one gave does not.
    TStopSignal stop;
    EXPECT_EQ(ExportSheet(map, sheet, 4, &stop).sDocument, expected);
    stop.Stop();
    for (unsigned writers : {1u, 4u})
        EXPECT_THROW(ExportSheet(map, sheet, writers, &stop), TExportStopped) << writers;
}

} // namespace
