#pragma once
// What the inspector shows of the selected control, without a display: the listed properties
// (the filter rules and the property filter), their captions from the label dictionary, their
// values as text, the colour of each name, and the rules for a value the user types.
#include <string>
#include <string_view>
#include <vector>

#include "designer/widgets/property_table.h"

namespace uiforge {

class TDControl;

enum class TNameColour { Black, Blue, Green, Maroon, Red };

struct TInspectorRow {
    std::string Path; // "GUI0100.CWidth"
    std::string Name; // the property's own name
    std::string Caption; // UTF-8: the dictionary's label, or the name
    std::string Value; // UTF-8; an object's type and an enumerated value by their labels
    TPropKind Kind = TPropKind::Integer;
    // Enumerated properties: the value labels by ordinal (chosen, never typed); colour properties:
    // the colour names offered beside a typed number.
    std::vector<std::string> Choices;
    int Depth = 0;
    bool HasChildren = false; // shown bold
    // Shown but not edited, with the reason (UTF-8): a centred window's computed position.
    bool ReadOnly = false;
    std::string Note;
    TNameColour Colour = TNameColour::Black;
};

// The rows of the control's listed properties, each object-typed one followed by its listed
// sub-properties one level deeper.
std::vector<TInspectorRow> InspectorRows(TDControl& control);

// The caption of a name in the label dictionary, or the name itself (UTF-8).
std::string InspectorCaption(std::string_view name);

// Applies a typed value (UTF-8) to a property of the control. Integers take any number their
// field can hold, and a number beyond that range is refused; a width or height that is not a
// number or is negative becomes 0; texts are stored as GBK; enumerated values are taken by label,
// name or ordinal; colours by a 32-bit number (signed or not) or by one of the offered colour
// names. False when the value is refused (also for a read-only row). A centred window stays
// centred after its size changed.
bool SetInspectorValue(TDControl& control, std::string_view path, std::string_view textUtf8);

} // namespace uiforge
