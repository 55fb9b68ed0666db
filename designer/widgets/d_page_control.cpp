/*
 * Shows one of several child windows, its pages, and draws the captions of the tabs that choose
 * them. SetTabCount frees the old pages and makes TabCount new hidden TDWindow children over the
 * panel rectangle, then shows the first one. A press maps the pointer to a tab with TabAt unless
 * OnMouseDown handles it. SwitchToTab sets TabIndex, which picks the strip image and the
 * highlighted caption in DirectPaint. Tab geometry is kept twice, once for left tabs and once for
 * top tabs, and the TabName... properties read or write the set that TabType selects.
 */
#include "designer/widgets/d_page_control.h"

#include "designer/widgets/control_kinds.h"
#include "designer/widgets/field_table.h"

#include <algorithm>

#include "designer/render/dx_canvas.h"
#include "designer/render/dx_texture.h"
#include "designer/render/ei_image_draw.h"
#include "designer/widgets/control_kinds.h"
#include "designer/widgets/image_source.h"
#include "designer/widgets/property_codes.h"
#include "designer/widgets/property_table.h"

namespace uiforge {

namespace {

// Caption positions wrap like the other drawing coordinates (spacings come from layout files).
int32_t Mul32(int32_t a, int32_t b)
{
    // The product is taken in unsigned arithmetic, where overflow wraps modulo 2^32 and has
    // defined behavior, and is then cast back.
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

} // namespace

TDPageControl::TDPageControl(TComponent* owner) : TDControl(owner)
{
    // The constructor makes no pages; they are first made by SetTabCount.
    Set(*this, TDControlFields::ControlKind, ControlKinds::PageControl);
    SetPressRule(TPressRule::Held);
    Set(*this, TDControlFields::Floating, false);
    SetWidth(120);
    SetHeight(120);
    // This runs after SetWidth, so the panel starts at x 120, right of the control, and is 288
    // wide with the control's height.
    PanelX = Width;
    PanelY = 0;
    PanelWidth = 288;
    PanelHeight = Height;
}

TDPageControl::~TDPageControl()
{
    // The pages are owned components: they go with the control base.
    pages_.clear();
}

// ---- pages ---------------------------------------------------------------------------------

void TDPageControl::SetTabCount(uint8_t value)
{
    // Giving the current count, 0 or anything above kMaxTabCount changes nothing, and the existing
    // pages stay.
    if (value == TabCount || value == 0 || value > kMaxTabCount)
        return;
    // The new pages take the current panel rectangle. The captions and TabIndex are left as they
    // were.
    FreePages();
    TabCount = value;
    CreatePages();
}

void TDPageControl::FreePages()
{
    // Each page is detached from this control before it is freed. A reference that yields null is
    // skipped.
    for (const TControlRef& ref : pages_) {
        if (TDControl* page = ref.Get()) {
            RemoveChild(this, page);
            FreeControl(page);
        }
    }
    pages_.clear();
}

void TDPageControl::CreatePages()
{
    pages_.reserve(TabCount);
    for (int32_t i = 0; i < TabCount; ++i) {
        TDWindow* page = CreateControl<TDWindow>(this);
        // Pages are named after the control plus their index: a control named "pc" gets "pc_0",
        // "pc_1", and so on.
        page->Name = Name + "_" + std::to_string(i);
        page->SetLeft(PanelX);
        page->SetTop(PanelY);
        page->SetWidth(PanelWidth);
        page->SetHeight(PanelHeight);
        // Every page starts hidden, and ShowPage(0) then shows the first.
        page->SetVisible(false);
        pages_.emplace_back(page);
    }
    ShowPage(0);
}

TDWindow* TDPageControl::GetPage(int32_t index) const
{
    if (index < 0 || index >= static_cast<int32_t>(pages_.size()))
        return nullptr;
    return static_cast<TDWindow*>(pages_[static_cast<size_t>(index)].Get());
}

void TDPageControl::ShowPage(int32_t index)
{
    TDWindow* shown = GetPage(index);
    // An index out of range leaves every page's visibility unchanged.
    if (shown == nullptr)
        return;
    for (const TControlRef& ref : pages_) {
        if (TDControl* page = ref.Get(); page != nullptr && page != shown)
            page->SetVisible(false);
    }
    shown->SetVisible(true);
}

void TDPageControl::SwitchToTab(int32_t index)
{
    TabIndex = index;
    ShowPage(index);
}

// ---- caption geometry of the tab type in use ----------------------------------------------

int32_t TDPageControl::GetTabNameLeft() const
{
    // These getter and setter pairs pick the left-tab or top-tab value by TabType, so they read
    // and write whichever set the tab type in use draws with.
    return TabType == TTabType::tpLeft ? LeftTabNameLeft : TopTabNameLeft;
}

void TDPageControl::SetTabNameLeft(int32_t value)
{
    (TabType == TTabType::tpLeft ? LeftTabNameLeft : TopTabNameLeft) = value;
}

int32_t TDPageControl::GetTabNameTop() const
{
    return TabType == TTabType::tpLeft ? LeftTabNameTop : TopTabNameTop;
}

void TDPageControl::SetTabNameTop(int32_t value)
{
    (TabType == TTabType::tpLeft ? LeftTabNameTop : TopTabNameTop) = value;
}

int32_t TDPageControl::GetTabNameInc() const
{
    return TabType == TTabType::tpLeft ? LeftTabNameInc : TopTabNameInc;
}

void TDPageControl::SetTabNameInc(int32_t value)
{
    (TabType == TTabType::tpLeft ? LeftTabNameInc : TopTabNameInc) = value;
}

std::string TDPageControl::TabNameText() const
{
    // Every caption, the last one included, ends in CR LF, so SetTabNameText reads the same list
    // back.
    std::string text;
    for (const std::string& name : TabName)
        text += name + "\r\n";
    return text;
}

void TDPageControl::SetTabNameText(const std::string& text)
{
    // A trailing line end adds no empty caption, but an empty line between two others does:
    // "a\n\nb" gives "a", "" and "b".
    TabName.Mutable().clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        TabName.Mutable().push_back(text.substr(start, end - start));
        // CR LF, a lone CR or a lone LF ends a line.
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
}

// ---- input ----------------------------------------------------------------------------------

int32_t TDPageControl::TabAt(int32_t x, int32_t y) const
{
    // The edges count as inside the control. Anything outside gives -1.
    if (x < Left || x > Add32(Left, Width) || y < Top || y > Add32(Top, Height))
        return -1;
    const bool left = TabType == TTabType::tpLeft;
    const int64_t spacing = left ? LeftTabNameInc : TopTabNameInc;
    // A spacing of 0 or less has no tab widths to divide by: no tab is under the pointer.
    if (spacing <= 0)
        return -1;
    // Left tabs run down from LeftTabNameTop, and top tabs run across from TopTabNameLeft. The hit
    // band starts half a spacing before the first caption and is clamped at 0. The 64-bit values
    // keep TabCount * spacing from overflowing.
    const int64_t nameOrigin = left ? LeftTabNameTop : TopTabNameLeft;
    const int64_t s = std::max<int64_t>(nameOrigin - spacing / 2, 0);
    const int64_t d = left ? int64_t(y) - Top : int64_t(x) - Left;
    // Worked example: top tabs, TopTabNameLeft 20, spacing 60 and 3 tabs give s = max(20 - 30, 0)
    // = 0 and a band of 1 to 191. An offset of 130 is tab 2, while 185 falls in the extra 12 and
    // gives index 3, which is refused below.
    if (!(s < d && d < s + TabCount * spacing + 12))
        return -1;
    const int64_t i = (d - s) / spacing;
    return i < TabCount ? static_cast<int32_t>(i) : -1;
}

bool TDPageControl::MouseDown(const TMouseEvent& e)
{
    const bool accepted = TDControl::MouseDown(e);
    const TMouseButton button = e.Button;
    const TShiftState shift = e.Shift;
    const int32_t x = e.X, y = e.Y;
    // When PressLook returns false, the press is not taken and no tab changes.
    if (!PressLook(e, *this, Downed.Mutable(), accepted))
        return false;
    if (OnMouseDown) {
        // A screen that handles the press itself chooses the tab.
        OnMouseDown(this, button, shift, x, y);
    } else if (const int32_t tab = TabAt(x, y); tab >= 0) {
        SwitchToTab(tab);
    }
    return true;
}

bool TDPageControl::MouseUp(const TMouseEvent& e)
{
    const bool accepted = TDControl::MouseUp(e);
    // Downed is cleared on every release, even one the base did not accept.
    const bool result = accepted && Enabled;
    Downed = false;
    return result;
}

bool TDPageControl::MouseMove(const TMouseEvent& e)
{
    const bool result = TDControl::MouseMove(e);
    const int32_t x = e.X, y = e.Y;
    LastX = x;
    LastY = y;
    MoveLook(e, *this, Downed.Mutable(), result);
    return result;
}

bool TDPageControl::EscClose()
{
    // The base gets the key first. Otherwise only an EscExit control closes itself: it calls
    // OnEscClose and then hides.
    if (TDControl::EscClose())
        return true;
    if (!EscExit)
        return false;
    if (OnEscClose)
        OnEscClose();
    SetVisible(false);
    return true;
}

void TDPageControl::SetVisible(bool value)
{
    SetWindowVisible(*this, value);
}

// ---- painting -------------------------------------------------------------------------------

void TDPageControl::DirectPaint(TDXDrawCanvas& canvas, const TRect& clip)
{
    TDispatchScope scope(*this);
    // Images and the clip rectangle are brought up to date before any drawing. OnDirectPaint
    // replaces both the strip and the captions, while PaintTail runs in both cases.
    ResolveImages();
    UpdateClipRect();
    if (OnDirectPaint) {
        OnDirectPaint(this, canvas);
    } else {
        // The strip image is FaceIndex plus TabIndex: with FaceIndex 40 and TabIndex 2, image 42
        // is drawn.
        if (Images != nullptr) {
            // One strip image per selected tab.
            if (TDXTexture* strip = Images->GetImage(Add32(FaceIndex, TabIndex)))
                canvas.Draw(ToScreenX(Left), ToScreenY(Top), strip->GetClientRect(), strip, true);
        }
        if (ShowTabName && !TabName.empty())
            PaintTabNames(canvas);
    }
    PaintTail(canvas, clip);
}

void TDPageControl::PaintTabNames(TDXDrawCanvas& canvas)
{
    TEiImageDraw* text = canvas.OutlinedText();
    // Without an outlined text drawer or its 12-bold face, no captions are drawn.
    if (text == nullptr)
        return;
    TGfxFont* face = text->FaceOf(kFontType12Bold);
    if (face == nullptr)
        return;
    const int32_t x0 = ToScreenX(Left), y0 = ToScreenY(Top);
    // Every caption in TabName is drawn, whatever TabCount is.
    for (size_t i = 0; i < TabName.size(); ++i) {
        const int32_t step = static_cast<int32_t>(i);
        const uint32_t color = step == TabIndex ? kActiveTabColor : kTabColor;
        if (TabType == TTabType::tpLeft) {
            // Left tabs keep one x and step down by LeftTabNameInc: with y0 100, LeftTabNameTop 20
            // and an increment of 30, caption 2 is at 100 + 20 + 60 = 180. Top tabs step across by
            // TopTabNameInc instead.
            const int32_t y = Add32(Add32(y0, LeftTabNameTop), Mul32(step, LeftTabNameInc));
            text->TextOutFont(TabName[i], Add32(x0, LeftTabNameLeft), y, false, 0x000000, true, color, false, false,
                              *face);
        } else {
            const int32_t x = Add32(Add32(x0, TopTabNameLeft), Mul32(step, TopTabNameInc));
            text->TextOutType(TabName[i], x, Add32(y0, TopTabNameTop), false, 0x000000, true, color, false, false,
                              kFontType12Bold, 0, 0xFF000000);
        }
    }
}

// ---- published properties --------------------------------------------------------------------

namespace {

// Builds an integer property that reads and writes through the given getter and setter pair, so
// its value follows TabType. A value that does not convert to an integer is refused and writes
// nothing.
template<int32_t (TDPageControl::*Get)() const, void (TDPageControl::*Set)(int32_t)>
TPropertyDescriptor TabGeometry(std::string_view name, std::string_view field)
{
    return TPropertyDescriptor {
        name,
        TPropKind::Integer,
        "Integer",
        nullptr,
        field,
        "the left-tab value while TabType is tpLeft, else the top-tab value",
        [](const TPropertyHost& h) -> TPropValue { return int64_t((static_cast<const TDPageControl&>(h).*Get)()); },
        [](TPropertyHost& h, const TPropValue& v) {
            int32_t x = 0;
            if (!props::FromValue(v, x))
                return false;
            (static_cast<TDPageControl&>(h).*Set)(x);
            return true;
        },
        nullptr};
}

} // namespace

namespace {
namespace TDPageControlTable {
namespace S = LayoutSlots;
using common::ByteReader;
using common::ByteWriter;
using C = TPropCode;
using P = TDPageControl;
// clang-format off
constexpr auto kFields = std::tuple(
    Row(TDPageControlFields::LeftTabNameLeft),
    Row(TDPageControlFields::LeftTabNameTop),
    Row(TDPageControlFields::TopTabNameLeft),
    Row(TDPageControlFields::TopTabNameTop),
    Row(TDPageControlFields::TopTabNameInc),
    Row(TDPageControlFields::LeftTabNameInc),
    Row(TDPageControlFields::TabIndex),
    Row(TDPageControlFields::TabCount).WriteOnly().Says("1 to 10 makes the pages anew; other values are ignored"),
    Row(TDPageControlFields::TabType),
    Row(TDPageControlFields::PanelX),
    Row(TDPageControlFields::PanelY),
    Row(TDPageControlFields::PanelWidth),
    Row(TDPageControlFields::PanelHeight),
    layout::Step<P>(
        [](const P& p, ByteWriter& w) {
            // At most kKindTextCount captions are written, one per kind-text slot, and any further
            // captions are left out.
            const int names = std::min<int>(static_cast<int>(p.TabName.size()), S::kKindTextCount);
            for (int j = 0; j < names; ++j)
                S::KindText(j).Write(w, 0, p.TabName[static_cast<size_t>(j)]);
        },
        nullptr),
    Row(TDPageControlFields::ShowTabName),
    layout::Step<P>(nullptr, [](P& p, const ByteReader&) { p.SwitchToTab(0); }),
    Row(TDControlFields::Visible).NoCodes().Says("takes or gives up the mouse focus"),
    Row(TDControlFields::FaceIndex),
    Row(TDControlFields::Floating).NoCodes(),
    Row(TDControlFields::ImageLib),
    Row(TDPageControlFields::EscExit),
    Special(DownedProperty<TDPageControl>),
    CodeOf(C::GUI0200),
    // clang-format on
    Special([] {
        // Edits the captions as one text, split into captions by SetTabNameText and joined by
        // TabNameText.
        return TPropertyDescriptor {
            "TabName",
            TPropKind::Text,
            "TStrings",
            nullptr,
            "TabName",
            "one caption per line",
            [](const TPropertyHost& h) -> TPropValue { return static_cast<const TDPageControl&>(h).TabNameText(); },
            [](TPropertyHost& h, const TPropValue& v) {
                std::string s;
                if (!props::FromValue(v, s))
                    return false;
                static_cast<TDPageControl&>(h).SetTabNameText(s);
                return true;
            },
            nullptr};
    }),
    Special([] {
        return TabGeometry<&TDPageControl::GetTabNameLeft, &TDPageControl::SetTabNameLeft>("TabNameLeft",
                                                                                           "TabNameLeft");
    }),
    Special([] {
        return TabGeometry<&TDPageControl::GetTabNameTop, &TDPageControl::SetTabNameTop>("TabNameTop", "TabNameTop");
    }),
    Special([] {
        return TabGeometry<&TDPageControl::GetTabNameInc, &TDPageControl::SetTabNameInc>("TabNameInc", "TabNameInc");
    }),
    Special([] {
        // These three rows reuse the same accessors under the GUI1001 to GUI1003 names.
        return TabGeometry<&TDPageControl::GetTabNameLeft, &TDPageControl::SetTabNameLeft>("GUI1001", "TabNameLeft");
    }),
    Special([] {
        return TabGeometry<&TDPageControl::GetTabNameTop, &TDPageControl::SetTabNameTop>("GUI1002", "TabNameTop");
    }),
    Special([] {
        return TabGeometry<&TDPageControl::GetTabNameInc, &TDPageControl::SetTabNameInc>("GUI1003", "TabNameInc");
    }));
} // namespace TDPageControlTable
} // namespace

const TPropertyTable& TDPageControl::ClassProperties()
{
    // Inherits every TDControl property ahead of the rows above.
    static const TPropertyTable table("TDPageControl", &TDControl::ClassProperties(),
                                      OwnProperties<TDPageControlTable::kFields>());
    return table;
}

// The tab count and the captions belong to the screen that made the control: they are written
// for the game client but never applied. A page control always ends an apply on its first tab.
constexpr TLayoutBinding TDPageControl::kLayoutBinding = BindFields<TDPageControl, TDPageControlTable::kFields>(
    "TDPageControl", &TDControl::kLayoutBinding, layout::Kinds(ControlKinds::PageControl));

} // namespace uiforge
