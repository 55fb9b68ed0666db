/*
 * Implements TDControl, the base of the widgets. It covers geometry around an anchor point, a
 * child tree in Children with its z-order, clip rectangles, hit testing, mouse, key and wheel
 * dispatch, and painting of face images, animated layers and nine-slice images, plus clipboard
 * helpers. Each control shares a heap cell holding its own pointer with TControlRef handles, and
 * the destructor clears that cell so the handles go empty. Event methods open a TDispatchScope on
 * the manager. FreeControl deletes at once outside a dispatch; during one, it detaches the control
 * and hands it to the manager to free later. The manager is found by walking DParent to the root
 * and then through the owners.
 */
#include "designer/widgets/d_control.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "designer/render/dx_canvas.h"
#include "designer/render/dx_texture.h"
#include "designer/render/hge_utils.h"
#include "designer/widgets/d_win_manager.h"
#include "designer/widgets/design_mode.h"
#include "designer/widgets/image_source.h"
#include "designer/widgets/property_codes.h"
#include "designer/widgets/val_unit.h"
#include "designer/widgets/widget_log.h"

namespace uiforge {

namespace {

// Veil painted in design mode over controls whose GameVisible is false.
constexpr uint32_t kVeilColor = 0xC0C0C0;
constexpr uint8_t kVeilAlpha = 80;

// Upper limit on how deep wheel events may be handed from control to control through
// WheelDControl.
constexpr int kMaxWheelHandOn = 16;

// The child at index i of a list that handlers may change while it is walked.
TDControl* At(const std::vector<TDControl*>& list, int32_t i)
{
    // Out-of-range indexes give null, so a walk over a list that a handler shortened gets null
    // instead of reading past the end.
    return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : nullptr;
}

int32_t LastIndex(const std::vector<TDControl*>& list)
{
    return static_cast<int32_t>(list.size()) - 1;
}

TRect Intersect(const TRect& a, const TRect& b)
{
    // The result may have Right < Left or Bottom < Top when the rectangles do not meet;
    // UpdateClipRect resets such a rectangle to empty.
    return TRect {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                  std::min(a.Bottom, b.Bottom)};
}

} // namespace

// ---- references, dispatch scopes, freeing ----------------------------------------------------

TControlRef::TControlRef(TDControl* control)
{
    // Holds a weak reference to the control's life cell; a null control leaves the reference
    // empty.
    if (control != nullptr)
        life_ = control->life_;
}

TDControl* TControlRef::Get() const
{
    // Null once the control's destructor has cleared the cell, or once the cell itself is gone.
    const std::shared_ptr<TDControl*> life = life_.lock();
    return life ? *life : nullptr;
}

TDispatchScope::TDispatchScope(TDWinManager* manager) : manager_(manager)
{
    // Begin and end are paired by the scope's lifetime, which is how FreeControl can tell that an
    // event is still running.
    if (manager_ != nullptr)
        manager_->BeginDispatch();
}

TDispatchScope::~TDispatchScope()
{
    if (manager_ != nullptr)
        manager_->EndDispatch();
}

void FreeControl(TDControl* control)
{
    // freePending_ stops a second queueing of a control that is already waiting to be freed.
    if (control == nullptr || control->freePending_)
        return;
    TDWinManager* manager = control->Manager();
    if (manager == nullptr || !manager->Dispatching()) {
        delete control;
        return;
    }
    // Out of the tree and every slot now, so no further event reaches it; the memory goes when
    // the dispatch that may still be inside it has ended.
    control->freePending_ = true;
    control->Detach();
    control->RemoveFromOwner();
    manager->FreeLater(control);
}

// ---- construction and destruction ------------------------------------------------------------

TDControl::TDControl(TComponent* owner) : TComponent(owner), life_(std::make_shared<TDControl*>(this))
{
    // The anchor is set before the size, so the first SetWidth and SetHeight place the control
    // from anchor (0, 1). With both anchor coordinates at 0, an 80 x 24 control gets Left 0 and
    // Top 0.
    createTick_ = Tick();
    SetAnchorPoint(0.0, 1.0);
    auto* parent = dynamic_cast<TDControl*>(owner);
    // Uses the default screen when no manager is reachable yet; FollowSurface replaces it later
    // while clipIsSurface_ holds.
    ClipRect = ScreenRect();
    if (parent != nullptr)
        ParentName = parent->ShowName;
    BaseVal = std::make_unique<TBaseVal>(this);
    ImageVal = std::make_unique<TImageVal>(this);
    ImageVal1 = std::make_unique<TImageVal>(this);
    ImageVal2 = std::make_unique<TImageVal>(this);
    SetWidth(80);
    SetHeight(24);
    BaseImage = std::make_unique<TBaseImage>(this);
    AniImage = std::make_unique<TAniImage>(this);
    SizeGrid = std::make_unique<TSizeGrid>(this);
    Slice9 = std::make_unique<TSlice9>(this);
    LuaBase = std::make_unique<TLuaBaseVal>(this);
}

void TDControl::AfterConstruction()
{
    auto* parent = dynamic_cast<TDControl*>(Owner());
    // The control joins its owner's children only when the owner's manager asks for creation as a
    // child; otherwise it stays out of the tree until it is added.
    if (const TDWinManager* m = parent != nullptr ? parent->Manager() : nullptr; m != nullptr && m->CreateAsChild()) {
        AddChild(parent, this);
        DParent = parent;
    }
}

TDControl::~TDControl()
{
    // Owned controls go first, while this one is still whole.
    DestroyComponents();
    // Detach removes the control from its manager and parent before the reference cell is cleared.
    Detach();
    *life_ = nullptr;
    if (ReleaseAppendData)
        std::free(AppendData);
}

void TDControl::Detach()
{
    // Its own manager too, should the control have been referred to before its root changed.
    TDWinManager* manager = Manager();
    // The manager reached now and the one stored earlier may differ, so each one forgets the
    // control.
    if (manager != nullptr)
        manager->Forget(this);
    if (manager_ != nullptr && manager_ != manager)
        manager_->Forget(this);
    if (DParent != nullptr) {
        RemoveChild(DParent, this);
        DParent = nullptr;
    }
    // Children lose only their link back; they are not freed here, since owned controls went in
    // DestroyComponents.
    for (TDControl* child : Children) {
        if (child->DParent == this)
            child->DParent = nullptr;
    }
    Children.Mutable().clear();
    editList_.clear();
}

// ---- geometry ---------------------------------------------------------------------------------

void TDControl::SetLeft(int32_t value)
{
    anchorLeft_ = value;
    // Left is the anchor minus the anchor's share of the width: anchor 100, Width 50 and
    // AnchorPointX 0.5 give Left 75.
    Left = Sub32(value, RoundHalfEven(double(Width) * AnchorPointX));
}

void TDControl::SetTop(int32_t value)
{
    anchorTop_ = value;
    // Y anchors count from the bottom: AnchorPointY 1 makes Top the value itself, and 0 makes it
    // value - Height.
    Top = Sub32(value, RoundHalfEven((1.0 - AnchorPointY) * double(Height)));
}

void TDControl::SetWidth(int32_t value)
{
    Width = value;
    // Re-placing from the stored anchor keeps the anchor point still while the size changes.
    SetLeft(anchorLeft_);
}

void TDControl::SetHeight(int32_t value)
{
    Height = value;
    SetTop(anchorTop_);
}

void TDControl::SetAnchorPointX(double value)
{
    if (value == AnchorPointX)
        return;
    // The equality check runs before clamping, so setting 1.5 again after it was clamped to 1
    // re-places the control once more.
    AnchorPointX = std::clamp(value, 0.0, 1.0);
    SetLeft(anchorLeft_);
}

void TDControl::SetAnchorPointY(double value)
{
    if (value == AnchorPointY)
        return;
    AnchorPointY = std::clamp(value, 0.0, 1.0);
    SetTop(anchorTop_);
}

void TDControl::SetAnchorPoint(double x, double y)
{
    SetAnchorPointX(x);
    SetAnchorPointY(y);
}

void TDControl::SetScale(double value)
{
    // A zero scale on either side is ignored, which keeps the division below defined. Width 100
    // going from Scale 1 to 2 becomes 200; Left and Top are not recomputed.
    if (value == 0.0 || Scale == 0.0)
        return;
    Width = RoundHalfEven(double(Width) * value / Scale);
    Height = RoundHalfEven(double(Height) * value / Scale);
    Scale = value;
}

int32_t TDControl::GetLuaX() const
{
    // Gives back the anchor x that SetLuaX set.
    return Add32(Left, RoundHalfEven(double(Width) * AnchorPointX));
}

void TDControl::SetLuaX(int32_t value)
{
    SetLeft(value);
}

int32_t TDControl::GetLuaY() const
{
    if (DParent == nullptr)
        return Top;
    // Measured up from the parent's bottom edge: parent Height 600, Top 500, Height 40 give 100
    // with AnchorPointY 1 and 60 with AnchorPointY 0.
    return Add32(Sub32(DParent->Height, Top), RoundHalfEven((AnchorPointY - 1.0) * double(Height)));
}

void TDControl::SetLuaY(int32_t value)
{
    SetTop(DParent != nullptr ? Sub32(DParent->Height, value) : value);
}

int32_t TDControl::ToScreenX(int32_t x) const
{
    // Adds each ancestor's Left; the control's own Left is not included, so callers pass it in.
    for (const TDControl* p = DParent; p != nullptr; p = p->DParent)
        x = Add32(x, p->Left);
    return x;
}

int32_t TDControl::ToScreenY(int32_t y) const
{
    for (const TDControl* p = DParent; p != nullptr; p = p->DParent)
        y = Add32(y, p->Top);
    return y;
}

int32_t TDControl::FromScreenX(int32_t x) const
{
    for (const TDControl* p = DParent; p != nullptr; p = p->DParent)
        x = Sub32(x, p->Left);
    return x;
}

int32_t TDControl::FromScreenY(int32_t y) const
{
    for (const TDControl* p = DParent; p != nullptr; p = p->DParent)
        y = Sub32(y, p->Top);
    return y;
}

TRect TDControl::GetBoundsRect() const
{
    return TRect {Left, Top, Add32(Left, Width), Add32(Top, Height)};
}

TRect TDControl::SurfaceRect() const
{
    int32_t x = Left, y = Top;
    for (const TDControl* p = DParent; p != nullptr; p = p->DParent) {
        x = Add32(x, p->Left);
        y = Add32(y, p->Top);
    }
    return TRect {x, y, Add32(x, Width), Add32(y, Height)};
}

void TDControl::ApplyPercentPos(const TDControl& parent, TDControl& child)
{
    // Percent positions are taken from the parent's size: parent Width 400, PercentX 0.5, child
    // Width 100 and AnchorPointX 0.5 give Left 150.
    child.Left = RoundHalfEven(double(parent.Width) * child.PercentX - double(child.Width) * child.AnchorPointX);
    child.Top =
        RoundHalfEven(double(parent.Height) * child.PercentY - (1.0 - child.AnchorPointY) * double(child.Height));
}

// ---- properties with setters --------------------------------------------------------------

void TDControl::SetVisible(bool value)
{
    // Children are told about the change only when the value actually changes.
    if (value != Visible)
        VisibleChanged(value);
    Visible = value;
    // An auto-free control is removed from its parent and freed on hiding, so it must not be used
    // after SetVisible(false).
    if (!value && AutoFree) {
        RemoveChild(DParent, this);
        FreeControl(this);
    }
}

void TDControl::SetImageLib(TImageLib value)
{
    ImageLib = value;
    // Dropping the resolved library makes the next ResolveImages fetch it again for the new value.
    Images = nullptr;
}

void TDControl::SetCaption(const std::string& value)
{
    Caption = value;
    CaptionChanged = true;
}

void TDControl::SetFaceImage(int32_t value)
{
    // Ignored while no library is resolved. A negative index is stored but does not resize the
    // control; a valid image sets the size to that of the image.
    if (Images == nullptr)
        return;
    FaceIndex = value;
    if (value < 0)
        return;
    if (TDXTexture* face = Images->GetImage(value)) {
        Width = face->GetWidth();
        Height = face->GetHeight();
    }
}

TImageSource* TDControl::GetImageLib(int32_t value) const
{
    // Only the low 7 bits pick the library, so 130 asks for library 2.
    return OnGetImageLib ? OnGetImageLib(value & 127) : nullptr;
}

void TDControl::ResolveImages()
{
    if (Images == nullptr)
        Images = GetImageLib(static_cast<int32_t>(ImageLib.Get()));
}

// ---- tree and z-order --------------------------------------------------------------------

void TDControl::AddChild(TDControl* parent, TDControl* control)
{
    if (parent == nullptr || control == nullptr)
        return;
    parent->Children.Mutable().push_back(control);
    // Edit fields are also listed in editList_, the order that FocusNext walks.
    if (control->IsEditField())
        parent->editList_.push_back(control);
    // A control made before its parent had a manager still has the default surface.
    if (const TDWinManager* m = parent->Manager())
        control->FollowSurface(m->ScreenRect());
}

int32_t TDControl::RemoveChild(TDControl* parent, TDControl* control)
{
    if (parent == nullptr)
        return -1;
    // Returns the control's former index, or -1 when the parent is null or does not hold it.
    const auto it = std::find(parent->Children.Mutable().begin(), parent->Children.Mutable().end(), control);
    if (it == parent->Children.Mutable().end())
        return -1;
    const auto index = static_cast<int32_t>(it - parent->Children.Mutable().begin());
    parent->Children.Mutable().erase(it);
    std::erase(parent->editList_, control);
    return index;
}

void TDControl::BringToFront()
{
    if (DParent == nullptr)
        return;
    // The end of Children is painted last and hit-tested first, since FrontChildTakes walks from
    // the end.
    auto& list = DParent->Children.Mutable();
    const auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end())
        return;
    list.erase(it);
    list.push_back(this);
}

