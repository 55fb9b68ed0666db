#include "common/opt_info.h"
#include "launcher/configurator/game_config_model.h"
#include "launcher/configurator/juhe_params_model.h"
#include "launcher/configurator/maker_state.h"
#include "tests/fixtures/file_util.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace launchsmith;
using Json = nlohmann::ordered_json;

TEST(GameConfigDialog, OpenAndConfirmFollowTheOptionValuesAndTheRecordBits)
{
    TMakerState state;
    state.Inputs.SetCheckedValues({});
    state.Inputs.SetExtraCheckedValues({});
    state.Inputs.SetCheckedValue(2, 1);
    state.Inputs.SetCheckedValue(3, 7); // not 1: shown unchecked, saved as 0
    state.Inputs.SetExtraCheckedValue(0, 1);
    TGameConfigChoice choice = OpenGameConfig(state);
    EXPECT_TRUE(choice.Checked[2]);
    EXPECT_FALSE(choice.Checked[3]);
    EXPECT_TRUE(choice.ExtraChecked[0]);

    choice.Checked[9] = true;
    choice.ExtraChecked[31] = true; // the last reserved place
    ConfirmGameConfig(state, choice);
    EXPECT_EQ(state.Inputs.CheckedValues()[3], 0);
    EXPECT_EQ(state.Inputs.CheckedValues()[9], 1);
    EXPECT_EQ(state.Inputs.Record().Checked[1], 0x40); // option 9
    EXPECT_EQ(state.Inputs.Record().Checked[0], 0x20); // option 2
    EXPECT_EQ(state.Inputs.Record().ExtraChecked[3], 0x01); // option 31
    EXPECT_EQ(state.Inputs.Record().ExtraChecked[0], 0x80); // option 0
    EXPECT_EQ(state.Inputs.ExtraCheckedValues()[31], 1);
    EXPECT_EQ(kClientOptionNames[9], "物品过滤");
    EXPECT_EQ(kClientOptionNames[63], "自动修理");
    EXPECT_EQ(kExtraClientOptionNames[31], "预留4");
}

namespace {

struct JuheFile {
    fs::path dir;
    fs::path file;
    explicit JuheFile(std::string_view name) : dir(fixtures::FreshTempDir(name)), file(dir / "Opt.txt") {}
    void Write(std::string_view json) { ASSERT_TRUE(common::WriteOptJson(file, Json::parse(json))); }
    Json Read() const { return common::ReadOptJson(file).json; }
};

} // namespace

TEST(JuheParams, OpenShowsTheFileAndEachWriteChangesOnlyItsGroup)
{
    JuheFile f("juhe-groups");
    f.Write(R"({"uid":5,"channel":12,"extension":-3,"gamename":"旧名","modlist":"http://m","sdkAppid":"a1",
        "sdkAppkey":"k1","signkey":"s","extraParams":{"gameid":"g","modules":[true,false,true]},"zz":[1,2]})");
    TJuheParamsModel model(f.file);
    ASSERT_EQ(model.Open(), TJuheOpen::Opened);
    TJuheFields fields = model.Fields();
    EXPECT_EQ(fields.AppName, "旧名");
    EXPECT_EQ(fields.Channel, "12");
    EXPECT_EQ(fields.Extension, "-3");
    EXPECT_EQ(fields.GameId, "g");
    EXPECT_EQ(fields.AgentId, "");
    EXPECT_EQ(fields.SdkAppKey, "k1");
    // Three modules: the general switch and the registration real-name check are preset.
    EXPECT_EQ(fields.Modules, (std::array<bool, 5> {true, false, false, true, false}));

    // Group 2 keeps the old game name even when its edit was changed.
    fields.AppName = "新名";
    fields.ModList = "http://m2";
    fields.SdkAppId = "a2";
    ASSERT_TRUE(model.WriteGroup2(fields));
    Json j = f.Read();
    EXPECT_EQ(j["gamename"], "旧名");
    EXPECT_EQ(j["modlist"], "http://m2");
    EXPECT_EQ(j["sdkAppid"], "a2");

    // Group 1 keeps the file's SDK keys, whatever the edits hold, and replaces the modules.
    fields.SdkAppKey = "changed";
    fields.PolicyUrl = "http://p";
    fields.Modules = {false, true, true, false, true};
    ASSERT_TRUE(model.WriteGroup1(fields));
    j = f.Read();
    EXPECT_EQ(j["gamename"], "新名");
    EXPECT_EQ(j["sdkAppkey"], "k1");
    EXPECT_EQ(j["extraParams"]["policyUrl"], "http://p");
    EXPECT_EQ(j["extraParams"]["modules"], Json::parse("[false,true,true,false,true]"));
    // Members the dialog does not edit pass through in their order, channel and extension too; the
    // ones it shows but were left alone stay as the file holds them (missing ones missing).
    EXPECT_EQ(j.dump(), Json::parse(R"({"uid":5,"channel":12,"extension":-3,"gamename":"新名",
        "modlist":"http://m2","sdkAppid":"a2","sdkAppkey":"k1","signkey":"s","extraParams":{"gameid":"g",
        "modules":[false,true,true,false,true],"policyUrl":"http://p"},"zz":[1,2]})")
                            .dump());

    // What was written loads with the parameter reader as the dialog showed it.
    common::TOptInfoRec rec;
    ASSERT_TRUE(common::LoadOptInfo(f.file, rec));
    EXPECT_EQ(rec.sGameName, "新名");
    EXPECT_EQ(rec.nChannel, 12);
    EXPECT_EQ(rec.nExtension, -3);
}

// The SDK platform supplies the file: without one the editor does not open and makes none.
TEST(JuheParams, AMissingFileIsNotOpenedAndNotCreated)
{
    JuheFile f("juhe-missing");
    TJuheParamsModel model(f.file);
    ASSERT_EQ(model.Open(), TJuheOpen::Missing);
    EXPECT_EQ(model.File(), f.file);
    EXPECT_FALSE(std::filesystem::exists(f.file));
}

TEST(JuheParams, BadFilesDoNotOpenAndNothingIsWritten)
{
    struct Case {
        const char* name;
        std::string body; // file bytes
        TJuheOpen expected;
    };
    const Case cases[] = {
        {"empty", "", TJuheOpen::NoLines},
        {"not base64", "@@@@\r\n", TJuheOpen::Invalid},
        {"extra not object", common::EncodeOptText(Json::parse(R"({"extraParams":"x"})")), TJuheOpen::Invalid},
        {"modules not array", common::EncodeOptText(Json::parse(R"({"extraParams":{"modules":1}})")),
         TJuheOpen::Invalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JuheFile f("juhe-bad");
        fixtures::WriteBytes(f.file, c.body);
        TJuheParamsModel model(f.file);
        EXPECT_EQ(model.Open(), c.expected);
        if (c.expected == TJuheOpen::Invalid) {
            EXPECT_FALSE(model.Error().empty());
        }
    }
}

TEST(JuheParams, AFailedWriteIsReportedAndKeepsTheShownState)
{
    JuheFile f("juhe-fail");
    f.Write(R"({"gamename":"a"})");
    TJuheParamsModel model(f.file);
    ASSERT_EQ(model.Open(), TJuheOpen::Opened);
    fs::remove_all(f.dir);
    fixtures::WriteBytes(f.dir, "a file where the folder was");
    TJuheFields fields = model.Fields();
    fields.ModList = "x";
    EXPECT_FALSE(model.WriteGroup2(fields));
    EXPECT_FALSE(model.Error().empty());
    EXPECT_FALSE(model.Document().contains("modlist"));
    fs::remove(f.dir);
}
