#pragma once
// The property codes GUInnnn: the numeric names under which the widgets publish their editable
// settings to the inspector, the layout record and the label dictionary. The catalogue holds
// every code with its label and type; the codes whose field lives in TDControl have their one
// descriptor here, which each publishing class puts into its own table.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "designer/widgets/property_table.h"

namespace uiforge {

enum class TPropCode : uint16_t {
    GUI0100 = 100,
    GUI0200 = 200,
    GUI0201 = 201,
    GUI0202 = 202,
    GUI0300 = 300,
    GUI0400 = 400,
    GUI0410 = 410,
    GUI0420 = 420,
    GUI0430 = 430,
    GUI0440 = 440,
    GUI0450 = 450,
    GUI0460 = 460,
    GUI0461 = 461,
    GUI0471 = 471,
    GUI0472 = 472,
    GUI0473 = 473,
    GUI0474 = 474,
    GUI0475 = 475,
    GUI0476 = 476,
    GUI0477 = 477,
    GUI0478 = 478,
    GUI0500 = 500,
    GUI0510 = 510,
    GUI0520 = 520,
    GUI0530 = 530,
    GUI0550 = 550,
    GUI0560 = 560,
    GUI0570 = 570,
    GUI0580 = 580,
    GUI0590 = 590,
    GUI0600 = 600,
    GUI0601 = 601,
    GUI0609 = 609,
    GUI0610 = 610,
    GUI0620 = 620,
    GUI0630 = 630,
    GUI0631 = 631,
    GUI0700 = 700,
    GUI0710 = 710,
    GUI0720 = 720,
    GUI0730 = 730,
    GUI0740 = 740,
    GUI0750 = 750,
    GUI0800 = 800,
    GUI0900 = 900,
    GUI1000 = 1000,
    GUI1001 = 1001,
    GUI1002 = 1002,
    GUI1003 = 1003,
    GUI1004 = 1004,
    GUI1100 = 1100,
    GUI1110 = 1110,
    GUI1111 = 1111,
    GUI1112 = 1112,
    GUI1113 = 1113,
    GUI1114 = 1114,
    GUI1115 = 1115,
    GUI1120 = 1120,
    GUI1121 = 1121,
    GUI1122 = 1122,
    GUI1123 = 1123,
    GUI1124 = 1124,
    GUI1125 = 1125,
    GUI1126 = 1126,
    GUI1127 = 1127,
    GUI1128 = 1128,
    GUI1129 = 1129,
    GUI1200 = 1200,
    GUI1201 = 1201,
    GUI1210 = 1210,
    GUI1220 = 1220,
    GUI1230 = 1230,
    GUI1240 = 1240,
    GUI3000 = 3000,
    GUI3010 = 3010,
    GUI3011 = 3011,
    GUI3012 = 3012,
    GUI3013 = 3013,
    GUI3014 = 3014,
    GUI3015 = 3015,
    GUI3020 = 3020,
    GUI3030 = 3030,
    GUI3040 = 3040,
    GUI9000 = 9000,
    GUI9001 = 9001,
};

struct TPropCodeInfo {
    TPropCode Code;
    std::string_view Name; // "GUI0100"
    std::string_view Label; // the inspector's caption (UTF-8); empty for the codes without one
    std::string_view TypeName;
};

// Every code, in numeric order.
std::span<const TPropCodeInfo> PropertyCodes();
const TPropCodeInfo* FindPropertyCode(std::string_view name);
// The catalogue entry of a code (every TPropCode has one).
const TPropCodeInfo& PropertyCodeInfo(TPropCode code);

// The descriptor of a code whose field lives in TDControl; nullptr for the codes whose field
// belongs to one widget class (that class defines the descriptor).
const TPropertyDescriptor* BaseCodeDescriptor(TPropCode code);
// The same for a code known to have one (a missing one is a programming error).
const TPropertyDescriptor& CodeProperty(TPropCode code);

// The inspector's label dictionary: lines "name=label" in the order the inspector builds them.
std::vector<std::string> LabelDictionary(std::span<const TPropCodeInfo> catalogue = PropertyCodes());
// The names the inspector lists: the codes with a label and the labelled properties of the value
// objects, in the dictionary's order.
std::vector<std::string> InspectedNames(std::span<const TPropCodeInfo> catalogue = PropertyCodes());

} // namespace uiforge
