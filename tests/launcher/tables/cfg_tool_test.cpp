/*
 * Checks the table export tool TCfgTool end to end. A fixture copies the test workbooks into a
 * fresh Envir/Data folder and runs the tool with callbacks that capture log lines, log clearing
 * and messages. Each written table is read back by inflating it and converting it from GBK. The
 * tests match every spreadsheet table's LableName/Ver/Value frame against expected JSON, with Ver
 * being the MD5 of the Value text, and check how broken, missing, folder or pipe inputs and
 * unwritable outputs are logged while the run goes on. A second fixture puts shell scripts in
 * place of the workbook reader, so a reader that hangs, crashes or sends bad frames is shown to
 * cost only its own workbook.
 */
#include "common/digests.h"
#include "common/paths.h"
#include "common/text6bit.h"
#include "common/text_codec.h"
#include "common/versioned_values.h"
#include "common/zlib_util.h"
#include "launcher/configurator/maker_state.h"
#include "launcher/tables/cell_readings.h"
#include "launcher/tables/cfg_tool.h"
#include "launcher/tables/xls_sheet.h"
#include "tests/fixtures/file_util.h"
#include "tests/launcher/tables/table_workbooks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace launchsmith;
using ::testing::HasSubstr;

namespace {

// A server folder Envir/Data with the test workbooks inside the program folder.
class CfgTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets its own empty temporary root, and TearDown removes it, so tables from one
        // test never reach another.
        root_ = fixtures::FreshTempDir("cfg_tool");
        envir_ = root_ / "Envir";
        data_ = envir_ / "Data";
        // With the program folder equal to the root, cfgData, the word list and Config.ini are all
        // looked for and written under the temporary root.
        program_ = root_; // the program folder is the working folder
        fs::create_directories(data_);
        fs::create_directories(program_);
        // Only regular files are copied, so the variant subfolders of the workbook set
        // (empty_first, lossy, many_rows) stay out of Data and are copied in by single tests on
        // purpose.
        for (const auto& entry : fs::directory_iterator(tables_test::TableWorkbooks()))
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), data_ / entry.path().filename());
        state_.SetProgramDir(root_);
        // GVersionedValues is global, so it is cleared both before and after each test to keep one
        // test's values out of the next.
        common::GVersionedValues().Clear();
    }
    void TearDown() override
    {
        fs::remove_all(root_);
        common::GVersionedValues().Clear();
    }

    TCfgTool Tool()
    {
        // The three callbacks are matched by their signatures: the first appends a log line, the
        // second empties the log, and the third records a message as "caption|text" so that one
        // string comparison checks both parts.
        return TCfgTool(state_, {[this](const std::string& line) { log_.push_back(line); }, [this] { log_.clear(); },
                                 [this](const std::string& text, std::string_view caption) {
                                     messages_.push_back(std::string(caption) + "|" + text);
                                 }});
    }
    // The word list name is resolved against the program folder, as NoWordListNoTableAndNoLogLine
    // shows, and the default fixture never writes that file.
    bool Run() { return Tool().Run(data_.string(), "sensitive_words.txt"); }

    // Tables are written under cfgData in the program folder, named by label with no extension.
    fs::path TablePath(std::string_view label) const { return program_ / "cfgData" / std::string(label); }
    // The document of a written table, back in UTF-8; nothing when there is no file.
    std::optional<std::string> Document(std::string_view label) const
    {
        const auto bytes = common::ReadWholeFile(TablePath(label));
        if (!bytes)
            return std::nullopt;
        EXPECT_EQ(bytes->substr(0, 2), "\x78\x5e") << label << ": a zlib stream at level 2";
        // After the zlib header is checked, the stream is inflated and then decoded from GBK, so
        // that expectations can be written as plain UTF-8.
        const auto text = common::ZlibInflate(*bytes, 1 << 24);
        EXPECT_TRUE(text.has_value()) << label;
        // A failed inflate has already been reported by the EXPECT above, and value_or("") then
        // yields a string that fails later comparisons instead of throwing.
        return common::GbkToUtf8(text.value_or(""));
    }
    bool Logged(std::string_view line) const { return std::find(log_.begin(), log_.end(), line) != log_.end(); }

    fs::path root_, envir_, data_, program_;
    TMakerState state_;
    // Starting the log with "(before)" lets the tests see whether the tool cleared it:
    // EachMapOnItsWorkbook expects it to be gone, and MissingDataFolderShowsOnlyAMessage expects
    // it to be still there.
    std::vector<std::string> log_ {"(before)"};
    std::vector<std::string> messages_;
};

