/*
 * Holds the place and animation settings of a male and a female character figure. The constructor
 * creates four image layers per figure and wraps each set in an animation object. That object's
 * petrification flag reads and writes MalePlayStone or FemalePlayStone through lambdas. The mouse
 * handlers defer to TDControl and keep Pressed and the last pointer position. Painting hands the
 * canvas to OnDirectPaint and, in design mode, draws only a frame. One field table both stores the
 * eight layers as numbered blocks and publishes the two figures to the inspector, and
 * ClassProperties and kLayoutBinding are both built from it.
 */
#include "designer/widgets/d_sel_chr_info.h"

#include "designer/widgets/control_kinds.h"
#include "designer/widgets/field_table.h"

#include "designer/render/dx_canvas.h"
#include "designer/widgets/control_kinds.h"
#include "designer/widgets/d_window.h"
#include "designer/widgets/property_table.h"
#include "designer/widgets/val_unit.h"

namespace uiforge {

namespace {

// Member points to a unique_ptr field of TDSelChrInfo, so the host must really be a TDSelChrInfo;
// the result is the owned raw pointer, or null before the constructor has filled the field.
template<auto Member> TPropertyHost* FigureOf(TPropertyHost& h)
{
    return (static_cast<TDSelChrInfo&>(h).*Member).get();
}

// The list names indices 0 to 3, so it fills the array exactly while kLayerCount is 4; the
// pointers stay owned by the field.
std::array<TImageVal*, TDSelChrInfo::kLayerCount> LayersOf(const TDSelChrInfo::TLayers& layers)
{
    return {layers[0].get(), layers[1].get(), layers[2].get(), layers[3].get()};
}

} // namespace

// ---- the cell ---------------------------------------------------------------------------------

TDSelChrInfo::TDSelChrInfo(TComponent* owner) : TDControl(owner)
{
    Set(*this, TDControlFields::ControlKind, ControlKinds::SelChrInfo);
    SetPressRule(TPressRule::Held);
    SetWidth(70);
    SetHeight(20);
    Set(*this, TDControlFields::IsClip, false);
    // The layers must exist before LayersOf reads them for the figure below, which keeps only raw
    // pointers to them.
    for (auto& layer : MaleLayers.Mutable())
        layer = std::make_unique<TImageVal>(this);
    MaleInfo = std::make_unique<TAniImage_ChrInfo>(
        LayersOf(MaleLayers),
        TPlayStoneFlag {[this] { return MalePlayStone.Get(); }, [this](bool value) { SetMalePlayStone(value); }});
    for (auto& layer : FemaleLayers.Mutable())
        layer = std::make_unique<TImageVal>(this);
    FemaleInfo = std::make_unique<TAniImage1_ChrInfo>(
        LayersOf(FemaleLayers),
        TPlayStoneFlag {[this] { return FemalePlayStone.Get(); }, [this](bool value) { SetFemalePlayStone(value); }});
}

TDSelChrInfo::~TDSelChrInfo() = default;

bool TDSelChrInfo::MouseDown(const TMouseEvent& e)
{
    const bool accepted = TDControl::MouseDown(e);
    // PressLook gets the base result and a writable Pressed, so the press look is set from whether
    // TDControl accepted the press.
    return PressLook(e, *this, Pressed.Mutable(), accepted);
}

bool TDSelChrInfo::MouseUp(const TMouseEvent& e)
{
    const bool accepted = TDControl::MouseUp(e);
    // A release counts only while the control is enabled; Pressed is cleared either way.
    const bool result = accepted && Enabled;
    Pressed = false;
    return result;
}

bool TDSelChrInfo::MouseMove(const TMouseEvent& e)
{
    const bool result = TDControl::MouseMove(e);
    const int32_t x = e.X, y = e.Y;
    // The position is recorded on every move, whether or not the base accepted it.
    LastX = x;
    LastY = y;
    MoveLook(e, *this, Pressed.Mutable(), result);
    return result;
}

void TDSelChrInfo::SetVisible(bool value)
{
    SetWindowVisible(*this, value);
}

void TDSelChrInfo::DirectPaint(TDXDrawCanvas& canvas, const TRect&)
{
    TDispatchScope scope(*this);
    if (OnDirectPaint)
        OnDirectPaint(this, canvas);
    UpdateClipRect();
    // Only the frame, so that the designer can place the figure; no veil, children or layers.
    if (const TDWinManager* m = Manager(); m != nullptr && m->DesignMode()) {
        const TRect r = SurfaceRect();
        // The selected control gets the manager's selected frame colour, every other control the
        // plain frame colour.
        canvas.FrameRect(r.Left, r.Top, r.Right, r.Bottom,
                         m->Selected() == this ? m->SelectedFrameColor() : m->FrameColor());
    }
}

namespace {
namespace TDSelChrInfoTable {
namespace S = LayoutSlots;
using common::ByteReader;
using common::ByteWriter;
using C = TDSelChrInfo;
// Index within a figure's four blocks whose flag byte carries the petrification flag.
constexpr int kStoneBlock = 2;
constexpr auto kFields = std::tuple(
    // ---- layout record ----
    layout::Step<C>(
        [](const C& c, ByteWriter& w) {
            for (int figure = 0; figure < 2; ++figure) {
                const bool female = figure == 1;
                const bool stone = female ? c.FemalePlayStone : c.MalePlayStone;
                for (int i = 0; i < C::kLayerCount; ++i) {
                    // Example: with MalePlayStone false, the male blocks 0 to 3 get flags 1, 1, 0,
                    // 1; the female figure writes blocks 4 to 7 the same way.
                    const uint8_t flag = i == kStoneBlock ? uint8_t(stone ? 1 : 0) : uint8_t(1);
                    S::WriteChrBlock(w, figure * C::kLayerCount + i,
                                     *(female ? c.FemaleLayers : c.MaleLayers)[static_cast<size_t>(i)], flag);
                }
            }
        },
        [](C& c, const ByteReader& r) {
            // All eight layers are read first; the two flags are then read from blocks 2 and 6 (4
            // + 2), and any byte other than 1 reads as false.
            for (int figure = 0; figure < 2; ++figure)
                for (int i = 0; i < C::kLayerCount; ++i)
                    S::ReadChrLayer(r, figure * C::kLayerCount + i, c.Layer(figure == 1, i));
            c.SetMalePlayStone(S::ChrBlockFlag(kStoneBlock).Read(r) == 1);
            c.SetFemalePlayStone(S::ChrBlockFlag(C::kLayerCount + kStoneBlock).Read(r) == 1);
        }),
    // ---- published ----
    Row(TDControlFields::Visible).NoCodes().Says("takes or gives up the mouse focus"), Special([] {
        // GUI0201 shows MaleInfo as an object, reached through FigureOf; GUI0202 below does the
        // same for FemaleInfo.
        return TPropertyDescriptor {"GUI0201", TPropKind::Object, "TAniImage_ChrInfo",
                                    nullptr,   "MaleInfo",        {},
                                    nullptr,   nullptr,           &FigureOf<&TDSelChrInfo::MaleInfo>};
    }),
    Special([] {
        return TPropertyDescriptor {"GUI0202", TPropKind::Object, "TAniImage1_ChrInfo",
                                    nullptr,   "FemaleInfo",      {},
                                    nullptr,   nullptr,           &FigureOf<&TDSelChrInfo::FemaleInfo>};
    }));
} // namespace TDSelChrInfoTable
} // namespace

const TPropertyTable& TDSelChrInfo::ClassProperties()
{
    // Built once on first call and chained to TDControl's table, so the inherited properties come
    // with the ones above.
    static const TPropertyTable table("TDSelChrInfo", &TDControl::ClassProperties(),
                                      OwnProperties<TDSelChrInfoTable::kFields>());
    return table;
}

// Blocks 0-3 hold the male figure's layers, 4-7 the female's; the flag byte of the third block
// of each figure is its petrification flag, every other block's flag is 1.
constexpr TLayoutBinding TDSelChrInfo::kLayoutBinding = BindFields<TDSelChrInfo, TDSelChrInfoTable::kFields>(
    "TDSelChrInfo", &TDControl::kLayoutBinding, layout::Kinds(ControlKinds::SelChrInfo));

} // namespace uiforge
