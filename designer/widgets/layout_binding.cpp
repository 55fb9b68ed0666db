// The walker of the layout bindings and the bindings of the widget classes: which member of which
// class goes to which slot of the layout record, and what applying it does besides storing.
#include "designer/widgets/layout_binding.h"

#include "designer/widgets/control_kinds.h"
#include "designer/widgets/d_blood.h"
#include "designer/widgets/d_bottom_windows.h"
#include "designer/widgets/d_button.h"
#include "designer/widgets/d_check_box.h"
#include "designer/widgets/d_combo_box.h"
#include "designer/widgets/d_control.h"
#include "designer/widgets/row_properties.h"
#include "designer/widgets/d_edit.h"
#include "designer/widgets/d_grid.h"
#include "designer/widgets/d_image.h"
#include "designer/widgets/d_label.h"
#include "designer/widgets/d_page_control.h"
#include "designer/widgets/d_progress_bar.h"
#include "designer/widgets/d_sel_chr_info.h"
#include "designer/widgets/d_window.h"
#include "designer/widgets/d_window_slice.h"
#include "designer/widgets/val_unit.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace uiforge {

// ---- walker ----------------------------------------------------------------------------------

void TLayoutBinding::Write(const TDControl& control, common::ByteWriter& w) const
{
    if (base_ != nullptr)
        base_->Write(control, w);
    if (kinds_.Holds(control.ControlKind))
        write_(control, w);
}

void TLayoutBinding::Apply(TDControl& control, const common::ByteReader& r, const TLayoutBinding* after) const
{
    if (this == after)
        return;
    if (base_ != nullptr)
        base_->Apply(control, r, after);
    // The common part may have just changed the kind: the kind part follows the new one.
    if (kinds_.Holds(control.ControlKind))
        apply_(control, r);
}

void WriteLayoutFields(const TDControl& control, common::ByteWriter& w)
{
    control.LayoutBinding().Write(control, w);
}

void ApplyCommonLayoutFields(TDControl& control, const common::ByteReader& r)
{
    TDControl::kLayoutBinding.Apply(control, r);
}

void ApplyKindLayoutFields(TDControl& control, const common::ByteReader& r)
{
    control.LayoutBinding().Apply(control, r, &TDControl::kLayoutBinding);
}

const TLayoutBinding& TDControl::LayoutBinding() const
{
    return kLayoutBinding;
}

// ---- bindings --------------------------------------------------------------------------------

namespace {

namespace S = LayoutSlots;
using common::ByteReader;
using common::ByteWriter;
using common::fields::Table;
using layout::Field;
using layout::FieldOf;
using layout::Kinds;
using layout::Owned;
using layout::Step;

// The designer's grouping windows keep their children where the layout put them.
constexpr std::string_view kGroupingWindowName = "FGUITEMP";

// A centred window or progress bar is centred in its parent when its record is applied.
void CentreInParent(TDControl& control, const ByteReader& r)
{
    TDControl* parent = control.DParent;
    if (!S::IsCenter.Read(r) || parent == nullptr || parent->Name.find(kGroupingWindowName) != std::string::npos)
        return;
    control.SetLeft(Sub32(parent->Width, control.Width) / 2);
    control.SetTop(Sub32(parent->Height, control.Height) / 2);
}

// The anchoring the panels, bound windows and the chat box share (kinds 23 to 25). The fixed
// distances are applied when read but written as zero; the slot byte is the layout manager's,
// which holds the slots.
constexpr auto AnchoringFields()
{
    using B = TDBarWindowBase;
    namespace F = TDBarWindowBaseFields;
    return Table(FieldOf<F::IsCenter>().Through<&B::SetCenter>(), FieldOf<F::boFixBottom>().Through<&B::SetFixBottom>(),
                 FieldOf<F::boFixRight>().Through<&B::SetFixRight>(), FieldOf<F::nFixBottom>().ApplyOnly(),
                 FieldOf<F::nFixRight>().ApplyOnly());
}

// The item-tip settings of buttons and labels.
constexpr auto ItemTipFields()
{
    return Table(FieldOf<TDControlFields::ItemTipSection>(), FieldOf<TDControlFields::ItemTipGap>());
}

// What blood cells and blood bars share: the values they follow and their direction.
constexpr auto BloodFields()
{
    return Table(FieldOf<TBloodWidgetFields::boFollowHP>(), FieldOf<TBloodWidgetFields::boFollowMP>(),
                 FieldOf<TBloodWidgetFields::bohorizontal>());
}

} // namespace

// clang-format off

