#pragma once
// The field table of TDControl as objects: one constexpr row per field of UIFORGE_TDCONTROL_FIELDS
// (d_control.h), carrying the member, its setter, its layout slot, its GUI codes and its published
// name. The layout binding, the property codes, the value objects and the widget classes' property
// tables all build their entries from these rows, so a field is named in one place.

#include <array>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

#include "designer/widgets/d_blood.h"
#include "designer/widgets/d_bottom_windows.h"
#include "designer/widgets/d_button.h"
#include "designer/widgets/d_check_box.h"
#include "designer/widgets/d_combo_box.h"
#include "designer/widgets/d_control.h"
#include "designer/widgets/d_edit.h"
#include "designer/widgets/d_grid.h"
#include "designer/widgets/d_image.h"
#include "designer/widgets/d_label.h"
#include "designer/widgets/d_memo.h"
#include "designer/widgets/d_memo_notice.h"
#include "designer/widgets/d_page_control.h"
#include "designer/widgets/d_popup_memu.h"
#include "designer/widgets/d_progress_bar.h"
#include "designer/widgets/d_sel_chr_info.h"
#include "designer/widgets/d_up_down.h"
#include "designer/widgets/d_window.h"
#include "designer/widgets/d_window_slice.h"
#include "designer/widgets/layout_slots.h"
#include "designer/widgets/property_codes.h"

namespace uiforge {

// A field that has no place in the layout record.
struct TNoSlot {
    constexpr std::size_t End() const { return 0; }
};

struct TCodeList {
    std::array<TPropCode, 2> Codes {};
    std::size_t Count = 0;

