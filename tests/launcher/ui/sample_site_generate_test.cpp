// A fresh program folder generates a launcher through the real window against the sample update
// site (tools/make-sample-update-site), served on 127.0.0.1: the address typed on the settings
// page and saved, the UI pack fetched with the label, "生成登录器" and its generate button clicked.
#include "common/paths.h"
#include "launcher/configurator/launcher_generation.h"
#include "launcher/configurator/designer_update.h"
#include "launcher/configurator/download_proof.h"
#include "launcher/configurator/ui/build_login_dlg.h"
#include "launcher/cocos/ui/new_cocos_pc_form.h"
#include "launcher/configurator/ui/new_pc_form.h"
#include "launcher/constants.h"
#include "launcher/launcher_texts.h"
#include "launcher/skin_editor/ui/default_skin_file.h"
#include "tests/fixtures/file_util.h"
#include "tests/fixtures/sample_sdk_params.h"
#include "tests/fixtures/update_site_writer.h"
#include "tests/launcher/support/fake_update_server.h"
#include "tests/launcher/ui/app_windows.h"
#include "tests/launcher/ui/click_harness.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace launchsmith {
namespace {

using namespace clicks;

TEST(SampleSiteGenerate, AFreshProgramFolderGeneratesALauncherThroughTheWindow)
{
    testsupport::FakeUpdateServer server;
    const fs::path site = fixtures::FreshTempDir("sample_update_site");
    fixtures::WriteSampleUpdateSite(site, server.Url(""));
    server.ServeFolder(site);

    // A fresh install: nothing in the program folder but what the designer writes (it is started
    // by "客户端GUI编辑", which this test does not run).
    const fs::path dir = fixtures::FreshTempDir("sample_site_generate");
    fixtures::WriteBytes(dir / "NewUI" / "周年新界面.JUI", "layout written by the designer");
    // Offline: the built-in address is not reachable; nothing is fetched at start-up.
    testsupport::PcWindow window(dir, nullptr, /*offline=*/true,
                                 [](const fs::path& p) { return skin::WriteDefaultSkinIfMissing(p); });
    TNewPCForm& form = window.form;
    TMakerState& state = window.State();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(Find<QLineEdit>(form, "EditUpdateUrl")->text().toStdString(), kDefaultUpdateBaseUrl);
    EXPECT_FALSE(fs::exists(dir / "NewopUI.Jpk"));

    // The plain set-up's texts and the update address, saved with "保存配置".
    TypeInto(Find<QLineEdit>(form, "EditGameName"), S("样例游戏"));
    TypeInto(Find<QLineEdit>(form, "EditGameList1"), "http://127.0.0.1:1/GameList.txt");
    TypeInto(Find<QLineEdit>(form, "EditGameList2"), "http://127.0.0.1:1/GameList2.txt");
    TypeInto(Find<QLineEdit>(form, "EditGateLoginKey"), "Key-1");
    TypeInto(Find<QLineEdit>(form, "EditUpdateUrl"), QString::fromStdString(server.Url("") + "/"));
    {
        ModalWatch refusal;
        Click(Find<QPushButton>(form, "ButtonSaveInfo"));
        Pump(20);
        ASSERT_FALSE(refusal.Seen()) << refusal.Result().text.toStdString();
    }
    EXPECT_FALSE(Find<QPushButton>(form, "ButtonSaveInfo")->isEnabled());
    EXPECT_EQ(state.Settings.UpdateBaseUrl, server.Url(""));
    EXPECT_NE(FileText(dir / "Config.ini").find("UpdateBaseUrl=" + server.Url("") + "\r\n"), std::string::npos);

    // "必备补丁名称：" asks, then fetches the UI pack of the edition into the program folder.
    QLabel* packLabel = UiPackLabel(&form);
    ASSERT_NE(packLabel, nullptr);
    {
        ModalWatch ask(ModalWatch::Press(QMessageBox::Yes));
        QTest::mouseClick(packLabel, Qt::LeftButton, {}, QPoint(6, packLabel->height() / 2));
        ASSERT_TRUE(WaitUntil([&] { return ask.Seen(); }));
        EXPECT_EQ(ask.Result().text.toStdString(), "确认下载最新补丁包 ?");
    }
    const std::string pack = FileText(site / "tools" / "GUI" / "SolePC" / "NewopUI-sample.Jpk");
    ASSERT_FALSE(pack.empty());
    ASSERT_TRUE(WaitUntil([&] { return FileText(dir / "NewopUI.Jpk") == pack; }))
        << Find<QLabel>(form, "StatusPane")->text().toStdString() << " " << server.LastTarget() << " "
        << server.Hits("/tools/GUI/SolePC/version.dat");
    // The download has ended when the window says so; until then the generator does not open.
    ASSERT_TRUE(WaitUntil([&] {
        const QString status = Find<QLabel>(form, "StatusPane")->text();
        return status == S(kStatusUpdatedAll) || status == S("文件更新完成……");
    })) << Find<QLabel>(form, "StatusPane")->text().toStdString();

    // "生成登录器": the sample kernel is offered; the generate button downloads the template and the
    // kernel, asks where, and writes the launcher.
    const fs::path output = dir / "out" / "sample-launcher.exe";
    fs::create_directories(output.parent_path());
    std::string confirmation;
    std::string kernelEntry;
    {
        ASSERT_TRUE(WaitUntil([&] { return Find<QPushButton>(form, "ButtonLaunchSmith")->isEnabled(); }));
        ModalWatch generator([&](QWidget* w) {
            auto* dlg = qobject_cast<TFormBuildLogin*>(w);
            ASSERT_NE(dlg, nullptr);
            ASSERT_TRUE(WaitUntil([&] {
                return Find<QComboBox>(*dlg, "RzComboBox1")->count() == 1 &&
                       Find<QPushButton>(*dlg, "ButtonBuildLogin")->isEnabled();
            }));
            EXPECT_EQ(Find<QComboBox>(*dlg, "RzComboBox1")->currentText().toStdString(), fixtures::kSampleKernelName);
            std::unique_ptr<ModalWatch> done;
            ModalWatch save([&](QWidget* fileDialog) {
                done = std::make_unique<ModalWatch>(); // the box that confirms the files
                ChoosePath(output)(fileDialog);
            });
            Click(Find<QPushButton>(*dlg, "ButtonBuildLogin"));
            ASSERT_TRUE(WaitUntil([&] { return save.Seen() && done && done->Seen(); }));
            EXPECT_EQ(save.Result().className.toStdString(), "QFileDialog");
            confirmation = done->Result().text.toStdString();
            kernelEntry = Find<QComboBox>(*dlg, "RzComboBox1")->currentText().toStdString();
            ModalWatch::Close(dlg);
        });
        Click(Find<QPushButton>(form, "ButtonLaunchSmith"));
        ASSERT_TRUE(WaitUntil([&] { return generator.Seen(); }));
        EXPECT_EQ(generator.Result().title.toStdString(), "登陆器生成");
    }
    // The sample site is plain HTTP and pins nothing: the report ends with a warning per part.
    EXPECT_EQ(confirmation, std::string(kMsgBuiltExe) + "\r" + output.string() + "\r\n" +
                                UnprovenPartWarning(kUnprovenTemplateName, kPinnedTemplateKey) + "\r\n" +
                                UnprovenPartWarning(kUnprovenKernelName, kPinnedKernelKey));
    EXPECT_EQ(kernelEntry,
              std::string(fixtures::kSampleKernelName) + " (build: " + std::string(fixtures::kSampleVersion) + ")");

    // The launcher: the sample template, then the sample kernel, ..., the UI pack, ..., and the
    // 1136-byte enciphered record at the end.
    const std::string launcher = FileText(output);
    const std::string head = fixtures::SampleTemplateBytes() + fixtures::SampleKernelBytes();
    ASSERT_GT(launcher.size(), head.size() + pack.size() + 1136);
    EXPECT_EQ(launcher.substr(0, head.size()), head);
    EXPECT_NE(launcher.find(pack, head.size()), std::string::npos);
    EXPECT_NE(launcher.find("layout written by the designer"), std::string::npos);
    EXPECT_GE(server.Hits("/client/BuildLogin/version.dat"), 1);
    form.close();
}

// "生成登录器", then in the generator the sample kernel and its generate button; with `expectSave`
// the save dialog is answered with `output`. Returns the text of the box that ends the run.
std::string GenerateOnce(QPushButton* generate, const fs::path& output, bool expectSave)
{
    std::string shown;
    ModalWatch generator([&](QWidget* w) {
        auto* dlg = qobject_cast<TFormBuildLogin*>(w);
        ASSERT_NE(dlg, nullptr);
        ASSERT_TRUE(WaitUntil([&] {
            return Find<QComboBox>(*dlg, "RzComboBox1")->count() == 1 &&
                   Find<QPushButton>(*dlg, "ButtonBuildLogin")->isEnabled();
        }));
        std::unique_ptr<ModalWatch> done;
        if (expectSave) {
            ModalWatch save([&](QWidget* fileDialog) {
                done = std::make_unique<ModalWatch>();
                ChoosePath(output)(fileDialog);
            });
            Click(Find<QPushButton>(*dlg, "ButtonBuildLogin"));
            ASSERT_TRUE(WaitUntil([&] { return save.Seen() && done && done->Seen(); }));
        } else {
            done = std::make_unique<ModalWatch>();
            Click(Find<QPushButton>(*dlg, "ButtonBuildLogin"));
            ASSERT_TRUE(WaitUntil([&] { return done->Seen(); }));
        }
        shown = done->Result().text.toStdString();
        ModalWatch::Close(dlg);
    });
    Click(generate);
    EXPECT_TRUE(WaitUntil([&] { return generator.Seen(); }));
    return shown;
}

// LaunchSmithCocos from a fresh folder with the sample SDK parameters: it saves, then its generator
// names the UI pack it misses and LaunchSmith in the same folder as the way to get it. LaunchSmith
// there (SDK set-up on the same Opt.txt) saves, fetches the pack and generates too; with the layout
// file the designer writes, the Cocos window generates its launcher.
TEST(SampleSiteGenerate, TheCocosEditionGeneratesInAFreshFolderWithLaunchSmithsFiles)
{
    testsupport::FakeUpdateServer server;
    const fs::path site = fixtures::FreshTempDir("sample_update_site_cocos");
    fixtures::WriteSampleUpdateSite(site, server.Url(""));
    server.ServeFolder(site);
    const fs::path dir = fixtures::FreshTempDir("sample_site_cocos");
    ASSERT_TRUE(fixtures::WriteSampleSdkParams(dir / "Opt.txt"));
    const auto skinWriter = [](const fs::path& p) { return skin::WriteDefaultSkinIfMissing(p); };

    {
        testsupport::CocosWindow window(dir, nullptr, skinWriter);
        TNewCocosPCForm& form = window.form;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        EXPECT_EQ(form.windowTitle().toStdString(), "LaunchSmithCocos v3.1 [样例游戏]");
        TypeInto(Find<QLineEdit>(form, "EditUpdateUrl"), QString::fromStdString(server.Url("")));
        {
            ModalWatch refusal;
            Click(Find<QPushButton>(form, "ButtonSaveInfo"));
            Pump(20);
            ASSERT_FALSE(refusal.Seen()) << refusal.Result().text.toStdString();
        }
        ASSERT_TRUE(Find<QPushButton>(form, "ButtonLaunchSmith")->isEnabled());
        const std::string refused = GenerateOnce(Find<QPushButton>(form, "ButtonLaunchSmith"), {}, false);
        EXPECT_EQ(refused, std::string(kMsgNoUiPack) + "\r\n" + (dir / "NewopUI.Jpk").string() + "\r\n" +
                               std::string(kHintNoUiPackCocos));
        form.close();
    }

    {
        // LaunchSmith in the same folder: the SDK set-up of the same Opt.txt and Config.ini.
        testsupport::PcWindow window(dir, nullptr, /*offline=*/true, skinWriter);
        TNewPCForm& form = window.form;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        EXPECT_EQ(window.State().Settings.UpdateBaseUrl, server.Url(""));
        TypeInto(Find<QLineEdit>(form, "EditWClientPass"), "sample-pass");
        {
            ModalWatch refusal;
            Click(Find<QPushButton>(form, "ButtonSaveInfo"));
            Pump(20);
            ASSERT_FALSE(refusal.Seen()) << refusal.Result().text.toStdString();
        }
        ASSERT_NO_FATAL_FAILURE(ClickUiPackLabelAndAgree(&form));
        // The SDK editions' pack.
        const std::string pack = FileText(site / "tools" / "GUI" / "TwinPC" / "NewopUI-sample.Jpk");
        ASSERT_FALSE(pack.empty());
        ASSERT_TRUE(WaitUntil([&] { return FileText(dir / "NewopUI.Jpk") == pack; }));
        ASSERT_TRUE(WaitUntil([&] {
            const QString status = Find<QLabel>(form, "StatusPane")->text();
            return status == S(kStatusUpdatedAll) || status == S("文件更新完成……");
        })) << Find<QLabel>(form, "StatusPane")->text().toStdString();
        // What "客户端GUI编辑" has the designer write.
        fixtures::WriteBytes(dir / "NewUI" / "周年新界面.JUI", "layout written by the designer");
        const std::string built = GenerateOnce(Find<QPushButton>(form, "ButtonLaunchSmith"), dir / "pc.exe", true);
        EXPECT_EQ(built.rfind(std::string(kMsgBuiltExeAndDat), 0), 0u) << built;
        EXPECT_EQ(FileText(dir / "pc.exe"), fixtures::SampleTemplateBytes());
        form.close();
    }

    testsupport::CocosWindow window(dir, nullptr, skinWriter);
    TNewCocosPCForm& form = window.form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const std::string built = GenerateOnce(Find<QPushButton>(form, "ButtonLaunchSmith"), dir / "cocos.exe", true);
    EXPECT_EQ(built.rfind(std::string(kMsgBuiltExeAndDat) + "\r\n" + (dir / "cocos.exe").string() + "\r\n" +
                              (dir / "cocos.dat").string(),
                          0),
              0u)
        << built;
    // White-list launcher: the template alone, and the parts with the record beside it.
    EXPECT_EQ(FileText(dir / "cocos.exe"), fixtures::SampleTemplateBytes());
    const std::string dat = FileText(dir / "cocos.dat");
    EXPECT_EQ(dat.rfind(fixtures::SampleKernelBytes(), 0), 0u);
    EXPECT_GT(dat.size(), fixtures::SampleKernelBytes().size() + 1136);
    form.close();
}

} // namespace
} // namespace launchsmith
