#pragma once
// TDControl: the base of every widget of the game client's interface as the designer rebuilds it.
// A widget is an object in a tree of widgets: it paints itself onto the drawing canvas from the
// client's image libraries and takes mouse and key input that the window manager hands down the
// tree. Positions are in the parent's coordinates; a point's surface coordinate adds the drawing
// origins of all ancestors. Controls are made with CreateControl (which joins them to the tree
// once the object is whole) and freed by their owner or with FreeControl. What the toolkit keeps
// between events (focus, capture, selection, design mode, the screen size) is kept by the window
// manager the control belongs to, reached with Manager().

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "designer/render/hge_types.h"
#include "designer/widgets/component.h"
#include "designer/widgets/field_value.h"
#include "designer/widgets/d_win_manager.h"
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

using TColor = uint32_t; // $BBGGRR

// The fields of TDControl, each declared once, in the system's order. Columns:
//   field, type, initial value,
//   setter: Plain (a plain store, generated under the given name), Own (written by the class, with
//           its side effect) or None (no setter: the control makes and keeps the object itself),
//   layout slot: Common(slot) in the record's common part, Kind(slot) bound by the classes of the
//           kinds that store it (layout_binding.cpp), NoSlot,
//   GUI codes that edit the field in the inspector,
//   published name (scripts and the property tables; empty: not published by name).
// Setters with other effects (SetLeft and SetAnchorPointX keep the anchor, SetScale resizes,
// SetFaceImage fits the image) are operations on top of the fields, not the fields' setters.
// clang-format off
#define UIFORGE_TDCONTROL_FIELDS(F)                                                                                   \
    F(Left,              int32_t,                      0,           Plain, SetDrawLeft,         Common(Left),        (),                 "")                  \
    F(Top,               int32_t,                      0,           Plain, SetDrawTop,          Common(Top),         (),                 "")                  \
    F(Width,             int32_t,                      80,          Plain, SetDrawWidth,        Common(Width),       (),                 "")                  \
    F(Height,            int32_t,                      24,          Plain, SetDrawHeight,       Common(Height),      (),                 "")                  \
    F(AnchorPointX,      double,                       0.0,         Plain, SetAnchorPointXField,    NoSlot,              (),                 "")                  \
    F(AnchorPointY,      double,                       1.0,         Plain, SetAnchorPointYField,    NoSlot,              (),                 "")                  \
    F(ParentName,        std::string,                  std::string(),          Plain, SetParentName,       Common(ParentName),  (),                 "")                  \
    F(ShowName,          std::string,                  std::string(),          Plain, SetShowName,         Common(ShowName),    (),                 "")                  \
    F(Caption,           std::string,                  std::string(),          Own,   SetCaption,          Common(Caption),     (GUI0500),          "Caption")           \
    F(DParent,           TDControl*,                   nullptr,     Plain, SetDParent,          NoSlot,              (),                 "")                  \
    F(ReadOnly,          bool,                         false,       Plain, SetReadOnly,         NoSlot,              (),                 "")                  \
    F(MouseFocus,        bool,                         true,        Plain, SetMouseFocusFlag,   NoSlot,              (),                 "")                  \
    F(KeyFocus,          bool,                         false,       Plain, SetKeyFocus,         NoSlot,              (),                 "")                  \
    F(LoseFocusOnClick,  bool,                         false,       Plain, SetLoseFocusOnClick, NoSlot,              (),                 "")                  \
    F(EnableFocus,       bool,                         false,       Plain, SetEnableFocus,      NoSlot,              (),                 "EnableFocus")       \
    F(WheelDControl,     TControlRef,                  TControlRef(),          Plain, SetWheelDControl,    NoSlot,              (),                 "")                  \
    F(IsMouseOut,        bool,                         true,        Plain, SetIsMouseOut,       NoSlot,              (),                 "")                  \
    F(CaptionChanged,    bool,                         false,       Plain, SetCaptionChanged,   NoSlot,              (),                 "")                  \
    F(AppendData,        void*,                        nullptr,     Plain, SetAppendData,       NoSlot,              (),                 "")                  \
    F(DFColor,           TColor,                       0xC5D2BD,    Plain, SetDFColor,          Common(DFColor),     (GUI0550),          "DFColor")           \
    F(DFMoveColor,       TColor,                       0xC5D2BD,    Plain, SetDFMoveColor,      Common(DFMoveColor), (GUI0560),          "DFMoveColor")       \
    F(DFEnabledColor,    TColor,                       0xC5D2BD,    Plain, SetDFEnabledColor,   Common(DFEnabledColor), (GUI0580, GUI0600), "DFEnabledColor") \
    F(DFDownColor,       TColor,                       0xFFFFFF,    Plain, SetDFDownColor,      Common(DFDownColor), (GUI0570),          "DFDownColor")       \
    F(DFBackColor,       TColor,                       0x000008,    Plain, SetDFBackColor,      Common(DFBackColor), (GUI0601, GUI0609), "DFBackColor")       \
    F(Font,              TControlFont,                 TControlFont(),          Plain, SetFont,             NoSlot,              (),                 "")                  \
    F(BaseVal,           std::unique_ptr<TBaseVal>,    nullptr,     None,  -,                   NoSlot,              (),                 "")                  \
    F(OffSetX,           int32_t,                      0,           Plain, SetOffSetX,          Common(OffSetX),     (GUI0450),          "OffSetX")           \
    F(OffSetY,           int32_t,                      0,           Plain, SetOffSetY,          Common(OffSetY),     (GUI0460),          "OffSetY")           \
    F(ControlKind,       uint8_t,                      0,           Plain, SetControlKind,      Common(ControlKind), (),                 "")                  \
    F(ImageLib,          TImageLib,                    TImageLib::csNone, Own, SetImageLib,     Common(ImageLib),    (GUI0400),          "ImageLib")          \
    F(FaceIndex,         int32_t,                      -1,          Plain, SetFaceIndex,        Common(FaceIndex),   (),                 "")                  \
    F(DownIndex,         int32_t,                      -1,          Plain, SetDownIndex,        Common(DownIndex),   (GUI0430, GUI1121), "ImageDown")         \
    F(MoveIndex,         int32_t,                      -1,          Plain, SetMoveIndex,        Common(MoveIndex),   (GUI0420, GUI1120), "ImageMove")         \
    F(EnaIndex,          int32_t,                      -1,          Plain, SetEnaIndex,         Common(EnaIndex),    (GUI0440),          "ImageEna")          \
    F(Floating,          bool,                         true,        Plain, SetFloating,         Common(Floating),    (GUI3010),          "Floating")          \
    F(ImageVal,          std::unique_ptr<TImageVal>,   nullptr,     None,  -,                   NoSlot,              (),                 "")                  \
    F(ImageVal1,         std::unique_ptr<TImageVal>,   nullptr,     None,  -,                   NoSlot,              (),                 "")                  \
    F(ImageVal2,         std::unique_ptr<TImageVal>,   nullptr,     None,  -,                   NoSlot,              (),                 "")                  \
    F(HaveSrcImage,      bool,                         false,       Plain, SetHaveSrcImage,     NoSlot,              (),                 "HaveSrcImage")      \
    F(BaseImage,         std::unique_ptr<TBaseImage>,  nullptr,     None,  -,                   NoSlot,              (),                 "")                  \
    F(AniImage,          std::unique_ptr<TAniImage>,   nullptr,     None,  -,                   NoSlot,              (),                 "")                  \
    F(SizeGrid,          std::unique_ptr<TSizeGrid>,   nullptr,     None,  -,                   NoSlot,              (),                 "")                  \
    F(Slice9,            std::unique_ptr<TSlice9>,     nullptr,     None,  -,                   NoSlot,              (),                 "")                  \
    F(IsClip,            bool,                         false,       Plain, SetIsClip,           NoSlot,              (),                 "IsClip")            \
    F(ClipRect,          TRect,                        TRect(),          Plain, SetClipRect,         NoSlot,              (),                 "")                  \
    F(Penetrate,         bool,                         false,       Plain, SetPenetrate,        NoSlot,              (),                 "")                  \
    F(OverSpread,        bool,                         false,       Plain, SetOverSpread,       Kind(OverSpread),    (GUI3011),          "")                  \
    F(Scale,             double,                       1.0,         Plain, SetScaleField,       NoSlot,              (),                 "")                  \
    F(PercentXYFlag,     bool,                         false,       Plain, SetPercentXYFlag,    NoSlot,              (),                 "")                  \
    F(PercentX,          double,                       0.0,         Plain, SetPercentX,         NoSlot,              (),                 "")                  \
    F(PercentY,          double,                       0.0,         Plain, SetPercentY,         NoSlot,              (),                 "")                  \
    F(ControlStyle,      TDControlStyle,               TDControlStyle::dsNone, Plain, SetControlStyle, NoSlot,      (),                 "ControlStyle")      \
    F(ReleaseAppendData, bool,                         false,       Plain, SetReleaseAppendData, NoSlot,             (),                 "")                  \
    F(GameVisible,       bool,                         true,        Plain, SetGameVisible,      Common(GameVisible), (GUI3020),          "")                  \
    F(GUI3014,           TGuiItemTip,                  TGuiItemTip::tipNo, Plain, SetGUI3014,   Kind(ItemTipSection), (GUI3014),         "")                  \
    F(ItemTipGap,        int32_t,                      0,           Plain, SetItemTipGap,       Kind(ItemTipGap),    (),                 "")                  \
    F(LuaBase,           std::unique_ptr<TLuaBaseVal>, nullptr,     None,  -,                   NoSlot,              (),                 "")                  \
    F(SliceFlag,         bool,                         false,       Plain, SetSliceFlag,        NoSlot,              (),                 "")                  \
    F(SliceL,            int32_t,                      0,           Plain, SetSliceL,           Kind(SliceL),        (GUI0471),          "SliceL")            \
    F(SliceR,            int32_t,                      0,           Plain, SetSliceR,           Kind(SliceR),        (GUI0473),          "SliceR")            \
    F(SliceT,            int32_t,                      0,           Plain, SetSliceT,           Kind(SliceT),        (GUI0472),          "SliceT")            \
    F(SliceB,            int32_t,                      0,           Plain, SetSliceB,           Kind(SliceB),        (GUI0474),          "SliceB")            \
    F(DesignMarked,      bool,                         false,       Plain, SetDesignMarked,     NoSlot,              (),                 "")                  \
    F(Visible,           bool,                         true,        Own,   SetVisible,          NoSlot,              (GUI3030),          "")                  \
    F(Enabled,           bool,                         true,        Plain, SetEnabled,          NoSlot,              (),                 "")                  \
    F(ClickSound,        TClickSound,                  TClickSound::csNone, Plain, SetClickSound, NoSlot,            (),                 "ClickSound")        \
    F(IsBackground,      bool,                         false,       Plain, SetIsBackground,     NoSlot,              (),                 "")                  \
    /* Hiding the control takes it out of its parent's children and frees it. */                                    \
    F(AutoFree,          bool,                         false,       Plain, SetAutoFree,         NoSlot,              (),                 "")                  \
    F(Children,          std::vector<TDControl*>,      std::vector<TDControl*>(),          None,  -,                   NoSlot,              (),                 "")                  \
    F(Images,            TImageSource*,                nullptr,     Plain, SetImages,           NoSlot,              (),                 "")                  \
    F(BackgroundHandled, bool,                         false,       Plain, SetBackgroundHandled, NoSlot,             (),                 "")
