#pragma once
// What the character, equipment and hero screens share: their presets, the model painter of the
// character-model windows and the page number that a page's Name carries.
#include "designer/editor/screen_table.h"

#include <string_view>
#include <vector>

namespace uiforge {
class TDXDrawCanvas;
}

namespace uiforge::character {

// A label in grey that turns white under the pointer and red when pressed.
void PresetNameLabel(TDControl& c);
// The name half of a name/value pair: a left-aligned grey caption that does not move when pressed.
void PresetValueName(TDControl& c);
// The value half: a grey label.
void PresetValue(TDControl& c);
// Grey label caption in every state.
void SetGreyCaption(TDControl& c);
// A label that is white in every state.
void SetWhiteCaption(TDControl& c);
void SetCaptionCentred(TDControl& c);
void SetHiddenInGame(TDControl& c);
// The arrows of the state windows: hidden, in the game too.
void HiddenArrow(TDControl& c);
// The small title label: centred, shifted by the gap between the title icon and the name.
void TitleSmall(TDControl& c);
// A name label with its caption centred.
void CentredNameLabel(TDControl& c);

// The ten custom buttons of an equipment page, stacked right of it and hidden in the game; their
// Names by nameFormat with 0 to 9.
void AddCustomButtons(std::vector<TScreenRow>& rows, const char* nameFormat, std::string_view page);

// One of the two trinket boxes of a state window: the zodiac box (12 slots, 4 a row) or the
// jewellery box (6 slots, 3 a row).
struct TTrinketBox {
    std::string_view Name, ShowName;
    int32_t L, T;
    std::string_view NameLabel, NameText; // the owner's name, centred; NameText is label and caption
    std::string_view Close;
    const char* SlotName; // format with the slot number from 1
};
// The zodiac box and the jewellery box, windows under parent with extra settings (may be empty).
void AddTrinketBoxes(std::vector<TScreenRow>& rows, std::string_view parent, const TTrinketBox& zodiac,
                     const TTrinketBox& jewellery, const TPreset& windowSettings);

// The model painter: alternates between the window's face and the next picture (drawn 2 px to the
// right) by the window's Tag; any other Tag falls back to the face and is reset.
void PaintModel(TDControl* sender, TDXDrawCanvas& canvas);
// The model painter and bottom style on a model window, after its registration.
void InstallModelPainter(TDControl* window);

// The number after the first "_" of a Name (the whole Name when there is none); -1 when that is
// not a whole number.
int PageNumberOfName(std::string_view name);

// Draws the control's face picture whole and transparent at its own place; nothing when the
// library or the picture is missing.
void DrawFace(TDControl& control, TDXDrawCanvas& canvas, int32_t index, int32_t shiftX);

} // namespace uiforge::character
