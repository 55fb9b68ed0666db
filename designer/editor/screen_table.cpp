/*
 * Registers the widget classes a screen table can name, builds a table screen's controls row by
 * row, and holds the presets that rows share. TWidgetClasses maps a class name to a factory that
 * takes the owner and returns a control. Besides plain classes, it maps dotted names to parts that
 * an up-down or a page control has already made. BuildControls handles rows in order and applies
 * text, name, preset, images, geometry, caption and a last hook to each control, then keeps and
 * registers it. Any row that cannot be met throws std::logic_error naming the row.
 */
#include "designer/editor/screen_table.h"

#include "common/text_codec.h"
#include "designer/widgets/d_blood.h"
#include "designer/widgets/d_bottom_windows.h"
#include "designer/widgets/d_button.h"
#include "designer/widgets/d_check_box.h"
#include "designer/widgets/d_combo_box.h"
#include "designer/widgets/d_edit.h"
#include "designer/widgets/d_grid.h"
#include "designer/widgets/d_image.h"
#include "designer/widgets/d_label.h"
#include "designer/widgets/d_memo.h"
#include "designer/widgets/d_memo_notice.h"
#include "designer/widgets/d_page_control.h"
#include "designer/widgets/d_popup_memu.h"
#include "designer/widgets/d_progress_bar.h"
#include "designer/widgets/d_sel_chr_info.h"
#include "designer/widgets/d_up_down.h"
#include "designer/widgets/d_window.h"
#include "designer/widgets/d_window_slice.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace uiforge {

namespace {

// Parts a control makes itself, named by rows so that they are registered after their maker;
// none (and so a clear build error) when the row's parent is not such a control.
template<int Part> TDControl* ScrollBarPart(TComponent* owner)
{
    auto* bar = dynamic_cast<TDUpDown*>(owner);
    if (bar == nullptr)
        return nullptr;
    // Part 0 is the move button, 1 the up button, and any other value the down button.
    return Part == 0 ? bar->MoveButton() : Part == 1 ? bar->UpButton() : bar->DownButton();
}

template<int Index> TDControl* PageOf(TComponent* owner)
{
    auto* pages = dynamic_cast<TDPageControl*>(owner);
    // There is no page when the owner is not a page control, and BuildControls then throws.
    return pages != nullptr ? pages->GetPage(Index) : nullptr;
}

template<int... Index> void AddPages(TWidgetClasses& classes, std::integer_sequence<int, Index...>)
{
    (classes.Add("TDPageControl.Page" + std::to_string(Index), &PageOf<Index>), ...);
}

} // namespace