void TDControl::BringChildToFront(TDControl* parent, TDControl* control)
{
    // Non-window controls and dsBottom windows keep their place.
    if (parent == nullptr || control == nullptr || !control->IsWindowClass() ||
        control->ControlStyle == TDControlStyle::dsBottom)
        return;
    auto& list = parent->Children.Mutable();
    const auto it = std::find(list.begin(), list.end(), control);
    if (it == list.end())
        return;
    list.erase(it);
    if (control->ControlStyle == TDControlStyle::dsTop) {
        list.push_back(control);
        return;
    }
    // Other windows go just after the last window that is not dsTop, so dsTop windows stay above
    // them: moving C in [A window, T dsTop, B plain] gives [A, C, T, B].
    for (auto i = list.size(); i-- > 0;) {
        if (list[i]->IsWindowClass() && list[i]->ControlStyle != TDControlStyle::dsTop) {
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(i) + 1, control);
            return;
        }
    }
    list.push_back(control);
}

// ---- focus and capture -------------------------------------------------------------------

void TDControl::SetFocused()
{
    if (TDWinManager* m = Manager())
        m->Focus(this);
}

void TDControl::SetMouseFocus()
{
    if (TDWinManager* m = Manager())
        m->TakeMouseFocus(this);
}

void TDControl::CaptureMouse()
{
    if (TDWinManager* m = Manager())
        m->SetCapture(this);
}

