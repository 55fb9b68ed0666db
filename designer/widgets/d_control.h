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
#include <span>
#include <string>
#include <vector>

#include "designer/render/hge_types.h"
#include "designer/widgets/component.h"
#include "designer/widgets/field_value.h"
#include "designer/widgets/field_row.h"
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

// A move, press or release as the window manager hands it to one control on its one walk of the
// tree: the manager that dispatches it (whose capture, focus and design tool the control uses)
// and the point in the control's parent's coordinates.
struct TMouseEvent {
    TDWinManager& Manager;
    TMouseButton Button = TMouseButton::mbLeft;
    TShiftState Shift = 0;
    int32_t X = 0;
    int32_t Y = 0;
    // One of the control's children (or theirs) took the event: only the control's follow-up runs
    // (bring a window to the front, a pressed flag).
    bool ChildTook = false;
    // A release: the control that held the capture when it came (the tool has ended the capture).
    TDControl* Holder = nullptr;
    // A press: the control's own hit test at the point, when the manager has made it (-1: not yet),
    // so that the tool and the control share one.
    int8_t Hit = -1;

    bool Captured(const TDControl& control) const { return Manager.Capture() == &control; }
    bool CaptureFree() const { return Manager.Capture() == nullptr; }
    bool CapturedElsewhere(const TDControl& control) const
    {
        return Manager.Capture() != nullptr && Manager.Capture() != &control;
    }
    // The control is held down by the design tool's drag (its pressed look).
    bool Downed(const TDControl& control) const { return Manager.Downed(control); }
    // The same event as the children of a control at (left, top) see it.
    TMouseEvent ForChildren(int32_t left, int32_t top) const
    {
        TMouseEvent e = *this;
        e.X = Sub32(X, left);
        e.Y = Sub32(Y, top);
        e.ChildTook = false;
        e.Hit = -1;
        return e;
    }
    // The same event as the control's follow-up after a child took it.
    TMouseEvent Followed() const
    {
        TMouseEvent e = *this;
        e.ChildTook = true;
        e.Hit = -1;
        return e;
    }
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
    // The control's own fields under their GUI codes, for the classes that publish them.
    static std::span<const TPropertyDescriptor> FieldCodeProperties();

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
    // The focused control takes the key's later press and release when the window manager hands
    // it a key down (a read-only memo does not).
    virtual bool TakesKeyDown() const { return true; }
    virtual bool KeyUp(uint16_t& key, TShiftState shift);
    virtual bool MouseWheel(TShiftState shift, TMouseWheel wheel, int32_t x, int32_t y);
    // A move, press or release on the window manager's one walk of the tree (TMouseEvent): the
    // control's own answer when none of its children took it, true when it takes it; its
    // follow-up when one did (`ChildTook`; the base answers true, and false hands the event on
    // to the next sibling, as a refusal does).
    virtual bool MouseMove(const TMouseEvent& e);
    virtual bool MouseDown(const TMouseEvent& e);
    virtual bool MouseUp(const TMouseEvent& e);
    // A press or release is about to be offered to the control and its children (an edit ends its
    // selection and gives the capture back before the children see the release).
    virtual void MouseDownBegins(const TMouseEvent&) {}
    virtual void MouseUpBegins(const TMouseEvent&) {}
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
    // How a press on the control takes the mouse for the design tool (none by default).
    TPressRule PressRule() const { return pressRule_; }
    // Where a player's drag of the control may lead the pointer (the surface by default).
    virtual TRect DragBounds() const { return ScreenRect(); }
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

