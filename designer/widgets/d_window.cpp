#include "designer/widgets/d_window.h"
#include "designer/widgets/row_properties.h"

#include "designer/render/dx_canvas.h"
#include "designer/render/dx_texture.h"
#include "designer/widgets/control_kinds.h"
#include "designer/widgets/image_source.h"
#include "designer/widgets/property_codes.h"
#include "designer/widgets/property_table.h"

namespace uiforge {

namespace {
// The designer's grouping windows keep their children where the layout put them.
constexpr std::string_view kGroupingWindowName = "FGUITEMP";
} // namespace

void SetWindowVisible(TDControl& control, bool value)
{
    if (value != control.Visible)
        control.VisibleChanged(value);
    if (value && control.MouseFocus)
        control.SetMouseFocus();
    else if (control.HoldsMouseFocus())
        control.Manager()->ReturnMouseFocus(nullptr);
    control.StoreVisible(value);
}

bool PressWindowDrag(const TMouseEvent& e, TDControl& control, bool accepted)
{
    if (!accepted || !control.Enabled)
        return false;
    e.Manager.DesignTool().PressWindow(control, e.X, e.Y);
    return true;
}

bool EscCloseWindow(TDControl& control, bool escExit)
{
    const bool closed = control.TDControl::EscClose();
    if (closed || !escExit)
        return closed;
    if (control.OnEscClose)
        control.OnEscClose();
    control.SetVisible(false);
    return true;
}

TDWindow::TDWindow(TComponent* owner) : TDControl(owner)
{
    SetControlKind(ControlKinds::Window);
    SetFloating(false);
    SetWidth(120);
    SetHeight(120);
    SetIsClip(false);
}

void TDWindow::SetVisible(bool value)
{
    SetWindowVisible(*this, value);
    if (!value && AutoFree) {
        RemoveChild(DParent, this);
        FreeControl(this);
        return;
    }
    if (DParent != nullptr)
        BringChildToFront(DParent, this);
}

void TDWindow::SetCenter(bool value)
{
    IsCenter = value;
    if (!value || DParent == nullptr || DParent->Name.find(kGroupingWindowName) != std::string::npos)
        return;
    SetDrawLeft(Sub32(DParent->Width, Width) / 2);
    SetDrawTop(Sub32(DParent->Height, Height) / 2);
}

bool TDWindow::MouseDown(const TMouseEvent& e)
{
    const bool accepted = TDControl::MouseDown(e);
    if (!PressWindowDrag(e, *this, accepted))
        return false;
    if (!FreePending() && DParent != nullptr)
        BringChildToFront(DParent, this);
    return true;
}

bool TDWindow::MouseUp(const TMouseEvent& e)
{
    const bool accepted = TDControl::MouseUp(e);
    const bool result = accepted && Enabled;
    // Only the holder gives the capture back: a sibling's release must not end another's drag.
    e.Manager.DesignTool().Release(*this);
    return result;
}

bool TDWindow::MouseMove(const TMouseEvent& e)
{
    const bool result = TDControl::MouseMove(e);
    const TShiftState shift = e.Shift;
    const int32_t x = e.X, y = e.Y;
    lastX_ = x;
    lastY_ = y;
    if (result && e.Captured(*this))
        e.Manager.DesignTool().Move(*this, shift, x, y);
    return result;
}

bool TDWindow::EscClose()
{
    return EscCloseWindow(*this, EscExit);
}

void TDWindow::PaintFace(TDXDrawCanvas& canvas)
{
    if (Images == nullptr)
        return;
    TDXTexture* face = Images->GetImage(FaceIndex);
    if (face == nullptr)
        return;
    const int32_t x = ToScreenX(Add32(Left, OffSetX)), y = ToScreenY(Add32(Top, OffSetY));
    TDXTexture* surface = canvas.Texture();
    if (SliceFlag)
        DrawSlice9(canvas, x, y, 0, face);
    else if (OverSpread)
        surface->StretchDrawClip({x, y, Add32(x, Width), Add32(y, Height)}, face->GetClientRect(), face, true,
                                 ClipRect);
    else if (Scale != 1.0)
        surface->ZoomDrawClip({x, y, Add32(x, face->GetWidth()), Add32(y, face->GetHeight())}, face, Scale, true,
                              ClipRect);
    else
        surface->DrawClip(x, y, face->GetClientRect(), face, true, ClipRect);
}

void TDWindow::DirectPaint(TDXDrawCanvas& canvas, const TRect& clip)
{
    TDispatchScope scope(*this);
    // 1. the library, the clip rectangles
    ResolveImages();
    UpdateClipRect();
    // 2. the translucent background
    if (HaveBGColor)
        canvas.FillRectAlphaClip(SurfaceRect(), DFBackColor, HBackAlpha, ClipRect);
    // 3. the face, unless the screen paints it
    if (OnDirectPaint)
        OnDirectPaint(this, canvas);
    else
        PaintFace(canvas);
    // 4. animation layers, children (placed by percentage), the end event and the design frame
    PaintTail(canvas, clip, true);
}

// ---- published properties --------------------------------------------------------------

const TPropertyTable& TDWindow::ClassProperties()
{
    using C = TPropCode;
    static const TPropertyDescriptor own[] = {
        props::RowField<TDWindowFields::EscExit>(),
        props::RowField<TDWindowFields::HideMain>(),
        props::RowField<TDWindowFields::HideLast>(),
        props::RowField<TDControlFields::Floating>(),
        props::RowField<TDControlFields::FaceIndex>(),
        props::RowField<TDControlFields::ImageLib>(),
        props::RowField<TDControlFields::OffSetX>(),
        props::RowField<TDControlFields::OffSetY>(),
        TPropertyDescriptor {"Downed", TPropKind::Boolean, "Boolean", nullptr, "Downed", "read-only",
                             [](const TPropertyHost& h) -> TPropValue {
                                 return int64_t(static_cast<const TDWindow&>(h).Downed() ? 1 : 0);
                             },
                             [](TPropertyHost&, const TPropValue&) { return false; }, nullptr},
        props::RowField<TDWindowFields::IsCenter>(),
        props::RowField<TDWindowFields::HaveBGColor>(),
        props::RowField<TDWindowFields::HBackAlpha>(),
        props::RowField<TDControlFields::DFBackColor>(),
        props::RowField<TDControlFields::IsClip>(),
        CodeProperty(C::GUI0200),
        CodeProperty(C::GUI0400),
        CodeProperty(C::GUI0410),
        CodeProperty(C::GUI0450),
        CodeProperty(C::GUI0460),
        CodeProperty(C::GUI0461),
        CodeProperty(C::GUI0601),
        props::RowOperation<TDWindowFields::IsCenter, &TDWindow::SetCenter>("GUI3000", "centres in the parent"),
        CodeProperty(C::GUI3010),
        CodeProperty(C::GUI3011),
        CodeProperty(C::GUI9000),
        CodeProperty(C::GUI9001),
    };
    static const TPropertyTable table("TDWindow", &TDControl::ClassProperties(), own);
    return table;
}

} // namespace uiforge