// clang-format on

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
    // A move, press or release that reached the control with none of its children taking it (the
    // window manager walks the tree once and hands it to each control in turn): the control's own
    // answer, true when it takes it.
    virtual bool MouseMove(TShiftState shift, int32_t x, int32_t y);
    virtual bool MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
    virtual bool MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
    // The same events after one of the children (or theirs) took them: the class's own follow-up
    // (bring a window to the front, a pressed flag, a drag step). False hands the event on to the
    // next sibling, as a refusal does.
    virtual bool ChildMouseMove(TShiftState, int32_t, int32_t) { return true; }
    virtual bool ChildMouseDown(TMouseButton, TShiftState, int32_t, int32_t) { return true; }
    virtual bool ChildMouseUp(TMouseButton, TShiftState, int32_t, int32_t) { return true; }
    // A press or release is about to be offered to the control and its children (an edit ends its
    // selection and gives the capture back before the children see the release).
    virtual void MouseDownBegins(int32_t, int32_t) {}
    virtual void MouseUpBegins() {}
    virtual bool EscClose();
    // A double click that landed on the control (the window manager finds it): fires OnDblClick.
    virtual bool DblClick(int32_t x, int32_t y);
    virtual bool FocusNext();
    virtual void ReleaseTextures();
    virtual bool VisibleChanged(bool visible);
    // A click that landed on the control (the window manager finds it): fires OnClick. True when
    // the control takes it.
    virtual bool Click(int32_t x, int32_t y);
    // The class decides about a click, move or release at any point of it without the children or
    // the capture (grids): the manager hands it every such event that reaches it. A flag, not a
    // virtual: the manager asks it of every control a move passes.
    bool DecidesPointer() const { return decidesPointer_; }
    virtual void Leave();
    virtual void Enter();
    virtual void SetFocus();
    virtual bool HasSelection() const { return false; }
    virtual bool CreateOwnTexture(TDXCanvas* canvas, TImageSource* library, bool activate, int32_t index);
    TDXTexture* OwnTexture() const { return ownTexture_.get(); }
    // Paints the control and its children; `clip` is the part of the surface being painted.
    virtual void DirectPaint(TDXDrawCanvas& canvas, const TRect& clip);
    virtual void UpdateClipRect();
    // Until UpdateClipRect has run, ClipRect is the whole surface of the manager the control
    // belongs to: set again here for this control and every control under it that has not
    // computed its own, when they join a manager or a tree, or when the surface changes size.
    void FollowSurface(const TRect& surface);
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
    void SetMouseFocus();
    void CaptureMouse();
    void ReleaseMouse();
    bool CanTakeMouse() const;
    // The control holds the mouse capture; another one holds it; none does.
    bool HoldsCapture() const { return Capture() == this; }
    bool CapturedElsewhere() const;
    bool CaptureFree() const { return Capture() == nullptr; }
    // The mouse focus is on the control (its manager's, a press made it the mouse focus).
    bool HoldsMouseFocus() const
    {
        const TDWinManager* m = Manager();
        return m != nullptr && m->MouseFocus() == this;
    }
    // The control has the key focus.
    bool IsFocused() const
    {
        const TDWinManager* m = Manager();
        return m != nullptr && m->Focused() == this;
    }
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
    // How the design tool drags controls of this class (none by default).
    virtual TDragRule DragRule() const { return TDragRule::None; }
    // A class whose design drag a handler takes over (buttons): true when it moved the control and
    // updated the spot.
    virtual bool GUIMove(int32_t& /*x*/, int32_t& /*y*/, int32_t& /*spotX*/, int32_t& /*spotY*/) { return false; }
    // The manager is in design mode (marks aside).
    bool DesignMode() const
    {
        const TDWinManager* m = Manager();
        return m != nullptr && m->DesignMode();
    }
    // The window manager the control belongs to: its root's, or (for a root that belongs to
    // none) its owner's; nullptr for a control of no manager, which has no focus, capture or
    // selection, is not in design mode and lays out on the default 800 x 600 surface.
    TDWinManager* Manager() const;
    int32_t ScreenWidth() const;
    int32_t ScreenHeight() const;
    TRect ScreenRect() const;
    // The manager's clock (the monotonic clock under none).
    uint32_t Tick() const;

    // ---- drawing helpers ----
    void DrawSlice9(TDXDrawCanvas& canvas, int32_t x, int32_t y, int32_t blend, TDXTexture* texture);
    void PaintDesignOverlay(TDXDrawCanvas& canvas);

    // The toolkit tick at which the control was made.
    uint32_t CreateTick() const { return createTick_; }
    // Being freed after the event dispatch that is running now.
    bool FreePending() const { return freePending_; }

    // ---- events: callbacks the screens and the designer install ----
    TOnDirectPaint OnDirectPaint;
    TOnDirectPaint OnEndDirectPaint;
    TOnDirectPaint OnPostDirectPaint;
    TOnKeyPress OnKeyPress;
    TOnKeyDown OnKeyDown;
    TOnKeyDown OnKeyUp;
    TOnMouseWheel OnMouseWheel;
    TOnMouseMove OnMouseMove;
    TOnMouseDown OnMouseDown;
    TOnMouseUp OnMouseUp;
    TNotifyEvent OnDblClick;
    TOnClickEx OnClick;
    TOnInRealArea OnInRealArea;
    TOnClick OnBackgroundClick;
    TOnMouseEntry OnMouseEntry;
    TOnClick OnEnter;
    TOnClick OnLeave;
    TOnVisible OnVisible;
    TOnEscClose OnEscClose;
    TGetImageLib OnGetImageLib;

    // ---- fields: read by everyone, written through their setters (see UIFORGE_TDCONTROL_FIELDS) ----
    using TFieldOwner = TDControl;
    UIFORGE_TDCONTROL_FIELDS(UIFORGE_FIELD_MEMBER)