// Splits a spreadsheet document into its label, "Ver" and "Value" texts; fails the test when its
// frame is not {"LableName":..,"Ver":"<32 hex>","Value":..}.
struct TParts {
    std::string label, ver, value;
};
TParts SplitDocument(const std::string& doc)
{
    TParts parts;
    const std::string head = "{\"LableName\":\"";
    // The separators are searched literally. The text `","Ver":"` is 9 characters long and the hex
    // MD5 is 32 characters long, so a well-formed Value separator starts exactly 41 characters
    // after verAt.
    const std::size_t verAt = doc.find("\",\"Ver\":\"");
    const std::size_t valueAt = doc.find("\",\"Value\":");
    // rfind(head, 0) can only match at position 0, so this is a starts-with test.
    EXPECT_EQ(doc.rfind(head, 0), 0u) << doc;
    EXPECT_NE(verAt, std::string::npos) << doc;
    EXPECT_EQ(valueAt, verAt + 9 + 32) << doc;
    EXPECT_EQ(doc.back(), '}');
    // A bad frame returns empty parts before any substr call, so the offsets below are only used
    // once they are known to fit. The failures are already recorded by the EXPECTs above.
    if (doc.rfind(head, 0) != 0 || verAt == std::string::npos || valueAt != verAt + 9 + 32)
        return parts;
    parts.label = doc.substr(head.size(), verAt - head.size());
    parts.ver = doc.substr(verAt + 9, 32);
    // The text `","Value":` is 10 characters long, so the value starts at valueAt + 10. Its length
    // leaves out those 10 characters and the closing brace: doc.size() - valueAt - 11.
    parts.value = doc.substr(valueAt + 10, doc.size() - valueAt - 11);
    return parts;
}

