// MicroDepot's writers of the operator's files, as the operator starts each: "基本设置" → "保存设置"
// (Config.ini), "安全过滤设置" → "增加" of a permanent address (BlockIPList.txt) and of a range
// (BlockIPAreaList.txt) and its "保存(&S)", and the start of the window and of microdepot-serve, which create a block
// list that is not there.
#include "operator_file_writers.h"

#include "resource_server/app/headless_service.h"
#include "resource_server/ip_filter.h"
#include "resource_server/ui/config_form.h"
#include "resource_server/ui/main_form.h"
#include "resource_server/ui/packet_rule_form.h"
#include "tests/fixtures/file_util.h"
#include "tests/resource_server/controller_fakes.h"
#include "tests/support/right_button.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace fs = std::filesystem;

namespace file_states {
namespace {

using namespace microdepot;
using microdepot::testing::FakeLoader;
using microdepot::testing::FakeService;
using microdepot::testing::LoaderState;
using microdepot::testing::ScriptedPrompter;
using microdepot::testing::ServiceState;

bool Holds(const std::string& bytes, std::string_view part)
{
    return bytes.find(part) != std::string::npos;
}

// The window on a work folder with fake service and loader, the block lists read by its filter.
struct Depot {
    // Builds the window on the work folder with a fake service and loader. `filter` is declared
    // before `form`, so it exists when its address is handed to the form. The dependency lambdas
    // capture `this` and read `now`, `service` and `loader` only when the form calls them, so they
    // see later changes to these members.
    explicit Depot(const fs::path& dir) : filter(dir)
    {
        TServerDeps d;
        d.WorkDir = dir;
        // The form's clock is the `now` member, so the form sees time pass only when `now` is
        // changed.
        d.TickMs = [this] { return now; };
        d.MakeService = [this](const TServerConfig&, TMainLog&) {
            return std::make_unique<FakeService>(service, nullptr);
        };
        d.MakeLoader = [this](TGameLib::TOptions) { return std::make_unique<FakeLoader>(loader, nullptr); };
        form = std::make_unique<TMainForm>(std::move(d), &filter, prompter);
        // Dialogs are shown without blocking, so a test can go on while one is open. A session
        // that must drive a dialog replaces this hook again.
        form->ShowModal = [](QDialog& dialog) { dialog.show(); };
        form->show();
        (void)QTest::qWaitForWindowExposed(form.get());
        // Start is called only after the window is exposed, so what it reports reaches a shown
        // form.
        form->Start();
    }
    ~Depot() { form->close(); }
    // Everything the operator was told: the boxes, then the memo.
    std::string Told()
    {
        // Moves the fake clock on by one refresh period before `Update`, so what `Update` does on
        // its timer is part of what is told.
        now += TServerController::kRefreshMs;
        form->Controller().Update();
        // Message boxes come first, one per line, then the whole memo text.
        std::string said;
        for (const auto& m : prompter->messages)
            said += m.text + "\n";
        return said + form->MemoLog->toPlainText().toStdString();
    }