// The common part: what every control kind has. The control's own fields come from its field
// table, in the table's order; the component's name and tag, the parent's name and the owned
// layers are laid out here.
constexpr TLayoutBinding TDControl::kLayoutBinding = layout::Bind<TDControl>(
    "TDControl", nullptr, layout::kEveryKind, [] {
        return Table(
            Field(&TDControl::Name, S::Name),
            Field(&TDControl::Tag, S::Tag),
            Step<TDControl>(
                [](const TDControl& c, ByteWriter& w) {
                    S::DParentName.Write(w, 0, c.DParent != nullptr ? c.DParent->Name : std::string());
                },
                nullptr),
            FieldOf<TDControlFields::Left>(),
            FieldOf<TDControlFields::Top>(),
            FieldOf<TDControlFields::Width>(),
            FieldOf<TDControlFields::Height>(),
            FieldOf<TDControlFields::ParentName>(),
            FieldOf<TDControlFields::ShowName>(),
            FieldOf<TDControlFields::Caption>(),
            FieldOf<TDControlFields::DFColor>(),
            FieldOf<TDControlFields::DFMoveColor>(),
            FieldOf<TDControlFields::DFEnabledColor>(),
            FieldOf<TDControlFields::DFDownColor>(),
            FieldOf<TDControlFields::DFBackColor>(),
            FieldOf<TDControlFields::OffSetX>(),
            FieldOf<TDControlFields::OffSetY>(),
            FieldOf<TDControlFields::ControlKind>(),
            FieldOf<TDControlFields::ImageLib>(),
            FieldOf<TDControlFields::FaceIndex>(),
            FieldOf<TDControlFields::DownIndex>(),
            FieldOf<TDControlFields::MoveIndex>(),
            FieldOf<TDControlFields::EnaIndex>(),
            FieldOf<TDControlFields::Floating>(),
            FieldOf<TDControlFields::GameVisible>(),
            // After the image library: showing a control may resolve its images.
            Step<TDControl>(nullptr,
                            [](TDControl& c, const ByteReader&) {
                                if (c.GameVisible)
                                    c.SetVisible(true);
                            }),
            Owned(&TDControl::ImageVal, S::LayerOffset(0), S::LayerFields<TImageVal>()),
            Owned(&TDControl::ImageVal1, S::LayerOffset(1), S::LayerFields<TImageVal>()),
            Owned(&TDControl::ImageVal2, S::LayerOffset(2), S::LayerFields<TImageVal>()),
            Owned(&TDControl::SizeGrid, 0, S::SizeGridFields<TSizeGrid>()));
    });

constexpr TLayoutBinding TDButton::kLayoutBinding = layout::Bind<TDButton>(
    "TDButton", &TDControl::kLayoutBinding, Kinds(ControlKinds::Button), [] {
        return Table(
            FieldOf<TDButtonFields::ShowCaption>(),
            FieldOf<TDButtonFields::CaptionOffsetX>(),
            ItemTipFields(),
            FieldOf<TDButtonFields::FontType>(),
            FieldOf<TDButtonFields::CapAlignment>(),
            FieldOf<TDButtonFields::AdaptiveWidthFlag>(),
            FieldOf<TDButtonFields::ItemTipAlignment>(),
            FieldOf<TDControlFields::OverSpread>());
    });

constexpr TLayoutBinding TDLabel::kLayoutBinding = layout::Bind<TDLabel>(
    "TDLabel", &TDControl::kLayoutBinding, Kinds(ControlKinds::Label), [] {
        return Table(
            FieldOf<TDLabelFields::FontType>(),
            FieldOf<TDLabelFields::CapAlignment>(),
            FieldOf<TDLabelFields::DrawBackRct>(),
            FieldOf<TDLabelFields::BackAlpha>(),
            ItemTipFields());
    });

constexpr TLayoutBinding TDImage::kLayoutBinding = layout::Bind<TDImage>(
    "TDImage", &TDControl::kLayoutBinding, Kinds(ControlKinds::Image), [] {
        return Table(FieldOf<TDControlFields::OverSpread>());
    });

constexpr TLayoutBinding TDGrid::kLayoutBinding = layout::Bind<TDGrid>(
    "TDGrid", &TDControl::kLayoutBinding, Kinds(ControlKinds::Grid), [] {
        return Table(
            FieldOf<TDGridFields::ColCount>(),
            FieldOf<TDGridFields::ColWidth>(),
            FieldOf<TDGridFields::RowCount>(),
            FieldOf<TDGridFields::RowHeight>(),
            FieldOf<TDGridFields::Coloffset>(),
            FieldOf<TDGridFields::Rowoffset>());
    });

// Kind 5 is shared by windows and progress bars; a bar keeps no centring flag of its own.
constexpr TLayoutBinding TDWindow::kLayoutBinding = layout::Bind<TDWindow>(
    "TDWindow", &TDControl::kLayoutBinding, Kinds(ControlKinds::Window), [] {
        return Table(
            FieldOf<TDControlFields::OverSpread>(),
            FieldOf<TDWindowFields::IsCenter>(),
            Step<TDControl>(nullptr, &CentreInParent));
    });