// The "Value" of each table, written from its column map and the rows of make_table_workbooks.py.
struct TExpectedTable {
    std::string_view label;
    std::string_view value;
};
const TExpectedTable kExpected[] {
    {"cfg_att_score",
     R"([{"Idx":1,"name":"攻击","nbvalue":"100","type":2,"desc":"物理攻击","isshow":1,"color":255,"sort":3,"ys":0,"excolor":"#FF0000","noshowtips":0},)"
     R"({"Idx":2,"name":"防御","nbvalue":"5.5","type":7,"desc":"","isshow":0,"color":0,"sort":1,"ys":0,"excolor":"","noshowtips":1}])"},
    {"cfg_auction_type",
     R"([{"id":1,"firstlevel":1,"firstlevelname":"武器","secondlevel":10,"secondlevelname":"剑","stdmode":"5,6","condition":"lv>10 \"x\""}])"},
    {"cfg_buff",
     R"([{"ID":7,"name":"中毒","front_sfx":"a","front_sfx_stuck":"b","behind_sfx":"c","behind_sfx_stuck":"d","no_item":0,"no_skill":1,"no_move":0,"icon":12,"tips":"持续掉血","param":"1|2","time":"30","offline":1,"Priority":5,"unique":0,"group":2,"buffshow":1,"showtype":3,"time_tips":1}])"},
    {"cfg_colour_style",
     R"([{"id":1,"style":2,"style_color":"#FFFFFF","size":12,"underline":0,"colour":"红","shadow_color":0,"shadow_offset":1}])"},
    {"cfg_colour_style-win32",
     R"([{"id":2,"style":3,"style_color":"#000000","size":14,"underline":1,"colour":"蓝","shadow_color":255,"shadow_offset":2}])"},
    {"cfg_damage_number",
     R"([{"id":1,"name":"暴击","enable":1,"type":2,"res":"res/num","prefix":"b_","width":20,"height":30,"zOrder":5,"isAudio":0,"animID":100,"shake":1,"own_param":"1,2","other_param":"3,4","offset_param":"0,-10","damage_type":1}])"},
    {"cfg_game_data", R"({"MaxLevel":"200","ServerName":"传奇","Empty":""})"},
    {"cfg_magicinfo",
     R"([{"magicID":1,"skillgroup":1,"magName":"火球术","job":1,"desc":"发射火球","priority":0,"type":1,"icon":10,"launchmode":1,"launchmode_pc":2,"action":3,"autoMinDis":1,"minDis":1,"maxDis":8,"bestPos":2,"isline":0,"locktarget":1,"isonoff":0,"addition":0,"maxDis_pc":9,"skilltype":1,"magiclock":0,"replace":0,"HeroMagicName":"英雄火球","forceDis":0,"drivingreplace":1}])"},
    {"cfg_mapdesc",
     R"([{"mapid":"3","x":120,"y":45,"showname":"比奇城","color":"#00FF00","outline":1,"imgpath":"img/a.png"},)"
     R"({"mapid":"0","x":0,"imgpath":"x"},)"
     R"({"mapid":"5","x":0,"y":-3,"showname":"n","outline":4}])"},
    {"cfg_menulayer", R"([{"id":1,"group_id":2,"name":"背包","index":3,"openlevel_id":"10","show":1,"father_id":0}])"},
    {"cfg_mission", R"([{"id":1,"DisplayOrder":1,"misstype":2,"head":"主线","body":"击杀怪物","jump":15},)"
                    R"({"id":2,"DisplayOrder":2,"misstype":1,"head":"支线","body":""},)"
                    R"({"id":3,"DisplayOrder":3,"misstype":1,"head":"h","body":"b","jump":0}])"},
    {"cfg_model_info",
     R"([{"index":1,"id":100,"type":2,"sex":0,"dir":4,"hud_top":1.5,"blendmode":1,"stand_pos_x":0.5,"stand_pos_y":-0.25,)"
     R"("idle_interval":100.0,"walk_interval":0.6,"run_interval":0.5,"attack_interval":0.8,"magic_interval":1.0,)"
     R"("die_interval":1.2,"stuck_interval":0.3,"sitdown_interval":0.4,"mining_interval":0.9,"born_interval":2.0,)"
     R"("showstand_interval":0.7,"ready_interval":0.25,"changeshape_interval":1.5,"enlarge":1.2,"offsetx":-10.0,"offsety":20.0,)"
     R"("solePC_appr":"appr1","solePC_modelpak":"pak.zip","solePC_frameindex":"0,1,2","solePC_framecount":8,)"
     R"("solePC_framespeed":100,"solePC_drawmode":1,"solePC_x":-5,"solePC_y":6},)"
     R"({"index":2,"id":0,"type":0,"stand_pos_x":2.5,"enlarge":0.0,"solePC_appr":"中文"}])"},
    {"cfg_pick_set", R"([{"group":1,"name":"金币"},{"group":0,"name":"空白后注释"},{"group":2,"name":"药品"}])"},
    {"cfg_setup",
     R"([{"ID":1,"content":"c","text":"t","group":1,"group2":2,"group_text":"gt","default":1.0,"platform":0,"order":3,"default1":5,"default2":6,"mainpos":"1,2","imgpath":"img","tips":"提示"},)"
     R"({"ID":2,"content":"c2","text":"t2","group":0,"group2":0,"group_text":"","default":0.5,"platform":1,"order":1,"default2":0}])"},
    {"cfg_skill_present",
     R"([{"id":1,"name":"雷电","job":2,"launchID":10,"flyID":11,"hitID":12,"launchDir":0,"flyDir":1,"hitDir":2,"delaytime":100,"flyDelayTime":200,"hitDelayTime":300,"pos":1,"launchSound":"s1.wav","flySound":5,"hitSound":6,"type":1,"hitPos":0,"flySpeed":800,"needTarget":1,"linkSkill":0,"skillgensui":"gs"}])"},
    {"cfg_sound", R"([{"id":1,"file":"sound/a.wav"},{"id":2,"file":"技能/b.wav"}])"},
    {"cfg_tipicon", R"([{"idx":1,"order":2,"img":3},{"idx":2,"order":1,"img":4}])"},
    {"cfg_redpoint",
     R"([{"id":1,"group":2,"level":30,"ids":"1,2,3","levelCondition":"lv>=30","VarCondition":"var1","currencyCondition":"gold>100","offset":"10,10","BindCurrency":"绑定元宝"}])"},
};

} // namespace

