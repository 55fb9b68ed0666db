#include "designer/editor/property_filter.h"

#include "designer/editor/gui_manager.h"
#include "designer/widgets/d_control.h"

namespace uiforge {

namespace {
constexpr std::string_view kShownProperties[] = {
    "GUI0100",
    "ALeft",
    "BTop",
    "CWidth",
    "DHeight",
    "GUI0200",
    "ImageVal",
    "ImageVal1",
    "ImageVal2",
    "D_ImageLib",
    "E_FaceIndex",
    "F_ImageCount",
    "G_OffSetX",
    "H_OffSetY",
    "I_ImageTime",
    "J_Blend",
    "GUI0201",
    "GUI0202",
    "ImageVal1_ChrInfo",
    "ImageVal2_ChrInfo",
    "ImageVal3_ChrInfo",
    "ImageVal4_ChrInfo",
    "boPlayStone",
    "GUI0300",
    "A_LImage",
    "B_CImage",
    "C_RImage",
    "D_RCImage",
    "E_DRImage",
    "F_DCImage",
    "G_DLImage",
    "H_LCImage",
    "I_CColor",
    "J_CCAlpha",
    "K_CCTop",
    "L_CCBottom",
    "M_CCLeft",
    "N_CCRight",
    "GUI0400",
    "GUI0410",
    "GUI0420",
    "GUI0430",
    "GUI0440",
    "GUI0450",
    "GUI0460",
    "GUI0461",
    "GUI0471",
    "GUI0472",
    "GUI0473",
    "GUI0474",
    "GUI0475",
    "GUI0476",
    "GUI0477",
    "GUI0478",
    "GUI0500",
    "GUI0510",
    "GUI0520",
    "GUI0530",
    "GUI0550",
    "GUI0560",
    "GUI0570",
    "GUI0580",
    "GUI0590",
    "GUI0609",
    "GUI0610",
    "GUI0620",
    "GUI0630",
    "GUI0631",
    "GUI0700",
    "GUI0710",
    "GUI0720",
    "GUI0730",
    "GUI0740",
    "GUI0750",
    "GUI0800",
    "GUI0900",
    "GUI1000",
    "GUI1001",
    "GUI1002",
    "GUI1003",
    "GUI1004",
    "GUI1100",
    "GUI1110",
    "GUI1111",
    "GUI1112",
    "GUI1113",
    "GUI1114",
    "GUI1115",
    "GUI1120",
    "GUI1121",
    "GUI1122",
    "GUI1123",
    "GUI1124",
    "GUI1125",
    "GUI1126",
    "GUI1127",
    "GUI1128",
    "GUI1129",
    "GUI1200",
    "GUI1201",
    "GUI1210",
    "GUI1220",
    "GUI1230",
    "GUI1240",
    "GUI3000",
    "GUI3010",
    "GUI3011",
    "GUI3012",
    "GUI3013",
    "GUI3014",
    "GUI3015",
    "GUI3020",
    "GUI3030",
    "GUI3040",
};
static_assert(std::size(kShownProperties) == 114);
} // namespace

void TPropertyFilter::Build()
{
    for (std::string_view name : kShownProperties) {
        names_.push_back(AsciiLower(name));
        index_.insert(names_.back());
    }
}

bool TPropertyFilter::IsShown(std::string_view propertyName, const TDControl* selected) const
{
    return selected != nullptr && index_.contains(AsciiLower(propertyName));
}

TPropertyFilter& InspectorPropertyFilter()
{
    static TPropertyFilter filter;
    return filter;
}

void BuildPropertyFilter()
{
    InspectorPropertyFilter().Build();
}

bool IsInspectorPropertyShown(std::string_view propertyName, const TDControl* selected)
{
    return InspectorPropertyFilter().IsShown(propertyName, selected);
}

} // namespace uiforge
