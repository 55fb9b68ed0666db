/*
 * Tests IniFile, which parses INI bytes into sections and keys, answers look-ups without regard to
 * case, and writes changes back while keeping the bytes of every untouched line. FromBytes picks
 * the text encoding from a byte order mark, or without one from whether the bytes decode as UTF-8,
 * and ToBytes writes in that same encoding with CR LF line ends. The tests also cover parsing of
 * integers and booleans, the numbered list of lines that no reader uses, headers without their
 * closing bracket, and loading and saving real files with owner-only permissions.
 */
#include "common/ini_file.h"
#include "common/paths.h"
#include "common/text_codec.h"
#include "tests/fixtures/file_util.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
using common::IniFile;

TEST(IniFile, LookupIgnoresCaseTrimsAndTakesTheFirstMatch)
{
    IniFile ini = IniFile::FromBytes("; comment\r\n"
                                     "[Setup]\r\n"
                                     "  Port  =  7000  \r\n"
                                     "port=9999\r\n"
                                     "Name=\"  quoted  \"\r\n"
                                     "Single='x'\r\n"
                                     "Half=\"open\r\n"
                                     "Empty=\r\n"
                                     "Eq=a=b\r\n"
                                     "no equals sign\r\n"
                                     "[setup]\r\n"
                                     "Later=1\r\n"
                                     "[ Other ]\n"
                                     "Port=1\n");
    // Section and key names match without case and with the spaces around them trimmed; of the two
    // Port keys, the first one, 7000, wins.
    EXPECT_EQ(ini.ReadString("SETUP", "PORT", "d"), "7000");
    EXPECT_EQ(ini.ReadInteger("setup", "port", 0), 7000);
    // Quotes are stripped only when the same quote opens and closes the value, and the spaces
    // inside are kept; a lone opening quote stays part of the value.
    EXPECT_EQ(ini.ReadString("Setup", "Name", "d"), "  quoted  ");
    EXPECT_EQ(ini.ReadString("Setup", "Single", "d"), "x");
    EXPECT_EQ(ini.ReadString("Setup", "Half", "d"), "\"open");
    // Only the first '=' separates the key from the value.
    EXPECT_EQ(ini.ReadString("Setup", "Eq", "d"), "a=b");
    // Only the first [Setup] is searched.
    EXPECT_FALSE(ini.ValueExists("Setup", "Later"));
    EXPECT_EQ(ini.ReadInteger("Other", "Port", 0), 1);
    // The section name " Other " is trimmed, and the second [setup] adds no second name to the
    // list.
    EXPECT_EQ(ini.SectionNames(), (std::vector<std::string> {"Setup", "Other"}));
    // A line with no '=' and a comment line define no keys.
    EXPECT_FALSE(ini.ValueExists("Setup", "no equals sign"));
    EXPECT_FALSE(ini.ValueExists("Setup", "; comment"));
}

TEST(IniFile, MissingAndEmptyAreDifferent)
{
    IniFile ini = IniFile::FromBytes("[Setup]\r\nEmpty=\r\nBlank=   \r\nFlag=\r\n");
    EXPECT_EQ(ini.Value("Setup", "Empty"), std::optional<std::string>(""));
    EXPECT_EQ(ini.ReadString("Setup", "Empty", "default"), "");
    // A value of nothing but spaces trims to the empty string, which still counts as present.
    EXPECT_EQ(ini.ReadString("Setup", "Blank", "default"), "");
    EXPECT_EQ(ini.Value("Setup", "Missing"), std::nullopt);
    EXPECT_EQ(ini.ReadString("Setup", "Missing", "default"), "default");
    EXPECT_EQ(ini.ReadString("NoSection", "Empty", "default"), "default");
    // An empty value is not a number: numbers and flags take their default.
    EXPECT_EQ(ini.ReadInteger("Setup", "Empty", 42), 42);
    // Flag's empty value is not a number either, so ReadBool returns its default of true.
    EXPECT_TRUE(ini.ReadBool("Setup", "Flag", true));
}