constexpr TLayoutBinding TDProgressBar::kLayoutBinding = layout::Bind<TDProgressBar>(
    "TDProgressBar", &TDControl::kLayoutBinding, Kinds(ControlKinds::Window), [] {
        return Table(
            FieldOf<TDControlFields::OverSpread>(),
            Step<TDControl>(nullptr, &CentreInParent));
    });

constexpr TLayoutBinding TDCheckBox::kLayoutBinding = layout::Bind<TDCheckBox>(
    "TDCheckBox", &TDControl::kLayoutBinding, Kinds(ControlKinds::CheckBox), [] {
        return Table(
            FieldOf<TDCheckBoxFields::Checked>(),
            FieldOf<TDCheckBoxFields::OffsetLeft>(),
            FieldOf<TDCheckBoxFields::OffsetTop>());
    });

constexpr TLayoutBinding TDEdit::kLayoutBinding = layout::Bind<TDEdit>(
    "TDEdit", &TDControl::kLayoutBinding, Kinds(ControlKinds::Edit), [] {
        return Table(
            FieldOf<TDEditFields::boTransparent>().Through<&TDEdit::SetboTransparent>(),
            FieldOf<TDEditFields::FrameColor>());
    });

// A combo box keeps only its transparency; its items and index are set by the screens.
constexpr TLayoutBinding TDComboBox::kLayoutBinding = layout::Bind<TDComboBox>(
    "TDComboBox", &TDEdit::kLayoutBinding, Kinds(ControlKinds::ComboBox), [] {
        return Table(FieldOf<TDEditFields::boTransparent>().Through<&TDEdit::SetboTransparent>());
    });

// The tab count and the captions belong to the screen that made the control: they are written
// for the game client but never applied. A page control always ends an apply on its first tab.
constexpr TLayoutBinding TDPageControl::kLayoutBinding = layout::Bind<TDPageControl>(
    "TDPageControl", &TDControl::kLayoutBinding, Kinds(ControlKinds::PageControl), [] {
        using P = TDPageControl;
        return Table(
            FieldOf<TDPageControlFields::LeftTabNameLeft>(),
            FieldOf<TDPageControlFields::LeftTabNameTop>(),
            FieldOf<TDPageControlFields::TopTabNameLeft>(),
            FieldOf<TDPageControlFields::TopTabNameTop>(),
            FieldOf<TDPageControlFields::TopTabNameInc>(),
            FieldOf<TDPageControlFields::LeftTabNameInc>(),
            FieldOf<TDPageControlFields::TabIndex>(),
            FieldOf<TDPageControlFields::TabCount>().WriteOnly(),
            FieldOf<TDPageControlFields::TabType>(),
            FieldOf<TDPageControlFields::PanelX>(),
            FieldOf<TDPageControlFields::PanelY>(),
            FieldOf<TDPageControlFields::PanelWidth>(),
            FieldOf<TDPageControlFields::PanelHeight>(),
            Step<P>(
                [](const P& p, ByteWriter& w) {
                    const int names = std::min<int>(static_cast<int>(p.TabName.size()), S::kKindTextCount);
                    for (int j = 0; j < names; ++j)
                        S::KindText(j).Write(w, 0, p.TabName[static_cast<size_t>(j)]);
                },
                nullptr),
            FieldOf<TDPageControlFields::ShowTabName>(),
            Step<P>(nullptr, [](P& p, const ByteReader&) { p.SwitchToTab(0); }));
    });

// The direction is stored plainly: the attached windows carry their own turned geometry in their
// own records.
constexpr TLayoutBinding TDBloodCell::kLayoutBinding = layout::Bind<TDBloodCell>(
    "TDBloodCell", &TDControl::kLayoutBinding, Kinds(ControlKinds::BloodCell), [] {
        return Table(
            FieldOf<TDBloodCellFields::ShowType>(),
            BloodFields(),
            FieldOf<TDBloodCellFields::boStopDPChg>());
    });

// The binding before the fixed distances: they are kept only while the bar is bound to the main
// bar, so applying them first would lose them.
constexpr TLayoutBinding TDBlood::kLayoutBinding = layout::Bind<TDBlood>(
    "TDBlood", &TDControl::kLayoutBinding, Kinds(ControlKinds::Blood), [] {
        return Table(
            BloodFields(),
            FieldOf<TDBloodFields::DParentType>(),
            FieldOf<TDBloodFields::boFixBottom>().Through<&TDBlood::SetboFixBottom>(),
            FieldOf<TDBloodFields::boFixRight>().Through<&TDBlood::SetboFixRight>());
    });

