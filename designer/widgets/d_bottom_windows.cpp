/*
 * Implements the windows of the bottom bar. A shared base holds the press, Esc and anchoring
 * behaviour. On top of it sit the panel, the window bound to a parent, the bar that creates two
 * panels of its own, and the chat box that paints a nine-piece frame. The anchoring flags
 * IsCenter, boFixRight and boFixBottom change through virtual setters that keep them exclusive and
 * report centring through BackCallCenter; the bound window narrows these setters to dpBottom. The
 * property tables at the end send layout loading and inspector edits through the same setters, and
 * their row order is the order in which values are applied.
 */
#include "designer/widgets/d_bottom_windows.h"

#include "designer/widgets/control_kinds.h"
#include "designer/widgets/field_table.h"

#include <algorithm>
#include <climits>

#include "designer/render/dx_canvas.h"
#include "designer/render/dx_texture.h"
#include "designer/widgets/control_kinds.h"
#include "designer/widgets/d_window.h"
#include "designer/widgets/image_source.h"
#include "designer/widgets/property_codes.h"
#include "designer/widgets/property_table.h"
#include "designer/widgets/val_unit.h"

namespace uiforge {

// ---- shared window behaviour -------------------------------------------------------------

TDBarWindowBase::TDBarWindowBase(TComponent* owner) : TDControl(owner)
{
    // Every bar window starts non-floating, 120 by 120, with the held press rule.
    Set(*this, TDControlFields::Floating, false);
    SetWidth(120);
    SetHeight(120);
    SetPressRule(TPressRule::Held);
}

void TDBarWindowBase::SetVisible(bool value)
{
    SetWindowVisible(*this, value);
}

bool TDBarWindowBase::MouseDown(const TMouseEvent& e)
{
    // The base handles the press even when the window is disabled, because it runs before Enabled
    // is checked; a disabled window only reports the press as unaccepted.
    return TDControl::MouseDown(e) && Enabled;
}

bool TDBarWindowBase::MouseUp(const TMouseEvent& e)
{
    return TDControl::MouseUp(e) && Enabled;
}

bool TDBarWindowBase::MouseMove(const TMouseEvent& e)
{
    // The hover position is stored on every move, before the base sees the event.
    FHoverX = e.X;
    FHoverY = e.Y;
    return TDControl::MouseMove(e);
}

bool TDBarWindowBase::EscClose()
{
    // The base gets the key first. Only when it did not close and EscExit is set does the window
    // notify OnEscClose, hide itself and report the key as handled.
    const bool closed = TDControl::EscClose();
    if (closed || !EscExit)
        return closed;
    if (OnEscClose)
        OnEscClose();
    SetVisible(false);
    return true;
}

void TDBarWindowBase::SetCenter(bool value)
{
    // Centring and a right fix exclude each other: centring clears boFixRight here, and
    // SetFixRight(true) clears IsCenter. BackCallCenter hears the requested value on every call,
    // true or false.
    IsCenter = value;
    if (value)
        boFixRight = false;
    if (BackCallCenter)
        BackCallCenter(this, value);
}

void TDBarWindowBase::SetFixBottom(bool value)
{
    boFixBottom = value;
}

void TDBarWindowBase::SetFixRight(bool value)
{
    boFixRight = value;
    // Turning the right fix off leaves IsCenter alone and does not call BackCallCenter.
    if (!value)
        return;
    IsCenter = false;
    if (BackCallCenter)
        BackCallCenter(this, false);
}

void TDBarWindowBase::PaintWindow(TDXDrawCanvas& canvas, const TRect& clip, bool withFace)
{
    TDispatchScope scope(*this);
    ResolveImages();
    UpdateClipRect();
    if (OnDirectPaint) {
        OnDirectPaint(this, canvas);
    } else if (withFace && Images != nullptr) {
        if (TDXTexture* face = Images->GetImage(FaceIndex))
            canvas.Draw(ToScreenX(Add32(Left, OffSetX)), ToScreenY(Add32(Top, OffSetY)), face->GetClientRect(), face,
                        true);
    }
    PaintTail(canvas, clip);
}

// ---- panel ----------------------------------------------------------------------------------

TDBotWindow::TDBotWindow(TComponent* owner) : TDBarWindowBase(owner)
{
    Set(*this, TDControlFields::ControlKind, ControlKinds::BotWindow);
}

void TDBotWindow::DirectPaint(TDXDrawCanvas& canvas, const TRect& clip)
{
    PaintWindow(canvas, clip, true);
}

// ---- bound window ---------------------------------------------------------------------------

TDBotBelWindow::TDBotBelWindow(TComponent* owner) : TDBarWindowBase(owner)
{
    Set(*this, TDControlFields::ControlKind, ControlKinds::BotBelWindow);
    // A bound window starts centred.
    Set(*this, TDBarWindowBaseFields::IsCenter, true);
}

void TDBotBelWindow::DirectPaint(TDXDrawCanvas& canvas, const TRect& clip)
{
    PaintWindow(canvas, clip, true);
}

void TDBotBelWindow::SetCenter(bool value)
{
    // Unlike the base, the callback hears centring only while the window is bound to the main bar;
    // a centred window bound elsewhere reports false.
    Set(*this, TDBarWindowBaseFields::IsCenter, value);
    if (value)
        Set(*this, TDBarWindowBaseFields::boFixRight, false);
    if (BackCallCenter)
        BackCallCenter(this, IsCenter && DParentType == TDParentControl::dpBottom);
}

void TDBotBelWindow::SetFixBottom(bool value)
{
    // Ignored off the main bar, so a layout or inspector value cannot fix a window that is bound
    // elsewhere.
    if (DParentType == TDParentControl::dpBottom)
        Set(*this, TDBarWindowBaseFields::boFixBottom, value);
}

void TDBotBelWindow::SetFixRight(bool value)
{
    // Goes through the base setter so that a right fix still clears IsCenter and notifies the
    // callback.
    if (DParentType == TDParentControl::dpBottom)
        TDBarWindowBase::SetFixRight(value);
}

void TDBotBelWindow::SetDParentType(TDParentControl value)
{
    // Leaving dpBottom clears both fixes. The callback is called again because the value it
    // reports depends on the binding.
    DParentType = value;
    if (value != TDParentControl::dpBottom) {
        Set(*this, TDBarWindowBaseFields::boFixBottom, false);
        Set(*this, TDBarWindowBaseFields::boFixRight, false);
    }
    if (BackCallCenter)
        BackCallCenter(this, IsCenter && value == TDParentControl::dpBottom);
}

// ---- bar ------------------------------------------------------------------------------------

TDBottom::TDBottom(TComponent* owner) : TDBarWindowBase(owner)
{
    Set(*this, TDControlFields::ControlKind, ControlKinds::Bottom);
}

void TDBottom::AfterConstruction()
{
    // The base step runs first. Then two panels are created with this bar as the owner argument,
    // given fixed names and tags 0 and 1, and kept in left_ and right_.
    TDBarWindowBase::AfterConstruction();
    auto* left = CreateControl<TDBotWindow>(this);
    left->Name = std::string(kLeftPanelName);
    left->Tag = 0;
    auto* right = CreateControl<TDBotWindow>(this);
    right->Name = std::string(kRightPanelName);
    right->Tag = 1;
    left_ = left;
    right_ = right;
}

void TDBottom::DirectPaint(TDXDrawCanvas& canvas, const TRect& clip)
{
    // The bar draws no face of its own, only a custom paint and the tail.
    PaintWindow(canvas, clip, false);
}

// ---- chat box -------------------------------------------------------------------------------

TDChatBotGrid::TDChatBotGrid(TComponent* owner) : TDBarWindowBase(owner)
{
    Set(*this, TDControlFields::ControlKind, ControlKinds::ChatBotGrid);
}

void TDChatBotGrid::SetMinChgH(int32_t value)
{
    // A value outside the open range 0 to (screen height − kBottomZone) becomes kDefaultMinChgH.
    // Setting the minimum also recomputes MaxChgH from the surface bottom, overwriting any earlier
    // maximum.
    MinChgH = value > 0 && value < ScreenHeight() - kBottomZone ? value : kDefaultMinChgH;
    MaxChgH = Sub32(SurfaceRect().Bottom, kBottomZone);
}

void TDChatBotGrid::SetMaxChgH(int32_t value)
{
    // The same range rule as the minimum, falling back to kDefaultMaxChgH; the minimum is left
    // untouched.
    MaxChgH = value > 0 && value < ScreenHeight() - kBottomZone ? value : kDefaultMaxChgH;
}

void TDChatBotGrid::PaintFrame(TDXDrawCanvas& canvas)
{
    if (Images == nullptr)
        return;
    // Sizes and offsets come from layout and library files: the sums are taken in 64 bits and
    // pieces that land beyond the surface's coordinate range are left out.
    struct TPiece {
        TDXTexture* Image = nullptr;
        int64_t Ox = 0, Oy = 0, W = 0, H = 0;
    };
    const auto piece = [&](int32_t index) {
        TPiece p;
        int32_t ox = 0, oy = 0;
        // A negative index gives an empty piece, which draw skips.
        if (index >= 0)
            p.Image = Images->GetCachedImage(index, ox, oy);
        if (p.Image != nullptr) {
            p.Ox = ox;
            p.Oy = oy;
            p.W = p.Image->GetWidth();
            p.H = p.Image->GetHeight();
        }
        return p;
    };
    const auto fits = [](int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; };
    const auto clamp32 = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    // Edges are cut, never stretched; a cut to nothing draws nothing.
    const auto draw = [&](const TPiece& p, int64_t x, int64_t y, int64_t w, int64_t h) {
        // A piece is skipped when its image is missing, its span is empty, or its position lies
        // outside int32. The source is its top-left corner, at most its own size, so a wider span
        // is left partly uncovered.
        if (p.Image == nullptr || w <= 0 || h <= 0 || !fits(x) || !fits(y))
            return;
        const TRect source {0, 0, static_cast<int32_t>(std::min(w, p.W)), static_cast<int32_t>(std::min(h, p.H))};
        canvas.Draw(static_cast<int32_t>(x), static_cast<int32_t>(y), source, p.Image, true);
    };
    const TSizeGrid& g = *SizeGrid;
    // The screen origin and size are widened to 64 bits, so sums with offsets cannot overflow.
    const int64_t L = ToScreenX(Left), T = ToScreenY(Top), W = Width, H = Height;
    const TPiece tl = piece(g.LImage), tr = piece(g.RImage), top = piece(g.CImage);
    const TPiece bl = piece(g.DLImage), left = piece(g.LCImage), br = piece(g.DRImage);
    const TPiece right = piece(g.RCImage), bottom = piece(g.DCImage);
    // 1. the background
    const TRect field {clamp32(L), clamp32(T), clamp32(L + W), clamp32(T + H)};
    // With three corner pieces present, the fill is inset by the corner sizes and widened by
    // CCLeft through CCBottom. Example: 300 by 200 at 0,0 with 20-pixel corners and zero CC values
    // gives {20,20,281,181}. Either fill is clipped to the widget's field.
    if (tl.Image != nullptr && tr.Image != nullptr && br.Image != nullptr) {
        const TRect inner {clamp32(L + tl.W - g.CCLeft), clamp32(T + tl.H - g.CCTop),
                           clamp32(L + W - tr.W + 1 + g.CCRight), clamp32(T + H - br.H + 1 + g.CCBottom)};
        canvas.FillRectAlphaClip(inner, g.CColor, g.CCAlpha, field);
    } else {
        canvas.FillRectAlphaClip(field, g.CColor, g.CCAlpha, field);
    }
    // 2.-4. the top row
    draw(tl, L + tl.Ox, T + tl.Oy, tl.W, tl.H);
    // The top-left corner's extent includes its offset; the top edge starts after it and the left
    // column can start below it.
    const int64_t tlW = tl.W + tl.Ox, tlH = tl.H + tl.Oy;
    draw(tr, L + W - tr.W + tr.Ox, T + tr.Oy, tr.W, tr.H);
    const int64_t trW = tr.W - tr.Ox, trH = tr.H + tr.Oy;
    // The top edge fills the span between the two corners. Example: W 300 with corners 20 wide and
    // zero offsets draws it at L+20, 260 wide.
    draw(top, L + tlW + top.Ox, T + top.Oy, W - tlW - trW, top.H);
    const int64_t topH = top.H;
    // 5.-6. the left column
    draw(bl, L + bl.Ox, T + H - bl.H + bl.Oy, bl.W, bl.H);
    const int64_t blW = bl.W + bl.Ox, blH = bl.H - bl.Oy;
    // The side columns start at the first of the top-left, top-right and top-edge heights that is
    // at least 1, otherwise at 0.
    const int64_t s = tlH >= 1 ? tlH : trH >= 1 ? trH : topH >= 1 ? topH : 0;
    // The left column runs from that start down to the bottom-left corner's extent.
    draw(left, L, T + s, left.W, H - s - blH);
    // 7.-9. the right column and the bottom row
    draw(br, L + W - br.W + br.Ox, T + H - br.H + br.Oy, br.W, br.H);
    const int64_t brW = br.W - br.Ox, brH = br.H - br.Oy;
    draw(right, L + W - right.W, T + s, right.W, H - s - brH);
    // The bottom edge fills the span between the bottom corners, sitting on the widget's lower
    // edge.
    draw(bottom, L + blW, T + H - bottom.H, W - brW - blW, bottom.H);
}

void TDChatBotGrid::DirectPaint(TDXDrawCanvas& canvas, const TRect& clip)
{
    TDispatchScope scope(*this);
    ResolveImages();
    UpdateClipRect();
    if (OnDirectPaint)
        OnDirectPaint(this, canvas);
    // Unlike the other bar windows, the frame is still painted after a custom OnDirectPaint, over
    // it.
    PaintFrame(canvas);
    PaintTail(canvas, clip);
}

// ---- published properties --------------------------------------------------------------

namespace {

using C = TPropCode;
namespace B = TDBarWindowBaseFields;

constexpr std::string_view kCenterEffect = "clears boFixRight; tells BackCallCenter";
constexpr std::string_view kFixRightEffect = "when true clears IsCenter and tells BackCallCenter";

// The anchoring flags are edited through the virtual setters, so that the bound window applies its
// own rule.
} // namespace

namespace {
namespace TDBarWindowBaseTable {
namespace S = LayoutSlots;
using common::ByteReader;
using common::ByteWriter;
// clang-format off
constexpr auto kFields = std::tuple(
    Row(B::EscExit),
    Row(TDControlFields::ControlStyle),
    Row(TDControlFields::Floating),
    Row(TDControlFields::ImageLib).NoCodes(),
    Special(DownedProperty<TDBarWindowBase>),
    CodeOf(C::GUI0200));
// clang-format on
} // namespace TDBarWindowBaseTable
} // namespace

const TPropertyTable& TDBarWindowBase::ClassProperties()
{
    // Built once on the first call, with TDControl's table as its parent.
    static const TPropertyTable table("TDBarWindowBase", &TDControl::ClassProperties(),
                                      OwnProperties<TDBarWindowBaseTable::kFields>());
    return table;
}

// The bar windows' base binds nothing of its own: each kind takes the anchoring it needs.
constexpr TLayoutBinding TDBarWindowBase::kLayoutBinding = BindFields<TDBarWindowBase, TDBarWindowBaseTable::kFields>(
    "TDBarWindowBase", &TDControl::kLayoutBinding, TKindSet {});

namespace {
namespace TDBarWindowTable {
// Where every bar window stands: applied, and edited, through the setters that keep the
// anchoring flags consistent.
// clang-format off
constexpr auto kPlacement = std::tuple(
    Row(B::IsCenter)
        .AppliedThrough(&TDBarWindowBase::SetCenter)
        .EditedThrough(&TDBarWindowBase::SetCenter, kCenterEffect),
    Row(B::boFixBottom)
        .AppliedThrough(&TDBarWindowBase::SetFixBottom)
        .EditedThrough(&TDBarWindowBase::SetFixBottom, {}),
    Row(B::boFixRight)
        .AppliedThrough(&TDBarWindowBase::SetFixRight)
        .EditedThrough(&TDBarWindowBase::SetFixRight, kFixRightEffect),
    Row(B::nFixBottom).ApplyOnly(),
    Row(B::nFixRight).ApplyOnly());
// What the panels and the bound windows show of their face.
constexpr auto kFace = std::tuple(
    Row(TDControlFields::Caption).NoCodes(),
    Row(TDControlFields::FaceIndex),
    Row(TDControlFields::OffSetX),
    Row(TDControlFields::OffSetY),
    Row(TDControlFields::ImageLib).NoName(),
    CodeOf(C::GUI0300));
// clang-format on
} // namespace TDBarWindowTable

namespace TDBotWindowTable {
namespace S = LayoutSlots;
using common::ByteReader;
using common::ByteWriter;
// The panel's rows are the placement rows followed by the face rows, so anchoring is applied
// before the face.
constexpr auto kFields = std::tuple_cat(TDBarWindowTable::kPlacement, TDBarWindowTable::kFace);
} // namespace TDBotWindowTable
} // namespace

const TPropertyTable& TDBotWindow::ClassProperties()
{
    static const TPropertyTable table("TDBotWindow", &TDBarWindowBase::ClassProperties(),
                                      OwnProperties<TDBotWindowTable::kFields>());
    return table;
}

// The panel's fields bind only for records of the BotWindow kind.
constexpr TLayoutBinding TDBotWindow::kLayoutBinding = BindFields<TDBotWindow, TDBotWindowTable::kFields>(
    "TDBotWindow", &TDBarWindowBase::kLayoutBinding, layout::Kinds(ControlKinds::BotWindow));

namespace {
namespace TDBotBelWindowTable {
namespace S = LayoutSlots;
using common::ByteReader;
using common::ByteWriter;
constexpr std::string_view kBindEffect = "other than dpBottom clears the fixed distances; tells BackCallCenter";
// The binding first: the fixed distances are kept only on a window bound to the main bar. The
// inspector shows the binding's codes after the placement's.
constexpr auto kFields = std::tuple_cat(
    std::tuple(Row(TDBotBelWindowFields::DParentType).Says(kBindEffect).ShownLast()), TDBarWindowTable::kPlacement,
    std::tuple(Row(TDBotBelWindowFields::boFlowChatBot).ShownLast()), TDBarWindowTable::kFace);
} // namespace TDBotBelWindowTable
} // namespace

const TPropertyTable& TDBotBelWindow::ClassProperties()
{
    static const TPropertyTable table("TDBotBelWindow", &TDBarWindowBase::ClassProperties(),
                                      OwnProperties<TDBotBelWindowTable::kFields>());
    return table;
}

constexpr TLayoutBinding TDBotBelWindow::kLayoutBinding = BindFields<TDBotBelWindow, TDBotBelWindowTable::kFields>(
    "TDBotBelWindow", &TDBarWindowBase::kLayoutBinding, layout::Kinds(ControlKinds::BotBelWindow));

namespace {
namespace TDBottomTable {
// The bar lists IsCenter without property codes.
constexpr auto kFields = std::tuple(Row(B::IsCenter).NoCodes());
} // namespace TDBottomTable
} // namespace

const TPropertyTable& TDBottom::ClassProperties()
{
    static const TPropertyTable table("TDBottom", &TDBarWindowBase::ClassProperties(),
                                      OwnProperties<TDBottomTable::kFields>());
    return table;
}

namespace {
namespace TDChatBotGridTable {
namespace S = LayoutSlots;
using common::ByteReader;
using common::ByteWriter;
namespace G = TDChatBotGridFields;
using Grid = TDChatBotGrid;
// clang-format off
constexpr auto kFields = std::tuple_cat(
    TDBarWindowTable::kPlacement,
    std::tuple(
        Row(G::WidthType),
        Row(G::AdaptiveWidth).ApplyOnly(),
        Row(G::CanMove),
        layout::Owned(&TDControl::SizeGrid, 0,
                      common::fields::Table(TSizeGridFields::CCAlpha, TSizeGridFields::CCTop, TSizeGridFields::CCBottom,
                                            TSizeGridFields::CCLeft, TSizeGridFields::CCRight)),
        layout::Step<Grid>(nullptr,
                           [](Grid& g, const ByteReader&) {
                               // When the layout reaches this step, the current Left and Top
                               // become the home position.
                               g.SetHomeLeft(g.Left);
                               g.SetHomeTop(g.Top);
                           }),
        Row(G::MinChgH).EditedThrough(&TDChatBotGrid::SetMinChgH, "out of range: 164; resets MaxChgH"),
        Row(G::MaxChgH).EditedThrough(&TDChatBotGrid::SetMaxChgH, "out of range: 549"),
        Row(TDControlFields::FaceIndex),
        Row(TDControlFields::OffSetX),
        Row(TDControlFields::OffSetY),
        Row(TDControlFields::ImageLib).NoName(),
        CodeOf(C::GUI0300)));
// clang-format on
} // namespace TDChatBotGridTable
} // namespace

const TPropertyTable& TDChatBotGrid::ClassProperties()
{
    // Built once on the first call, with the bar windows' base table as its parent.
    static const TPropertyTable table("TDChatBotGrid", &TDBarWindowBase::ClassProperties(),
                                      OwnProperties<TDChatBotGridTable::kFields>());
    return table;
}

// The chat box's fields bind only for records of the ChatBotGrid kind, including the owned
// SizeGrid values.
constexpr TLayoutBinding TDChatBotGrid::kLayoutBinding = BindFields<TDChatBotGrid, TDChatBotGridTable::kFields>(
    "TDChatBotGrid", &TDBarWindowBase::kLayoutBinding, layout::Kinds(ControlKinds::ChatBotGrid));

} // namespace uiforge