void TDControl::ReleaseMouse()
{
    if (TDWinManager* m = Manager())
        m->ReleaseCapture();
}

// Out of line: a hit test asks only on its slow path, and its fast path stays small.
[[gnu::noinline]] bool TDControl::InDesignMode() const
{
    const TDWinManager* m = Manager();
    // Marked controls count as in design mode only while the manager's marked-design mode is on.
    return m != nullptr && (m->DesignMode() || (m->MarkedDesign() && DesignMarked));
}

TDWinManager* TDControl::Manager() const
{
    const TDControl* root = this;
    // The manager is stored on the root; a control outside any tree falls back to its owners.
    while (root->DParent != nullptr)
        root = root->DParent;
    if (root->manager_ != nullptr)
        return root->manager_;
    // A layout built without joining its owners' children (or a control being made).
    if (const auto* owner = dynamic_cast<const TDControl*>(root->Owner()))
        return owner->Manager();
    if (const auto* owner = dynamic_cast<const TControlOwner*>(root->Owner()))
        return owner->Manager();
    return nullptr;
}

int32_t TDControl::ScreenWidth() const
{
    const TDWinManager* m = Manager();
    return m != nullptr ? m->ScreenWidth() : kDefaultScreenWidth;
}

int32_t TDControl::ScreenHeight() const
{
    const TDWinManager* m = Manager();
    return m != nullptr ? m->ScreenHeight() : kDefaultScreenHeight;
}

