/*
 * Turns a control's published properties into inspector rows, and applies typed text back to them.
 * InspectorRows walks the control as a property host, recursing into object-typed properties with
 * a dotted path and one level more depth. Each row takes its caption from the label dictionary,
 * its value as UTF-8 text, and its choices. SetInspectorValue refuses a centred window's computed
 * position, then parses the text by the property's kind and calls the setter on the host
 * FindProperty reports. It re-centres the window after an accepted change. Display and parsing
 * both use ValueLabels, so each label shown is also accepted back.
 */
#include "designer/editor/inspector_model.h"

#include "common/text_codec.h"
#include "designer/editor/designer_window_controller.h"
#include "designer/editor/gui_manager.h"
#include "designer/widgets/d_control.h"
#include "designer/widgets/design_mode.h"
#include "designer/widgets/property_codes.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <cstdio>
#include <unordered_map>

namespace uiforge {

namespace {

const std::unordered_map<std::string, std::string>& Dictionary()
{
    // Built once on first use. Keys are lower-cased, so lookups ignore ASCII case. Lines without
    // '=' are skipped, the value is everything after the first '=', and try_emplace keeps the
    // first of duplicate keys.
    static const std::unordered_map<std::string, std::string> dict = [] {
        std::unordered_map<std::string, std::string> d;
        for (const std::string& line : LabelDictionary()) {
            const std::size_t eq = line.find('=');
            if (eq != std::string::npos)
                d.try_emplace(AsciiLower(line.substr(0, eq)), line.substr(eq + 1));
        }
        return d;
    }();
    return dict;
}

// The colour names the inspector offers for a colour property, with their values ($00BBGGRR).
struct TColourName {
    std::string_view Name;
    uint32_t Value;
};
// Offered in this order; ColourByName returns the first name that matches ignoring ASCII case.
constexpr TColourName kColourNames[] = {
    {"clBlack", 0x000000},      {"clMaroon", 0x000080},  {"clGreen", 0x008000}, {"clOlive", 0x008080},
    {"clNavy", 0x800000},       {"clPurple", 0x800080},  {"clTeal", 0x808000},  {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},     {"clRed", 0x0000FF},     {"clLime", 0x00FF00},  {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},       {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},  {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0},
};

std::optional<uint32_t> ColourByName(std::string_view text)
{
    for (const TColourName& c : kColourNames)
        if (SameNameIgnoringAsciiCase(c.Name, text))
            return c.Value;
    return std::nullopt;
}

// Only these four controls get the special captions for GUI9000 and GUI9001.
bool IsModelWindow(const TDControl& c)
{
    return c.Name == "DSNoDress" || c.Name == "DFSNoDress" || c.Name == "DNoDressUS1" || c.Name == "DFNoDressUS1";
}

TNameColour ColourOf(const TPropertyDescriptor& d)
{
    switch (d.Kind) {
    case TPropKind::Integer:
    case TPropKind::Double: return TNameColour::Blue;
    case TPropKind::Text: return TNameColour::Green;
    case TPropKind::Enum:
        // Compared lower-cased, so these two enumerations show red and every other enumeration
        // maroon; Boolean, Color and Object names fall to black.
        return AsciiLower(d.Name) == "gui0400" || AsciiLower(d.Name) == "d_imagelib" ? TNameColour::Red
                                                                                     : TNameColour::Maroon;
    default: return TNameColour::Black;
    }
}

// What the inspector shows for each value of an enumeration, by ordinal: the value's label in the
// dictionary, or its own name where it has none or where the label would not tell it from another
// value of the same type.
std::vector<std::string> ValueLabels(const TEnumNames& names)
{
    std::vector<std::string> labels;
    for (uint8_t i = 0; i < names.Count; ++i)
        labels.push_back(InspectorCaption(names.Names[i]));
    // If two values share the label "Left", both show their own names; a label that equals another
    // value's own name, ignoring case, also makes its value show its own name.
    std::vector<bool> ambiguous(labels.size(), false);
    for (std::size_t i = 0; i < labels.size(); ++i)
        for (std::size_t j = 0; j < labels.size(); ++j)
            if (i != j && (labels[i] == labels[j] || SameNameIgnoringAsciiCase(labels[i], names.Names[j])))
                ambiguous[i] = true;
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (ambiguous[i])
            labels[i] = std::string(names.Names[i]);
    return labels;
}

std::string ValueText(const TPropertyDescriptor& d, const TPropValue& v)
{
    // Texts are held as GBK and shown as UTF-8.
    if (const auto* s = std::get_if<std::string>(&v))
        return common::GbkToUtf8(*s);
    if (const auto* f = std::get_if<double>(&v)) {
        char buf[32];
        // %g keeps six significant digits, so 0.1234567 shows as 0.123457.
        std::snprintf(buf, sizeof buf, "%g", *f);
        return buf;
    }
    const int64_t n = std::get<int64_t>(v);
    switch (d.Kind) {
    case TPropKind::Boolean: return n != 0 ? "True" : "False";
    case TPropKind::Color: {
        char buf[16];
        // The value is cut to 32 bits and shown as eight hex digits, so -1 shows as $FFFFFFFF.
        std::snprintf(buf, sizeof buf, "$%08X", unsigned(uint32_t(n)));
        return buf;
    }
    case TPropKind::Enum:
        // An ordinal without a value name shows as the plain number.
        if (d.Enum != nullptr && n >= 0 && n < d.Enum->Count)
            return ValueLabels(*d.Enum)[std::size_t(n)];
        return std::to_string(n);
    default: return std::to_string(n);
    }
}

// The published properties of a host, one per name (a class's own descriptor over its base's).
std::vector<const TPropertyDescriptor*> Published(const TPropertyHost& host)
{
    std::vector<const TPropertyDescriptor*> out;
    // A later descriptor with an already seen name replaces the earlier one in place, so the row
    // keeps the first one's position.
    host.Properties().ForEach([&](const TPropertyDescriptor& d) {
        for (auto& seen : out)
            if (SameNameIgnoringAsciiCase(seen->Name, d.Name)) {
                seen = &d;
                return;
            }
        out.push_back(&d);
    });
    return out;
}

// The position rows of a centred window: where it stands is worked out from its parent.
constexpr const char* kCentredNote = "居中：位置由父窗口计算，不能修改";

bool IsComputedPosition(const TDControl& control, std::string_view path)
{
    return (path == "GUI0100.ALeft" || path == "GUI0100.BTop") && PositionIsComputed(control);
}

void AddRows(TDControl& control, TPropertyHost& host, const std::string& prefix, int depth,
             std::vector<TInspectorRow>& rows)
{
    for (const TPropertyDescriptor* d : Published(host)) {
        // The controller's filter decides which properties are listed for this control.
        if (!TDesignerWindowController::InspectorLists(control, d->Name))
            continue;
        TInspectorRow row;
        row.Name = std::string(d->Name);
        row.Path = prefix + row.Name;
        row.Kind = d->Kind;
        row.Depth = depth;
        row.Colour = ColourOf(*d);
        row.Caption = InspectorCaption(row.Name);
        if (IsModelWindow(control) && row.Name == "GUI9000")
            row.Caption = "男女背景相同";
        if (IsModelWindow(control) && row.Name == "GUI9001")
            row.Caption = "隐藏头发";
        if (d->Enum != nullptr)
            row.Choices = ValueLabels(*d->Enum);
        // A Boolean is chosen as an enumeration is, never typed.
        if (d->Kind == TPropKind::Boolean)
            row.Choices = {"False", "True"};
        if (d->Kind == TPropKind::Color)
            for (const TColourName& c : kColourNames)
                row.Choices.emplace_back(c.Name);
        if (d->Kind == TPropKind::Object) {
            TPropertyHost* object = d->Object != nullptr ? d->Object(host) : nullptr;
            row.Value = InspectorCaption("(" + std::string(d->TypeName) + ")");
            // Kept as an index because the recursion may reallocate rows; rows[at] is looked up
            // again afterwards.
            const std::size_t at = rows.size();
            rows.push_back(std::move(row));
            if (object != nullptr)
                AddRows(control, *object, rows[at].Path + ".", depth + 1, rows);
            // An object row is shown bold only when at least one of its sub-properties was listed.
            rows[at].HasChildren = rows.size() > at + 1;
            continue;
        }
        if (d->Get != nullptr)
            row.Value = ValueText(*d, d->Get(host));
        if (IsComputedPosition(control, row.Path)) {
            row.ReadOnly = true;
            row.Note = kCentredNote;
        }
        rows.push_back(std::move(row));
    }
}

// Only spaces are trimmed. "-$1F" gives -31, and "0x10" gives 16. A bare "0x" keeps its 'x', which
// makes from_chars fail. A sign after the prefix, or a magnitude beyond int64_t, gives nullopt.
std::optional<int64_t> ParseInteger(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    int base = 10;
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    if (!text.empty() && text.front() == '$') {
        base = 16;
        text.remove_prefix(1);
    } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return negative ? -value : value;
}

bool SetValue(TDControl& control, std::string_view path, std::string_view text)
{
    TPropertyHost* owner = nullptr;
    // A dotted path may name a sub-object's property; owner is the host the setter is called on.
    const TPropertyDescriptor* d = FindProperty(control, path, &owner);
    if (d == nullptr || d->Set == nullptr)
        return false;
    const std::string_view name = d->Name;
    switch (d->Kind) {
    case TPropKind::Integer:
    case TPropKind::Color: {
        std::optional<int64_t> n = ParseInteger(text);
        if (!n && d->Kind == TPropKind::Color)
            if (std::optional<uint32_t> named = ColourByName(text))
                n = *named;
        // Names match ignoring ASCII case; text that is not a number, or a negative number,
        // becomes 0 here instead of being refused.
        if (SameNameIgnoringAsciiCase(name, "CWidth") || SameNameIgnoringAsciiCase(name, "DHeight"))
            n = n && *n >= 0 ? *n : 0;
        // A colour is 32 bits whichever way it is written: -1 is $FFFFFFFF.
        if (n && d->Kind == TPropKind::Color && *n < 0 && *n >= INT32_MIN)
            *n += int64_t(1) << 32;
        // The setter refuses a number its field cannot hold, so the old value stays.
        return n && d->Set(*owner, *n);
    }
    case TPropKind::Boolean:
        // Only these six spellings are taken.
        if (text == "True" || text == "true" || text == "1")
            return d->Set(*owner, int64_t(1));
        if (text == "False" || text == "false" || text == "0")
            return d->Set(*owner, int64_t(0));
        return false;
    case TPropKind::Enum:
        // A value is offered by its label; its own name is taken as well.
        if (d->Enum != nullptr) {
            const std::vector<std::string> labels = ValueLabels(*d->Enum);
            // The label or the value's own name must match exactly, case included; otherwise the
            // text is read as an ordinal, whose range the setter decides.
            for (uint8_t i = 0; i < d->Enum->Count; ++i)
                if (labels[i] == text || d->Enum->Names[i] == text)
                    return d->Set(*owner, int64_t(i));
        }
        if (std::optional<int64_t> n = ParseInteger(text))
            return d->Set(*owner, *n);
        return false;
    case TPropKind::Double: {
        double v = 0;
        // The whole text must be a number: leading spaces or a '+' make from_chars fail or leave
        // bytes unread.
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        return ec == std::errc() && end == text.data() + text.size() && d->Set(*owner, v);
    }
    case TPropKind::Text: return d->Set(*owner, common::Utf8ToGbk(text));
    case TPropKind::Object: return false;
    }
    return false;
}

} // namespace

std::string InspectorCaption(std::string_view name)
{
    auto it = Dictionary().find(AsciiLower(name));
    return it != Dictionary().end() ? it->second : std::string(name);
}

std::vector<TInspectorRow> InspectorRows(TDControl& control)
{
    std::vector<TInspectorRow> rows;
    AddRows(control, control, {}, 0, rows);
    return rows;
}

bool SetInspectorValue(TDControl& control, std::string_view path, std::string_view text)
{
    // Checked before any parsing, so a computed position is never written.
    if (IsComputedPosition(control, path))
        return false;
    const bool accepted = SetValue(control, path, text);
    // Re-centred only after an accepted value, so a refused value leaves the window as it was.
    if (accepted)
        KeepCentred(control);
    return accepted;
}

} // namespace uiforge