TEST(IniFile, IntegersAndBooleansAsTheProfileReaderTakesThem)
{
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    };
    const Case cases[] = {
        {"0", 0},
        {"12", 12},
        {"+12", 12},
        {"-12", -12},
        {"007", 7},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"-2147483648", INT32_MIN},
        {"-2147483649", std::nullopt},
        {"0x1F", 31},
        {"0X1f", 31},
        {"$FF", 255},
        {"x10", 16},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"0x100000000", std::nullopt},
        {"0x", std::nullopt},
        {"$", std::nullopt},
        {"", std::nullopt},
        {"12x", std::nullopt},
        {"1 2", std::nullopt},
        {"abc", std::nullopt},
        {"-", std::nullopt},
        {"1.5", std::nullopt},
        {"0xG", std::nullopt},
    };
    // Decimal takes an optional sign; hex follows 0x, 0X, $ or x; anything left over fails. Hex
    // may fill 32 bits, so $FFFFFFFF wraps to -1, but 0x100000000 needs 33 bits and fails; decimal
    // must fit in int32, so 2147483648 fails.
    for (const Case& c : cases)
        EXPECT_EQ(IniFile::ParseInteger(c.text), c.value) << c.text;

    // ReadBool parses the value as an integer: any non-zero number is true, zero is false, and
    // text such as true is not a number, so the default is returned.
    IniFile ini = IniFile::FromBytes("[S]\r\nA=1\r\nB=0\r\nC=2\r\nD=true\r\nE=-1\r\nF=0x0\r\n");
    EXPECT_TRUE(ini.ReadBool("S", "A", false));
    EXPECT_FALSE(ini.ReadBool("S", "B", true));
    EXPECT_TRUE(ini.ReadBool("S", "C", false));
    EXPECT_FALSE(ini.ReadBool("S", "D", false)); // not a number: the default
    EXPECT_TRUE(ini.ReadBool("S", "D", true));
    EXPECT_TRUE(ini.ReadBool("S", "E", false));
    EXPECT_FALSE(ini.ReadBool("S", "F", true));
}