TEST_F(CfgTool, EachMapOnItsWorkbook)
{
    ASSERT_TRUE(Run());
    // An entry missing from kExpected, or one too many, fails here before the loop can index past
    // either list.
    ASSERT_EQ(std::size(kExpected), TableMaps().size());
    for (std::size_t i = 0; i < std::size(kExpected); ++i) {
        const TExpectedTable& expected = kExpected[i];
        SCOPED_TRACE(std::string(expected.label));
        // TableMaps()[i] is compared with the expected label at the same index, so the tool has to
        // export in this fixed order.
        EXPECT_EQ(TableMaps()[i].sLabel, expected.label) << "order of the run";
        const auto doc = Document(expected.label);
        ASSERT_TRUE(doc.has_value());
        const TParts parts = SplitDocument(*doc);
        EXPECT_EQ(parts.label, expected.label);
        EXPECT_EQ(parts.value, expected.value);
        // Ver is recomputed from the Value text alone, not from the whole document, so a change to
        // the frame around the value does not alter Ver.
        EXPECT_EQ(parts.ver, common::MD5DigestToHex(common::MD5OfString(parts.value)));
        EXPECT_TRUE(Logged("导出成功: " + std::string(expected.label)));
    }
    // The first entry is the first table's success line rather than "(before)", which shows that
    // the clear callback ran before any logging.
    EXPECT_EQ(log_.front(), "导出成功: cfg_att_score") << "the log is cleared first";
    // The last line must be the closing line with the relative output folder, written with
    // backslashes whatever the platform.
    EXPECT_EQ(log_.back(), "导出完成.目录: .\\cfgData\\");
    EXPECT_TRUE(messages_.empty());
}

TEST_F(CfgTool, SecondRunWritesIdenticalFiles)
{
    ASSERT_TRUE(Run());
    // One spreadsheet table and one text table are kept, so both kinds of output are checked for
    // byte-for-byte repeatability, compression included.
    const auto first = common::ReadWholeFile(TablePath("cfg_model_info"));
    const auto firstText = common::ReadWholeFile(TablePath("FilterItemList"));
    ASSERT_TRUE(first && firstText);
    ASSERT_TRUE(Run());
    EXPECT_EQ(common::ReadWholeFile(TablePath("cfg_model_info")), first);
    EXPECT_EQ(common::ReadWholeFile(TablePath("FilterItemList")), firstText);
}

TEST_F(CfgTool, BrokenWorkbookMidRunIsLoggedAndTheRunGoesOn)
{
    // Bytes that are not a workbook, under a name the tool expects, make this table fail partway
    // through the run.
    fixtures::WriteBytes(data_ / "cfg_game_data.xls", "this is not a workbook");
    ASSERT_TRUE(Run());
    EXPECT_TRUE(Logged("表格文件已损坏或无法读取：cfg_game_data.xls"));
    EXPECT_FALSE(fs::exists(TablePath("cfg_game_data")));
    // Tables after the broken one in the run order, and the text tables, must still be written.
    for (std::string_view later : {"cfg_magicinfo", "cfg_redpoint", "FilterItemList", "TzItemDescList"})
        EXPECT_TRUE(fs::exists(TablePath(later))) << later;
    EXPECT_EQ(log_.back(), "导出完成.目录: .\\cfgData\\");
}

TEST_F(CfgTool, MissingWorkbookIsLoggedAndItsOldTableKept)
{
    fs::remove(data_ / "cfg_buff.xls");
    // An old table is placed where the missing workbook's output would go, to show that a missing
    // source leaves it untouched.
    fixtures::WriteBytes(TablePath("cfg_buff"), "old table");
    ASSERT_TRUE(Run());
    // The logged path is the data folder string joined to the workbook name with "/".
    EXPECT_TRUE(Logged("表格不存在: " + data_.string() + "/cfg_buff.xls"));
    EXPECT_EQ(common::ReadWholeFile(TablePath("cfg_buff")), "old table");
    EXPECT_TRUE(fs::exists(TablePath("cfg_colour_style")));
}

TEST_F(CfgTool, AWorkbookNameTakenByAFolderOrAPipeIsNamedAsSuch)
{
    // Both exist: "表格不存在" would send the operator looking for a file that is there.
    fs::remove(data_ / "cfg_buff.xls");
    // A directory and a FIFO both exist under a workbook name. If the FIFO were opened for reading
    // it would wait for a writer, so this test finishing at all shows the tool checked the file
    // type first.
    fs::create_directory(data_ / "cfg_buff.xls");
    fs::remove(data_ / "cfg_sound.xls");
    // mkfifo returns 0 on success. Any other result stops the test before Run.
    ASSERT_EQ(::mkfifo((data_ / "cfg_sound.xls").c_str(), 0600), 0);
    ASSERT_TRUE(Run());
    for (const char* name : {"cfg_buff.xls", "cfg_sound.xls"}) {
        const std::string path = data_.string() + "/" + name;
        EXPECT_TRUE(Logged("表格不是普通文件（可能是文件夹或管道）: " + path)) << name;
        EXPECT_FALSE(Logged("表格不存在: " + path)) << name;
    }
    EXPECT_TRUE(fs::exists(TablePath("cfg_colour_style")));
}