    // ---- fields: read by everyone, written by the class; TDControlFields lists the stored, inspected
    // and published ones ----
    TFieldValue<int32_t, TDControl> Left {0};
    TFieldValue<int32_t, TDControl> Top {0};
    TFieldValue<int32_t, TDControl> Width {80};
    TFieldValue<int32_t, TDControl> Height {24};
    TFieldValue<double, TDControl> AnchorPointX {0.0};
    TFieldValue<double, TDControl> AnchorPointY {1.0};
    void SetAnchorPointYField(double value) { AnchorPointY = std::move(value); }
    TFieldValue<std::string, TDControl> ParentName {std::string()};
    TFieldValue<std::string, TDControl> ShowName {std::string()};
    TFieldValue<std::string, TDControl> Caption {std::string()};
    TFieldValue<TDControl*, TDControl> DParent {nullptr};
    void SetDParent(TDControl* value) { DParent = std::move(value); }
    TFieldValue<bool, TDControl> ReadOnly {false};
    void SetReadOnly(bool value) { ReadOnly = std::move(value); }
    TFieldValue<bool, TDControl> MouseFocus {true};
    void SetMouseFocusFlag(bool value) { MouseFocus = std::move(value); }
    TFieldValue<bool, TDControl> KeyFocus {false};
    void SetKeyFocus(bool value) { KeyFocus = std::move(value); }
    TFieldValue<bool, TDControl> LoseFocusOnClick {false};
    void SetLoseFocusOnClick(bool value) { LoseFocusOnClick = std::move(value); }
    TFieldValue<bool, TDControl> EnableFocus {false};
    TFieldValue<TControlRef, TDControl> WheelDControl {TControlRef()};
    void SetWheelDControl(TControlRef value) { WheelDControl = std::move(value); }
    TFieldValue<bool, TDControl> IsMouseOut {true};
    void SetIsMouseOut(bool value) { IsMouseOut = std::move(value); }
    TFieldValue<bool, TDControl> CaptionChanged {false};
    void SetCaptionChanged(bool value) { CaptionChanged = std::move(value); }
    TFieldValue<void*, TDControl> AppendData {nullptr};
    void SetAppendData(void* value) { AppendData = std::move(value); }
    TFieldValue<TColor, TDControl> DFColor {0xC5D2BD};
    TFieldValue<TColor, TDControl> DFMoveColor {0xC5D2BD};
    TFieldValue<TColor, TDControl> DFEnabledColor {0xC5D2BD};
    TFieldValue<TColor, TDControl> DFDownColor {0xFFFFFF};
    TFieldValue<TColor, TDControl> DFBackColor {0x000008};
    TFieldValue<TControlFont, TDControl> Font {TControlFont()};
    void SetFont(TControlFont value) { Font = std::move(value); }
    TFieldValue<std::unique_ptr<TBaseVal>, TDControl> BaseVal {nullptr};
    TFieldValue<int32_t, TDControl> OffSetX {0};
    TFieldValue<int32_t, TDControl> OffSetY {0};
    TFieldValue<uint8_t, TDControl> ControlKind {0};
    TFieldValue<TImageLib, TDControl> ImageLib {TImageLib::csNone};
    TFieldValue<int32_t, TDControl> FaceIndex {-1};
    TFieldValue<int32_t, TDControl> DownIndex {-1};
    TFieldValue<int32_t, TDControl> MoveIndex {-1};
    TFieldValue<int32_t, TDControl> EnaIndex {-1};
    TFieldValue<bool, TDControl> Floating {true};
    TFieldValue<std::unique_ptr<TImageVal>, TDControl> ImageVal {nullptr};
    TFieldValue<std::unique_ptr<TImageVal>, TDControl> ImageVal1 {nullptr};
    TFieldValue<std::unique_ptr<TImageVal>, TDControl> ImageVal2 {nullptr};
    TFieldValue<bool, TDControl> HaveSrcImage {false};
    TFieldValue<std::unique_ptr<TBaseImage>, TDControl> BaseImage {nullptr};
    TFieldValue<std::unique_ptr<TAniImage>, TDControl> AniImage {nullptr};
    TFieldValue<std::unique_ptr<TSizeGrid>, TDControl> SizeGrid {nullptr};
    TFieldValue<std::unique_ptr<TSlice9>, TDControl> Slice9 {nullptr};
    TFieldValue<bool, TDControl> IsClip {false};
    TFieldValue<TRect, TDControl> ClipRect {TRect()};
    TFieldValue<bool, TDControl> Penetrate {false};
    void SetPenetrate(bool value) { Penetrate = std::move(value); }
    TFieldValue<bool, TDControl> OverSpread {false};
    TFieldValue<double, TDControl> Scale {1.0};
    void SetScaleField(double value) { Scale = std::move(value); }
    TFieldValue<bool, TDControl> PercentXYFlag {false};
    void SetPercentXYFlag(bool value) { PercentXYFlag = std::move(value); }
    TFieldValue<double, TDControl> PercentX {0.0};
    void SetPercentX(double value) { PercentX = std::move(value); }
    TFieldValue<double, TDControl> PercentY {0.0};
    void SetPercentY(double value) { PercentY = std::move(value); }
    TFieldValue<TDControlStyle, TDControl> ControlStyle {TDControlStyle::dsNone};
    TFieldValue<bool, TDControl> GameVisible {true};
    TFieldValue<TGuiItemTip, TDControl> ItemTipSection {TGuiItemTip::tipNo};
    TFieldValue<int32_t, TDControl> ItemTipGap {0};
    TFieldValue<std::unique_ptr<TLuaBaseVal>, TDControl> LuaBase {nullptr};
    TFieldValue<bool, TDControl> SliceFlag {false};
    TFieldValue<int32_t, TDControl> SliceL {0};
    TFieldValue<int32_t, TDControl> SliceR {0};
    TFieldValue<int32_t, TDControl> SliceT {0};
    TFieldValue<int32_t, TDControl> SliceB {0};
    TFieldValue<bool, TDControl> DesignMarked {false};
    void SetDesignMarked(bool value) { DesignMarked = std::move(value); }
    TFieldValue<bool, TDControl> Visible {true};
    TFieldValue<bool, TDControl> Enabled {true};
    void SetEnabled(bool value) { Enabled = std::move(value); }
    TFieldValue<TClickSound, TDControl> ClickSound {TClickSound::csNone};
    TFieldValue<bool, TDControl> IsBackground {false};
    void SetIsBackground(bool value) { IsBackground = std::move(value); }
    // Hiding the control takes it out of its parent's children and frees it.
    TFieldValue<bool, TDControl> AutoFree {false};
    void SetAutoFree(bool value) { AutoFree = std::move(value); }
    TFieldValue<std::vector<TDControl*>, TDControl> Children {std::vector<TDControl*>()};
    TFieldValue<TImageSource*, TDControl> Images {nullptr};
    void SetImages(TImageSource* value) { Images = std::move(value); }
    TFieldValue<bool, TDControl> BackgroundHandled {false};
    void SetBackgroundHandled(bool value) { BackgroundHandled = std::move(value); }

private:
    TFieldValue<bool, TDControl> ReleaseAppendData {false};

protected:
    // For a class that decides about the pointer itself (see DecidesPointer).
    void SetDecidesPointer() { decidesPointer_ = true; }
    void SetPressRule(TPressRule rule) { pressRule_ = rule; }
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
    // Offers the event to the visible children, the front one (the last) first, until one takes
    // it; `send` gets the child and the point in this control's coordinates.
    template<class F> bool FrontChildTakes(int32_t x, int32_t y, F&& send);
    // Takes the control out of every list and slot that refers to it.
    void Detach();

