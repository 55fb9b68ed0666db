#include "designer/widgets/d_sel_chr_info.h"

#include "designer/render/dx_canvas.h"
#include "designer/widgets/control_kinds.h"
#include "designer/widgets/row_properties.h"
#include "designer/widgets/d_window.h"
#include "designer/widgets/property_table.h"
#include "designer/widgets/val_unit.h"

namespace uiforge {

namespace {

template<auto Member> TPropertyHost* FigureOf(TPropertyHost& h)
{
    return (static_cast<TDSelChrInfo&>(h).*Member).get();
}

std::array<TImageVal*, TDSelChrInfo::kLayerCount> LayersOf(const TDSelChrInfo::TLayers& layers)
{
    return {layers[0].get(), layers[1].get(), layers[2].get(), layers[3].get()};
}

} // namespace

// ---- the cell ---------------------------------------------------------------------------------

TDSelChrInfo::TDSelChrInfo(TComponent* owner) : TDControl(owner)
{
    SetControlKind(ControlKinds::SelChrInfo);
    SetWidth(70);
    SetHeight(20);
    SetIsClip(false);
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
    return PressWithDrag(e, *this, Pressed.Mutable(), accepted);
}

bool TDSelChrInfo::MouseUp(const TMouseEvent& e)
{
    const bool accepted = TDControl::MouseUp(e);
    const bool result = accepted && Enabled;
    e.Manager.DesignTool().Release(*this);
    Pressed = false;
    return result;
}

bool TDSelChrInfo::MouseMove(const TMouseEvent& e)
{
    const bool result = TDControl::MouseMove(e);
    const int32_t x = e.X, y = e.Y;
    LastX = x;
    LastY = y;
    MoveWithDrag(e, *this, Pressed.Mutable(), result);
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
        canvas.FrameRect(r.Left, r.Top, r.Right, r.Bottom,
                         m->Selected() == this ? m->SelectedFrameColor() : m->FrameColor());
    }
}

const TPropertyTable& TDSelChrInfo::ClassProperties()
{
    static const TPropertyDescriptor own[] = {
        TPropertyDescriptor {"Visible", TPropKind::Boolean, "Boolean", nullptr, "Visible",
                             "takes or gives up the mouse focus", &props::GetField<&TDControl::Visible>,
                             [](TPropertyHost& h, const TPropValue& v) {
                                 bool b = false;
                                 if (!props::FromValue(v, b))
                                     return false;
                                 static_cast<TDSelChrInfo&>(h).SetVisible(b);
                                 return true;
                             },
                             nullptr},
        TPropertyDescriptor {"GUI0201",
                             TPropKind::Object,
                             "TAniImage_ChrInfo",
                             nullptr,
                             "MaleInfo",
                             {},
                             nullptr,
                             nullptr,
                             &FigureOf<&TDSelChrInfo::MaleInfo>},
        TPropertyDescriptor {"GUI0202",
                             TPropKind::Object,
                             "TAniImage1_ChrInfo",
                             nullptr,
                             "FemaleInfo",
                             {},
                             nullptr,
                             nullptr,
                             &FigureOf<&TDSelChrInfo::FemaleInfo>},
    };
    static const TPropertyTable table("TDSelChrInfo", &TDControl::ClassProperties(), own);
    return table;
}

} // namespace uiforge
