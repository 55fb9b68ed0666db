// LaunchSmithCocos's saves of the operator's files, started in its window as the operator starts
// them: "保存配置 " of the SDK back-end tab (GameSettings.txt, GameList.txt and Config.ini at once),
// "保存配置" of the launcher tab (Config.ini), "保存" when the window closes with unsaved changes, and
// the start-up, which writes the list settings file when there is none.
#include "operator_file_writers.h"

#include "common/text_codec.h"
#include "common/ui/elided_label.h"
#include "launcher/cocos/cocos_window.h"
#include "launcher/configurator/prompter.h"
#include "launcher/launcher_texts.h"
#include "tests/fixtures/file_util.h"
#include "tests/launcher/ui/app_windows.h"
#include "tests/launcher/ui/click_harness.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace fs = std::filesystem;

namespace file_states {
namespace {

using clicks::Find;
using launchsmith::TNewCocosPCForm;

// The boxes of the window: every text kept; a question whether to write over a file changed
// outside is answered "否", the question on closing with unsaved changes "保存".
struct CocosPrompter final : launchsmith::IPrompter {
    std::vector<std::string> told;
    bool askedOverwrite = false;
    void Message(std::string_view text, std::string_view, launchsmith::TMessageIcon) override
    {
        told.emplace_back(text);
    }
    bool Ask(std::string_view text, std::string_view, launchsmith::TMessageIcon) override
    {
        told.emplace_back(text);
        askedOverwrite = askedOverwrite || text.find("已在本程序之外被修改。覆盖它吗？") != std::string_view::npos;
        return false;
    }
    launchsmith::TSaveChoice AskSave(std::string_view text, std::string_view) override
    {
        told.emplace_back(text);
        return launchsmith::TSaveChoice::Save;
    }
    std::optional<std::string> ChooseFolder(std::string_view, std::string_view) override { return std::nullopt; }
};

const std::string kClosedUpdateServer = "http://127.0.0.1:1";

std::string ConfigSample()
{
    return "[Setup]\r\nUpdateBaseUrl=" + kClosedUpdateServer + "\r\nJSkin=Sample.JSkin\r\nClientMaxCount=3\r\n";
}

// A list settings file as an operator keeps it (GBK, as the platform's files are).
std::string ListSample()
{
    launchsmith::TGameListSettings s;
    s.sGameHomeUrl = "http://home.sample";
    s.sGameNoticeUrl = "http://notice.sample";
    s.sGameCustomerServiceUrl = "http://cs.sample";
    s.nRefreshTime = 360;
    s.sAutoSelection = "分组|分区";
    std::string bytes;
    for (const std::string& line : launchsmith::BuildCocosListLines(s))
        bytes += common::Utf8ToGbk(line) + "\r\n";
    return bytes;
}

bool Holds(const std::string& bytes, std::string_view part)
{
    return bytes.find(part) != std::string::npos;
}

std::string Replaced(std::string bytes, std::string_view from, std::string_view to)
{
    const std::size_t at = bytes.find(from);
    if (at != std::string::npos)
        bytes.replace(at, from.size(), to);
    return bytes;
}

// The files of the work folder besides the one under test: SDK parameters of a development list
// (nothing is fetched), a Config.ini naming an update server that refuses, a list settings file.
void PrepareFolder(const fs::path& dir, const std::string& fileUnderTest)
{
    ASSERT_TRUE(testsupport::WriteSdkParams(dir, kClosedUpdateServer + "/list-new-dev/modlist"));
    if (fileUnderTest != "Config.ini")
        fixtures::WriteBytes(dir / "Config.ini", ConfigSample());
    if (fileUnderTest != "GameSettings.txt")
        fixtures::WriteBytes(dir / "GameSettings.txt", ListSample());
}

enum class Command {
    ListSave, // "保存配置 " of the SDK back-end tab
    LauncherSave, // "保存配置" of the launcher tab
    CloseAfterListEdit, // closing, "保存", with the SDK back-end tab changed
    CloseAfterLauncherEdit, // closing, "保存", with the launcher tab changed
};

bool EditsTheList(Command c)
{
    return c == Command::ListSave || c == Command::CloseAfterListEdit;
}

class CocosWindowSession final : public Session {
public:
    CocosWindowSession(const fs::path& dir, Command command) : command_(command), window_(dir, &prompter_)
    {
        window_.form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window_.form));
    }

    void Edit() override
    {
        if (EditsTheList(command_))
            clicks::TypeInto(Find<QLineEdit>(window_.form, "EditHome"), "http://home.edit");
        else
            clicks::TypeInto(Find<QLineEdit>(window_.form, "EditLoginJSkin"), "Edited.JSkin");
        EXPECT_TRUE(SaveButton()->isEnabled());
    }

    Outcome Save() override
    {
        prompter_.told.clear();
        TNewCocosPCForm& form = window_.form;
        Outcome out;
        if (command_ == Command::ListSave || command_ == Command::LauncherSave) {
            clicks::Click(SaveButton());
            out.Saved = !SaveButton()->isEnabled();
        } else {
            form.close();
            out.Saved = !form.isVisible();
        }
        out.Asked = prompter_.askedOverwrite;
        for (const std::string& text : prompter_.told)
            out.Said += text + "\n";
        out.Said += Find<common::TElidedLabel>(form, "RzStatusPane1")->Status().toStdString();
        return out;
    }

private:
    QPushButton* SaveButton()
    {
        return Find<QPushButton>(window_.form, EditsTheList(command_) ? "ButtonSaveUpgradeSettings" : "ButtonSaveInfo");
    }

