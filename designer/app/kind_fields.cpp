/*
 * Routes per-kind layout fields by a control's ControlKind. A fixed table pairs each kind that has
 * fields of its own with a writer, which copies them from a control into a layout record, and an
 * applier, which copies them back. WriteKindFields and ApplyKindFields look the kind up and call
 * the matching entry, doing nothing for kinds not in the table. LayerOf and ApplyLayer convert one
 * image layer between a TImageVal and a TLayoutImageLayer, with the two enums stored as bytes.
 */
#include "designer/app/kind_fields.h"

#include <array>

#include "designer/app/layout_record.h"
#include "designer/widgets/control_kinds.h"
#include "designer/widgets/d_control.h"
#include "designer/widgets/val_unit.h"

namespace uiforge {

namespace {

// One line per kind that has fields of its own.
constexpr std::array kHandlers {
    TKindFieldHandlers {ControlKinds::Button, &WriteButtonFields, &ApplyButtonFields},
    TKindFieldHandlers {ControlKinds::Label, &WriteLabelFields, &ApplyLabelFields},
    TKindFieldHandlers {ControlKinds::Image, &WriteImageFields, &ApplyImageFields},
    TKindFieldHandlers {ControlKinds::Grid, &WriteGridFields, &ApplyGridFields},
    TKindFieldHandlers {ControlKinds::CheckBox, &WriteCheckBoxFields, &ApplyCheckBoxFields},
    TKindFieldHandlers {ControlKinds::Edit, &WriteEditFields, &ApplyEditFields},
    TKindFieldHandlers {ControlKinds::ComboBox, &WriteComboBoxFields, &ApplyComboBoxFields},
    TKindFieldHandlers {ControlKinds::Window, &WriteWindowFields, &ApplyWindowFields},
    TKindFieldHandlers {ControlKinds::ChatBotGrid, &WriteChatBotGridFields, &ApplyChatBotGridFields},
    TKindFieldHandlers {ControlKinds::BotWindow, &WriteBotWindowFields, &ApplyBotWindowFields},
    TKindFieldHandlers {ControlKinds::BotBelWindow, &WriteBotBelWindowFields, &ApplyBotBelWindowFields},
    TKindFieldHandlers {ControlKinds::WindowSlice, &WriteWindowSliceFields, &ApplyWindowSliceFields},
    TKindFieldHandlers {ControlKinds::PageControl, &WritePageControlFields, &ApplyPageControlFields},
    TKindFieldHandlers {ControlKinds::BloodCell, &WriteBloodCellFields, &ApplyBloodCellFields},
    TKindFieldHandlers {ControlKinds::Blood, &WriteBloodFields, &ApplyBloodFields},
    TKindFieldHandlers {ControlKinds::SelChrInfo, &WriteSelChrInfoFields, &ApplySelChrInfoFields},
};

} // namespace

// Scans all sixteen entries in order and returns the first whose Kind matches, so a repeated kind
// in the table would never be reached.
const TKindFieldHandlers* FindKindFieldHandlers(uint8_t kind)
{
    for (const TKindFieldHandlers& h : kHandlers)
        if (h.Kind == kind)
            return &h;
    return nullptr;
}

void WriteKindFields(const TDControl& control, TLayoutRecord& record)
{
    // Kinds without an entry write nothing here; the record keeps whatever the caller already put
    // in it.
    if (const TKindFieldHandlers* h = FindKindFieldHandlers(control.ControlKind))
        h->Write(control, record);
}

void ApplyKindFields(TDControl& control, const TLayoutRecord& record, TGuiManager& manager)
{
    // Kinds without an entry leave the control unchanged here.
    if (const TKindFieldHandlers* h = FindKindFieldHandlers(control.ControlKind))
        h->Apply(control, record, manager);
}

TLayoutImageLayer LayerOf(const TImageVal& v)
{
    TLayoutImageLayer l;
    l.ALeft = v.ALeft;
    l.BTop = v.BTop;
    l.ImageIdx = v.ImageIdx;
    l.ImageCount = v.ImageCount;
    l.OffSetX = v.OffSetX;
    l.OffSetY = v.OffSetY;
    l.ImageTime = v.ImageTime;
    l.Blend = v.Blend;
    // Both enums are narrowed to a byte by plain casts; ApplyLayer does not cast them back
    // directly.
    l.DrawMode = uint8_t(v.DrawMode);
    l.ImageLib = uint8_t(v.ImageLib);
    return l;
}

void ApplyLayer(const TLayoutImageLayer& l, TImageVal& v)
{
    v.ALeft = l.ALeft;
    v.BTop = l.BTop;
    v.ImageIdx = l.ImageIdx;
    v.ImageCount = l.ImageCount;
    v.OffSetX = l.OffSetX;
    v.OffSetY = l.OffSetY;
    v.ImageTime = l.ImageTime;
    v.Blend = l.Blend;
    // The stored bytes go back through CheckedEnum, which is given an enum value and the field's
    // name along with the byte, rather than through a plain cast.
    v.DrawMode = CheckedEnum<TDrawMode>(l.DrawMode, TDrawMode::HGE_Add, "DrawMode");
    v.ImageLib = CheckedEnum<TImageLib>(l.ImageLib, TImageLib::csNone, "ImageLib");
}

} // namespace uiforge
