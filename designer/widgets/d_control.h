#pragma once
// TDControl: the base of every widget of the game client's interface as the designer rebuilds it.
// A widget is an object in a tree of widgets: it paints itself onto the drawing canvas from the
// client's image libraries and takes mouse and key input that the window manager hands down the
// tree. Positions are in the parent's coordinates; a point's surface coordinate adds the drawing
// origins of all ancestors. Controls are made with CreateControl (which joins them to the tree
// once the object is whole) and freed by their owner or with FreeControl. What the toolkit keeps
// between events (focus, capture, selection, design mode, the screen size) is the window
// manager's TToolkitState, reached with Toolkit().

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "designer/render/hge_types.h"
#include "designer/widgets/component.h"
#include "designer/widgets/toolkit_state.h"
#include "designer/widgets/val_unit.h"
#include "designer/widgets/widget_types.h"

namespace uiforge {

class TDControl;
class TDXCanvas;
class TDXDrawCanvas;
class TDXTexture;
class TDWinManager;
class TImageSource;
class TBaseVal;
class TImageVal;
class TBaseImage;
class TAniImage;
class TSizeGrid;
class TSlice9;
class TLuaBaseVal;
class TLayoutBinding;

using TOnDirectPaint = std::function<void(TDControl* sender, TDXDrawCanvas& canvas)>;
using TOnKeyPress = std::function<void(TDControl* sender, char& key)>;
using TOnKeyDown = std::function<void(TDControl* sender, uint16_t& key, TShiftState shift)>;
using TOnMouseWheel = std::function<void(TShiftState shift, TMouseWheel wheel, int32_t x, int32_t y)>;
using TOnMouseMove = std::function<void(TDControl* sender, TShiftState shift, int32_t x, int32_t y)>;
using TOnMouseDown =
    std::function<void(TDControl* sender, TMouseButton button, TShiftState shift, int32_t x, int32_t y)>;
using TOnMouseUp = TOnMouseDown;
using TNotifyEvent = std::function<void(TDControl* sender)>;
using TOnClick = TNotifyEvent;
using TOnClickEx = std::function<void(TDControl* sender, int32_t x, int32_t y)>;
using TOnInRealArea = std::function<void(TDControl* sender, int32_t x, int32_t y, bool& isRealArea)>;
using TOnMouseEntry = std::function<void(TDControl* sender, TMouseEntry entry)>;
using TOnVisible = std::function<void(TDControl* sender, bool visible)>;
using TOnEscClose = std::function<void()>;
using TGetImageLib = std::function<TImageSource*(int32_t index)>;

// A reference that turns empty when the control it names is destroyed.
class TControlRef {
public:
    TControlRef() = default;
    TControlRef(TDControl* control); // NOLINT: assigned like a plain reference
    TDControl* Get() const;
    explicit operator bool() const { return Get() != nullptr; }

private:
    std::weak_ptr<TDControl*> life_;
};

// The operating system's mouse capture and clipboard, as the host provides them.
class TMouseCapturePort {
public:
    virtual ~TMouseCapturePort() = default;
    virtual void SetCapture() = 0;
    virtual void ReleaseCapture() = 0;
};
class TClipboardPort {
public:
    virtual ~TClipboardPort() = default;
    // GBK text; either may throw std::exception when the platform fails.
    virtual void SetText(const std::string& text) = 0;
    virtual std::string GetText() = 0;
};

// The platform control's inherited font: kept with the control, never used by its drawing.
struct TControlFont {
    std::string Name; // GBK; empty: the host's default face
    int32_t Size = 9; // points
    uint32_t Color = 0x000000; // $00BBGGRR
};

class TDControl : public TComponent {
public:
    explicit TDControl(TComponent* owner);
    ~TDControl() override;

    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }
    // The class's slots in the layout record (layout_binding.h), chained like its properties.
    static const TLayoutBinding kLayoutBinding;
    virtual const TLayoutBinding& LayoutBinding() const;

    // The second step of construction, run by CreateControl on the finished object: joins the
    // owner's children when GCreateAsChild is set, so class checks see the real class.
    virtual void AfterConstruction();
    // Edit fields take part in their parent's Tab order (EditList).
    virtual bool IsEditField() const { return false; }
    // Windows, and images flagged as windows, can be brought to the front among their siblings.
    virtual bool IsWindowClass() const { return false; }