protected:
    // For a class that decides about the pointer itself (see DecidesPointer).
    void SetDecidesPointer() { decidesPointer_ = true; }
    bool hiddenByParent_ = true;

    // The plain store behind the visibility setters of the window classes, which run
    // VisibleChanged and the mouse focus themselves.
    void StoreVisible(bool value) { Visible = value; }
    friend void SetWindowVisible(TDControl& control, bool value);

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
    TDControl* Capture() const
    {
        const TDWinManager* m = Manager();
        return m != nullptr ? m->Capture() : nullptr;
    }
    // Offers the event to the visible children, the front one (the last) first, until one takes
    // it; `send` gets the child and the point in this control's coordinates.
    template<class F> bool FrontChildTakes(int32_t x, int32_t y, F&& send);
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
    bool decidesPointer_ = false;
    // ClipRect is still the surface's (UpdateClipRect has not run).
    bool clipIsSurface_ = true;
    // Set while the control is a top-level control that belongs to a window manager.
    TDWinManager* manager_ = nullptr;
};

// The owner of top-level controls that belong to a window manager without being its windows yet
// (a test's or a tool's controls): they reach the manager's state from their first step.
class TControlOwner : public TComponent {
public:
    explicit TControlOwner(TDWinManager* manager) : TComponent(nullptr), manager_(manager) {}
    // The controls go while the owner is still one, so that they find their manager on the way.
    ~TControlOwner() override { DestroyComponents(); }
    TControlOwner(const TControlOwner&) = delete;
    TControlOwner& operator=(const TControlOwner&) = delete;
    TDWinManager* Manager() const { return manager_; }
    // The controls owned here take the manager's surface as their clip.
    void SetManager(TDWinManager* manager);

private:
    TDWinManager* manager_;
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

// Mouse steps shared by the widgets that the design tool drags and that keep a pressed flag. After
// the base MouseDown answered `accepted`: an enabled control hands the press to the tool and keeps
// `pressed` when the drag took it; false where the press goes no further.
bool PressWithDrag(TDControl& control, bool& pressed, bool accepted, int32_t x, int32_t y);
// After the base MouseMove answered `accepted`: while the control holds the capture, one drag
// step, and `pressed` follows the pointer.
void MoveWithDrag(TDControl& control, bool& pressed, bool accepted, TShiftState shift, int32_t x, int32_t y);

// Marks an event dispatch: controls freed inside it are freed when the outermost scope ends.
// A control of no manager frees at once.
class TDispatchScope {
public:
    explicit TDispatchScope(TDWinManager* manager);
    explicit TDispatchScope(const TDControl& control) : TDispatchScope(control.Manager()) {}
    ~TDispatchScope();
    TDispatchScope(const TDispatchScope&) = delete;
    TDispatchScope& operator=(const TDispatchScope&) = delete;

private:
    TDWinManager* manager_;
};

// Clipboard of the edit widgets: platform errors go to the application's exception handler with
// the caller's prefix. The copy tells whether the text reached the clipboard (a cut whose copy
// failed must not delete), the read gives nothing when it failed (a paste that cannot read must not
// delete the selection it would replace); GetClipboardText gives an empty text then.
bool SetClipboardText(const TDControl& control, const std::string& text, const std::string& prefix);
std::optional<std::string> ReadClipboardText(const TDControl& control, const std::string& prefix);
std::string GetClipboardText(const TDControl& control, const std::string& prefix);

} // namespace uiforge