TRect TDControl::ScreenRect() const
{
    const TDWinManager* m = Manager();
    return m != nullptr ? m->ScreenRect() : TRect {0, 0, kDefaultScreenWidth, kDefaultScreenHeight};
}

uint32_t TDControl::Tick() const
{
    const TDWinManager* m = Manager();
    return m != nullptr ? m->Tick() : MonotonicTick();
}

// ---- the overridable operations ------------------------------------------------------------

void TDControl::FollowSurface(const TRect& surface)
{
    // Only a ClipRect still equal to the surface is replaced; UpdateClipRect clears
    // clipIsSurface_, so clips computed at paint time are kept.
    if (clipIsSurface_)
        ClipRect = surface;
    for (TDControl* child : Children)
        child->FollowSurface(surface);
    // Owned controls outside the tree reach the manager through this one.
    for (TComponent* c : Components())
        if (auto* owned = dynamic_cast<TDControl*>(c);
            owned != nullptr && owned->DParent == nullptr && owned->manager_ == nullptr)
            owned->FollowSurface(surface);
}

void TControlOwner::SetManager(TDWinManager* manager)
{
    manager_ = manager;
    if (manager_ == nullptr)
        return;
    // Only owned controls outside any tree take the new surface; tree members follow through their
    // parents.
    for (TComponent* c : Components())
        if (auto* owned = dynamic_cast<TDControl*>(c); owned != nullptr && owned->DParent == nullptr)
            owned->FollowSurface(manager_->ScreenRect());
}

void TDControl::UpdateClipRect()
{
    clipIsSurface_ = false;
    const TRect own = SurfaceRect();
    if (DParent == nullptr) {
        // A root's clip is its own rectangle moved by its offsets.
        const TRect shifted {Add32(Left, OffSetX), Add32(Top, OffSetY), Add32(Add32(Left, OffSetX), Width),
                             Add32(Add32(Top, OffSetY), Height)};
        ClipRect = shifted;
        childClipRect_ = shifted;
    } else if (DParent->IsClip) {
        const TDControl& p = *DParent;
        const TRect ps = p.SurfaceRect();
        // Under a clipping parent, ClipRect is the parent's surface moved by the parent's offsets
        // and cut to the parent's child clip, while the child clip is the control's own surface
        // cut the same way.
        const TRect shifted {Add32(ps.Left, p.OffSetX), Add32(ps.Top, p.OffSetY), Add32(ps.Right, p.OffSetX),
                             Add32(ps.Bottom, p.OffSetY)};
        ClipRect = Intersect(shifted, p.childClipRect_);
        childClipRect_ = Intersect(own, p.childClipRect_);
    } else {
        // A non-clipping parent passes its ClipRect down unchanged.
        ClipRect = DParent->ClipRect;
        childClipRect_ = Intersect(own, DParent->ClipRect);
    }
    // When there is no overlap, the rectangle is reset so that no point tests inside it.
    if (childClipRect_.Right < childClipRect_.Left || childClipRect_.Bottom < childClipRect_.Top)
        childClipRect_ = TRect {};
}