    Command command_;
    CocosPrompter prompter_;
    testsupport::CocosWindow window_;
};

// The start-up as a writer: the window opens at Save, on the file as it stands then.
class CocosStartSession final : public Session {
public:
    explicit CocosStartSession(fs::path dir) : dir_(std::move(dir)) {}
    void Edit() override {}
    Outcome Save() override
    {
        window_ = std::make_unique<testsupport::CocosWindow>(dir_, &prompter_);
        Outcome out;
        out.Saved = true;
        for (const std::string& text : prompter_.told) {
            out.Said += text + "\n";
            if (Holds(text, launchsmith::kMsgListFileUnreadable) || Holds(text, launchsmith::kCocosMsgSaveFailed))
                out.Saved = false;
        }
        const std::string status = Find<common::TElidedLabel>(window_->form, "RzStatusPane1")->Status().toStdString();
        if (Holds(status, launchsmith::kCocosMsgSaveFailed))
            out.Saved = false;
        out.Said += status;
        return out;
    }

private:
    fs::path dir_;
    CocosPrompter prompter_;
    std::unique_ptr<testsupport::CocosWindow> window_;
};

Writer WindowWriter(std::string name, std::string file, Command command)
{
    Writer w;
    w.Name = std::move(name);
    w.FileName = file;
    const bool config = file == "Config.ini";
    w.Sample = config ? ConfigSample() : ListSample();
    w.Open = [file, command](const fs::path& dir) -> std::unique_ptr<Session> {
        PrepareFolder(dir, file);
        return std::make_unique<CocosWindowSession>(dir, command);
    };
    if (!config)
        w.HoldsEdit = [](const std::string& bytes) { return Holds(bytes, "http://home.edit"); };
    else if (EditsTheList(command))
        // Config.ini goes with the list files, with the program's own changes to it: the window
        // switches the real-name client on from its start, which the sample lacks.
        w.HoldsEdit = [](const std::string& bytes) { return Holds(bytes, "Fun3=1"); };
    else
        w.HoldsEdit = [](const std::string& bytes) { return Holds(bytes, "JSkin=Edited.JSkin"); };
    if (config) {
        w.EditByHand = [](const std::string& bytes) { return Replaced(bytes, "ClientMaxCount=3", "ClientMaxCount=5"); };
        w.HoldsHandEdit = [](const std::string& bytes) { return Holds(bytes, "ClientMaxCount=5"); };
    } else {
        w.EditByHand = [](const std::string& bytes) { return Replaced(bytes, "notice.sample", "notice.byhand"); };
        w.HoldsHandEdit = [](const std::string& bytes) { return Holds(bytes, "http://notice.byhand"); };
    }
    return w;
}

Writer StartWriter()
{
    Writer w;
    w.Name = "LaunchSmithCocos 启动 → GameSettings.txt";
    w.FileName = "GameSettings.txt";
    w.Sample = ListSample();
    w.Open = [](const fs::path& dir) -> std::unique_ptr<Session> {
        PrepareFolder(dir, "GameSettings.txt");
        return std::make_unique<CocosStartSession>(dir);
    };
    // The file the start read, or the template it wrote where there was none.
    w.HoldsEdit = [](const std::string& bytes) { return Holds(bytes, "[Setup]"); };
    w.EditByHand = [](const std::string& bytes) { return Replaced(bytes, "notice.sample", "notice.byhand"); };
    w.HoldsHandEdit = [](const std::string& bytes) { return Holds(bytes, "http://notice.byhand"); };
    return w;
}

const WriterEntry kListSaveSettings(WindowWriter("LaunchSmithCocos SDK后台配置 保存配置 → GameSettings.txt",
                                                 "GameSettings.txt", Command::ListSave));
const WriterEntry kListSaveList(WindowWriter("LaunchSmithCocos SDK后台配置 保存配置 → GameList.txt", "GameList.txt",
                                             Command::ListSave));
const WriterEntry kListSaveConfig(WindowWriter("LaunchSmithCocos SDK后台配置 保存配置 → Config.ini", "Config.ini",
                                               Command::ListSave));
const WriterEntry kLauncherSave(WindowWriter("LaunchSmithCocos 登陆器配置 保存配置 → Config.ini", "Config.ini",
                                             Command::LauncherSave));
const WriterEntry kCloseSettings(WindowWriter("LaunchSmithCocos 关闭 保存（SDK后台配置）→ GameSettings.txt",
                                              "GameSettings.txt", Command::CloseAfterListEdit));
const WriterEntry kCloseList(WindowWriter("LaunchSmithCocos 关闭 保存（SDK后台配置）→ GameList.txt", "GameList.txt",
                                          Command::CloseAfterListEdit));
const WriterEntry kCloseConfig(WindowWriter("LaunchSmithCocos 关闭 保存（登陆器配置）→ Config.ini", "Config.ini",
                                            Command::CloseAfterLauncherEdit));
const WriterEntry kStart(StartWriter());

} // namespace
} // namespace file_states