    // ---- what a widget class may override: input, focus, visibility, textures and painting ----
    virtual bool HitTest(int32_t x, int32_t y);
    virtual bool KeyPress(char& key);
    virtual bool KeyDown(uint16_t& key, TShiftState shift);
    virtual bool KeyUp(uint16_t& key, TShiftState shift);
    virtual bool MouseWheel(TShiftState shift, TMouseWheel wheel, int32_t x, int32_t y);
    virtual bool MouseMove(TShiftState shift, int32_t x, int32_t y);
    virtual bool MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
    virtual bool MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
    virtual bool EscClose();
    virtual bool DblClick(int32_t x, int32_t y);
    virtual bool FocusNext();
    virtual void ReleaseTextures();
    virtual bool VisibleChanged(bool visible);
    virtual bool Click(int32_t x, int32_t y);
    virtual void Leave();
    virtual void Enter();
    virtual void SetFocus();
    virtual bool HasSelection() const { return false; }
    virtual bool CreateOwnTexture(TDXCanvas* canvas, TImageSource* library, bool activate, int32_t index);
    TDXTexture* OwnTexture() const { return ownTexture_.get(); }
    // Paints the control and its children; `clip` is the part of the surface being painted.
    virtual void DirectPaint(TDXDrawCanvas& canvas, const TRect& clip);
    virtual void UpdateClipRect();
    virtual void DrawAniImage(TDXDrawCanvas& canvas);

    // ---- geometry ----
    // The position last given to SetLeft and SetTop, before the anchor point moved it.
    int32_t AnchorLeft() const { return anchorLeft_; }
    int32_t AnchorTop() const { return anchorTop_; }
    void SetLeft(int32_t value);
    void SetTop(int32_t value);
    void SetWidth(int32_t value);
    void SetHeight(int32_t value);
    void SetAnchorPointX(double value);
    void SetAnchorPointY(double value);
    void SetAnchorPoint(double x, double y);
    void SetScale(double value);
    int32_t GetLuaX() const;
    void SetLuaX(int32_t value);
    int32_t GetLuaY() const;
    void SetLuaY(int32_t value);
    int32_t ToScreenX(int32_t x) const;
    int32_t ToScreenY(int32_t y) const;
    int32_t FromScreenX(int32_t x) const;
    int32_t FromScreenY(int32_t y) const;
    TRect GetBoundsRect() const;
    // The control's own rectangle on the surface.
    TRect SurfaceRect() const;
    // The part of the surface the control's children may use (from UpdateClipRect).
    const TRect& ChildClipRect() const { return childClipRect_; }
    static void ApplyPercentPos(const TDControl& parent, TDControl& child);

    // ---- properties with setters ----
    virtual void SetVisible(bool value);
    void SetImageLib(TImageLib value);
    void SetCaption(const std::string& value);
    void SetFaceImage(int32_t value);
    TImageSource* GetImageLib(int32_t value) const;
    // Resolves Images from ImageLib when it is missing (widgets do it as they start painting).
    void ResolveImages();

    // ---- tree and z-order ----
    static void AddChild(TDControl* parent, TDControl* control);
    // The edit fields among the children, in Tab order.
    const std::vector<TDControl*>& EditList() const { return editList_; }
    static int32_t RemoveChild(TDControl* parent, TDControl* control);
    void BringToFront();
    static void BringChildToFront(TDControl* parent, TDControl* control);

    // ---- focus and capture ----
    void SetFocused();
    // The focus of the given state (the active one when none is named) leaves its control.
    static void ClearFocus(TToolkitState& state = TToolkitState::Current());
    void SetMouseFocus();
    static void ClearMouseFocus(TToolkitState& state = TToolkitState::Current());
    void CaptureMouse();
    void ReleaseMouse();
    bool CanTakeMouse() const;
    // The control holds the mouse capture; another one holds it; none does.
    bool HoldsCapture() const { return Toolkit().GCaptureControl == this; }
    bool CapturedElsewhere() const;
    bool CaptureFree() const { return Toolkit().GCaptureControl == nullptr; }
    // The control has the key focus.
    bool IsFocused() const { return Toolkit().GFocusedControl == this; }
    // Usable for keys: visible, enabled and not hidden by a parent.
    bool UsableForKeys() const { return Visible && Enabled && !hiddenByParent_; }
    // Hidden with a parent that was hidden (set from VisibleChanged).
    bool HiddenByParent() const { return hiddenByParent_; }
    // The caption colour of the stateful widgets: disabled, else down, else hovered, else plain.
    uint32_t StateColor(bool down) const
    {
        return !Enabled ? DFEnabledColor : down ? DFDownColor : !IsMouseOut ? DFMoveColor : DFColor;
    }
    bool InDesignMode() const;
    // The toolkit state of the window manager that shows the control's root; the active state
    // while the root is under none.
    TToolkitState& Toolkit() const;