namespace {

// The hit test of a point inside the control's rectangle, out of line: most points a pointer's
// travel offers a control are outside it, and that answer stays a few instructions.
[[gnu::noinline]] bool HitInside(TDControl& c, int32_t x, int32_t y)
{
    if (c.OnInRealArea) {
        bool real = true;
        c.OnInRealArea(&c, Sub32(x, c.Left), Sub32(y, c.Top), real);
        return real;
    }
    // In design mode any point of the rectangle hits, so controls can be selected whatever their
    // image.
    if (c.InDesignMode())
        return true;
    const int32_t sx = c.ToScreenX(x), sy = c.ToScreenY(y);
    const TRect& clip = c.ChildClipRect();
    if (sx < clip.Left || sx >= clip.Right || sy < clip.Top || sy >= clip.Bottom)
        return false;
    // Controls without images, or with SliceFlag set, hit on their whole visible rectangle; so
    // does a face index that yields no image.
    if (c.Images == nullptr || c.SliceFlag)
        return true;
    TDXTexture* face = c.Images->GetImage(c.FaceIndex);
    if (face == nullptr)
        return true;
    int32_t px = Sub32(x, c.Left), py = Sub32(y, c.Top);
    const int32_t iw = face->GetWidth(), ih = face->GetHeight();
    // Maps the point to image pixels: with Scale 2, px 30 reads pixel 15. For a stretched face
    // (OverSpread) with Width 200 and an image 100 wide, px 50 reads pixel 25.
    if (c.Scale != 1.0) {
        px = RoundHalfEven(double(px) / c.Scale);
        py = RoundHalfEven(double(py) / c.Scale);
    } else if ((iw != c.Width || ih != c.Height) && c.OverSpread && c.Width != 0 && c.Height != 0) {
        px = RoundHalfEven(double(px) * iw / c.Width);
        py = RoundHalfEven(double(py) * ih / c.Height);
    }
    // Only pixels whose value is non-zero count as a hit.
    return face->GetPixel(px, py) != 0;
}

} // namespace

bool TDControl::HitTest(int32_t x, int32_t y)
{
    // Penetrate controls never hit, so points pass to what lies under them.
    if (x < Left || x >= Add32(Left, Width) || y < Top || y >= Add32(Top, Height) || Penetrate)
        return false;
    return HitInside(*this, x, y);
}

template<class F> bool TDControl::FrontChildTakes(int32_t x, int32_t y, F&& send)
{
    // Handlers may change the list while it is walked.
    const int32_t cx = Sub32(x, Left), cy = Sub32(y, Top);
    // Goes from the end of Children, the front, and stops at the first visible child that takes
    // the event; children get coordinates relative to this control.
    for (int32_t i = LastIndex(Children); i >= 0; --i) {
        TDControl* c = At(Children, i);
        if (c != nullptr && c->Visible && send(*c, cx, cy))
            return true;
    }
    return false;
}

bool TDControl::KeyPress(char& key)
{
    // Only the focused control receives keys; it answers true even without a handler.
    if (!IsFocused())
        return false;
    TDispatchScope scope(*this);
    if (OnKeyPress)
        OnKeyPress(this, key);
    return true;
}

bool TDControl::KeyDown(uint16_t& key, TShiftState shift)
{
    if (!IsFocused())
        return false;
    TDispatchScope scope(*this);
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
    return true;
}

bool TDControl::KeyUp(uint16_t& key, TShiftState shift)
{
    if (!IsFocused())
        return false;
    TDispatchScope scope(*this);
    if (OnKeyUp)
        OnKeyUp(this, key, shift);
    return true;
}

bool TDControl::MouseWheel(TShiftState shift, TMouseWheel wheel, int32_t x, int32_t y)
{
    TDispatchScope scope(*this);
    const int32_t cx = Sub32(x, Left), cy = Sub32(y, Top);
    // A handler consumes the wheel and gets the point relative to the control.
    if (OnMouseWheel) {
        OnMouseWheel(shift, wheel, cx, cy);
        return true;
    }
    // A wheel target gets the coordinates already made relative to this control. When the depth
    // limit is reached, the event is still reported as taken.
    if (TDControl* target = WheelDControl->Get(); target != nullptr && target != this) {
        // The manager counts the chain; a control of none hands nothing on.
        if (TDWinManager* m = Manager(); m != nullptr && m->WheelDepth() < kMaxWheelHandOn) {
            ++m->WheelDepth();
            target->MouseWheel(shift, wheel, cx, cy);
            --m->WheelDepth();
        }
        return true;
    }
    return FrontChildTakes(x, y,
                           [&](TDControl& c, int32_t px, int32_t py) { return c.MouseWheel(shift, wheel, px, py); });
}