TEST_F(CfgTool, AClientTextFileNameTakenByAFolderOrAPipeIsNamedAndItsOldTableKept)
{
    // Read as missing, the pipe would replace the table with an empty one and say it exported.
    fs::create_directory(envir_ / "FilterItemList.txt");
    // Only two of the text files are replaced by a folder and a pipe. TzItemDescList.txt is never
    // created here and is still expected to export, so a plain missing text file counts as a
    // success.
    ASSERT_EQ(::mkfifo((envir_ / "ItemDescList.txt").c_str(), 0600), 0);
    for (const char* label : {"FilterItemList", "ItemDescList"})
        fixtures::WriteBytes(TablePath(label), "old table");
    ASSERT_TRUE(Run());
    for (const char* label : {"FilterItemList", "ItemDescList"}) {
        EXPECT_TRUE(
            Logged("文件不是普通文件（可能是文件夹或管道）: " + (envir_ / (std::string(label) + ".txt")).string()))
            << label;
        EXPECT_FALSE(Logged("导出成功: " + std::string(label))) << label;
        // Both old tables must survive byte for byte, with no "exported" line for either label.
        EXPECT_EQ(common::ReadWholeFile(TablePath(label)), "old table") << label;
    }
    EXPECT_TRUE(Logged("导出成功: TzItemDescList"));
}

TEST_F(CfgTool, MissingDataFolderShowsOnlyAMessage)
{
    TCfgTool tool = Tool();
    // A missing data folder makes Run return false, and this is the only test where it does.
    EXPECT_FALSE(tool.Run((root_ / "nowhere").string(), "sensitive_words.txt"));
    ASSERT_EQ(messages_.size(), 1u);
    // The message uses the caption "提示信息" and the path with a trailing "/".
    EXPECT_EQ(messages_[0], "提示信息|文件路径不存在: " + (root_ / "nowhere").string() + "/");
    EXPECT_EQ(log_, std::vector<std::string> {"(before)"});
    EXPECT_FALSE(fs::exists(program_ / "cfgData"));
    // No Config.ini is written, so the folder check comes before the settings are saved, unlike a
    // normal run (see RunStoresTheEnvirFoldersInConfig).
    EXPECT_FALSE(fs::exists(root_ / "Config.ini"));
}

TEST_F(CfgTool, FirstRowEndingTheTableGivesAnEmptyArray)
{
    // This cfg_sound workbook has its first data row ending the table, so the value must be an
    // empty array rather than an error.
    fs::copy_file(tables_test::TableWorkbooks() / "empty_first" / "cfg_sound.xls", data_ / "cfg_sound.xls",
                  fs::copy_options::overwrite_existing);
    ASSERT_TRUE(Run());
    const auto doc = Document("cfg_sound");
    ASSERT_TRUE(doc);
    // The whole document is compared, so the frame, the label and the empty array are all fixed
    // here.
    EXPECT_EQ(*doc, R"({"LableName":"cfg_sound","Ver":"d751713988987e9331980363e24189ce","Value":[]})");
}

TEST_F(CfgTool, CharactersGbkLacksAreLoggedByTableAndRow)
{
    fs::copy_file(tables_test::TableWorkbooks() / "lossy" / "cfg_sound.xls", data_ / "cfg_sound.xls",
                  fs::copy_options::overwrite_existing);
    ASSERT_TRUE(Run());
    // The log line names the table and the row, and says that unrepresentable characters were
    // replaced by "?".
    EXPECT_TRUE(Logged("表格 cfg_sound 第 3 行含有GBK无法表示的字符, 已替换为\"?\""));
    const std::string value = R"([{"id":1,"file":"ok"},{"id":2,"file":"音效😀.wav"}])";
    const auto doc = Document("cfg_sound");
    ASSERT_TRUE(doc);
    // "Ver" is the digest of the UTF-8 text; the file holds what GBK can.
    EXPECT_EQ(*doc, R"({"LableName":"cfg_sound","Ver":")" + common::MD5DigestToHex(common::MD5OfString(value)) +
                        R"(","Value":[{"id":1,"file":"ok"},{"id":2,"file":"音效?.wav"}]})");
    // The workbook has one lossy row, and exactly one log line may mention GBK for it.
    EXPECT_EQ(std::count_if(log_.begin(), log_.end(), [](const std::string& l) { return l.find("GBK") != l.npos; }), 1);
}

