/*
 * TDGameConfig builds its controls from GameConfigRows, and after the build it fills three groups
 * (main, job, protection) of tab and page references, where Tabs[i] pairs with Pages[i].
 * Activating a group presses one tab through StayDown and shows only its page. Until AfterBuild
 * fills the groups, SelectControl changes nothing, because Activate finds no match in an empty
 * group.
 */
#include "designer/screens/character/game_config.h"

#include "designer/screens/character/game_config_rows.h"
#include "designer/widgets/d_button.h"

namespace uiforge {

using namespace character;

TDGameConfig::TDGameConfig(TDControl* container) : TTableScreen(container, GameConfigRows()) {}

void TDGameConfig::AfterBuild(TGuiManager&)
{
    // The order of the names matters: a tab's index must equal its page's index in the other list.
    auto refs = [&](std::initializer_list<const char*> names) {
        std::vector<TControlRef> out;
        for (const char* n : names)
            out.emplace_back(Control(n));
        return out;
    };
    main_.Tabs = refs({"DBBasicTab", "DBJobTab", "DBProtectTab", "DBFightTab", "DBItemTab", "DBAutoAttackTab",
                       "DBKeyTab", "DBHelpTab"});
    main_.Pages = refs({"DBasicPage", "DJobPage", "DProtectPage", "DFightPage", "DItemPage", "DAutoAttackPage",
                        "DKeyPage", "DHelpPage"});
    job_.Tabs = refs({"DBJobWarrTab", "DBJobWizaTab", "DBJobTaosTab"});
    job_.Pages = refs({"DJobWarrPage", "DJobWizaPage", "DJobTaosPage"});
    protect_.Tabs = refs({"DBMainChrTab", "DBHeroTab"});
    protect_.Pages = refs({"DMainChrPage", "DMainHeroPage"});
    if (TDControl* memo = Control("hmemo"))
        memo->SetIsBackground(true); // presses start no selection and fire no click
    // One call per group, so the dialog opens with the basic, warrior and main-character tabs
    // pressed and the other pages hidden.
    SelectControl(Control("DBBasicTab"));
    SelectControl(Control("DBJobWarrTab"));
    SelectControl(Control("DBMainChrTab"));
}

bool TDGameConfig::Activate(TGroup& g, TDControl* control)
{
    // Tabs.size() marks "not found". A match on either the tab or the page selects the index, and
    // if several match, the last one wins. Pages must hold at least as many entries as Tabs.
    std::size_t chosen = g.Tabs.size();
    for (std::size_t i = 0; i < g.Tabs.size(); ++i)
        if (g.Tabs[i].Get() == control || g.Pages[i].Get() == control)
            chosen = i;
    if (chosen == g.Tabs.size())
        return false;
    for (std::size_t i = 0; i < g.Tabs.size(); ++i)
        if (auto* b = dynamic_cast<TDButton*>(g.Tabs[i].Get()))
            Set(*b, TDButtonFields::StayDown, i == chosen);
    for (std::size_t i = 0; i < g.Pages.size(); ++i)
        if (TDControl* p = g.Pages[i].Get())
            p->SetVisible(i == chosen);
    return true;
}

void TDGameConfig::SelectControl(TDControl* control)
{
    if (control == nullptr)
        return;
    // The groups are tried in order and stop at the first that holds the control; their Names do
    // not overlap, so at most one group changes.
    if (!Activate(main_, control) && !Activate(job_, control))
        Activate(protect_, control);
}

} // namespace uiforge