TWidgetClasses::TWidgetClasses()
{
    Add("TDUpDown.Move", &ScrollBarPart<0>);
    Add("TDUpDown.Up", &ScrollBarPart<1>);
    Add("TDUpDown.Down", &ScrollBarPart<2>);
    // This gives ten entries, Page0 to Page9, each bound to PageOf with its index fixed at compile
    // time.
    AddPages(*this, std::make_integer_sequence<int, 10>());
    // Each plain class gets a factory that creates the control under the given owner through
    // CreateControl.
    Add("TDControl", [](TComponent* owner) -> TDControl* { return CreateControl<TDControl>(owner); });
    Add("TDButton", [](TComponent* owner) -> TDControl* { return CreateControl<TDButton>(owner); });
    Add("TDLabel", [](TComponent* owner) -> TDControl* { return CreateControl<TDLabel>(owner); });
    Add("TDEdit", [](TComponent* owner) -> TDControl* { return CreateControl<TDEdit>(owner); });
    Add("TDUpDown", [](TComponent* owner) -> TDControl* { return CreateControl<TDUpDown>(owner); });
    Add("TDComboBox", [](TComponent* owner) -> TDControl* { return CreateControl<TDComboBox>(owner); });
    Add("TDMemo", [](TComponent* owner) -> TDControl* { return CreateControl<TDMemo>(owner); });
    Add("TDMemoNotice", [](TComponent* owner) -> TDControl* { return CreateControl<TDMemoNotice>(owner); });
    Add("TDWindow", [](TComponent* owner) -> TDControl* { return CreateControl<TDWindow>(owner); });
    Add("TDProgressBar", [](TComponent* owner) -> TDControl* { return CreateControl<TDProgressBar>(owner); });
    Add("TDPopUpMemu", [](TComponent* owner) -> TDControl* { return CreateControl<TDPopUpMemu>(owner); });
    Add("TDBottom", [](TComponent* owner) -> TDControl* { return CreateControl<TDBottom>(owner); });
    Add("TDBotWindow", [](TComponent* owner) -> TDControl* { return CreateControl<TDBotWindow>(owner); });
    Add("TDBotBelWindow", [](TComponent* owner) -> TDControl* { return CreateControl<TDBotBelWindow>(owner); });
    Add("TDChatBotGrid", [](TComponent* owner) -> TDControl* { return CreateControl<TDChatBotGrid>(owner); });
    Add("TDWindowSlice", [](TComponent* owner) -> TDControl* { return CreateControl<TDWindowSlice>(owner); });
    Add("TDImage", [](TComponent* owner) -> TDControl* { return CreateControl<TDImage>(owner); });
    Add("TDCheckBox", [](TComponent* owner) -> TDControl* { return CreateControl<TDCheckBox>(owner); });
    Add("TDGrid", [](TComponent* owner) -> TDControl* { return CreateControl<TDGrid>(owner); });
    Add("TDPageControl", [](TComponent* owner) -> TDControl* { return CreateControl<TDPageControl>(owner); });
    Add("TDSelChrInfo", [](TComponent* owner) -> TDControl* { return CreateControl<TDSelChrInfo>(owner); });
    Add("TDBloodCell", [](TComponent* owner) -> TDControl* { return CreateControl<TDBloodCell>(owner); });
    Add("TDBlood", [](TComponent* owner) -> TDControl* { return CreateControl<TDBlood>(owner); });
}

TWidgetClasses& TWidgetClasses::Instance()
{
    // The function-local static is built once, on the first call, and every later Find uses the
    // same table.
    static TWidgetClasses classes;
    return classes;
}

TWidgetClasses::TFactory TWidgetClasses::Find(std::string_view name) const
{
    // The view is copied into a std::string for the lookup. An unknown name gives a null factory.
    auto it = factories_.find(std::string(name));
    return it == factories_.end() ? nullptr : it->second;
}

TDControl* TTableScreen::OuterContainer(std::string_view name) const
{
    // "DBackground" resolves to the background that BuildControls stores before its first row.
    if (name == "DBackground")
        return background_;
    if (Container() != nullptr && name == Container()->Name)
        return Container();
    return nullptr;
}