TEST(IniFile, WritingKeepsEveryUntouchedLineAndAppendsNewKeysToTheirSection)
{
    // A foreign GBK byte sequence that does not decode must survive untouched.
    const std::string original = "; operator's notes\n"
                                 "\n"
                                 "[Setup]\n"
                                 "Port=7000 \n"
                                 "; keep me\n"
                                 "Unknown=\xB5\xC7\xC2\xBC\xFF\x20\n"
                                 "port=duplicate\n"
                                 "\n"
                                 "; about the next section\n"
                                 "[Other]\r\n"
                                 "X=1";
    IniFile ini = IniFile::FromBytes(original);
    // The key matches without case, so the first Port line is rewritten in place, and the later
    // port line is left as it is.
    ini.WriteInteger("SETUP", "port", 8000);
    ini.WriteString("Setup", "NewKey", "新值");
    ini.WriteBool("Setup", "Flag", true);
    ini.WriteString("Fresh", "K", "line\r\nbreak");
    // New keys go after the section's last key line, ahead of the blank line and the comment
    // before [Other]. A new section is added at the end after a blank line, the CR LF inside a
    // value becomes two spaces, and every line ends in CR LF, including the last one that had no
    // line end.
    EXPECT_EQ(ini.ToBytes(), "; operator's notes\r\n"
                             "\r\n"
                             "[Setup]\r\n"
                             "Port=8000\r\n"
                             "; keep me\r\n"
                             "Unknown=\xB5\xC7\xC2\xBC\xFF\x20\r\n"
                             "port=duplicate\r\n"
                             "NewKey=\xD0\xC2\xD6\xB5\r\n"
                             "Flag=1\r\n"
                             "\r\n"
                             "; about the next section\r\n"
                             "[Other]\r\n"
                             "X=1\r\n"
                             "\r\n"
                             "[Fresh]\r\n"
                             "K=line  break\r\n");

    IniFile again = IniFile::FromBytes(ini.ToBytes());
    EXPECT_EQ(again.ReadInteger("Setup", "Port", 0), 8000);
    EXPECT_EQ(again.ReadString("Setup", "NewKey", ""), "新值");
    // 0xFF is no GBK character: carried as an escape, and written back as the byte it was.
    EXPECT_EQ(again.ReadString("Setup", "Unknown", ""), "登录\xED\xB3\xBF");
    // Reading drops the trailing space, so the copy's value ends at the 0xFF byte restored from
    // its escape.
    again.WriteString("Setup", "Copy", again.ReadString("Setup", "Unknown", ""));
    EXPECT_NE(again.ToBytes().find("Copy=\xB5\xC7\xC2\xBC\xFF\r\n"), std::string::npos);
    // Writing what a key already reads as leaves its line alone.
    IniFile same = IniFile::FromBytes("[S]\r\nN=08\r\nB=2\r\nT=\"x\"\r\n");
    // N=08 already reads as 8, B=2 as true and the quoted x as x, so none of these lines change.
    // Writing different values afterwards rewrites the lines as 9 and 0.
    same.WriteInteger("S", "N", 8);
    same.WriteBool("S", "B", true);
    same.WriteString("S", "T", "x");
    EXPECT_EQ(same.ToBytes(), "[S]\r\nN=08\r\nB=2\r\nT=\"x\"\r\n");
    same.WriteInteger("S", "N", 9);
    same.WriteBool("S", "B", false);
    EXPECT_EQ(same.ToBytes(), "[S]\r\nN=9\r\nB=0\r\nT=\"x\"\r\n");
    // The two spaces that replaced the line break read back as they were written.
    EXPECT_EQ(again.ReadString("Fresh", "K", ""), "line  break");
    // Untouched files come back unchanged apart from the line ends.
    EXPECT_EQ(IniFile::FromBytes("[A]\r\nB=1\r\n").ToBytes(), "[A]\r\nB=1\r\n");
    // An empty object writes no bytes at all.
    EXPECT_EQ(IniFile().ToBytes(), "");
}

TEST(IniFile, ByteOrderMarksSelectTheEncodingForReadAndWrite)
{
    const std::string utf16 =
        common::EncodeTextBytes("; 注释\r\n[Setup]\r\nName=热血\r\n", common::TextEncoding::Utf16LeBom);
    // The UTF-16 LE mark decides the encoding. Left unchanged, the file writes back byte for byte,
    // mark included, and a new key is also written in UTF-16.
    IniFile ini = IniFile::FromBytes(utf16);
    EXPECT_EQ(ini.Encoding(), common::TextEncoding::Utf16LeBom);
    EXPECT_EQ(ini.ReadString("setup", "name", ""), "热血");
    EXPECT_EQ(ini.ToBytes(), utf16);
    ini.WriteString("Setup", "Dir", "E:\\岚岐");
    EXPECT_EQ(ini.ToBytes(), common::EncodeTextBytes("; 注释\r\n[Setup]\r\nName=热血\r\nDir=E:\\岚岐\r\n",
                                                     common::TextEncoding::Utf16LeBom));

    IniFile utf8 = IniFile::FromBytes("\xEF\xBB\xBF[S]\nK=\xE7\x99\xBB\n");
    EXPECT_EQ(utf8.ReadString("S", "K", ""), "登");
    // A UTF-8 mark is kept on writing, while LF line ends become CR LF.
    EXPECT_EQ(utf8.ToBytes(), "\xEF\xBB\xBF[S]\r\nK=\xE7\x99\xBB\r\n");

    // Bytes without a mark that do not decode as UTF-8 are read as GBK.
    IniFile gbk = IniFile::FromBytes("[S]\r\nK=\xB5\xC7\r\n");
    EXPECT_EQ(gbk.ReadString("S", "K", ""), "登");
}