bool TDControl::MouseMove(const TMouseEvent& e)
{
    // A child has already taken the move, so the parent reports it as handled without running its
    // own handler.
    if (e.ChildTook)
        return true;
    TDWinManager& m = e.Manager;
    const TDControl* capture = m.Capture();
    // Without a capture, a hit makes this control the mouse entry, leaving any previous entry
    // first. With a capture, only the holder handles moves, wherever the pointer is.
    if (capture == nullptr) {
        // A background takes the mouse entry but leaves the move to the windows below it.
        const bool background = IsBackground;
        if (!background && !HitTest(e.X, e.Y))
            return false;
        if (m.MouseEntry() != this)
            m.LeaveMouseEntry();
        m.EnterMouseEntry(*this);
        if (background)
            return false;
    } else if (capture != this) {
        return false;
    }
    if (OnMouseMove)
        OnMouseMove(this, e.Shift, e.X, e.Y);
    return true;
}

bool TDControl::MouseDown(const TMouseEvent& e)
{
    if (e.ChildTook)
        return true;
    TDWinManager& m = e.Manager;
    // BackgroundHandled is reset before the handler, which may set it to take the press. Any mouse
    // focus is given up in either case.
    if (IsBackground) {
        bool handled = false;
        if (OnBackgroundClick) {
            BackgroundHandled = false;
            OnBackgroundClick(this);
            handled = BackgroundHandled;
        }
        m.ReturnMouseFocus(nullptr);
        return handled;
    }
    // The capture holder, its parent or nobody may take the press.
    if (const TDControl* capture = m.Capture(); capture != nullptr && capture != this && capture != DParent)
        return false;
    // e.Hit, when 0 or above, is a hit result already worked out and replaces HitTest. The capture
    // holder takes presses even outside its rectangle.
    if (!(e.Hit >= 0 ? e.Hit != 0 : HitTest(e.X, e.Y)) && m.Capture() != this)
        return false;
    if (OnMouseDown)
        OnMouseDown(this, e.Button, e.Shift, e.X, e.Y);
    if (MouseFocus)
        m.TakeMouseFocus(this);
    return true;
}

bool TDControl::MouseUp(const TMouseEvent& e)
{
    if (e.ChildTook)
        return true;
    // The event's Holder, when given, replaces the manager's current capture.
    const TDControl* capture = e.Holder != nullptr ? e.Holder : e.Manager.Capture();
    if (capture != nullptr && capture != this)
        return false;
    if (capture == nullptr && (IsBackground || !HitTest(e.X, e.Y)))
        return false;
    if (OnMouseUp)
        OnMouseUp(this, e.Button, e.Shift, e.X, e.Y);
    return true;
}

bool TDControl::EscClose()
{
    TDispatchScope scope(*this);
    bool closed = false;
    // Every visible child is asked, none is skipped after the first success, and the answer says
    // whether any of them closed.
    for (int32_t i = LastIndex(Children); i >= 0; --i) {
        TDControl* c = At(Children, i);
        if (c != nullptr && c->Visible && c->EscClose())
            closed = true;
    }
    return closed;
}

bool TDControl::DblClick(int32_t, int32_t)
{
    if (OnDblClick)
        OnDblClick(this);
    return true;
}

bool TDControl::Click(int32_t x, int32_t y)
{
    if (OnClick)
        OnClick(this, x, y);
    return true;
}

bool TDControl::FocusNext()
{
    if (DParent == nullptr)
        return false;
    TDControl* first = nullptr;
    bool passed = false;
    // Walks a copy, because SetFocus may change editList_. It gives focus to the next visible
    // field after this one and wraps to the first: in [A, B hidden, C], C passes to A and A passes
    // to C. The answer is false when no other field is visible.
    const std::vector<TDControl*> list = DParent->editList_;
    for (TDControl* c : list) {
        if (c == this) {
            passed = true;
            continue;
        }
        if (!c->Visible)
            continue;
        if (first == nullptr)
            first = c;
        if (passed) {
            c->SetFocus();
            return true;
        }
    }
    if (first != nullptr)
        first->SetFocus();
    return first != nullptr;
}

void TDControl::ReleaseTextures()
{
    // The own textures of the whole subtree are dropped.
    ownTexture_.reset();
    for (TDControl* c : Children)
        c->ReleaseTextures();
}

bool TDControl::VisibleChanged(bool visible)
{
    TDispatchScope scope(*this);
    // Children are told first, from front to back, then this control's flag and handler; the
    // answer is always false.
    for (int32_t i = LastIndex(Children); i >= 0; --i) {
        if (TDControl* c = At(Children, i))
            c->VisibleChanged(visible);
    }
    hiddenByParent_ = !visible;
    if (OnVisible)
        OnVisible(this, visible);
    return false;
}

void TDControl::Leave()
{
    if (OnLeave)
        OnLeave(this);
}

void TDControl::Enter()
{
    if (OnEnter)
        OnEnter(this);
}

void TDControl::SetFocus()
{
    // Focus means the mouse focus here, through the manager.
    SetMouseFocus();
}