constexpr TLayoutBinding TDChatBotGrid::kLayoutBinding = layout::Bind<TDChatBotGrid>(
    "TDChatBotGrid", &TDBarWindowBase::kLayoutBinding, Kinds(ControlKinds::ChatBotGrid), [] {
        using G = TDChatBotGrid;
        return Table(
            AnchoringFields(),
            FieldOf<TDChatBotGridFields::WidthType>(),
            FieldOf<TDChatBotGridFields::AdaptiveWidth>().ApplyOnly(),
            FieldOf<TDChatBotGridFields::CanMove>(),
            Owned(&TDControl::SizeGrid, 0, Table(
                Field(&TSizeGrid::CCAlpha, S::CCAlpha),
                Field(&TSizeGrid::CCTop, S::CCTop),
                Field(&TSizeGrid::CCBottom, S::CCBottom),
                Field(&TSizeGrid::CCLeft, S::CCLeft),
                Field(&TSizeGrid::CCRight, S::CCRight))),
            Step<G>(nullptr, [](G& g, const ByteReader&) {
                g.SetHomeLeft(g.Left);
                g.SetHomeTop(g.Top);
            }));
    });

// The bar windows' base binds nothing of its own: each kind takes the anchoring it needs.
constexpr TLayoutBinding TDBarWindowBase::kLayoutBinding = layout::Bind<TDBarWindowBase>(
    "TDBarWindowBase", &TDControl::kLayoutBinding, TKindSet {}, [] { return Table(); });

constexpr TLayoutBinding TDBotWindow::kLayoutBinding = layout::Bind<TDBotWindow>(
    "TDBotWindow", &TDBarWindowBase::kLayoutBinding, Kinds(ControlKinds::BotWindow),
    [] { return Table(AnchoringFields()); });

// The binding first: the fixed distances are kept only on a window bound to the main bar.
constexpr TLayoutBinding TDBotBelWindow::kLayoutBinding = layout::Bind<TDBotBelWindow>(
    "TDBotBelWindow", &TDBarWindowBase::kLayoutBinding, Kinds(ControlKinds::BotBelWindow), [] {
        return Table(
            FieldOf<TDBotBelWindowFields::DParentType>(),
            AnchoringFields(),
            FieldOf<TDBotBelWindowFields::boFlowChatBot>());
    });

// The insets travel in the common Tag and image-offset fields.
constexpr TLayoutBinding TDWindowSlice::kLayoutBinding = layout::Bind<TDWindowSlice>(
    "TDWindowSlice", &TDBarWindowBase::kLayoutBinding, Kinds(ControlKinds::WindowSlice), [] {
        return Table(
            FieldOf<TDWindowSliceFields::HaveBGColor>(),
            FieldOf<TDWindowSliceFields::BackAlpha>(),
            FieldOf<TDControlFields::SliceL>(),
            FieldOf<TDControlFields::SliceR>(),
            FieldOf<TDControlFields::SliceT>(),
            FieldOf<TDControlFields::SliceB>());
    });

// Blocks 0-3 hold the male figure's layers, 4-7 the female's; the flag byte of the third block
// of each figure is its petrification flag, every other block's flag is 1.
constexpr TLayoutBinding TDSelChrInfo::kLayoutBinding = layout::Bind<TDSelChrInfo>(
    "TDSelChrInfo", &TDControl::kLayoutBinding, Kinds(ControlKinds::SelChrInfo), [] {
        using C = TDSelChrInfo;
        constexpr int kStoneBlock = 2;
        return Table(Step<C>(
            [](const C& c, ByteWriter& w) {
                for (int figure = 0; figure < 2; ++figure) {
                    const bool female = figure == 1;
                    const bool stone = female ? c.FemalePlayStone : c.MalePlayStone;
                    for (int i = 0; i < C::kLayerCount; ++i) {
                        const uint8_t flag = i == kStoneBlock ? uint8_t(stone ? 1 : 0) : uint8_t(1);
                        S::WriteChrBlock(w, figure * C::kLayerCount + i,
                                         *(female ? c.FemaleLayers : c.MaleLayers)[static_cast<size_t>(i)], flag);
                    }
                }
            },
            [](C& c, const ByteReader& r) {
                for (int figure = 0; figure < 2; ++figure)
                    for (int i = 0; i < C::kLayerCount; ++i)
                        S::ReadChrLayer(r, figure * C::kLayerCount + i, c.Layer(figure == 1, i));
                c.SetMalePlayStone(S::ChrBlockFlag(kStoneBlock).Read(r) == 1);
                c.SetFemalePlayStone(S::ChrBlockFlag(C::kLayerCount + kStoneBlock).Read(r) == 1);
            }));
    });

// clang-format on

} // namespace uiforge