    TRect childClipRect_;
    int32_t anchorLeft_ = 0;
    int32_t anchorTop_ = 0;
    std::unique_ptr<TDXTexture> ownTexture_;
    std::vector<TDControl*> editList_;
    uint32_t createTick_ = 0;
    std::shared_ptr<TDControl*> life_;
    bool freePending_ = false;
    bool decidesPointer_ = false;
    TPressRule pressRule_ = TPressRule::None;
    // ClipRect is still the surface's (UpdateClipRect has not run).
    bool clipIsSurface_ = true;
    // Set while the control is a top-level control that belongs to a window manager.
    TDWinManager* manager_ = nullptr;
};

namespace TDControlFields {
inline constexpr auto Left = FieldRow(&TDControl::Left, "Left").AtCommon(LayoutSlots::Left);
inline constexpr auto Top = FieldRow(&TDControl::Top, "Top").AtCommon(LayoutSlots::Top);
inline constexpr auto Width = FieldRow(&TDControl::Width, "Width").AtCommon(LayoutSlots::Width);
inline constexpr auto Height = FieldRow(&TDControl::Height, "Height").AtCommon(LayoutSlots::Height);
inline constexpr auto ParentName = FieldRow(&TDControl::ParentName, "ParentName").AtCommon(LayoutSlots::ParentName);
inline constexpr auto ShowName = FieldRow(&TDControl::ShowName, "ShowName").AtCommon(LayoutSlots::ShowName);
inline constexpr auto Caption = FieldRow(&TDControl::Caption, "Caption")
                                    .AtCommon(LayoutSlots::Caption)
                                    .Codes(TPropCode::GUI0500)
                                    .Publish()
                                    .Through(&TDControl::SetCaption);
inline constexpr auto EnableFocus = FieldRow(&TDControl::EnableFocus, "EnableFocus").Publish();
inline constexpr auto DFColor =
    FieldRow(&TDControl::DFColor, "DFColor").AtCommon(LayoutSlots::DFColor).Codes(TPropCode::GUI0550).Publish().Color();
inline constexpr auto DFMoveColor = FieldRow(&TDControl::DFMoveColor, "DFMoveColor")
                                        .AtCommon(LayoutSlots::DFMoveColor)
                                        .Codes(TPropCode::GUI0560)
                                        .Publish()
                                        .Color();
inline constexpr auto DFEnabledColor = FieldRow(&TDControl::DFEnabledColor, "DFEnabledColor")
                                           .AtCommon(LayoutSlots::DFEnabledColor)
                                           .Codes(TPropCode::GUI0580, TPropCode::GUI0600)
                                           .Publish()
                                           .Color();
inline constexpr auto DFDownColor = FieldRow(&TDControl::DFDownColor, "DFDownColor")
                                        .AtCommon(LayoutSlots::DFDownColor)
                                        .Codes(TPropCode::GUI0570)
                                        .Publish()
                                        .Color();
inline constexpr auto DFBackColor = FieldRow(&TDControl::DFBackColor, "DFBackColor")
                                        .AtCommon(LayoutSlots::DFBackColor)
                                        .Codes(TPropCode::GUI0601, TPropCode::GUI0609)
                                        .Publish()
                                        .Color();
inline constexpr auto OffSetX =
    FieldRow(&TDControl::OffSetX, "OffSetX").AtCommon(LayoutSlots::OffSetX).Codes(TPropCode::GUI0450).Publish();
inline constexpr auto OffSetY =
    FieldRow(&TDControl::OffSetY, "OffSetY").AtCommon(LayoutSlots::OffSetY).Codes(TPropCode::GUI0460).Publish();
inline constexpr auto ControlKind = FieldRow(&TDControl::ControlKind, "ControlKind").AtCommon(LayoutSlots::ControlKind);
inline constexpr auto ImageLib = FieldRow(&TDControl::ImageLib, "ImageLib")
                                     .AtCommon(LayoutSlots::ImageLib, TImageLib::csNone)
                                     .Codes(TPropCode::GUI0400)
                                     .Publish()
                                     .Through(&TDControl::SetImageLib);
inline constexpr auto FaceIndex =
    FieldRow(&TDControl::FaceIndex, "FaceIndex")
        .AtCommon(LayoutSlots::FaceIndex)
        .Codes(TPropCode::GUI0410)
        .Publish("Image")
        .EditedThrough(&TDControl::SetFaceImage, "only with a resolved image library; sizes the control to the image");
inline constexpr auto DownIndex = FieldRow(&TDControl::DownIndex, "DownIndex")
                                      .AtCommon(LayoutSlots::DownIndex)
                                      .Codes(TPropCode::GUI0430, TPropCode::GUI1121)
                                      .Publish("ImageDown");
inline constexpr auto MoveIndex = FieldRow(&TDControl::MoveIndex, "MoveIndex")
                                      .AtCommon(LayoutSlots::MoveIndex)
                                      .Codes(TPropCode::GUI0420, TPropCode::GUI1120)
                                      .Publish("ImageMove");
inline constexpr auto EnaIndex = FieldRow(&TDControl::EnaIndex, "EnaIndex")
                                     .AtCommon(LayoutSlots::EnaIndex)
                                     .Codes(TPropCode::GUI0440)
                                     .Publish("ImageEna");
inline constexpr auto Floating =
    FieldRow(&TDControl::Floating, "Floating").AtCommon(LayoutSlots::Floating).Codes(TPropCode::GUI3010).Publish();
inline constexpr auto HaveSrcImage = FieldRow(&TDControl::HaveSrcImage, "HaveSrcImage").Publish();
inline constexpr auto IsClip = FieldRow(&TDControl::IsClip, "IsClip").Publish();
inline constexpr auto OverSpread =
    FieldRow(&TDControl::OverSpread, "OverSpread").At(LayoutSlots::OverSpread).Codes(TPropCode::GUI3011);
inline constexpr auto ControlStyle = FieldRow(&TDControl::ControlStyle, "ControlStyle").Publish();
inline constexpr auto GameVisible =
    FieldRow(&TDControl::GameVisible, "GameVisible").AtCommon(LayoutSlots::GameVisible).Codes(TPropCode::GUI3020);
inline constexpr auto ItemTipSection = FieldRow(&TDControl::ItemTipSection, "ItemTipSection")
                                           .At(LayoutSlots::ItemTipSection, TGuiItemTip::tipNo)
                                           .Codes(TPropCode::GUI3014);
inline constexpr auto ItemTipGap = FieldRow(&TDControl::ItemTipGap, "ItemTipGap").At(LayoutSlots::ItemTipGap);
// inspected through the Slice9 value object
inline constexpr auto SliceFlag = FieldRow(&TDControl::SliceFlag, "SliceFlag");
inline constexpr auto SliceL =
    FieldRow(&TDControl::SliceL, "SliceL").At(LayoutSlots::SliceL).Codes(TPropCode::GUI0471).Publish();
inline constexpr auto SliceR =
    FieldRow(&TDControl::SliceR, "SliceR").At(LayoutSlots::SliceR).Codes(TPropCode::GUI0473).Publish();
inline constexpr auto SliceT =
    FieldRow(&TDControl::SliceT, "SliceT").At(LayoutSlots::SliceT).Codes(TPropCode::GUI0472).Publish();
inline constexpr auto SliceB =
    FieldRow(&TDControl::SliceB, "SliceB").At(LayoutSlots::SliceB).Codes(TPropCode::GUI0474).Publish();
inline constexpr auto Visible =
    FieldRow(&TDControl::Visible, "Visible").Codes(TPropCode::GUI3030).Publish().Through(&TDControl::SetVisible);
inline constexpr auto ClickSound = FieldRow(&TDControl::ClickSound, "ClickSound").Publish();
} // namespace TDControlFields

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

// The pressed flag of the widgets that the design tool drags, from the tool's report. After the base
// MouseDown answered `accepted`: an enabled control is pressed when the drag holds it down; false
// where the press goes no further.
bool PressLook(const TMouseEvent& e, const TDControl& control, bool& pressed, bool accepted);
// After the base MouseMove answered `accepted`: while the control holds the capture, `pressed`
// follows the pointer.
void MoveLook(const TMouseEvent& e, const TDControl& control, bool& pressed, bool accepted);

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