TEST_F(CfgTool, TextDocumentsOfTheEnvirFilesAndTheWordList)
{
    fixtures::WriteBytes(envir_ / "FilterItemList.txt", ""); // empty
    // The Envir text files are written in GBK with CRLF line ends. The expected lines below have
    // neither the CR nor an empty last line.
    fixtures::WriteBytes(envir_ / "ItemDescList.txt", common::Utf8ToGbk("金创药\r\n回城卷\r\n"));
    // DZItemDescList.txt is missing.
    fixtures::WriteBytes(envir_ / "TzItemDescList.txt", common::Utf8ToGbk("套装=1"));
    // The word list is written as UTF-8 with a byte order mark. The expected lines have no mark,
    // so this file is read as UTF-8 and the mark dropped.
    fixtures::WriteBytes(program_ / "sensitive_words.txt", "\xEF\xBB\xBF外挂\n€\n");
    ASSERT_TRUE(Run());

    struct TCase {
        std::string_view label;
        std::vector<std::string> lines;
    };
    const TCase cases[] {
        {"FilterItemList", {}},         {"ItemDescList", {"金创药", "回城卷"}}, {"ItemDescTopList", {}},
        {"TzItemDescList", {"套装=1"}}, {"sensitive_words", {"外挂", "€"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.label));
        std::string value;
        for (const std::string& line : c.lines)
            value += common::EncodeText6Bit(line) + "/";
        // The 6-bit characters include "\", which JSON escapes; "Ver" is the digest of the bare text.
        std::string escaped;
        for (const char ch : value)
            escaped += ch == '\\' ? std::string("\\\\") : std::string(1, ch);
        const auto doc = Document(c.label);
        ASSERT_TRUE(doc);
        // Text tables keep Value as a JSON string and add "Encode":"/" after it. Ver is computed
        // over the unescaped text.
        EXPECT_EQ(*doc, R"({"LableName":")" + std::string(c.label) + R"(","Ver":")" +
                            common::MD5DigestToHex(common::MD5OfString(value)) + R"(","Value":")" + escaped +
                            R"(","Encode":"/"})");
        EXPECT_TRUE(Logged("导出成功: " + std::string(c.label)));
    }
    // The text documents use a different frame, and spreadsheet tables must keep the
    // LableName/Ver/Value frame that SplitDocument accepts.
    EXPECT_EQ(SplitDocument(*Document("cfg_sound")).label, "cfg_sound") << "spreadsheets are not disturbed";
}

TEST_F(CfgTool, NoWordListNoTableAndNoLogLine)
{
    ASSERT_TRUE(Run());
    EXPECT_FALSE(fs::exists(TablePath("sensitive_words")));
    for (const std::string& line : log_)
        EXPECT_EQ(line.find("sensitive_words"), std::string::npos) << line;
    // A name given in the edit is looked for in the program folder.
    fixtures::WriteBytes(program_ / "words2.txt", "abc\n");
    // The same run, given another file name that does exist in the program folder, writes the
    // table under the fixed label sensitive_words.
    ASSERT_TRUE(Tool().Run(data_.string(), "words2.txt"));
    EXPECT_TRUE(fs::exists(TablePath("sensitive_words")));
}

TEST_F(CfgTool, RunStoresTheEnvirFoldersInConfig)
{
    // A stale EnvirDir is set first to show that Run replaces it rather than keeping it.
    state_.Settings.EnvirDir = "/somewhere/else";
    // The data path is given with a trailing "/". The stored EnvirDataDir is expected without it,
    // and EnvirDir is expected to be its parent folder.
    ASSERT_TRUE(Tool().Run(data_.string() + "/", "sensitive_words.txt"));
    EXPECT_EQ(state_.Settings.EnvirDataDir, data_.string());
    EXPECT_EQ(state_.Settings.EnvirDir, envir_.string());
    TMakerState reread;
    reread.SetProgramDir(root_);
    // A fresh state reading Config.ini from the same program folder sees the same folders, so Run
    // wrote them to disk, not just into memory.
    LoadConfig(reread);
    EXPECT_EQ(reread.Settings.EnvirDataDir, data_.string());
    EXPECT_EQ(reread.Settings.EnvirDir, envir_.string());
}

TEST_F(CfgTool, UnwritableTableIsLoggedAsAFailure)
{
    // A regular file named cfgData blocks creating the output folder, so every table write fails.
    fixtures::WriteBytes(program_ / "cfgData", "a file where the folder belongs");
    ASSERT_TRUE(Run());
    // The reason is in the user's words.
    const std::string reason = "导出失败: cfg_att_score (无法创建文件夹 " + (program_ / "cfgData").string() + "：";
    const auto failed =
        std::find_if(log_.begin(), log_.end(), [&](const std::string& line) { return line.rfind(reason, 0) == 0; });
    EXPECT_NE(failed, log_.end());
    // A failed write must never also be reported as exported.
    EXPECT_FALSE(Logged("导出成功: cfg_att_score"));
}