void TTableScreen::BuildControls(TGuiManager& manager)
{
    background_ = manager.Background();
    for (const TScreenRow& row : rows_) {
        // An empty Parent puts the control straight under the screen's container.
        bool top = row.Parent.empty();
        TDControl* owner = top ? Container() : Control(row.Parent);
        // The background and the container by name are tried only when no control of this screen
        // matches, and a parent found that way counts as top.
        if (owner == nullptr && !top) {
            owner = OuterContainer(row.Parent);
            top = owner != nullptr;
        }
        // Rows are handled in order, so a parent that only a later row builds is not found here
        // and this throws.
        if (owner == nullptr)
            throw std::logic_error("screen row " + std::string(row.Name) + ": parent " + std::string(row.Parent) +
                                   " is not built before it");
        TDControl* c = nullptr;
        // A row with Made takes a part its owner already made instead of creating one. Null means
        // the owner has no such part.
        if (row.Made) {
            c = row.Made(*owner);
            if (c == nullptr)
                throw std::logic_error("screen row " + std::string(row.Name) + ": its owner made no such control");
        } else {
            TWidgetClasses::TFactory make = TWidgetClasses::Instance().Find(row.Class);
            if (make == nullptr)
                throw std::logic_error("screen row " + std::string(row.Name) + ": unknown class " +
                                       std::string(row.Class));
            c = make(owner);
            if (c == nullptr)
                throw std::logic_error("screen row " + std::string(row.Name) + ": " + std::string(row.Class) +
                                       " gives no control under " + owner->Name);
        }
        // Row texts are UTF-8 in the table and are stored in the control as GBK.
        Set(*c, TDControlFields::ShowName, common::Utf8ToGbk(row.ShowName));
        c->Name = std::string(row.Name);
        // The preset runs before the row's image and size settings, so those override it. For
        // example, after PresetClose sets 25x25, a row with W set to 30 ends up 30 wide.
        if (row.Preset != nullptr)
            row.Preset(*c);
        if (row.SetImage) {
            c->SetImageLib(row.ImageLib);
            Set(*c, TDControlFields::FaceIndex, row.Face);
            Set(*c, TDControlFields::MoveIndex, row.Move);
            Set(*c, TDControlFields::DownIndex, row.Down);
            Set(*c, TDControlFields::EnaIndex, row.Ena);
        }
        // Each edge or size is applied only when the row sets it, and it is resolved against the
        // owner.
        if (row.L.Set())
            c->SetLeft(row.L.Resolve(*owner));
        if (row.T.Set())
            c->SetTop(row.T.Resolve(*owner));
        if (row.W.Set())
            c->SetWidth(row.W.Resolve(*owner));
        if (row.H.Set())
            c->SetHeight(row.H.Resolve(*owner));
        if (!row.Caption.empty())
            c->SetCaption(common::Utf8ToGbk(row.Caption));
        // Other runs after the caption, so it sees the control with every row value applied.
        if (row.Other != nullptr)
            row.Other(*c);
        // The control is kept before the manager registers it.
        Keep(c, top);
        manager.Register(c);
    }
    // AfterBuild runs once, after every row has been built.
    AfterBuild(manager);
}

void TTableScreen::Adopt(const TScreen& part)
{
    // The lambda is held in std::function so that it can call itself for nested children.
    std::function<void(TDControl*)> walk = [&](TDControl* c) {
        Keep(c, false);
        // Only owned components that are controls are walked. Every adopted control, the part's
        // roots included, is kept as not top.
        for (TComponent* owned : c->Components())
            if (auto* child = dynamic_cast<TDControl*>(owned))
                walk(child);
    };
    for (TDControl* top : part.CollectRoots())
        walk(top);
}

namespace {

// A button of the common library whose face, hover and pressed pictures follow one another.
void CommonButtonLook(TDControl& c, int32_t face, int32_t width, int32_t height)
{
    c.SetImageLib(TImageLib::wzl_ui_common);
    Set(c, TDControlFields::FaceIndex, face);
    // The hover and pressed pictures are the next two indexes, so face 51 gives 52 and 53.
    Set(c, TDControlFields::MoveIndex, face + 1);
    Set(c, TDControlFields::DownIndex, face + 2);
    c.SetWidth(width);
    c.SetHeight(height);
}

} // namespace

void PresetClose(TDControl& c)
{
    CommonButtonLook(c, 3, 25, 25);
}

void PresetGoldCaption(TDControl& c)
{
    // ShowCaption is set only for buttons, while the four colours below are set on any control.
    if (auto* button = dynamic_cast<TDButton*>(&c))
        Set(*button, TDButtonFields::ShowCaption, true);
    Set(c, TDControlFields::DFColor, 0xADD6EF);
    Set(c, TDControlFields::DFMoveColor, 0xADD6EF);
    Set(c, TDControlFields::DFDownColor, 0xADD6EF);
    Set(c, TDControlFields::DFEnabledColor, 0x848C8C);
}

void PresetDialogButton(TDControl& c)
{
    CommonButtonLook(c, 51, 80, 34);
    // The gold caption is applied after the 80x34 look, so both the pictures and the colours are
    // set.
    PresetGoldCaption(c);
}

} // namespace uiforge
