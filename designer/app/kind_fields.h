#pragma once
// The fields a layout record holds for one control kind only (byte 0 of the record names the
// kind). Each kind has one function that fills a record from a control and one that applies a
// record to a control; a control whose class does not carry the kind is left alone.

#include <cstdint>

namespace uiforge {

class TDControl;
class TGuiManager;
class TLayoutRecord;
class TImageVal;
struct TLayoutImageLayer;

using TWriteKindFields = void (*)(const TDControl& control, TLayoutRecord& record);
using TApplyKindFields = void (*)(TDControl& control, const TLayoutRecord& record, TGuiManager& manager);

struct TKindFieldHandlers {
    uint8_t Kind;
    TWriteKindFields Write;
    TApplyKindFields Apply;
};

// The handlers of a kind code, or none for kinds without fields of their own.
const TKindFieldHandlers* FindKindFieldHandlers(uint8_t kind);

// By the control's ControlKind.
void WriteKindFields(const TDControl& control, TLayoutRecord& record);
// By the ControlKind the common step has just applied from the record.
void ApplyKindFields(TDControl& control, const TLayoutRecord& record, TGuiManager& manager);

// One pair per kind, each in its own kind_fields_<kind>.cpp.
void WriteButtonFields(const TDControl& control, TLayoutRecord& record);
void ApplyButtonFields(TDControl& control, const TLayoutRecord& record, TGuiManager& manager);
void WriteLabelFields(const TDControl& control, TLayoutRecord& record);
void ApplyLabelFields(TDControl& control, const TLayoutRecord& record, TGuiManager& manager);
void WriteEditFields(const TDControl& control, TLayoutRecord& record);
void ApplyEditFields(TDControl& control, const TLayoutRecord& record, TGuiManager& manager);
void WriteComboBoxFields(const TDControl& control, TLayoutRecord& record);
void ApplyComboBoxFields(TDControl& control, const TLayoutRecord& record, TGuiManager& manager);
void WriteWindowFields(const TDControl& control, TLayoutRecord& record);
void ApplyWindowFields(TDControl& control, const TLayoutRecord& record, TGuiManager& manager);
void WriteChatBotGridFields(const TDControl& control, TLayoutRecord& record);
void ApplyChatBotGridFields(TDControl& control, const TLayoutRecord& record, TGuiManager& manager);
void WriteBotWindowFields(const TDControl& control, TLayoutRecord& record);
void ApplyBotWindowFields(TDControl& control, const TLayoutRecord& record, TGuiManager& manager);
void WriteBotBelWindowFields(const TDControl& control, TLayoutRecord& record);
void ApplyBotBelWindowFields(TDControl& control, const TLayoutRecord& record, TGuiManager& manager);
void WriteWindowSliceFields(const TDControl& control, TLayoutRecord& record);
void ApplyWindowSliceFields(TDControl& control, const TLayoutRecord& record, TGuiManager& manager);
void WriteImageFields(const TDControl& control, TLayoutRecord& record);
void ApplyImageFields(TDControl& control, const TLayoutRecord& record, TGuiManager& manager);
void WriteGridFields(const TDControl& control, TLayoutRecord& record);
void ApplyGridFields(TDControl& control, const TLayoutRecord& record, TGuiManager& manager);
void WriteCheckBoxFields(const TDControl& control, TLayoutRecord& record);
void ApplyCheckBoxFields(TDControl& control, const TLayoutRecord& record, TGuiManager& manager);
void WritePageControlFields(const TDControl& control, TLayoutRecord& record);
void ApplyPageControlFields(TDControl& control, const TLayoutRecord& record, TGuiManager& manager);
void WriteBloodCellFields(const TDControl& control, TLayoutRecord& record);
void ApplyBloodCellFields(TDControl& control, const TLayoutRecord& record, TGuiManager& manager);
void WriteBloodFields(const TDControl& control, TLayoutRecord& record);
void ApplyBloodFields(TDControl& control, const TLayoutRecord& record, TGuiManager& manager);
void WriteSelChrInfoFields(const TDControl& control, TLayoutRecord& record);
void ApplySelChrInfoFields(TDControl& control, const TLayoutRecord& record, TGuiManager& manager);

// One animation layer as a record stores it (the common layers and the figure layers alike);
// applying checks the enum bytes.
TLayoutImageLayer LayerOf(const TImageVal& v);
void ApplyLayer(const TLayoutImageLayer& l, TImageVal& v);

} // namespace uiforge