TEST(IniFile, FilesWithoutMarkStayInTheEncodingTheyWereReadIn)
{
    // UTF-8 without a mark, as Linux editors save it: read as UTF-8, written back as UTF-8.
    IniFile utf8 = IniFile::FromBytes("[Setup]\nTitle=\xE7\x83\xAD\xE8\xA1\x80\n");
    EXPECT_EQ(utf8.Encoding(), common::TextEncoding::Utf8);
    EXPECT_EQ(utf8.ReadString("Setup", "Title", ""), "热血");
    // Bytes that decode as UTF-8 without a mark keep the file in UTF-8, so the new value is
    // written as UTF-8 bytes.
    utf8.WriteString("Setup", "SearchDir", "D:\\岚岐");
    EXPECT_EQ(utf8.ToBytes(),
              "[Setup]\r\nTitle=\xE7\x83\xAD\xE8\xA1\x80\r\nSearchDir=D:\\\xE5\xB2\x9A\xE5\xB2\x90\r\n");

    // GBK stays GBK, and so does a plain ASCII file that gets Chinese text written into it.
    IniFile gbk = IniFile::FromBytes("[Setup]\r\nTitle=\xC8\xC8\xD1\xAA\r\n");
    EXPECT_EQ(gbk.ReadString("Setup", "Title", ""), "热血");
    gbk.WriteString("Setup", "Title", "登录");
    // The rewritten Title keeps its CR LF and takes GBK bytes in place of the old ones.
    EXPECT_EQ(gbk.ToBytes(), "[Setup]\r\nTitle=\xB5\xC7\xC2\xBC\r\n");
    IniFile ascii = IniFile::FromBytes("[Setup]\r\nPort=8800\r\n");
    ascii.WriteString("Setup", "Title", "登");
    EXPECT_EQ(ascii.ToBytes(), "[Setup]\r\nPort=8800\r\nTitle=\xB5\xC7\r\n");
}

TEST(IniFile, UnreadLinesAreNumberedForTheLog)
{
    IniFile ini = IniFile::FromBytes("; note\r\n\r\n[Setup]\r\nPort=1\r\ngarbage\r\n=novalue\r\n  [Other]  \r\nK=v");
    EXPECT_EQ(ini.UnreadLines(), (std::vector<int> {5, 6}));
    EXPECT_TRUE(IniFile::FromBytes("[S]\r\nA=1\r\n").UnreadLines().empty());
}