namespace {

// The workbook reader as the table tool starts it: damaged workbooks, and readers that hang, crash
// or send something else than a sheet (shell scripts in the reader's place).
class TableToolReader : public CfgTool {
protected:
    // A reader program of our own making.
    fs::path FakeReader(std::string_view name, std::string_view script)
    {
        const fs::path path = root_ / std::string(name);
        // The script is run by /bin/sh, and it stands where the tool would start its workbook
        // reader.
        fixtures::WriteBytes(path, "#!/bin/sh\n" + std::string(script) + "\n");
        // owner_all includes the execute bit, without which the script could not be started as a
        // program.
        fs::permissions(path, fs::perms::owner_all);
        return path;
    }
    // A run over a data folder that holds only `workbook` as "cfg_buff.xls", read by `options`.
    void RunOnOneWorkbook(const fs::path& workbook, const TXlsReaderOptions& options)
    {
        // The data folder is emptied first, so each run reads only cfg_buff.xls, and the other
        // workbooks are simply logged as missing.
        for (const auto& entry : fs::directory_iterator(data_))
            fs::remove(entry.path());
        fs::copy_file(workbook, data_ / "cfg_buff.xls");
        TCfgTool tool = Tool();
        tool.SetReaderOptions(options);
        // ASSERT in a void helper returns only from the helper. The calling test goes on, and its
        // own checks then fail.
        ASSERT_TRUE(tool.Run(data_.string(), "sensitive_words.txt"));
    }
};

} // namespace