    // Fake tick count returned by `TickMs`. Only `Told` moves it.
    uint64_t now = 5000;
    ServiceState service;
    LoaderState loader;
    // Shared with the form, which posts its boxes, questions, inputs and folder choices to it.
    // Tests queue the answers on it beforehand.
    std::shared_ptr<ScriptedPrompter> prompter = std::make_shared<ScriptedPrompter>();
    TIPAddrFilter filter;
    std::unique_ptr<TMainForm> form;
};

// "基本设置": the title typed anew and the root folder chosen, then "保存设置" clicked.
class SettingsSession : public Session {
public:
    explicit SettingsSession(const fs::path& dir) : depot_(dir) {}
    void Edit() override {}
    Outcome Save() override
    {
        Outcome out;
        // Swapped in before `N4` is triggered, so the settings dialog is driven at the moment it
        // opens. Any dialog that is not a `TFormConfig` is left unshown. `out` is captured by
        // reference, so the dialog's result lands in the returned outcome.
        depot_.form->ShowModal = [&](QDialog& dialog) {
            auto* settings = qobject_cast<TFormConfig*>(&dialog);
            if (!settings)
                return;
            dialog.show();
            settings->EditTitle->selectAll();
            QTest::keyClicks(settings->EditTitle, "FromWindow");
            // Queued before the select-folder click, so the folder prompt answers "Game". The edit
            // check later looks for `SearchDir=Game`.
            depot_.prompter->folders.push_back("Game");
            QTest::mouseClick(settings->ButtonSelectDir, Qt::LeftButton);
            QTest::mouseClick(settings->ButtonSave, Qt::LeftButton);
            // A dialog that was not accepted is closed here so it does not stay open after the
            // session.
            out.Saved = dialog.result() == QDialog::Accepted;
            if (!out.Saved)
                dialog.close();
        };
        depot_.form->N4->trigger();
        // Any question the prompter received counts as asked, whatever it was.
        out.Asked = !depot_.prompter->questions.empty();
        out.Said = depot_.Told();
        return out;
    }

private:
    Depot depot_;
};

// "安全过滤设置": an address or a range added through the list's popup menu.
class AddSession : public Session {
public:
    AddSession(const fs::path& dir, bool range) : depot_(dir), range_(range) {}
    void Edit() override {}
    Outcome Save() override
    {
        Outcome out;
        depot_.form->S1->trigger();
        auto* rules = depot_.form->findChild<TfrmPacketRule*>();
        // If the rules window never appears, the default `Outcome` is returned unchanged.
        if (!rules || !QTest::qWaitForWindowExposed(rules))
            return out;
        depot_.prompter->inputs = {std::string(range_ ? "10.9.8.1-10.9.8.9" : "10.9.8.7")};
        QListWidget* box = range_ ? rules->ListBoxIPAreaFilter : rules->ListBoxBlockList;
        QAction* add = rules->Action(range_ ? "MenuItem_IPAreaAdd" : "BPOPMENU_ADD");
        // The right click lands 10 pixels inside the list's viewport, mapped into the rules
        // window's coordinates, and picks the add item from the menu that opens.
        testsupport::RightClick(rules->windowHandle(), box->viewport()->mapTo(rules, QPoint(10, 10)),
                                [&](QMenu& open) { testsupport::ClickItem(open, add); });
        // Counts as saved only if no message box came up and the queued input was taken.
        out.Saved = depot_.prompter->messages.empty() && depot_.prompter->inputs.empty();
        out.Asked = !depot_.prompter->questions.empty();
        // The rules window is closed before `Told`, so the memo includes whatever the close logs.
        rules->close();
        out.Said = depot_.Told();
        return out;
    }

private:
    Depot depot_;
    bool range_;
};

// "安全过滤设置": a range added (written at once), then "保存(&S)" clicked, which writes both lists
// as held, each file read again first when it changed.
class SaveButtonSession : public Session {
public:
    explicit SaveButtonSession(const fs::path& dir) : depot_(dir) {}
    void Edit() override
    {
        depot_.form->S1->trigger();
        rules_ = depot_.form->findChild<TfrmPacketRule*>();
        if (!rules_ || !QTest::qWaitForWindowExposed(rules_))
            return;
        // Adding a range writes the range file at once. The later "保存(&S)" click then writes both
        // lists again.
        depot_.prompter->inputs = {std::string("10.9.8.1-10.9.8.9")};
        QListWidget* box = rules_->ListBoxIPAreaFilter;
        testsupport::RightClick(
            rules_->windowHandle(), box->viewport()->mapTo(rules_, QPoint(10, 10)),
            [&](QMenu& open) { testsupport::ClickItem(open, rules_->Action("MenuItem_IPAreaAdd")); });
    }
    Outcome Save() override
    {
        Outcome out;
        // Nothing to click if `Edit` found no rules window or left the save button disabled. The
        // default `Outcome` is returned.
        if (!rules_ || !rules_->btnSave->isEnabled())
            return out;
        // The box count is taken before the click. A save counts only if it adds no box and leaves
        // the button disabled.
        const std::size_t boxes = depot_.prompter->messages.size();
        QTest::mouseClick(rules_->btnSave, Qt::LeftButton);
        out.Saved = depot_.prompter->messages.size() == boxes && !rules_->btnSave->isEnabled();
        out.Asked = !depot_.prompter->questions.empty();
        rules_->close();
        out.Said = depot_.Told();
        return out;
    }

private:
    Depot depot_;
    TfrmPacketRule* rules_ = nullptr;
};

// The start reads (and, with nothing at its name, creates) the block list: nothing is edited, and
// the program says whether the list is in force.
class WindowStartSession : public Session {
public:
    WindowStartSession(const fs::path& dir, std::string file) : dir_(dir), file_(std::move(file)) {}
    void Edit() override {}
    Outcome Save() override
    {
        // The window is built here, at Save, so its start reads the file as the harness left it.
        // Leaving `Save` destroys the `Depot`, which closes the form.
        Depot depot(dir_);
        Outcome out;
        out.Said = depot.Told();
        // The start counts as a failed write when it reports that the file at this exact path
        // could not be read.
        out.Saved = !Holds(out.Said, "无法读取 " + (dir_ / file_).string());
        return out;
    }

private:
    fs::path dir_;
    std::string file_;
};

class ServeStartSession : public Session {
public:
    ServeStartSession(const fs::path& dir, std::string file) : dir_(dir), file_(std::move(file)) {}
    void Edit() override {}
    Outcome Save() override
    {
        THeadlessOptions options;
        options.Folder = dir_;
        options.Port = 0;
        options.BindAddress = "127.0.0.1";
        options.Threads = 1;
        Outcome out;
        // Every line the headless run prints is collected. Success needs both the served exit code
        // and no unreadable-file line for this path.
        const int exit = RunHeadlessService(options, [&out](const std::string& line) { out.Said += line + "\n"; }, {});
        out.Saved = exit == kExitServed && !Holds(out.Said, "无法读取 " + (dir_ / file_).string());
        return out;
    }

private:
    fs::path dir_;
    std::string file_;
};

// A work folder as the window starts in it: settings with the root folder and empty resource lists.
void PrepareFolder(const fs::path& dir, bool withConfig)
{
    // The "Game" folder always exists. Config.ini is written only when it is not the file under
    // test. The four resource lists are created empty.
    fs::create_directories(dir / "Game");
    if (withConfig)
        fixtures::WriteBytes(dir / "Config.ini",
                             "[Setup]\r\nPort=8800\r\nSearchDir=" + (dir / "Game").string() + "\r\n");
    for (const char* list : {"JpkList.txt", "WzlList.txt", "MapList.txt", "WavList.txt"})
        fixtures::WriteBytes(dir / list, "");
}

const std::string kConfigSample =
    "; the operator's\r\n[Setup]\r\nPort=8800\r\nCount=1\r\nMaxBandwidth=100\r\nSearchDir=Game\r\n"
    "WClientDir=Resources\r\nWClientPass=secret123\r\n";
const std::string kBlockSample = "10.0.0.1\r\n# office\r\n";
const std::string kAreaSample = "10.0.0.1-10.0.0.9\r\n; ranges\r\n";

// Replaces only the first match and returns the text unchanged when `from` is absent.
std::string ReplaceOnce(std::string text, std::string_view from, std::string_view to)
{
    if (const std::size_t at = text.find(from); at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// Fields in order: name, file, sample, open, edit check, hand edit, hand-edit check. Config.ini is
// not pre-written here, because it is the file under test.
const WriterEntry kSettings(Writer {
    "MicroDepot 基本设置 保存设置",
    "Config.ini",
    kConfigSample,
    [](const fs::path& dir) -> std::unique_ptr<Session> {
        PrepareFolder(dir, false);
        return std::make_unique<SettingsSession>(dir);
    },
    [](const std::string& bytes) { return Holds(bytes, "Title=FromWindow") && Holds(bytes, "SearchDir=Game"); },
    [](const std::string& bytes) { return ReplaceOnce(bytes, "MaxBandwidth=100", "MaxBandwidth=250"); },
    [](const std::string& bytes) { return Holds(bytes, "MaxBandwidth=250"); },
});

// A list the window or a start must not have changed: as it was (the sample, with a hand edit), or
// created empty where nothing was.
bool ListAsItWas(const std::string& bytes, const std::string& sample)
{
    // An appended hand edit keeps the sample as a prefix, so it still counts as "as it was".
    return bytes.empty() || bytes.starts_with(sample);
}

const WriterEntry kBlockAdd(Writer {
    "MicroDepot 安全过滤设置 增加永久过滤地址",
    std::string(kBlockIPListFile),
    kBlockSample,
    [](const fs::path& dir) -> std::unique_ptr<Session> {
        PrepareFolder(dir, true);
        return std::make_unique<AddSession>(dir, false);
    },
    [](const std::string& bytes) { return Holds(bytes, "10.9.8.7\r\n") && !Holds(bytes, "10.9.8.1-"); },
    [](const std::string& bytes) { return bytes + "10.0.0.2\r\n"; },
    [](const std::string& bytes) { return Holds(bytes, "10.0.0.2\r\n") && Holds(bytes, "# office"); },
});

const WriterEntry kAreaAdd(Writer {
    "MicroDepot 安全过滤设置 增加IP段",
    std::string(kBlockIPAreaListFile),
    kAreaSample,
    [](const fs::path& dir) -> std::unique_ptr<Session> {
        PrepareFolder(dir, true);
        return std::make_unique<AddSession>(dir, true);
    },
    [](const std::string& bytes) { return Holds(bytes, "10.9.8.1-10.9.8.9\r\n"); },
    [](const std::string& bytes) { return bytes + "10.0.1.1-10.0.1.9\r\n"; },
    [](const std::string& bytes) { return Holds(bytes, "10.0.1.1-10.0.1.9\r\n") && Holds(bytes, "; ranges"); },
});

const WriterEntry kSaveButton(Writer {
    "MicroDepot 安全过滤设置 保存",
    std::string(kBlockIPAreaListFile),
    kAreaSample,
    [](const fs::path& dir) -> std::unique_ptr<Session> {
        PrepareFolder(dir, true);
        return std::make_unique<SaveButtonSession>(dir);
    },
    [](const std::string& bytes) { return Holds(bytes, "10.9.8.1-10.9.8.9\r\n"); },
    [](const std::string& bytes) { return bytes + "10.0.1.1-10.0.1.9\r\n"; },
    [](const std::string& bytes) { return Holds(bytes, "10.0.1.1-10.0.1.9\r\n") && Holds(bytes, "; ranges"); },
});

template<class S>
Writer StartWriter(std::string name, std::string_view file, const std::string& sample, const std::string& handLine)
{
    return Writer {
        std::move(name),
        std::string(file),
        sample,
        [file = std::string(file)](const fs::path& dir) -> std::unique_ptr<Session> {
            PrepareFolder(dir, true);
            return std::make_unique<S>(dir, file);
        },
        [sample](const std::string& bytes) { return ListAsItWas(bytes, sample); },
        [handLine](const std::string& bytes) { return bytes + handLine; },
        [handLine](const std::string& bytes) { return bytes.ends_with(handLine); },
    };
}

const WriterEntry kWindowStartBlock(StartWriter<WindowStartSession>("MicroDepot 启动 读取永久过滤列表",
                                                                    kBlockIPListFile, kBlockSample, "10.0.0.2\r\n"));
const WriterEntry kWindowStartArea(StartWriter<WindowStartSession>("MicroDepot 启动 读取IP段列表", kBlockIPAreaListFile,
                                                                   kAreaSample, "10.0.1.1-10.0.1.9\r\n"));
const WriterEntry kServeStartBlock(StartWriter<ServeStartSession>("microdepot-serve 启动 读取永久过滤列表",
                                                                  kBlockIPListFile, kBlockSample, "10.0.0.2\r\n"));
const WriterEntry kServeStartArea(StartWriter<ServeStartSession>("microdepot-serve 启动 读取IP段列表",
                                                                 kBlockIPAreaListFile, kAreaSample,
                                                                 "10.0.1.1-10.0.1.9\r\n"));

} // namespace
} // namespace file_states