// A line that begins with "[" starts a section even without its "]": the keys below it are read
// there, so the line is never reported as ignored, and writing keeps it byte for byte.
TEST(IniFile, AHeaderWithoutItsBracketStillStartsTheSection)
{
    const struct {
        std::string header;
        std::string name;
    } cases[] = {
        {"[Setup", "Setup"},
        {"[Setup   ", "Setup"},
        {"[Setup\t \t", "Setup"},
        {"  \t[ Setup ", "Setup"},
        {"[Setup;comment", "Setup;comment"},
        {"[Setup;comment]", "Setup;comment"},
        {"[Setup] after", "Setup"},
        {"[Setup]]", "Setup"},
        {"[", ""},
        {"[  ", ""},
        {"[]", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        // The section before it ends there: its keys are not read into that one.
        const std::string bytes = "[Other]\r\nA=0\r\n" + c.header + "\r\nPort=7000\r\n; note\r\n";
        IniFile ini = IniFile::FromBytes(bytes);
        EXPECT_TRUE(ini.UnreadLines().empty()) << ini.UnreadLines().front();
        // The name is the text after '[' up to the first ']' or the end of the line, trimmed; a
        // ';' inside does not start a comment, and text after ']' is ignored.
        EXPECT_TRUE(ini.SectionExists(c.name));
        EXPECT_EQ(ini.ReadInteger(c.name, "Port", 0), 7000);
        EXPECT_FALSE(ini.ValueExists("Other", "Port"));
        EXPECT_EQ(ini.ToBytes(), bytes);
        // A value written as it reads changes nothing; a new key goes below the last key of that
        // section, and every other line keeps its bytes.
        ini.WriteInteger(c.name, "Port", 7000);
        EXPECT_EQ(ini.ToBytes(), bytes);
        ini.WriteString(c.name, "Title", "x");
        // The new key lands after Port, the section's last key, and before the comment line.
        EXPECT_EQ(ini.ToBytes(), "[Other]\r\nA=0\r\n" + c.header + "\r\nPort=7000\r\nTitle=x\r\n; note\r\n");
    }
    // Lines that only look like a header are still what a reader ignores.
    const IniFile near = IniFile::FromBytes("[Setup]\r\nx[Other\r\nSetup]\r\nPort=1\r\n");
    EXPECT_EQ(near.UnreadLines(), (std::vector<int> {2, 3}));
    EXPECT_EQ(near.ReadInteger("Setup", "Port", 0), 1);

    // The same in a UTF-16 file, under a Chinese section name.
    const std::string wide = common::EncodeText("[设置\r\nPort=5\r\n", common::TextEncoding::Utf16LeBom);
    // The mark is put in front by hand, so the file begins with it and the header is decoded from
    // UTF-16.
    const std::string file = std::string(common::ByteOrderMark(common::TextEncoding::Utf16LeBom)) + wide;
    IniFile utf16 = IniFile::FromBytes(file);
    EXPECT_TRUE(utf16.UnreadLines().empty());
    EXPECT_EQ(utf16.ReadInteger("设置", "Port", 0), 5);
    EXPECT_EQ(utf16.ToBytes(), file);
}

TEST(IniFile, LoadAndSaveFiles)
{
    fs::path d = fixtures::FreshTempDir("ini-files");
    IniFile ini;
    // Loading a missing file counts as success and leaves the object empty.
    EXPECT_TRUE(ini.Load(d / "missing.ini"));
    EXPECT_FALSE(ini.SectionExists("Setup"));

    ini.WriteString("Setup", "WClientPass", "secret");
    // Saving with FileAccess::Private gives the file owner-only read and write, mode 0600.
    ASSERT_TRUE(ini.Save(d / "Config.ini", common::FileAccess::Private));
    struct stat st {};
    ASSERT_EQ(stat((d / "Config.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(common::ReadWholeFile(d / "Config.ini"), "[Setup]\r\nWClientPass=secret\r\n");

    IniFile back;
    ASSERT_TRUE(back.Load(d / "Config.ini"));
    EXPECT_EQ(back.ReadString("Setup", "WClientPass", ""), "secret");

    std::string error;
    fs::create_directories(d / "folder.ini");
    // Loading a directory fails, reports an error that names the path, and drops the sections
    // loaded before.
    EXPECT_FALSE(back.Load(d / "folder.ini", &error));
    EXPECT_EQ(error, "无法读取 " + (d / "folder.ini").string() + "：该位置是一个文件夹");
    EXPECT_FALSE(back.SectionExists("Setup"));
    fs::remove_all(d);
}

TEST(IniFile, SectionValuesInFileOrder)
{
    IniFile ini = IniFile::FromBytes("[Server]\r\nB=2\r\nA=1\r\nb=3\r\n;x=9\r\n");
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // Pairs come in file order. The later b is a duplicate of B under case-blind matching and is
    // dropped, and the commented line is skipped.
    EXPECT_EQ(ini.SectionValues("server"), (Pairs {{"B", "2"}, {"A", "1"}}));
    EXPECT_TRUE(ini.SectionValues("none").empty());
}
