/*
 * Paints health and mana by cropping a face image in proportion to a value, and builds the
 * property tables and layout bindings of the orb and the bar. On each paint the orb pulls HP and
 * MP through BackCallHPMP and writes them into its left and right bars. It then computes its crops
 * with BloodCrop and draws its face whole or split into halves. A bar crops its own face from the
 * FValue and FMax last written to it. The crops are kept in fields so that DrawAniImage cuts the
 * following animation layers at the same edge. The shared press, move and release handlers keep
 * Downed and fire the widget's own OnClick.
 */
#include "designer/widgets/d_blood.h"

#include "designer/widgets/control_kinds.h"
#include "designer/widgets/field_table.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "designer/render/dx_canvas.h"
#include "designer/render/dx_texture.h"
#include "designer/widgets/control_kinds.h"
#include "designer/widgets/d_window.h"
#include "designer/widgets/image_source.h"
#include "designer/widgets/property_codes.h"
#include "designer/widgets/property_table.h"
#include "designer/widgets/val_unit.h"

namespace uiforge {

namespace {

// The part of `source` that fits the picture.
TRect FitTo(const TRect& source, int32_t w, int32_t h)
{
    // Each edge is clamped on its own, so a rectangle wholly outside the picture collapses to zero
    // width or height; callers test for that before drawing.
    return {std::clamp(source.Left, 0, w), std::clamp(source.Top, 0, h), std::clamp(source.Right, 0, w),
            std::clamp(source.Bottom, 0, h)};
}

} // namespace

int32_t BloodCrop(int64_t value, int64_t max, int32_t iw, int32_t ih, bool horizontal)
{
    // Checked before the division below, so a zero maximum never reaches it.
    if (max == 0)
        return 0;
    const double v = static_cast<double>(value), m = static_cast<double>(max);
    // Horizontal example: value 30, max 120, iw 200 gives 30/120*200 = 50, the right edge.
    // Vertical example: ih 100 gives 100/120*90 = 75, the top edge, so the lower 25 rows show.
    const double crop = horizontal ? v / m * iw : ih / m * (m - v);
    // Values come from the game's callback: far-off ones stay inside the coordinate range.
    if (!(crop > 0))
        return 0;
    // Tested before the cast, because converting a double beyond the int32 range is undefined.
    if (crop >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::nearbyint(crop));
}

// ---- shared behaviour -------------------------------------------------------------------------

TBloodWidget::TBloodWidget(TComponent* owner) : TDControl(owner)
{
    Set(*this, TDControlFields::EnableFocus, true);
    Set(*this, TDControlFields::Floating, false);
    Set(*this, TDControlFields::ClickSound, TClickSound::csNone);
    // The drag bounds are the surface size at creation; later changes do not move them.
    FDragMaxX = ScreenWidth();
    FDragMaxY = ScreenHeight();
    SetPressRule(TPressRule::Held);
}

bool TBloodWidget::MouseDown(const TMouseEvent& e)
{
    // The base runs first, and a disabled widget refuses the press. Downed is only raised here,
    // never lowered, so an earlier press stays recorded.
    if (!TDControl::MouseDown(e) || !Enabled)
        return false;
    Downed = e.Downed(*this) || Downed;
    return true;
}

bool TBloodWidget::MouseMove(const TMouseEvent& e)
{
    const bool result = TDControl::MouseMove(e);
    // Downed follows the event only while this widget holds the capture; other moves leave it as
    // it is.
    if (e.Captured(*this))
        Downed = e.Downed(*this);
    return result;
}

bool TBloodWidget::MouseUp(const TMouseEvent& e)
{
    const bool accepted = TDControl::MouseUp(e);
    const int32_t x = e.X, y = e.Y;
    const bool handled = accepted && Enabled;
    // A click needs all five: the base accepted the release, the widget is enabled, it is not a
    // background, it was pressed, and the release lies inside it. Downed is cleared before the
    // handler runs, so the handler sees the widget released.
    if (handled && !IsBackground && Downed && HitTest(x, y) && OnClick) {
        Downed = false;
        OnClick(this, x, y);
    }
    // Cleared on every release, whether or not it clicked, so a stale press cannot fire a later
    // click.
    Downed = false;
    return handled;
}

void TBloodWidget::DrawCropped(TDXDrawCanvas& canvas, TDXTexture* face, const TRect& part, int32_t crop,
                               bool horizontal)
{
    if (face == nullptr)
        return;
    // Horizontal cut example: part {0,0,100,80} with crop 40 keeps columns 0..40. Vertical cut
    // example: crop 30 moves the top to 30, keeping rows 30..80.
    TRect source = part;
    if (horizontal)
        source.Right = std::min(source.Right, Add32(source.Left, crop));
    else
        source.Top = Add32(source.Top, crop);
    // The cut part is then clipped to the texture, because the part may come from the widget's
    // size rather than the image.
    source = FitTo(source, face->GetWidth(), face->GetHeight());
    if (source.Left >= source.Right || source.Top >= source.Bottom)
        return;
    // Drawn at the widget's screen origin plus the source offset, so the remaining piece stays
    // where it sits in the whole image.
    canvas.Draw(Add32(ToScreenX(Left), source.Left), Add32(ToScreenY(Top), source.Top), source, face, true);
}

void TBloodWidget::DrawAniImage(TDXDrawCanvas& canvas)
{
    TLayerClock clock;
    // The array index decides what a layer follows: 0 follows HP, 1 follows MP, and 2 follows
    // nothing.
    TImageVal* layers[] = {ImageVal.get(), ImageVal1.get(), ImageVal2.get()};
    for (int n = 0; n < 3; ++n) {
        TImageVal* layer = layers[n];
        // A layer with a negative image index is skipped.
        if (layer->ImageIdx < 0)
            continue;
        int32_t x = 0, y = 0;
        // One clock serves all three layers in this paint.
        TDXTexture* image = StepLayer(*layer, clock, 0, x, y);
        if (image == nullptr)
            continue;
        TRect source = image->GetClientRect();
        // The first layer follows the HP crop, the second the MP crop: the frame is cut where
        // the liquid ends, and a top cut moves it down so that what remains keeps its place.
        const bool follow = (n == 0 && boFollowHP) || (n == 1 && boFollowMP);
        if (follow) {
            const int32_t crop = n == 0 ? HPCrop() : MPCrop();
            if (bohorizontal) {
                source.Right = std::min(source.Right, crop);
            } else {
                source.Top = std::min(crop, source.Bottom);
                y = Add32(y, source.Top);
            }
        }
        // When Blend is off the layer is drawn transparent; otherwise its draw mode chooses the
        // blend.
        const int32_t blend = layer->Blend ? BlendOfDrawMode(layer->DrawMode) : BLEND_TRANSPARENT;
        canvas.TDXCanvas::Draw(image, x, y, source, blend, 0xFFFFFFFF, false, false);
    }
}

// ---- the bar --------------------------------------------------------------------------------

TDBlood::TDBlood(TComponent* owner) : TBloodWidget(owner)
{
    Set(*this, TDControlFields::ControlKind, ControlKinds::Blood);
}

void TDBlood::SetboFixBottom(bool value)
{
    if (DParentType == TDParentControl::dpBottom)
        boFixBottom = value;
}

void TDBlood::SetboFixRight(bool value)
{
    if (DParentType == TDParentControl::dpBottom)
        boFixRight = value;
}

void TDBlood::SetDParentType(TDParentControl value)
{
    // The binding is stored first. Leaving dpBottom then clears both flags, so a fixed distance
    // never outlives the binding that allows it.
    DParentType = value;
    if (value != TDParentControl::dpBottom) {
        boFixBottom = false;
        boFixRight = false;
    }
}

void TDBlood::DirectPaint(TDXDrawCanvas& canvas, const TRect& clip)
{
    TDispatchScope scope(*this);
    ResolveImages();
    UpdateClipRect();
    if (OnDirectPaint) {
        OnDirectPaint(this, canvas);
    } else {
        // Without a face image the widget's own size stands in as the crop extent, and DrawCropped
        // then draws nothing.
        TDXTexture* face = Images != nullptr ? Images->GetImage(FaceIndex) : nullptr;
        const int32_t iw = face != nullptr ? face->GetWidth() : Width.Get();
        const int32_t ih = face != nullptr ? face->GetHeight() : Height.Get();
        FCrop1 = BloodCrop(FValue, FMax, iw, ih, bohorizontal);
        // Both crops take the single bar value, so a layer that follows HP and one that follows MP
        // are cut at the same edge.
        FCrop2 = FCrop1;
        DrawCropped(canvas, face, {0, 0, iw, ih}, FCrop1, bohorizontal);
    }
    PaintTail(canvas, clip);
}

// ---- the orb --------------------------------------------------------------------------------

TDBloodCell::TDBloodCell(TComponent* owner) : TBloodWidget(owner)
{
    Set(*this, TDControlFields::ControlKind, ControlKinds::BloodCell);
}

TDWindow* TDBloodCell::MWin() const
{
    return static_cast<TDWindow*>(mWin_.Get());
}

void TDBloodCell::SetMWin(TDWindow* window)
{
    mWin_ = window;
}

TDBlood* TDBloodCell::LWin() const
{
    return static_cast<TDBlood*>(lWin_.Get());
}

TDBlood* TDBloodCell::RWin() const
{
    return static_cast<TDBlood*>(rWin_.Get());
}

void TDBloodCell::SetLWin(TDBlood* bar)
{
    lWin_ = bar;
}

void TDBloodCell::SetRWin(TDBlood* bar)
{
    rWin_ = bar;
}

void TDBloodCell::Setbohorizontal(bool value)
{
    Set(*this, TBloodWidgetFields::bohorizontal, value);
    // Each attached window is turned across the diagonal. Example: left 10, top 200, 50 wide, 20
    // high becomes left 200, top 10, 20 wide, 50 high. Unset windows are skipped.
    for (TDControl* w :
         {static_cast<TDControl*>(MWin()), static_cast<TDControl*>(LWin()), static_cast<TDControl*>(RWin())}) {
        if (w == nullptr)
            continue;
        // The bounds are read once before any setter runs, so all four writes use the old
        // geometry.
        const TRect r = w->GetBoundsRect();
        w->SetWidth(Sub32(r.Bottom, r.Top));
        w->SetHeight(Sub32(r.Right, r.Left));
        w->SetTop(r.Left);
        w->SetLeft(r.Top);
    }
}

bool TDBloodCell::UsableMiddle(TRect& m) const
{
    TDControl* mid = MWin();
    // The middle window counts only while it exists and is both Visible and GameVisible.
    if (mid == nullptr || !mid->Visible || !mid->GameVisible)
        return false;
    const TRect s = mid->SurfaceRect();
    const int32_t ox = ToScreenX(Left), oy = ToScreenY(Top);
    // Moves the middle window's surface rectangle into the orb's own coordinates.
    m = {Sub32(s.Left, ox), Sub32(s.Top, oy), Sub32(s.Right, ox), Sub32(s.Bottom, oy)};
    // Only the axis that splits the halves is checked. A horizontal orb needs the window within
    // its height, a vertical orb within its width.
    if (bohorizontal)
        return m.Top >= 0 && m.Bottom <= Height;
    return m.Left >= 0 && m.Right <= Width;
}

void TDBloodCell::PaintValues(TDXDrawCanvas& canvas)
{
    int64_t hp = 0, maxHp = 0, mp = 0, maxMp = 0;
    BackCallHPMP(hp, maxHp, mp, maxMp);
    // The left bar always gets HP and the right bar MP, on every paint and before the orb draws,
    // even when the orb shows only one value.
    if (TDBlood* bar = LWin()) {
        bar->SetFValue(static_cast<int32_t>(hp));
        bar->SetFMax(static_cast<int32_t>(maxHp));
    }
    if (TDBlood* bar = RWin()) {
        bar->SetFValue(static_cast<int32_t>(mp));
        bar->SetFMax(static_cast<int32_t>(maxMp));
    }
    TDXTexture* face = Images != nullptr ? Images->GetImage(FaceIndex) : nullptr;
    // With boStopDPChg set, the face is drawn whole and no crop is computed, so both crop fields
    // keep the 0 that DirectPaint set.
    if (boStopDPChg) {
        if (face != nullptr)
            canvas.Draw(ToScreenX(Left), ToScreenY(Top), face->GetClientRect(), face, true);
        return;
    }
    const int32_t iw = face != nullptr ? face->GetWidth() : Width.Get();
    const int32_t ih = face != nullptr ? face->GetHeight() : Height.Get();
    const bool h = bohorizontal;
    // bsMP draws nothing. bsHP crops the whole face by HP. bsHPMP falls through to the split
    // below.
    switch (ShowType) {
    case TBloodCellType::bsHP:
        FHPCrop = BloodCrop(hp, maxHp, iw, ih, h);
        FMPCrop = FHPCrop;
        DrawCropped(canvas, face, {0, 0, iw, ih}, FHPCrop, h);
        return;
    case TBloodCellType::bsMP: return;
    case TBloodCellType::bsHPMP: break;
    }
    TRect m;
    const bool middle = UsableMiddle(m);
    // Both crops are measured against the full image, not against the half they cut.
    FHPCrop = BloodCrop(hp, maxHp, iw, ih, h);
    FMPCrop = BloodCrop(mp, maxMp, iw, ih, h);
    if (!h) {
        // A vertical orb keeps HP on the left and MP on the right, split at the middle window's
        // edges or at iw/2. Example: iw 200, ih 160, no middle window, HP 50 of 100: HP part
        // {0,0,100,160} is cut at top 80.
        const int32_t hpEnd = middle ? m.Left : iw / 2, mpStart = middle ? m.Right : iw / 2;
        DrawCropped(canvas, face, {0, 0, hpEnd, ih}, FHPCrop, false);
        DrawCropped(canvas, face, {mpStart, 0, iw, ih}, FMPCrop, false);
    } else {
        // A horizontal orb keeps HP on top and MP below, split at the middle window's top and
        // bottom or at ih/2.
        const int32_t hpEnd = middle ? m.Top : ih / 2, mpStart = middle ? m.Bottom : ih / 2;
        DrawCropped(canvas, face, {0, 0, iw, hpEnd}, FHPCrop, true);
        DrawCropped(canvas, face, {0, mpStart, iw, ih}, FMPCrop, true);
    }
    if (middle && face != nullptr) {
        // The part under the separator shows whole.
        if (h) {
            // Only the axis that UsableMiddle did not check is clamped to the orb's size; FitTo
            // then cuts the result to the picture.
            m.Left = std::clamp(m.Left, 0, Width.Get());
            m.Right = std::clamp(m.Right, 0, Width.Get());
        } else {
            m.Top = std::clamp(m.Top, 0, Height.Get());
            m.Bottom = std::clamp(m.Bottom, 0, Height.Get());
        }
        const TRect source = FitTo(m, face->GetWidth(), face->GetHeight());
        if (source.Left < source.Right && source.Top < source.Bottom)
            canvas.Draw(Add32(ToScreenX(Left), source.Left), Add32(ToScreenY(Top), source.Top), source, face, true);
    }
}

void TDBloodCell::DirectPaint(TDXDrawCanvas& canvas, const TRect& clip)
{
    TDispatchScope scope(*this);
    ResolveImages();
    UpdateClipRect();
    // Zeroed on every paint. After a custom paint or without a callback, a following layer gets
    // crop 0, which is hidden when horizontal and whole when vertical.
    FHPCrop = 0;
    FMPCrop = 0;
    if (OnDirectPaint)
        OnDirectPaint(this, canvas);
    else if (BackCallHPMP)
        PaintValues(canvas);
    PaintTail(canvas, clip);
}

// ---- published properties --------------------------------------------------------------------

namespace {

constexpr std::string_view kTurns = "turns the attached windows a quarter";
constexpr std::string_view kMainBarOnly = "stored only while bound to the main bar";

} // namespace

namespace {
namespace TDBloodCellTable {
namespace S = LayoutSlots;
using common::ByteReader;
using common::ByteWriter;
using C = TPropCode;
// clang-format off
constexpr auto kFields = std::tuple(
    Row(TDBloodCellFields::ShowType),
    Row(TBloodWidgetFields::boFollowHP).Codes(C::GUI1100),
    Row(TBloodWidgetFields::boFollowMP).Codes(C::GUI1110),
    Row(TBloodWidgetFields::bohorizontal).EditedThrough(&TDBloodCell::Setbohorizontal, kTurns),
    Row(TDBloodCellFields::boStopDPChg),
    Row(TDControlFields::Floating).NoCodes(),
    Row(TDControlFields::FaceIndex),
    Row(TDControlFields::ImageLib),
    Row(TDControlFields::OffSetX).NoName(),
    Row(TDControlFields::OffSetY).NoName(),
    Row(TDControlFields::MoveIndex).NoName().Codes(C::GUI1120),
    Row(TDControlFields::DownIndex).NoName().Codes(C::GUI1121),
    CodeOf(C::GUI0200),
    CodeOf(C::GUI1122), CodeOf(C::GUI1123), CodeOf(C::GUI1124), CodeOf(C::GUI1125),
    CodeOf(C::GUI1126), CodeOf(C::GUI1127), CodeOf(C::GUI1128), CodeOf(C::GUI1129));
// clang-format on
} // namespace TDBloodCellTable
} // namespace

const TPropertyTable& TDBloodCell::ClassProperties()
{
    // Built once on the first call, naming TDControl's table as its parent.
    static const TPropertyTable table("TDBloodCell", &TDControl::ClassProperties(),
                                      OwnProperties<TDBloodCellTable::kFields>());
    return table;
}

// The direction is stored plainly: the attached windows carry their own turned geometry in their
// own records.
constexpr TLayoutBinding TDBloodCell::kLayoutBinding = BindFields<TDBloodCell, TDBloodCellTable::kFields>(
    "TDBloodCell", &TDControl::kLayoutBinding, layout::Kinds(ControlKinds::BloodCell));

namespace {
namespace TDBloodTable {
namespace S = LayoutSlots;
using common::ByteReader;
using common::ByteWriter;
using C = TPropCode;
// clang-format off
constexpr auto kFields = std::tuple(
    Row(TBloodWidgetFields::boFollowHP).NoName().Codes(C::GUI1112),
    Row(TBloodWidgetFields::boFollowMP).NoName().Codes(C::GUI1113),
    Row(TBloodWidgetFields::bohorizontal).NoName(),
    // Before the fixed distances: they are kept only while the bar is bound to the main bar, so
    // applying them first would lose them.
    Row(TDBloodFields::DParentType).Says("any binding but the main bar clears both fixed distances"),
    Row(TDBloodFields::boFixBottom)
        .AppliedThrough(&TDBlood::SetboFixBottom)
        .EditedThrough(&TDBlood::SetboFixBottom, kMainBarOnly),
    Row(TDBloodFields::boFixRight)
        .AppliedThrough(&TDBlood::SetboFixRight)
        .EditedThrough(&TDBlood::SetboFixRight, kMainBarOnly),
    // The bar shows its own codes first.
    CodeOf(C::GUI0200).ShownLast(),
    Row(TDControlFields::ImageLib).NoName().ShownLast(),
    Row(TDControlFields::FaceIndex).NoName().ShownLast());
// clang-format on
} // namespace TDBloodTable
} // namespace

const TPropertyTable& TDBlood::ClassProperties()
{
    // Built once on the first call; the bar's own rows come from TDBloodTable in their listed
    // order.
    static const TPropertyTable table("TDBlood", &TDControl::ClassProperties(), OwnProperties<TDBloodTable::kFields>());
    return table;
}

// The bar's layout fields are bound only for records of the Blood kind, on top of TDControl's
// binding.
constexpr TLayoutBinding TDBlood::kLayoutBinding = BindFields<TDBlood, TDBloodTable::kFields>(
    "TDBlood", &TDControl::kLayoutBinding, layout::Kinds(ControlKinds::Blood));

} // namespace uiforge