    // ---- drawing helpers ----
    void DrawSlice9(TDXDrawCanvas& canvas, int32_t x, int32_t y, int32_t blend, TDXTexture* texture);
    void PaintDesignOverlay(TDXDrawCanvas& canvas);

    // The toolkit tick at which the control was made.
    uint32_t CreateTick() const { return createTick_; }
    // Being freed after the event dispatch that is running now.
    bool FreePending() const { return freePending_; }

    // ---- fields, in the system's order ----
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 80;
    int32_t Height = 24;
    double AnchorPointX = 0.0;
    double AnchorPointY = 1.0;
    std::string ParentName;
    std::string ShowName;
    std::string Caption;
    TDControl* DParent = nullptr;
    bool ReadOnly = false;
    bool MouseFocus = true;
    bool KeyFocus = false;
    bool LoseFocusOnClick = false;
    bool EnableFocus = false;
    TOnDirectPaint OnDirectPaint;
    TOnDirectPaint OnEndDirectPaint;
    TOnDirectPaint OnPostDirectPaint;
    TOnKeyPress OnKeyPress;
    TOnKeyDown OnKeyDown;
    TOnKeyDown OnKeyUp;
    TControlRef WheelDControl;
    TOnMouseWheel OnMouseWheel;
    TOnMouseMove OnMouseMove;
    TOnMouseDown OnMouseDown;
    TOnMouseUp OnMouseUp;
    TNotifyEvent OnDblClick;
    TOnClickEx OnClick;
    TOnInRealArea OnInRealArea;
    TOnClick OnBackgroundClick;
    TOnMouseEntry OnMouseEntry;
    bool IsMouseOut = true;
    TOnClick OnEnter;
    TOnClick OnLeave;
    TOnVisible OnVisible;
    bool CaptionChanged = false;
    void* AppendData = nullptr;
    uint32_t DFColor = 0xC5D2BD;
    uint32_t DFMoveColor = 0xC5D2BD;
    uint32_t DFEnabledColor = 0xC5D2BD;
    uint32_t DFDownColor = 0xFFFFFF;
    uint32_t DFBackColor = 0x000008;
    TControlFont Font;
    std::unique_ptr<TBaseVal> BaseVal;
    int32_t OffSetX = 0;
    int32_t OffSetY = 0;
    uint8_t ControlKind = 0;
    TImageLib ImageLib = TImageLib::csNone;
    int32_t FaceIndex = -1;
    int32_t DownIndex = -1;
    int32_t MoveIndex = -1;
    int32_t EnaIndex = -1;
    bool Floating = true;
    std::unique_ptr<TImageVal> ImageVal;
    std::unique_ptr<TImageVal> ImageVal1;
    std::unique_ptr<TImageVal> ImageVal2;
    bool HaveSrcImage = false;
    TOnEscClose OnEscClose;
    TGetImageLib OnGetImageLib;
    std::unique_ptr<TBaseImage> BaseImage;
    std::unique_ptr<TAniImage> AniImage;
    std::unique_ptr<TSizeGrid> SizeGrid;
    std::unique_ptr<TSlice9> Slice9;
    bool IsClip = false;
    TRect ClipRect;
    bool Penetrate = false;
    bool OverSpread = false;
    double Scale = 1.0;
    bool PercentXYFlag = false;
    double PercentX = 0.0;
    double PercentY = 0.0;
    TDControlStyle ControlStyle = TDControlStyle::dsNone;
    bool ReleaseAppendData = false;
    bool GameVisible = true;
    TGuiItemTip GUI3014 = TGuiItemTip::tipNo;
    int32_t ItemTipGap = 0;
    std::unique_ptr<TLuaBaseVal> LuaBase;
    bool SliceFlag = false;
    int32_t SliceL = 0;
    int32_t SliceR = 0;
    int32_t SliceT = 0;
    int32_t SliceB = 0;
    bool DesignMarked = false;
    bool Visible = true;
    bool Enabled = true;
    TClickSound ClickSound = TClickSound::csNone;
    bool IsBackground = false;
    // Hiding the control takes it out of its parent's children and frees it.
    bool AutoFree = false;
    std::vector<TDControl*> Children;
    TImageSource* Images = nullptr;
    bool BackgroundHandled = false;

protected:
    bool hiddenByParent_ = true;