// The workbooks that made FreeXL over-read and leak cost their table only: the message names the
// file, the later tables and the text files are still written, the run ends as usual.
TEST_F(TableToolReader, DamagedWorkbooksAreReportedAndTheRunGoesOn)
{
    // SUITE_SOURCE_DIR locates the saved fuzz inputs in the source tree, independent of the build
    // folder.
    const fs::path findings = fs::path(SUITE_SOURCE_DIR) / "tests/fuzz-findings/xls_sheet";
    fs::copy_file(findings / "crash-9af5b6979058bd6c0fbcbf313007578cef835651", data_ / "cfg_buff.xls",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(findings / "leak-476f00211ba8aa63c8085c1d0d46ace1c7f414e5", data_ / "cfg_sound.xls",
                  fs::copy_options::overwrite_existing);
    ASSERT_TRUE(Run());
    // The over-read is caught by the sanitizer in a sanitized reader; a plain FreeXL refuses the text.
    EXPECT_TRUE(Logged("表格文件已损坏或无法读取：cfg_buff.xls"));
    // No table is written for a workbook the reader rejects.
    EXPECT_FALSE(fs::exists(TablePath("cfg_buff")));
#if defined(__SANITIZE_ADDRESS__)
    // The leak ends a sanitized reader with an error after its frames; a plain FreeXL reads the
    // workbook as the empty sheet it holds.
    EXPECT_TRUE(Logged("表格文件已损坏或无法读取：cfg_sound.xls"));
    EXPECT_FALSE(fs::exists(TablePath("cfg_sound")));
#endif
    // Tables later in the run order and a text table are still written after both bad workbooks.
    for (std::string_view later : {"cfg_colour_style", "cfg_tipicon", "cfg_redpoint", "FilterItemList"})
        EXPECT_TRUE(fs::exists(TablePath(later))) << later;
    EXPECT_EQ(log_.back(), "导出完成.目录: .\\cfgData\\");
}

// A reader that hangs is killed at the time-out; one that crashes, talks nonsense, stops in the
// middle of the sheet, breaks the order of the cells or ends with an error after a whole sheet
// costs the workbook all the same. The table keeps its old file.
TEST_F(TableToolReader, ReaderThatFailsCostsOnlyItsWorkbook)
{
    struct Case {
        std::string_view name, script;
    };
    // Each script fails in one way: sleeping past the time-out, killing itself with SIGSEGV,
    // printing text, or sending frames that stop early, arrive out of order, or are followed by a
    // non-zero exit.
    const Case cases[] {
        {"hangs", "exec sleep 60"},
        {"crashes", "kill -SEGV $$"},
        {"talks", "echo hello"},
        {"stops", "printf 'XSF1S\\003\\000\\000\\000\\001\\000'"},
        {"disorders", "printf 'XSF1S\\003\\000\\000\\000\\001\\000I\\001\\000\\000\\000\\000\\000"
                      "\\001\\000\\000\\000\\000\\000\\000\\000I\\000\\000\\000\\000\\000\\000"
                      "\\001\\000\\000\\000\\000\\000\\000\\000E\\002\\000\\000\\000\\000\\000\\000\\000'"},
        {"fails late", "printf 'XSF1S\\000\\000\\000\\000\\000\\000E\\000\\000\\000\\000\\000\\000\\000\\000'; exit 3"},
    };
    const fs::path workbook = tables_test::TableWorkbooks() / "cfg_buff.xls";
    fs::create_directories(program_ / "cfgData");
    // The old table is written once and must survive every case, since no failing reader may
    // replace it.
    fixtures::WriteBytes(TablePath("cfg_buff"), "old table");
    for (const Case& c : cases) {
        TXlsReaderOptions options;
        options.Program = FakeReader(c.name, c.script);
        // The 500 ms time-out keeps the "hangs" case short; its script would otherwise sleep for
        // 60 seconds.
        options.Timeout = std::chrono::milliseconds(500);
        RunOnOneWorkbook(workbook, options);
        EXPECT_TRUE(Logged("表格文件已损坏或无法读取：cfg_buff.xls")) << c.name;
        EXPECT_EQ(common::ReadWholeFile(TablePath("cfg_buff")), "old table") << c.name;
        // Every failure still ends with the normal closing line, so the run itself completes.
        EXPECT_EQ(log_.back(), "导出完成.目录: .\\cfgData\\") << c.name;
    }
    // An empty sheet sent whole by a reader that ends well is a sheet: the table is written.
    TXlsReaderOptions good;
    // This script prints the same bytes as "fails late" but exits normally, so only the exit
    // status tells the two apart.
    good.Program =
        FakeReader("empty", "printf 'XSF1S\\000\\000\\000\\000\\000\\000E\\000\\000\\000\\000\\000\\000\\000\\000'");
    RunOnOneWorkbook(workbook, good);
    EXPECT_TRUE(Logged("导出成功: cfg_buff"));
    // The document's last 11 characters must be "Value":[]}, so the empty sheet is written as an
    // empty array at the end of the frame.
    EXPECT_EQ(Document("cfg_buff").value_or("").find(R"("Value":[]})"), Document("cfg_buff").value_or("").size() - 11);
}

// Without the reader program the log says so, naming the program, and no table is written.
TEST_F(TableToolReader, MissingReaderIsNamed)
{
    TXlsReaderOptions options;
    options.Program = root_ / "no-such-reader";
    RunOnOneWorkbook(tables_test::TableWorkbooks() / "cfg_buff.xls", options);
    // The log names the program path and the reason it could not be started.
    EXPECT_TRUE(Logged("表格读取程序无法启动: " + options.Program.string() + ": 文件或文件夹不存在"));
    // Without a reader, no table is written, and no old table existed in this test.
    EXPECT_FALSE(fs::exists(TablePath("cfg_buff")));
}

// The real reader is found beside the running program (the test program here, as LaunchSmith in
// its build folder).
TEST_F(TableToolReader, ReaderBesideTheProgramReadsTheWorkbook)
{
    // DefaultXlsReaderProgram must point to an existing regular file, or the rest of this test
    // reads with nothing.
    EXPECT_TRUE(fs::is_regular_file(DefaultXlsReaderProgram())) << DefaultXlsReaderProgram();
    TXlsSheet sheet;
    std::string error;
    // Open fills error on failure, and the error is printed with the failed assertion.
    ASSERT_TRUE(sheet.Open(tables_test::TableWorkbooks() / "cfg_sound.xls", &error)) << error;
    // Row 0 is the comment row, so data starts at row 1 and its cells are addressed as (row,
    // column).
    EXPECT_EQ(sheet.Cell(0, 1).sText, "说明"); // the comment row's second cell
    EXPECT_EQ(sheet.Cell(1, 1).sText, "sound/a.wav");
    EXPECT_EQ(sheet.Cell(2, 1).sText, "技能/b.wav");
    // CellInteger reads the first cell of sheet row 2 as the integer 2, the id of the second data
    // row.
    EXPECT_EQ(CellInteger(sheet.Cell(2, 0)), 2);
    // A cell never sent, here a third column that the workbook lacks, reads as Empty rather than
    // as empty text.
    EXPECT_EQ(sheet.Cell(1, 2).kind, TSheetCell::Kind::Empty);
}