bool TDControl::CreateOwnTexture(TDXCanvas* canvas, TImageSource* library, bool activate, int32_t index)
{
    // The old texture is dropped first, so a failure leaves the control with no own texture.
    ownTexture_.reset();
    auto texture = std::make_unique<TDXImageTexture>(canvas);
    // With a library, size and format come from the image, and a missing image fails. Without one,
    // the control's size and the A4R4G4B4 format are used.
    if (library != nullptr) {
        TDXTexture* image = library->GetImage(index);
        if (image == nullptr)
            return false;
        const TPoint size {image->GetWidth(), image->GetHeight()};
        texture->SetSize(size);
        texture->SetPatternSize(size);
        texture->SetFormat(image->Format());
    } else {
        texture->SetSize(TPoint {Width, Height});
        texture->SetPatternSize(TPoint {Width, Height});
        texture->SetFormat(D3DFMT_A4R4G4B4);
    }
    ownTexture_ = std::move(texture);
    return ownTexture_->SetActive(activate);
}

void TDControl::DirectPaint(TDXDrawCanvas& canvas, const TRect& clip)
{
    // Order: the face or the paint handler, then the design overlay, then the children on top,
    // then the post-paint handler.
    TDispatchScope scope(*this);
    if (OnDirectPaint) {
        OnDirectPaint(this, canvas);
    } else if (Images != nullptr) {
        if (TDXTexture* face = Images->GetImage(FaceIndex))
            canvas.Draw(ToScreenX(Left), ToScreenY(Top), face->GetClientRect(), face, true);
    }
    PaintDesignOverlay(canvas);
    PaintChildren(canvas, clip);
    if (OnPostDirectPaint)
        OnPostDirectPaint(this, canvas);
}

void TDControl::PaintChildren(TDXDrawCanvas& canvas, const TRect& clip, bool placePercent)
{
    // Walks by index and reads the size on every step, so a child added during painting is reached
    // and a removed one does not read past the end.
    for (size_t i = 0; i < Children.size(); ++i) {
        TDControl* c = Children[i];
        if (!c->Visible)
            continue;
        // Percent placement is applied just before each flagged child paints, from this control's
        // current size.
        if (placePercent && c->PercentXYFlag)
            ApplyPercentPos(*this, *c);
        c->DirectPaint(canvas, clip);
    }
}

void TDControl::PaintTail(TDXDrawCanvas& canvas, const TRect& clip, bool placePercent)
{
    // Layers, children and the end-paint handler come first; the overlay is painted last, above
    // the children.
    DrawAniImage(canvas);
    PaintChildren(canvas, clip, placePercent);
    if (OnEndDirectPaint)
        OnEndDirectPaint(this, canvas);
    PaintDesignOverlay(canvas);
}

void TDControl::PaintDesignOverlay(TDXDrawCanvas& canvas)
{
    if (!InDesignMode())
        return;
    // InDesignMode has already confirmed that a manager exists.
    const TDWinManager& m = *Manager();
    const TRect r = SurfaceRect();
    if (!GameVisible)
        canvas.FillRectAlpha(r, kVeilColor, kVeilAlpha);
    canvas.FrameRect(r.Left, r.Top, r.Right, r.Bottom, m.Selected() == this ? m.SelectedFrameColor() : m.FrameColor());
}

void TDControl::DrawAniImage(TDXDrawCanvas& canvas)
{
    DrawLayers(canvas, 0, 0);
}

TDXTexture* TDControl::StepLayer(TImageVal& layer, TLayerClock& clock, int32_t shift, int32_t& x, int32_t& y)
{
    // The tick is read once per DrawLayers call, so every layer in one paint steps against the
    // same time.
    if (!clock.Read) {
        clock.Now = Tick();
        clock.Read = true;
    }
    // A negative ImageTime advances on every paint. The unsigned difference keeps working across a
    // wrap of the tick. The frame wraps to 0: with ImageCount 4, frame 3 goes to 0.
    if (layer.ImageTime < 0 || clock.Now - layer.LastTick >= static_cast<uint32_t>(layer.ImageTime)) {
        layer.Frame = layer.Frame + 1 >= layer.ImageCount ? 0 : layer.Frame + 1;
        layer.LastTick = clock.Now;
    }
    TImageSource* lib = GetImageLib(static_cast<int32_t>(layer.ImageLib));
    if (lib == nullptr)
        return nullptr;
    int32_t px = 0, py = 0;
    TDXTexture* image = lib->GetCachedImage(Add32(layer.ImageIdx, layer.Frame), px, py);
    if (image == nullptr)
        return nullptr;
    // The image's own placement offsets and the shared shift are added to the layer's position
    // before the conversion to screen coordinates.
    x = ToScreenX(Add32(Add32(Add32(Add32(layer.ALeft, Left), layer.OffSetX), px), shift));
    y = ToScreenY(Add32(Add32(Add32(Add32(layer.BTop, Top), layer.OffSetY), py), shift));
    return image;
}

