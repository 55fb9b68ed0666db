#include "launcher/configurator/launcher_app.h"

#include "launcher/launcher_texts.h"

namespace launchsmith {

TLauncherApp::TLauncherApp(TLauncherAppDeps deps, TListCacheEdition edition, bool withDesigner) : deps_(std::move(deps))
{
    state_.SetWorkDir(deps_.ProgramDir);

    TSessionLoop& loop = deps_.Loop;
    TLauncherSessionDeps s {state_, loop.Socket(), prompter_};
    s.ProgramDir = deps_.ProgramDir;
    s.Edition = std::move(edition);
    s.Dispatcher = [&loop](std::function<void()> task) { loop.Post(std::move(task)); };
    s.Hooks.ShowStatus = [this](const std::string& text) { Status(text); };
    s.Hooks.ShowLatency = [this](const std::string& text) {
        if (view_)
            view_->ShowLatency(text);
    };
    s.Hooks.ShowProgress = [this](std::int64_t position, std::int64_t total) {
        if (view_)
            view_->ShowProgress(position, total);
    };
    s.Hooks.SyncBoxTicked = [this] { return view_ && view_->SyncBoxTicked(); };
    s.Hooks.GenerateEnabled = [this] {
        ListArrived();
        CommandsChanged();
    };
    s.Hooks.Wake = [&loop] { loop.Wake(); };
    s.Clocks = deps_.Clocks;
    s.Timeouts = deps_.Timeouts;
    s.WithDesigner = withDesigner;
    if (withDesigner && !deps_.ExePath.empty())
        s.SuiteDesigner = deps_.ExePath.parent_path() / std::string(kDesignerProgramName);
    session_ = std::make_unique<TLauncherSession>(std::move(s));
    loop.Drive(session_.get());
}

TLauncherApp::~TLauncherApp()
{
    // The loop lets go first: nothing may reach the session while it joins its requests.
    deps_.Loop.Drive(nullptr);
    session_.reset();
}

TSyncStart TLauncherApp::StartSync()
{
    const TSyncStart r = session_->StartSync(InfoModified());
    if (r == TSyncStart::SaveFirst)
        Inform(kMsgSaveSettingsFirst);
    return r;
}

void TLauncherApp::Status(std::string_view text)
{
    if (view_)
        view_->ShowStatus(text);
}

void TLauncherApp::Inform(std::string_view text)
{
    prompter_.Message(text, kInfoCaption, TMessageIcon::Information);
}

void TLauncherApp::CommandsChanged()
{
    if (view_)
        view_->CommandsChanged();
}

IPrompter* TLauncherApp::TPrompterSwitch::Target() const
{
    if (app_.deps_.Prompter)
        return app_.deps_.Prompter;
    return app_.view_ ? &app_.view_->ViewPrompter() : nullptr;
}

void TLauncherApp::TPrompterSwitch::Message(std::string_view text, std::string_view caption, TMessageIcon icon)
{
    if (IPrompter* p = Target())
        p->Message(text, caption, icon);
}

bool TLauncherApp::TPrompterSwitch::Ask(std::string_view text, std::string_view caption, TMessageIcon icon)
{
    IPrompter* p = Target();
    return p && p->Ask(text, caption, icon);
}

TSaveChoice TLauncherApp::TPrompterSwitch::AskSave(std::string_view text, std::string_view caption)
{
    IPrompter* p = Target();
    return p ? p->AskSave(text, caption) : TSaveChoice::Cancel;
}

std::optional<std::string> TLauncherApp::TPrompterSwitch::ChooseFolder(std::string_view title, std::string_view start)
{
    IPrompter* p = Target();
    return p ? p->ChooseFolder(title, start) : std::nullopt;
}

} // namespace launchsmith
