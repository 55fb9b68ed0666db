/*
 * Holds the presets that set caption colours, alignment and in-game visibility on a built control
 * through Set, and the builders that append custom-button and trinket-box rows to a screen's row
 * table, each row carrying presets as callables. It also holds the model painter, which reads and
 * rewrites a control's Tag on every paint, so whatever sets that Tag and the painter share it as
 * state. PageNumberOfName turns the text after a Name's first underscore into a number.
 */
#include "designer/screens/character/character_common.h"

#include "designer/render/dx_canvas.h"
#include "designer/screens/character/row_builder.h"
#include "designer/render/dx_texture.h"
#include "designer/widgets/d_button.h"
#include "designer/widgets/d_label.h"
#include "designer/widgets/image_source.h"

#include <charconv>
#include <utility>

namespace uiforge::character {

// Normal, hover and pressed get the same colour, so the caption never changes with the pointer's
// state.
void SetGreyCaption(TDControl& c)
{
    Set(c, TDControlFields::DFColor, 0xC0C0C0);
    Set(c, TDControlFields::DFMoveColor, 0xC0C0C0);
    Set(c, TDControlFields::DFDownColor, 0xC0C0C0);
}

void SetWhiteCaption(TDControl& c)
{
    Set(c, TDControlFields::DFColor, 0xFFFFFF);
    Set(c, TDControlFields::DFMoveColor, 0xFFFFFF);
    Set(c, TDControlFields::DFDownColor, 0xFFFFFF);
}

// Only labels and buttons carry a caption alignment field; a control of any other class is left as
// it was.
void SetCaptionCentred(TDControl& c)
{
    if (auto* label = dynamic_cast<TDLabel*>(&c))
        Set(*label, TDLabelFields::CapAlignment, TAlignment::taCenter);
    else if (auto* button = dynamic_cast<TDButton*>(&c))
        Set(*button, TDButtonFields::CapAlignment, TAlignment::taCenter);
}

void SetHiddenInGame(TDControl& c)
{
    Set(c, TDControlFields::GameVisible, false);
}

// Unlike SetHiddenInGame, this also hides the control in the designer through SetVisible.
void HiddenArrow(TDControl& c)
{
    c.SetVisible(false);
    Set(c, TDControlFields::GameVisible, false);
}

void TitleSmall(TDControl& c)
{
    SetCaptionCentred(c);
    Set(c, TDControlFields::OffSetX, 8); // the gap between the title icon and the name
}

namespace {

// Puts the button 10 px right of the page's right edge; a page with Left 100 and Width 300 gives
// 410.
int32_t CustomLeft(const TDControl& page)
{
    return page.Left + page.Width + 10;
}
template<int I> int32_t CustomTop(const TDControl& page)
{
    return 35 * I + page.Top;
}
template<int... I>
void AddCustomButtons(std::vector<TScreenRow>& rows, const char* nameFormat, std::string_view page,
                      std::integer_sequence<int, I...>)
{
    (rows.push_back(TRow(Format(nameFormat, I), "TDButton", page, Format("自定义按钮(%d)", I + 1))
                        .Image(TImageLib::wzl_ui_common, 35, 36, 37, -1)
                        .Caption(Format("自定义(%d)", I + 1))
                        .Box(TCoord::By(CustomLeft), TCoord::By(CustomTop<I>), TCoord::Val(80), TCoord::Val(35))
                        .Other([](TDControl& c) {
                            // ShowCaption is set only on buttons, but GameVisible is cleared on
                            // any class.
                            if (auto* b = dynamic_cast<TDButton*>(&c))
                                Set(*b, TDButtonFields::ShowCaption, true);
                            Set(c, TDControlFields::GameVisible, false);
                        })),
     ...);
}

} // namespace

void AddCustomButtons(std::vector<TScreenRow>& rows, const char* nameFormat, std::string_view page)
{
    // The sequence expands to 0 through 9, giving ten buttons; the last one's top is the page's
    // Top plus 315.
    AddCustomButtons(rows, nameFormat, page, std::make_integer_sequence<int, 10>());
}

// Each box is pushed as its window row followed by the name label, the close button and the slots,
// which all name the window as their parent.
void AddTrinketBoxes(std::vector<TScreenRow>& rows, std::string_view parent, const TTrinketBox& zodiac,
                     const TTrinketBox& jewellery, const TPreset& windowSettings)
{
    const TTrinketBox& z = zodiac;
    rows.push_back(TRow(z.Name, "TDWindow", parent, z.ShowName)
                       .Image(TImageLib::Jpk_NewopUI, 220)
                       .Box(z.L, z.T, 262, 250)
                       .Other(windowSettings));
    rows.push_back(TRow(z.NameLabel, "TDLabel", z.Name, z.NameText)
                       .Box(37, 27, 187, 16)
                       .Caption(z.NameText)
                       .Other(CentredNameLabel));
    rows.push_back(
        TRow(z.Close, "TDButton", z.Name, "关闭").Image(TImageLib::wzl_Prguse2, 148, 148, 149, -1).Box(236, 9, 16, 23));
    // Slot k goes to column (k-1)%4 and row (k-1)/4 on a 48 px grid. For example, k = 6 gives
    // column 1, row 1, at (91, 95). The Tags run from 30 to 41.
    for (int k = 1; k <= 12; ++k)
        rows.push_back(TRow(Format(z.SlotName, k), "TDButton", z.Name, Format("生肖%d", k))
                           .Box(43 + 48 * ((k - 1) % 4), 47 + 48 * ((k - 1) / 4), 35, 35)
                           .Other(TagPreset(29 + k)));

    const TTrinketBox& j = jewellery;
    rows.push_back(TRow(j.Name, "TDWindow", parent, j.ShowName)
                       .Image(TImageLib::Jpk_NewopUI, 235)
                       .Box(j.L, j.T, 211, 184)
                       .Other(windowSettings));
    rows.push_back(TRow(j.NameLabel, "TDLabel", j.Name, j.NameText)
                       .Box(64, 11, 87, 16)
                       .Caption(j.NameText)
                       .Other(CentredNameLabel));
    rows.push_back(TRow(j.Close, "TDButton", j.Name, "关闭")
                       .Image(TImageLib::wzl_Prguse2, 148, 148, 149, -1)
                       .Box(178, 17, 16, 23));
    // Three slots to a row, 44 px apart across and 38 px down; k = 5 sits at (87, 115). These
    // slots get no Tag preset.
    for (int k = 1; k <= 6; ++k)
        rows.push_back(TRow(Format(j.SlotName, k), "TDButton", j.Name, Format("首饰盒%d", k))
                           .Box(43 + 44 * ((k - 1) % 3), 77 + 38 * ((k - 1) / 3), 35, 35));
}

void PresetNameLabel(TDControl& c)
{
    Set(c, TDControlFields::DFColor, 0xC0C0C0);
    Set(c, TDControlFields::DFMoveColor, 0xFFFFFF);
    Set(c, TDControlFields::DFDownColor, 0x0000FF);
}

void CentredNameLabel(TDControl& c)
{
    PresetNameLabel(c);
    SetCaptionCentred(c);
}

// The button-only settings are skipped for labels, which keep just the grey caption.
void PresetValueName(TDControl& c)
{
    SetGreyCaption(c);
    if (auto* b = dynamic_cast<TDButton*>(&c)) {
        Set(*b, TDButtonFields::ShowCaption, true);
        Set(*b, TDButtonFields::CapAlignment, TAlignment::taLeftJustify);
        Set(*b, TDButtonFields::CaptionShift, 0);
    }
}

void PresetValue(TDControl& c)
{
    SetGreyCaption(c);
}

// ResolveImages runs before Images is read. The picture is placed at Left+OffSetX and Top+OffSetY
// in screen terms, and shiftX moves it only along x.
void DrawFace(TDControl& control, TDXDrawCanvas& canvas, int32_t index, int32_t shiftX)
{
    control.ResolveImages();
    if (control.Images == nullptr)
        return;
    TDXTexture* texture = control.Images->GetImage(index);
    if (texture == nullptr)
        return;
    canvas.Draw(control.ToScreenX(control.Left + control.OffSetX) + shiftX,
                control.ToScreenY(control.Top + control.OffSetY), texture->GetClientRect(), texture, true);
}

void PaintModel(TDControl* sender, TDXDrawCanvas& canvas)
{
    if (sender == nullptr)
        return;
    sender->ResolveImages();
    if (sender->Images == nullptr)
        return;
    // Tag is the preview frame; a click or a loaded record can push it past the second frame.
    // Summed wide: a Tag from a layout file may be any 32-bit value.
    int64_t frame = int64_t(sender->FaceIndex) + sender->Tag;
    // With FaceIndex 100, a Tag of 0 draws frame 100 and a Tag of 1 draws frame 101. A Tag of 2
    // gives 102, which is past 101, so Tag is reset to 0 and frame 100 is drawn; a Tag of -3 is
    // reset the same way.
    if (sender->Tag < 0 || frame > int64_t(sender->FaceIndex) + 1) {
        sender->Tag = 0;
        frame = sender->FaceIndex;
    }
    // Tag is read after any reset, so the 2 px shift applies only when the second frame is drawn.
    DrawFace(*sender, canvas, int32_t(frame), sender->Tag == 1 ? 2 : 0);
}

void InstallModelPainter(TDControl* window)
{
    if (window == nullptr)
        return;
    // Any painter already assigned to the window is replaced.
    window->OnDirectPaint = PaintModel;
    Set(*window, TDControlFields::ControlStyle, TDControlStyle::dsBottom);
}

// For example, "DPage_3" gives 3 and "12" gives 12. "Page_" leaves empty text and gives -1, and
// "a_3b" stops at "b" and gives -1. "a_b_2" parses "b_2", which gives -1. A value out of int range
// also fails. A leading minus is accepted, so "x_-2" gives -2.
int PageNumberOfName(std::string_view name)
{
    const std::size_t bar = name.find('_');
    std::string_view text = bar == std::string_view::npos ? name : name.substr(bar + 1);
    int value = -1;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return -1;
    return value;
}

} // namespace uiforge::character
