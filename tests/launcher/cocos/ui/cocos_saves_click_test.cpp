// The two saves of the Cocos window clicked through the real widgets and boxes while an operator
// edits the files by hand: the checks of the list tab judge what the save would write, the tabs
// show what the files hold afterwards, and the status line tells each save's own result.
#include "common/text_codec.h"
#include "common/text_lines.h"
#include "common/ui/elided_label.h"
#include "launcher/cocos/ui/new_cocos_pc_form.h"
#include "launcher/launcher_texts.h"
#include "tests/fixtures/file_util.h"
#include "tests/launcher/support/fake_update_server.h"
#include "tests/launcher/ui/app_windows.h"
#include "tests/launcher/ui/click_harness.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace launchsmith {
namespace {

using namespace clicks;

std::string Line(std::string_view key, std::string_view value)
{
    return std::string(key) + "=" + std::string(value);
}

// [Setup] of a list settings file with every key, `refreshTime` as its refresh time, without the
// keys named in `without`.
std::vector<std::string> SettingsLines(const std::string& refreshTime = "360",
                                       const std::vector<std::string_view>& without = {})
{
    const std::pair<std::string_view, std::string> keys[] = {
        {kKeyHomeUrl, "http://home.sample"},
        {kKeyNoticeUrl, "http://notice.sample"},
        {kKeyCustomerServiceUrl, "http://cs"},
        {kKeyAutoRefresh, "1"},
        {kKeyRefreshTime, refreshTime},
        {kKeyRefreshUpgrade, "0"},
        {kKeyStartupUpgrade, "1"},
        {kKeyAutoSelection, "分组|分区"},
    };
    std::vector<std::string> lines {"[Setup]"};
    for (const auto& [key, value] : keys)
        if (std::find(without.begin(), without.end(), key) == without.end())
            lines.push_back(Line(key, value));
    return lines;
}

void WriteSettings(const fs::path& dir, const std::vector<std::string>& lines)
{
    fixtures::WriteBytes(dir / "GameSettings.txt", common::JoinLines(lines, common::TextEncoding::Gbk));
}

std::vector<std::string> FileLines(const fs::path& file)
{
    const auto read = common::ReadTextLines(file);
    return read ? read->lines : std::vector<std::string> {};
}

bool HasLine(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The window on a work folder with SDK parameters of a development list (nothing is fetched).
struct Folder {
    explicit Folder(const char* name, const std::optional<std::vector<std::string>>& settings)
        : dir(fixtures::FreshTempDir(name))
    {
        const std::string closed = "http://127.0.0.1:" + std::to_string(testsupport::ClosedPort());
        fixtures::WriteBytes(dir / "Config.ini", "[Setup]\r\nUpdateBaseUrl=" + closed + "\r\nClientMaxCount=3\r\n");
        EXPECT_TRUE(testsupport::WriteSdkParams(dir, closed + "/list-new-dev/modlist"));
        if (settings)
            WriteSettings(dir, *settings);
    }
    fs::path dir;
};

struct Window {
    explicit Window(const fs::path& dir) : window(dir), form(window.form)
    {
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        Find<QTabWidget>(form, "PageControl")->setCurrentIndex(1);
    }
    QString Status() { return Find<common::TElidedLabel>(form, "RzStatusPane1")->Status(); }
    QString Text(const char* edit) { return Find<QLineEdit>(form, edit)->text(); }
    // Clicks the button; the message box it opens is closed. What the box said.
    QString Click(const char* button)
    {
        ModalWatch box;
        clicks::Click(Find<QPushButton>(form, button));
        EXPECT_TRUE(WaitUntil([&] { return box.Seen(); })) << "no box after " << button;
        Pump(10);
        return box.Result().text;
    }

    testsupport::CocosWindow window;
    TNewCocosPCForm& form;
};

// A list settings file changed by hand while the tab is open, so that what the save would write
// lacks a value the launcher needs: the save is refused with the check's message, the tab shows
// the file's values beside the operator's edit, and once the operator mends the value the save
// writes it.
TEST(CocosSavesClicks, TheListChecksJudgeWhatTheSaveWouldWrite)
{
    struct Case {
        const char* name;
        const char* edited; // the field the operator changes on the tab before the save
        std::vector<std::string> byHand; // GameSettings.txt after the operator's edit by hand
        std::string_view refusal;
        std::function<void(Window&)> check; // what the tab shows after the refusal
        std::function<void(Window&)> mend; // the operator's answer to it
        std::string listLine; // a line GameList.txt holds after the mended save
    };
    const Case cases[] = {
        {"emptied by hand",
         "EditHome",
         {},
         kMsgNoticeEmpty,
         [](Window& w) {
             EXPECT_EQ(w.Text("EditNotIces"), "");
             EXPECT_EQ(w.Text("EditCustomerService"), "");
             EXPECT_EQ(w.Text("EditHome"), "http://home.edit"); // the operator's edit stays
         },
         [](Window& w) {
             TypeInto(Find<QLineEdit>(w.form, "EditNotIces"), "http://notice.mended");
             TypeInto(Find<QLineEdit>(w.form, "EditCustomerService"), "http://cs.mended");
         },
         Line(kKeyNoticeUrl, "http://notice.mended")},
        {"home deleted by hand", "EditNotIces", SettingsLines("360", {kKeyHomeUrl}), kMsgHomeEmpty,
         [](Window& w) { EXPECT_EQ(w.Text("EditHome"), ""); },
         [](Window& w) { TypeInto(Find<QLineEdit>(w.form, "EditHome"), "http://home.sample"); },
         Line(kKeyHomeUrl, "http://home.sample")},
        {"refresh time deleted by hand", "EditHome", SettingsLines("360", {kKeyRefreshTime}),
         kCocosMsgRefreshTimeTooShort,
         [](Window& w) { EXPECT_EQ(Find<QSpinBox>(w.form, "SpinEditRefreshTime")->value(), kRefreshTimeMin); },
         [](Window&) {}, // the tab shows the least it takes: saved as shown
         Line(kKeyRefreshTime, std::to_string(kRefreshTimeMin))},
        {"refresh time below the least by hand", "EditHome", SettingsLines("100"), kCocosMsgRefreshTimeTooShort,
         [](Window& w) { EXPECT_EQ(Find<QSpinBox>(w.form, "SpinEditRefreshTime")->value(), kRefreshTimeMin); },
         [](Window&) {}, Line(kKeyRefreshTime, std::to_string(kRefreshTimeMin))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder folder("cocos_saves_checks", SettingsLines());
        Window w(folder.dir);
        TypeInto(Find<QLineEdit>(w.form, c.edited), "http://home.edit");
        WriteSettings(folder.dir, c.byHand);
        const std::string handBytes = FileText(folder.dir / "GameSettings.txt");

        EXPECT_EQ(w.Click("ButtonSaveUpgradeSettings").toStdString(), c.refusal);
        EXPECT_EQ(w.Status().toStdString(), c.refusal);
        EXPECT_FALSE(fs::exists(fs::symlink_status(folder.dir / "GameList.txt")));
        EXPECT_EQ(FileText(folder.dir / "GameSettings.txt"), handBytes);
        EXPECT_TRUE(Find<QPushButton>(w.form, "ButtonSaveUpgradeSettings")->isEnabled());
        c.check(w);

        c.mend(w);
        EXPECT_TRUE(w.Click("ButtonSaveUpgradeSettings").startsWith(S(kCocosMsgListSettingsSaved)));
        const std::vector<std::string> list = FileLines(folder.dir / "GameList.txt");
        EXPECT_TRUE(HasLine(list, c.listLine)) << c.listLine;
        EXPECT_FALSE(HasLine(list, Line(kKeyRefreshTime, "0")));
        EXPECT_TRUE(HasLine(FileLines(folder.dir / "GameSettings.txt"), c.listLine));
    }
}

// A sequence of list saves: each one's status line says its own result (where it saved, or which
// values it wrote over changes made outside), never the one before; a value the tab could not
// show as the file held it is written as shown and named to no one; a key deleted by hand shows
// and is written as its default.
TEST(CocosSavesClicks, EachListSaveTellsItsOwnResult)
{
    // A fresh folder: the start writes the settings file, the first save names nothing.
    Folder folder("cocos_saves_status", std::nullopt);
    const fs::path settings = folder.dir / "GameSettings.txt";
    const std::string savedText =
        std::string(kCocosMsgListSettingsSaved) + " " + (folder.dir / "GameList.txt").string();
    std::optional<Window> window(std::in_place, folder.dir);
    Window& w = *window;
    ASSERT_TRUE(fs::exists(settings));

    TypeInto(Find<QLineEdit>(w.form, "EditHome"), "http://home.first");
    EXPECT_TRUE(w.Click("ButtonSaveUpgradeSettings").startsWith(S(kCocosMsgListSettingsSaved)));
    EXPECT_EQ(w.Status().toStdString(), savedText);

    // The home page changed both here and by hand, the automatic selection deleted by hand.
    TypeInto(Find<QLineEdit>(w.form, "EditHome"), "http://home.second");
    std::vector<std::string> byHand;
    for (const std::string& line : FileLines(settings))
        if (line.rfind(kKeyAutoSelection, 0) != 0)
            byHand.push_back(line.rfind(kKeyHomeUrl, 0) == 0 ? Line(kKeyHomeUrl, "http://home.hand") : line);
    WriteSettings(folder.dir, byHand);
    w.Click("ButtonSaveUpgradeSettings");
    EXPECT_EQ(w.Status().toStdString(), common::ReplacedValuesText(settings, {std::string(kKeyHomeUrl)}));
    EXPECT_EQ(w.Text("EditAutoSelection"), "");
    EXPECT_TRUE(HasLine(FileLines(folder.dir / "GameList.txt"), Line(kKeyAutoSelection, "")));
    EXPECT_TRUE(HasLine(FileLines(folder.dir / "GameList.txt"), Line(kKeyHomeUrl, "http://home.second")));

    // A save that replaces nothing leaves nothing of the one before in the status.
    TypeInto(Find<QLineEdit>(w.form, "EditNotIces"), "http://notice.third");
    w.Click("ButtonSaveUpgradeSettings");
    EXPECT_EQ(w.Status().toStdString(), savedText);

    // A refresh time below the least the tab shows: read as the file held it, so the operator's
    // own change of it is no change made outside.
    std::vector<std::string> slow = FileLines(settings);
    for (std::string& line : slow)
        if (line.rfind(kKeyRefreshTime, 0) == 0)
            line = Line(kKeyRefreshTime, "50");
    WriteSettings(folder.dir, slow);
    window.reset();
    Window again(folder.dir);
    EXPECT_EQ(Find<QSpinBox>(again.form, "SpinEditRefreshTime")->value(), kRefreshTimeMin);
    QSpinBox* refresh = Find<QSpinBox>(again.form, "SpinEditRefreshTime");
    refresh->setFocus();
    QTest::keyClick(refresh, Qt::Key_Up);
    again.Click("ButtonSaveUpgradeSettings");
    EXPECT_EQ(again.Status().toStdString(), savedText);
    EXPECT_TRUE(HasLine(FileLines(folder.dir / "GameList.txt"), Line(kKeyRefreshTime, "121")));
}

// The launcher tab's save of Config.ini: a save that replaces no value changed outside says where
// it saved, also after one that did.
TEST(CocosSavesClicks, EachLauncherSaveTellsItsOwnResult)
{
    Folder folder("cocos_saves_launcher", SettingsLines());
    const fs::path config = folder.dir / "Config.ini";
    Window w(folder.dir);
    Find<QTabWidget>(w.form, "PageControl")->setCurrentIndex(0);
    QSpinBox* count = Find<QSpinBox>(w.form, "SpinEditClientMaxCount");
    ASSERT_EQ(count->value(), 3);
    const auto save = [&] {
        ModalWatch none;
        clicks::Click(Find<QPushButton>(w.form, "ButtonSaveInfo"));
        Pump(10);
        EXPECT_FALSE(none.Seen()) << none.Result().text.toStdString();
        EXPECT_FALSE(Find<QPushButton>(w.form, "ButtonSaveInfo")->isEnabled());
    };

    // The client count changed here and by hand: named.
    count->setFocus();
    QTest::keyClick(count, Qt::Key_Up);
    std::string hand = FileText(config);
    hand.replace(hand.find("ClientMaxCount=3"), 16, "ClientMaxCount=5");
    fixtures::WriteBytes(config, hand);
    save();
    EXPECT_EQ(w.Status().toStdString(), common::ReplacedValuesText(config, {"ClientMaxCount"}));

    TypeInto(Find<QLineEdit>(w.form, "EditLoginJSkin"), "Other.JSkin");
    save();
    EXPECT_EQ(w.Status().toStdString(), std::string(kCocosStatusConfigSaved) + config.string());
    EXPECT_NE(FileText(config).find("Other.JSkin"), std::string::npos);
}

} // namespace
} // namespace launchsmith
