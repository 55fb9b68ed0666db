/*
 * Builds what every edition shares: the state with its program folder, the launcher session, and
 * then the generation, whose output chooser is the attached view's. Prompts go to the deps'
 * prompter or else to the view. Session notices go to the view when one is attached and are
 * dropped otherwise, except ListArrived, which also reaches the edition. Commands first ask the
 * session whether the window waits; a waiting window only updates the status. EndSession takes
 * things down in a fixed order: the generation, then the loop, then the session.
 */
#include "launcher/configurator/launcher_app.h"

#include "launcher/launcher_texts.h"

namespace launchsmith {

TLauncherApp::TLauncherApp(TLauncherAppDeps deps, TListCacheEdition edition, bool withDesigner) : deps_(std::move(deps))
{
    // The state gets its folder before the session is made, because the session holds a reference
    // to it.
    state_.SetProgramDir(deps_.ProgramDir);

    TSessionLoop& loop = deps_.Loop;
    // Built in one expression: assigning the members of a default-made one afterwards makes GCC's
    // optimiser warn of std::function members it thinks uninitialised.
    TLauncherSessionDeps s {
        .State = state_,
        .Loop = loop,
        .Prompter = prompter_,
        .Notices = &notices_,
        .Edition = std::move(edition),
        .Clocks = deps_.Clocks,
        .Timeouts = deps_.Timeouts,
        .WithDesigner = withDesigner,
        .SuiteDesigner = withDesigner && !deps_.ExePath.empty()
                             ? deps_.ExePath.parent_path() / std::string(kDesignerProgramName)
                             : std::filesystem::path(),
    };
    session_ = std::make_unique<TLauncherSession>(std::move(s));
    // From here the loop delivers to the session. EndSession undoes this with Drive(nullptr).
    loop.Drive(session_.get());

    // Only ChooseOutput is replaced; every other generation dependency is the session's.
    TGenerationDeps g = session_->GenerationDeps();
    g.ChooseOutput = [this](std::string_view suggested, TOutputForm form) -> std::optional<std::filesystem::path> {
        // With no window attached there is nothing to choose with, so no output file is given.
        if (!view_)
            return std::nullopt;
        return view_->ChooseOutputFile(state_.ProgramDir(), suggested, form);
    };
    generation_ = std::make_unique<TLauncherGeneration>(std::move(g));
}

// This call is harmless after an edition's own EndSession. The generation is already reset, and
// the null `session_` returns early.
TLauncherApp::~TLauncherApp()
{
    EndSession();
}

void TLauncherApp::EndSession()
{
    // The generation goes first because it works with the session's requests and download thread.
    generation_.reset(); // stops a download it runs
    if (!session_)
        return;
    // The loop lets go first: nothing may reach the session while it joins its requests.
    deps_.Loop.Drive(nullptr);
    session_.reset();
}

bool TLauncherApp::SaidBusy()
{
    // Idle says nothing and lets the command go ahead. Any other wait goes through SayBusy, which
    // an edition may override.
    const TWindowBusy why = session_->Busy();
    if (why == TWindowBusy::Idle)
        return false;
    SayBusy(why);
    return true;
}

void TLauncherApp::SayBusy(TWindowBusy why)
{
    Status(BusyWords(why));
}

TSyncStart TLauncherApp::StartSync()
{
    if (SaidBusy())
        return TSyncStart::Ignored;
    // Unsaved launcher settings make the session answer SaveFirst, which this line then explains
    // in a box. Other results are passed back unchanged.
    const TSyncStart r = session_->StartSync(InfoModified());
    if (r == TSyncStart::SaveFirst)
        Inform(kMsgSaveSettingsFirst);
    return r;
}

bool TLauncherApp::MayGenerate()
{
    // The short-circuit keeps the edition's check, and its boxes, from running while the window
    // waits.
    return !SaidBusy() && MayOpenGenerator();
}

void TLauncherApp::TSessionNotices::ShowStatus(std::string_view text)
{
    app_.Status(text);
}

void TLauncherApp::TSessionNotices::ShowLatency(std::string_view text)
{
    if (app_.view_)
        app_.view_->ShowLatency(text);
}

void TLauncherApp::TSessionNotices::ShowProgress(std::int64_t position, std::int64_t total)
{
    if (app_.view_)
        app_.view_->ShowProgress(position, total);
}

bool TLauncherApp::TSessionNotices::SyncBoxTicked() const
{
    // With no view attached, the box counts as unticked.
    return app_.view_ && app_.view_->SyncBoxTicked();
}

void TLauncherApp::TSessionNotices::ListArrived()
{
    // The model is told first, so the view's refresh already sees "生成登录器" enabled.
    app_.ListArrived();
    app_.CommandsChanged();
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
    // The deps' prompter wins even while a view is attached. With neither, there is no target.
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
    // With no target each question is declined: Ask and AskOverwrite answer false, AskSave answers
    // Cancel and ChooseFolder gives nothing.
    return p && p->Ask(text, caption, icon);
}

bool TLauncherApp::TPrompterSwitch::AskOverwrite(std::string_view text, std::string_view caption, TMessageIcon icon)
{
    IPrompter* p = Target();
    return p && p->AskOverwrite(text, caption, icon);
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
