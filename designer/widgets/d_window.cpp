/*
 * Implements the container window: showing and hiding through a visibility helper shared with
 * other window-like widgets, Esc closing, optional centring in the parent, and a press that raises
 * the window. Painting draws an optional translucent background, then the face image (or the
 * screen's own paint handler), then the shared tail of animation layers, children and design
 * frame. The property table publishes the window's own fields and hooks centring into layout
 * loading through a step placed after the IsCenter row.
 */
#include "designer/widgets/d_window.h"

#include "designer/widgets/control_kinds.h"
#include "designer/widgets/field_table.h"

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

// VisibleChanged is told only on a real change, while the mouse-focus step runs on every call. A
// shown control whose MouseFocus flag is set takes the mouse focus. Otherwise (hidden, or shown
// without the flag) a control that holds the mouse focus gives it up to no control. The value is
// stored last, so VisibleChanged still sees the old Visible.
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

// The base EscClose is called by qualified name, so an override of this control is not re-entered;
// it gives the children the first chance. A false answer with EscExit off stays false. With
// EscExit on, the handler runs before the control hides through the virtual SetVisible, which also
// frees an auto-free window, so nothing touches the control after that.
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

// A new window is a 120 by 120, non-floating, non-clipping control of the window kind, under the
// window press rule that the design tool consults.
TDWindow::TDWindow(TComponent* owner) : TDControl(owner)
{
    Set(*this, TDControlFields::ControlKind, ControlKinds::Window);
    Set(*this, TDControlFields::Floating, false);
    SetWidth(120);
    SetHeight(120);
    Set(*this, TDControlFields::IsClip, false);
    SetPressRule(TPressRule::Window);
}

void TDWindow::SetVisible(bool value)
{
    SetWindowVisible(*this, value);
    // Once an auto-free window is freed, the function returns at once, because the control must
    // not be touched again. Otherwise it is raised among its siblings even when it was already
    // visible.
    if (!value && AutoFree) {
        RemoveChild(DParent, this);
        FreeControl(this);
        return;
    }
    if (DParent != nullptr)
        BringChildToFront(DParent, this);
}

// The flag is stored even when no centring happens. Centring uses the parent's size at call time:
// a parent 800 wide and a window 300 wide give Left (800-300)/2 = 250, and a window wider than its
// parent gets a negative Left. Centring is skipped when there is no parent, or when the parent's
// name contains the grouping marker.
void TDWindow::SetCenter(bool value)
{
    IsCenter = value;
    if (!value || DParent == nullptr || DParent->Name.find(kGroupingWindowName) != std::string::npos)
        return;
    Set(*this, TDControlFields::Left, Sub32(DParent->Width, Width) / 2);
    Set(*this, TDControlFields::Top, Sub32(DParent->Height, Height) / 2);
}

bool TDWindow::MouseDown(const TMouseEvent& e)
{
    // The base decides whether the press is taken, and a disabled window reports false even when
    // the base took it. A taken press raises the window unless the window waits to be freed.
    if (!TDControl::MouseDown(e) || !Enabled)
        return false;
    if (!FreePending() && DParent != nullptr)
        BringChildToFront(DParent, this);
    return true;
}

bool TDWindow::MouseUp(const TMouseEvent& e)
{
    return TDControl::MouseUp(e) && Enabled;
}

bool TDWindow::MouseMove(const TMouseEvent& e)
{
    // Records the last pointer position, in the event's coordinates, before the base handles the
    // move; LastX and LastY report it.
    lastX_ = e.X;
    lastY_ = e.Y;
    return TDControl::MouseMove(e);
}

bool TDWindow::EscClose()
{
    return EscCloseWindow(*this, EscExit);
}

// Draw modes are tried in order: nine slices, a stretch over Width by Height, a zoom by Scale from
// the image's own size, then a plain draw at image size. The image offsets shift only the draw
// origin, and every mode is cut to ClipRect. A missing library or image draws nothing.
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

namespace {
namespace TDWindowTable {
namespace S = LayoutSlots;
using common::ByteReader;
using common::ByteWriter;
using C = TPropCode;
// clang-format off
constexpr auto kFields = std::tuple(
    Row(TDControlFields::OverSpread),
    Row(TDWindowFields::IsCenter).CodesEditedThrough(&TDWindow::SetCenter, "centres in the parent"),
    layout::Step<TDControl>(nullptr, &CentreInParent),
    Row(TDWindowFields::EscExit),
    Row(TDWindowFields::HideMain),
    Row(TDWindowFields::HideLast),
    Row(TDControlFields::Floating),
    Row(TDControlFields::FaceIndex),
    Row(TDControlFields::ImageLib),
    Row(TDControlFields::OffSetX),
    Row(TDControlFields::OffSetY),
    Special(DownedProperty<TDWindow>),
    Row(TDWindowFields::HaveBGColor),
    Row(TDWindowFields::HBackAlpha),
    Row(TDControlFields::DFBackColor).Codes(C::GUI0601),
    Row(TDControlFields::IsClip),
    CodeOf(C::GUI0200),
    CodeOf(C::GUI0461),
    CodeOf(C::GUI9000),
    CodeOf(C::GUI9001));
// clang-format on
} // namespace TDWindowTable
} // namespace

const TPropertyTable& TDWindow::ClassProperties()
{
    // The function-local static builds the table once, on first use, chained to the control table
    // so the window's rows extend the control's.
    static const TPropertyTable table("TDWindow", &TDControl::ClassProperties(),
                                      OwnProperties<TDWindowTable::kFields>());
    return table;
}

// Kind 5 is shared by windows and progress bars; a bar keeps no centring flag of its own.
constexpr TLayoutBinding TDWindow::kLayoutBinding = BindFields<TDWindow, TDWindowTable::kFields>(
    "TDWindow", &TDControl::kLayoutBinding, layout::Kinds(ControlKinds::Window));

} // namespace uiforge