    constexpr const TPropCode* begin() const { return Codes.data(); }
    constexpr const TPropCode* end() const { return Codes.data() + Count; }
};

template<class... C> constexpr TCodeList CodeList(C... codes)
{
    static_assert(sizeof...(C) <= 2);
    return TCodeList {{codes...}, sizeof...(C)};
}

template<class C, class T, class Setter, class Slot> struct TControlField {
    using Class = C;
    using Type = T;
    // An enumerated field's fallback for an unknown stored ordinal: its initial value.
    using TFallback = std::conditional_t<std::is_enum_v<T>, T, uint8_t>;

    std::string_view Name;
    TFieldValue<T, C> C::*Member;
    Setter Set; // nullptr for the objects the control keeps itself
    Slot LayoutSlot;
    bool CommonPart; // in the record's common part (else bound by its kinds' classes)
    TCodeList Codes;
    std::string_view Published;
    bool IsColor;
    TFallback Fallback;

    const T& Read(const C& c) const { return (c.*Member).Get(); }
};

template<class T, class C, class Setter, class Slot, class Init>
constexpr TControlField<C, T, Setter, Slot> MakeControlField(std::string_view name, TFieldValue<T, C> C::*member,
                                                             Setter set, Slot slot, bool common, TCodeList codes,
                                                             std::string_view published, bool isColor, Init init)
{
    typename TControlField<C, T, Setter, Slot>::TFallback fallback {};
    if constexpr (std::is_enum_v<T>)
        fallback = init();
    return {name, member, set, slot, common, codes, published, isColor, fallback};
}

// clang-format off
// Rows of the class named by UIFORGE_ROW_CLASS where the table is expanded.
#define UIFORGE_ROW_SETTER_Plain(setter) &UIFORGE_ROW_CLASS::setter
#define UIFORGE_ROW_SETTER_Own(setter) &UIFORGE_ROW_CLASS::setter
#define UIFORGE_ROW_SETTER_None(setter) nullptr
#define UIFORGE_ROW_SLOT_Common(slot) LayoutSlots::slot, true
#define UIFORGE_ROW_SLOT_Kind(slot) LayoutSlots::slot, false
#define UIFORGE_ROW_SLOT_NoSlot TNoSlot {}, false
#define UIFORGE_CONTROL_ROW(name, type, init, mode, setter, slot, codes, published)                                   \
    inline constexpr auto name = MakeControlField<type>(                                                               \
        #name, &UIFORGE_ROW_CLASS::name, UIFORGE_ROW_SETTER_##mode(setter), UIFORGE_ROW_SLOT_##slot,                          \
        [] { using enum TPropCode; return CodeList codes; }(), published, std::string_view(#type) == "TColor",         \
        [] { return static_cast<type>(init); });
// clang-format on

#define UIFORGE_ROW_CLASS TDControl
namespace TDControlFields {
UIFORGE_TDCONTROL_FIELDS(UIFORGE_CONTROL_ROW)
} // namespace TDControlFields
#undef UIFORGE_ROW_CLASS

#define UIFORGE_ROW_CLASS TDButton
namespace TDButtonFields {
UIFORGE_TDBUTTON_FIELDS(UIFORGE_CONTROL_ROW)
} // namespace TDButtonFields
#undef UIFORGE_ROW_CLASS

#define UIFORGE_ROW_CLASS TDUpDown
namespace TDUpDownFields {
UIFORGE_TDUPDOWN_FIELDS(UIFORGE_CONTROL_ROW)
} // namespace TDUpDownFields
#undef UIFORGE_ROW_CLASS

#define UIFORGE_ROW_CLASS TDLabel
namespace TDLabelFields {
UIFORGE_TDLABEL_FIELDS(UIFORGE_CONTROL_ROW)
} // namespace TDLabelFields
#undef UIFORGE_ROW_CLASS

#define UIFORGE_ROW_CLASS TDImage
namespace TDImageFields {
UIFORGE_TDIMAGE_FIELDS(UIFORGE_CONTROL_ROW)
} // namespace TDImageFields
#undef UIFORGE_ROW_CLASS

#define UIFORGE_ROW_CLASS TDPageControl
namespace TDPageControlFields {
UIFORGE_TDPAGECONTROL_FIELDS(UIFORGE_CONTROL_ROW)
} // namespace TDPageControlFields
#undef UIFORGE_ROW_CLASS

#define UIFORGE_ROW_CLASS TDPopUpMemu
namespace TDPopUpMemuFields {
UIFORGE_TDPOPUPMEMU_FIELDS(UIFORGE_CONTROL_ROW)
} // namespace TDPopUpMemuFields
#undef UIFORGE_ROW_CLASS

#define UIFORGE_ROW_CLASS TDMemo
namespace TDMemoFields {
UIFORGE_TDMEMO_FIELDS(UIFORGE_CONTROL_ROW)
} // namespace TDMemoFields
#undef UIFORGE_ROW_CLASS

#define UIFORGE_ROW_CLASS TDMemoNotice
namespace TDMemoNoticeFields {
UIFORGE_TDMEMONOTICE_FIELDS(UIFORGE_CONTROL_ROW)
} // namespace TDMemoNoticeFields
#undef UIFORGE_ROW_CLASS

#define UIFORGE_ROW_CLASS TDGrid
namespace TDGridFields {
UIFORGE_TDGRID_FIELDS(UIFORGE_CONTROL_ROW)
} // namespace TDGridFields
#undef UIFORGE_ROW_CLASS

#define UIFORGE_ROW_CLASS TDProgressBar
namespace TDProgressBarFields {
UIFORGE_TDPROGRESSBAR_FIELDS(UIFORGE_CONTROL_ROW)
} // namespace TDProgressBarFields
#undef UIFORGE_ROW_CLASS

#define UIFORGE_ROW_CLASS TDWindowSlice
namespace TDWindowSliceFields {
UIFORGE_TDWINDOWSLICE_FIELDS(UIFORGE_CONTROL_ROW)
} // namespace TDWindowSliceFields
#undef UIFORGE_ROW_CLASS

#define UIFORGE_ROW_CLASS TDWindow
namespace TDWindowFields {
UIFORGE_TDWINDOW_FIELDS(UIFORGE_CONTROL_ROW)
} // namespace TDWindowFields
#undef UIFORGE_ROW_CLASS

#define UIFORGE_ROW_CLASS TDSelChrInfo
namespace TDSelChrInfoFields {
UIFORGE_TDSELCHRINFO_FIELDS(UIFORGE_CONTROL_ROW)
} // namespace TDSelChrInfoFields
#undef UIFORGE_ROW_CLASS

#define UIFORGE_ROW_CLASS TBloodWidget
namespace TBloodWidgetFields {
UIFORGE_TBLOODWIDGET_FIELDS(UIFORGE_CONTROL_ROW)
} // namespace TBloodWidgetFields
#undef UIFORGE_ROW_CLASS

#define UIFORGE_ROW_CLASS TDBlood
namespace TDBloodFields {
UIFORGE_TDBLOOD_FIELDS(UIFORGE_CONTROL_ROW)
} // namespace TDBloodFields
#undef UIFORGE_ROW_CLASS

#define UIFORGE_ROW_CLASS TDBloodCell
namespace TDBloodCellFields {
UIFORGE_TDBLOODCELL_FIELDS(UIFORGE_CONTROL_ROW)
} // namespace TDBloodCellFields
#undef UIFORGE_ROW_CLASS

#define UIFORGE_ROW_CLASS TDBarWindowBase
namespace TDBarWindowBaseFields {
UIFORGE_TDBARWINDOWBASE_FIELDS(UIFORGE_CONTROL_ROW)
} // namespace TDBarWindowBaseFields
#undef UIFORGE_ROW_CLASS

#define UIFORGE_ROW_CLASS TDBotBelWindow
namespace TDBotBelWindowFields {
UIFORGE_TDBOTBELWINDOW_FIELDS(UIFORGE_CONTROL_ROW)
} // namespace TDBotBelWindowFields
#undef UIFORGE_ROW_CLASS

#define UIFORGE_ROW_CLASS TDChatBotGrid
namespace TDChatBotGridFields {
UIFORGE_TDCHATBOTGRID_FIELDS(UIFORGE_CONTROL_ROW)
} // namespace TDChatBotGridFields
#undef UIFORGE_ROW_CLASS

#define UIFORGE_ROW_CLASS TDCustomEdit
namespace TDCustomEditFields {
UIFORGE_TDCUSTOMEDIT_FIELDS(UIFORGE_CONTROL_ROW)
} // namespace TDCustomEditFields
#undef UIFORGE_ROW_CLASS

#define UIFORGE_ROW_CLASS TDEdit
namespace TDEditFields {
UIFORGE_TDEDIT_FIELDS(UIFORGE_CONTROL_ROW)
} // namespace TDEditFields
#undef UIFORGE_ROW_CLASS

#define UIFORGE_ROW_CLASS TDComboBox
namespace TDComboBoxFields {
UIFORGE_TDCOMBOBOX_FIELDS(UIFORGE_CONTROL_ROW)
} // namespace TDComboBoxFields
#undef UIFORGE_ROW_CLASS

#define UIFORGE_ROW_CLASS TDCheckBox
namespace TDCheckBoxFields {
UIFORGE_TDCHECKBOX_FIELDS(UIFORGE_CONTROL_ROW)
} // namespace TDCheckBoxFields
#undef UIFORGE_ROW_CLASS

// ---- property descriptors from rows ------------------------------------------------------------

namespace props {

// How a descriptor reaches the control from its host: the control itself, or the control of a
// value object.
struct TOnControl {
    static TDControl& Of(TPropertyHost& h) { return static_cast<TDControl&>(h); }
    static const TDControl& Of(const TPropertyHost& h) { return static_cast<const TDControl&>(h); }
};

template<const auto& Row, class Host> auto& RowObject(TPropertyHost& h)
{
    return static_cast<typename std::remove_cvref_t<decltype(Row)>::Class&>(Host::Of(h));
}

template<const auto& Row, class Host> TPropValue GetRow(const TPropertyHost& h)
{
    return ToValue(Row.Read(static_cast<const typename std::remove_cvref_t<decltype(Row)>::Class&>(Host::Of(h))));
}

template<const auto& Row, class Host> bool SetRow(TPropertyHost& h, const TPropValue& value)
{
    typename std::remove_cvref_t<decltype(Row)>::Type v {};
    if (!FromValue(value, v))
        return false;
    (RowObject<Row, Host>(h).*Row.Set)(std::move(v));
    return true;
}

// The descriptor of a field under `name` (its published name when none is given).
template<const auto& Row, class Host = TOnControl> TPropertyDescriptor RowField(std::string_view name = {})
{
    using T = typename std::remove_cvref_t<decltype(Row)>::Type;
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(Row.Set)>, std::nullptr_t>) {
        return TPropertyDescriptor {}; // objects the control keeps have no value descriptor
    } else {
        const TEnumNames* e = EnumOf<T>();
        const TPropKind kind = Row.IsColor ? TPropKind::Color : KindOf<T>();
        const std::string_view type = Row.IsColor ? std::string_view("TColor") : e ? e->TypeName : TypeNameOf<T>();
        return TPropertyDescriptor {name.empty() ? Row.Published : name,
                                    kind,
                                    type,
                                    e,
                                    Row.Name,
                                    {},
                                    &GetRow<Row, Host>,
                                    &SetRow<Row, Host>,
                                    nullptr};
    }
}

// The descriptor of a field whose own setter (named in its row) does more than store.
template<const auto& Row, class Host = TOnControl> TPropertyDescriptor RowSetter(std::string_view sideEffect)
{
    TPropertyDescriptor d = RowField<Row, Host>();
    d.SideEffect = sideEffect;
    return d;
}

// A property that reads a field and writes it through an operation with more effect than the
// field's setter (SetFaceImage fits the control to the image).
template<const auto& Row, auto Operation, class Host = TOnControl>
TPropertyDescriptor RowOperation(std::string_view name, std::string_view sideEffect)
{
    TPropertyDescriptor d = RowField<Row, Host>(name);
    d.SideEffect = sideEffect;
    d.Set = [](TPropertyHost& h, const TPropValue& value) {
        typename std::remove_cvref_t<decltype(Row)>::Type v {};
        if (!FromValue(value, v))
            return false;
        (RowObject<Row, Host>(h).*Operation)(std::move(v));
        return true;
    };
    return d;
}

// The descriptor of a field under one of the GUI codes its row names (with the side effect of the
// row's own setter, if it has one).
template<const auto& Row, TPropCode Code, class Host = TOnControl>
TPropertyDescriptor RowCode(std::string_view sideEffect = {})
{
    static_assert(
        [] {
            for (TPropCode c : Row.Codes)
                if (c == Code)
                    return true;
            return false;
        }(),
        "the field's row does not name this code");
    TPropertyDescriptor d = RowField<Row, Host>(PropertyCodeInfo(Code).Name);
    d.SideEffect = sideEffect;
    return d;
}

} // namespace props

} // namespace uiforge
