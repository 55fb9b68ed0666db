#pragma once
// The application object of a configurator program: the settings and lists (TMakerState), the
// launcher session, the launcher generation and the edition's window model, wired to one another
// once. Built by the program's
// main and by the tests; the window attaches itself as the view, shows what the application tells
// it and forwards the user's commands. TLaunchSmithApp and TLaunchSmithCocosApp add their edition's
// model; what the editions share lives here.
#include "launcher/configurator/launcher_generation.h"
#include "launcher/configurator/launcher_session.h"
#include "launcher/configurator/maker_state.h"
#include "launcher/configurator/prompter.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace launchsmith {

// What the application tells the window it is attached to.
class ILauncherView {
public:
    virtual ~ILauncherView() = default;
    virtual void ShowStatus(std::string_view text) = 0;
    virtual void ShowLatency(std::string_view text) = 0;
    virtual void ShowProgress(std::int64_t position, std::int64_t total) = 0;
    // What the commands may do has changed ("生成登录器" became usable).
    virtual void CommandsChanged() = 0;
    // The list-cache group box's check box as shown, saved or not.
    virtual bool SyncBoxTicked() const = 0;
    // Where the boxes go while this view is attached.
    virtual IPrompter& ViewPrompter() = 0;
    // Where a generated launcher goes: the operator's choice in `folder`, offering `suggested`; the
    // files of `form` that exist are replaced only when the operator agrees. Nothing when the
    // operator chose none.
    virtual std::optional<std::filesystem::path> ChooseOutputFile(const std::filesystem::path& folder,
                                                                  std::string_view suggested, TOutputForm form) = 0;
};

struct TLauncherAppDeps {
    TSessionLoop& Loop;
    // The program folder: settings, lists, downloads and the files written beside them. The state
    // keeps it (State().ProgramDir()).
    std::filesystem::path ProgramDir {};
    std::filesystem::path ExePath {};
    // Where the boxes go; null: the attached window's own (none before one is attached).
    IPrompter* Prompter = nullptr;
    TSessionClocks Clocks = SystemClocks();
    THttpTimeouts Timeouts {};
    // Writes the default skin file when the program folder has none; empty: none is written.
    std::function<bool(const std::filesystem::path&)> WriteDefaultSkin {};
    // Tests: no first fetch and no UI pack download at start-up.
    bool Offline = false;
};

class TLauncherApp {
public:
    virtual ~TLauncherApp();
    TLauncherApp(const TLauncherApp&) = delete;
    TLauncherApp& operator=(const TLauncherApp&) = delete;

    TMakerState& State() { return state_; }
    const TMakerState& State() const { return state_; }
    TLauncherSession& Session() { return *session_; }
    IPrompter& Prompter() { return prompter_; }
    const std::filesystem::path& ProgramDir() const { return state_.ProgramDir(); }
    const TSessionClocks& Clocks() const { return deps_.Clocks; }

    // The window that shows this application; null detaches it.
    void Attach(ILauncherView* view) { view_ = view; }

    // "通知缓存服务器同步列表"; while the window waits (TLauncherSession::Busy) the status says so; with
    // unsaved launcher settings the box asks to save first.
    TSyncStart StartSync();
    // --- the generator ---
    // "生成登录器": true when the generator may open; otherwise the status (the window waits) or a
    // box has said why.
    bool MayGenerate();
    // The program's one generation, on the session's workers; "生成登录器" opens the generator
    // dialog on it, and each opening starts it afresh. Its output chooser is the attached view's.
    TLauncherGeneration& Generation() { return *generation_; }

protected:
    TLauncherApp(TLauncherAppDeps deps, TListCacheEdition edition, bool withDesigner);

    // The edition's unsaved launcher settings.
    virtual bool InfoModified() const = 0;
    // The edition's own reasons not to open the generator: false after a box has said one.
    virtual bool MayOpenGenerator() = 0;
    // A command was refused because the window waits for `why`: the status says so.
    virtual void SayBusy(TWindowBusy why);
    // True, after the status has said why, while the window waits for a version request or a
    // download: the command starts nothing.
    bool SaidBusy();
    // A list or module list arrived: the model enables "生成登录器".
    virtual void ListArrived() = 0;

    // Ends the generation, lets the loop go and ends the session (joining its requests, which call
    // into the model); each edition calls it first in its destructor, while its model is still
    // there.
    void EndSession();

    void Status(std::string_view text);
    void Inform(std::string_view text);
    void CommandsChanged();
    const TLauncherAppDeps& Deps() const { return deps_; }

private:
    // Boxes go to the prompter of the deps, else to the attached view's.
    class TPrompterSwitch final : public IPrompter {
    public:
        explicit TPrompterSwitch(TLauncherApp& app) : app_(app) {}
        void Message(std::string_view text, std::string_view caption, TMessageIcon icon) override;
        bool Ask(std::string_view text, std::string_view caption, TMessageIcon icon) override;
        bool AskOverwrite(std::string_view text, std::string_view caption, TMessageIcon icon) override;
        TSaveChoice AskSave(std::string_view text, std::string_view caption) override;
        std::optional<std::string> ChooseFolder(std::string_view title, std::string_view start) override;

    private:
        IPrompter* Target() const;
        TLauncherApp& app_;
    };

    // The session's news, for the attached view and the edition's model.
    class TSessionNotices final : public ISessionNotices {
    public:
        explicit TSessionNotices(TLauncherApp& app) : app_(app) {}
        void ShowStatus(std::string_view text) override;
        void ShowLatency(std::string_view text) override;
        void ShowProgress(std::int64_t position, std::int64_t total) override;
        bool SyncBoxTicked() const override;
        void ListArrived() override;
        void DownloadBusyChanged() override { app_.CommandsChanged(); }

    private:
        TLauncherApp& app_;
    };

    TLauncherAppDeps deps_;
    ILauncherView* view_ = nullptr;
    TMakerState state_;
    TPrompterSwitch prompter_ {*this};
    TSessionNotices notices_ {*this};
    std::unique_ptr<TLauncherSession> session_;
    // Works with the session's requests and download thread: ends before the session.
    std::unique_ptr<TLauncherGeneration> generation_;
};

} // namespace launchsmith