void TDControl::DrawLayers(TDXDrawCanvas& canvas, int32_t firstIndex, int32_t shift)
{
    TLayerClock clock;
    for (TImageVal* layer : {ImageVal.get(), ImageVal1.get(), ImageVal2.get()}) {
        // Layers whose first image index is below firstIndex are skipped.
        if (layer->ImageIdx < firstIndex)
            continue;
        int32_t x = 0, y = 0;
        TDXTexture* image = StepLayer(*layer, clock, shift, x, y);
        if (image == nullptr)
            continue;
        // Without Blend, a layer is drawn with plain transparency whatever its DrawMode.
        const int32_t blend = layer->Blend ? BlendOfDrawMode(layer->DrawMode) : BLEND_TRANSPARENT;
        canvas.TDXCanvas::Draw(image, x, y, image->GetClientRect(), blend, 0xFFFFFFFF, false, false);
    }
}

void TDControl::DrawSlice9(TDXDrawCanvas& canvas, int32_t x, int32_t y, int32_t blend, TDXTexture* texture)
{
    if (texture == nullptr)
        return;
    TDXTexture* surface = canvas.Texture();
    const int32_t tw = texture->GetWidth(), th = texture->GetHeight();
    const int32_t l = SliceL, t = SliceT, r = SliceR, b = SliceB, w = Width, h = Height;
    // Blend 0 selects the plain transparent draw; any other value is passed on as the blend mode.
    // Unstretched parts use only the left and top of dest.
    const auto part = [&](const TRect& source, const TRect& dest, bool stretched) {
        if (stretched) {
            if (blend == 0)
                surface->StretchDrawClip(dest, source, texture, true, ClipRect);
            else
                surface->StretchDrawClipWithMode(dest, source, texture, blend, ClipRect);
        } else if (blend == 0) {
            surface->DrawClip(dest.Left, dest.Top, source, texture, true, ClipRect);
        } else {
            surface->DrawClipWithMode(dest.Left, dest.Top, source, texture, blend, ClipRect);
        }
    };
    // Coordinates wrap instead of overflowing (sizes may come from a layout file).
    const int32_t xl = Add32(x, l), yt = Add32(y, t), xw = Add32(x, w), yh = Add32(y, h);
    const int32_t xr = Sub32(xw, r), yb = Sub32(yh, b), sr = Sub32(tw, r), sb = Sub32(th, b);
    // Corners are copied at their size, while edges and centre stretch. With a 30 x 30 texture,
    // slices of 10 and a 100 x 40 control, the centre source 10..20 fills x+10..x+90 and
    // y+10..y+30.
    part({0, 0, l, t}, {x, y, 0, 0}, false);
    part({0, t, l, sb}, {x, yt, xl, yb}, true);
    part({0, sb, l, th}, {x, yb, 0, 0}, false);
    part({l, 0, sr, t}, {xl, y, xr, yt}, true);
    part({l, t, sr, sb}, {xl, yt, xr, yb}, true);
    part({l, sb, sr, th}, {xl, yb, xr, yh}, true);
    part({sr, 0, tw, t}, {xr, y, 0, 0}, false);
    part({sr, t, tw, sb}, {xr, yt, xw, yb}, true);
    part({sr, sb, tw, th}, {xr, yb, 0, 0}, false);
}

// ---- clipboard --------------------------------------------------------------------------

bool SetClipboardText(const TDControl& control, const std::string& text, const std::string& prefix)
{
    const TDWinManager* m = control.Manager();
    TClipboardPort* port = m != nullptr ? m->ClipboardPort() : nullptr;
    // The answer is false when there is no clipboard port, or when the port throws; the exception
    // text is reported after the prefix.
    if (port == nullptr)
        return false;
    try {
        port->SetText(text);
        return true;
    } catch (const std::exception& e) {
        HandleApplicationException(prefix + e.what());
        return false;
    }
}

std::optional<std::string> ReadClipboardText(const TDControl& control, const std::string& prefix)
{
    const TDWinManager* m = control.Manager();
    TClipboardPort* port = m != nullptr ? m->ClipboardPort() : nullptr;
    if (port == nullptr)
        return std::nullopt;
    try {
        return port->GetText();
    } catch (const std::exception& e) {
        HandleApplicationException(prefix + e.what());
        return std::nullopt;
    }
}

std::string GetClipboardText(const TDControl& control, const std::string& prefix)
{
    // Failures read as an empty string here.
    return ReadClipboardText(control, prefix).value_or(std::string());
}

bool PressLook(const TMouseEvent& e, const TDControl& control, bool& pressed, bool accepted)
{
    // A release that was not accepted, or a disabled control, leaves pressed untouched.
    if (!accepted || !control.Enabled)
        return false;
    // Once set, pressed stays set here; only MoveLook can clear it.
    pressed = e.Downed(control) || pressed;
    return true;
}

void MoveLook(const TMouseEvent& e, const TDControl& control, bool& pressed, bool accepted)
{
    // While this control holds the capture, pressed is replaced by the event's Downed answer.
    if (accepted && e.Captured(control))
        pressed = e.Downed(control);
}

} // namespace uiforge