    // Paints the visible children in order; `placePercent` first places the children that keep a
    // percentage position in this control.
    void PaintChildren(TDXDrawCanvas& canvas, const TRect& clip, bool placePercent = false);
    // The end of most widgets' paint: the animation layers, the children, the end handler and the
    // design overlay.
    void PaintTail(TDXDrawCanvas& canvas, const TRect& clip, bool placePercent = false);
    // The three animation layers: a layer whose ImageIdx is below `firstIndex` is off; `shift`
    // moves every layer right and down.
    void DrawLayers(TDXDrawCanvas& canvas, int32_t firstIndex, int32_t shift);
    // One clock reading serves the three layers of a paint, taken at the first layer that shows.
    struct TLayerClock {
        bool Read = false;
        uint32_t Now = 0;
    };
    // Advances a showing layer's frame when its time is due and answers the frame's texture and
    // screen spot (`shift` added); nullptr when its library or frame is missing.
    TDXTexture* StepLayer(TImageVal& layer, TLayerClock& clock, int32_t shift, int32_t& x, int32_t& y);

private:
    friend void FreeControl(TDControl* control);
    friend class TControlRef;
    friend class TDWinManager;
    // Who takes a pointer event: a child (which has handled it), this control, or nobody.
    enum class TTaker { Child, Self, None };
    // Offers the event to the visible children, the front one (the last) first, until one takes
    // it; `send` gets the child and the point in this control's coordinates.
    template<class F> bool FrontChildTakes(int32_t x, int32_t y, F&& send);
    // A click or double click: while another control holds the capture nobody takes it; with no
    // capture the children are offered it first, then this control when the point hits it.
    TTaker ClickTaker(int32_t x, int32_t y, bool (TDControl::*same)(int32_t, int32_t));
    // Takes the control out of every list and slot that refers to it.
    void Detach();
    void LeaveMouseEntry();
    void EnterMouseEntry();

    TRect childClipRect_;
    int32_t anchorLeft_ = 0;
    int32_t anchorTop_ = 0;
    std::unique_ptr<TDXTexture> ownTexture_;
    std::vector<TDControl*> editList_;
    uint32_t createTick_ = 0;
    std::shared_ptr<TDControl*> life_;
    bool freePending_ = false;
    // Set while the control is one of a window manager's top-level windows.
    TDWinManager* manager_ = nullptr;
};

// Makes a control and runs its second construction step.
template<class T> T* CreateControl(TComponent* owner)
{
    T* control = new T(owner);
    control->AfterConstruction();
    return control;
}

// Frees a control now, or, while an event dispatch runs, takes it out of the tree at once and
// frees it when the outermost dispatch ends.
void FreeControl(TDControl* control);

class TDesignDrag;

// Mouse steps shared by the widgets that hold a design drag and a pressed flag. After the base
// MouseDown answered `accepted`: an enabled control arms the drag and keeps `pressed` when the
// drag took the press; false where the press goes no further.
bool PressWithDrag(TDControl& control, TDesignDrag& drag, bool& pressed, bool accepted, int32_t x, int32_t y);
// After the base MouseMove answered `accepted`: while the control holds the capture, one drag
// step, and `pressed` follows the pointer.
void MoveWithDrag(TDControl& control, TDesignDrag& drag, bool& pressed, bool accepted, TShiftState shift, int32_t x,
                  int32_t y);

// Marks an event dispatch: controls freed inside it are freed when the outermost scope ends.
class TDispatchScope {
public:
    TDispatchScope();
    ~TDispatchScope();
    TDispatchScope(const TDispatchScope&) = delete;
    TDispatchScope& operator=(const TDispatchScope&) = delete;
    static bool Active();

private:
    TToolkitState& state_;
};

// Clipboard of the edit widgets: platform errors go to the application's exception handler with
// the caller's prefix. The copy tells whether the text reached the clipboard (a cut whose copy
// failed must not delete), the read gives nothing when it failed (a paste that cannot read must not
// delete the selection it would replace); GetClipboardText gives an empty text then.
bool SetClipboardText(const std::string& text, const std::string& prefix);
std::optional<std::string> ReadClipboardText(const std::string& prefix);
std::string GetClipboardText(const std::string& prefix);

} // namespace uiforge
