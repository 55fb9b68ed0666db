#pragma once
// TDMemo: the multi-line text widget. Its lines are visual lines of word-wrapped paragraphs; each
// carries a line-end mark (13: ends its paragraph, 0: the paragraph goes on). The caret and the
// selection anchor are a line and a column counted in wide characters of the stored line. An
// optional scroll bar of the same screen follows the top line.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "designer/widgets/d_edit.h"

namespace uiforge {

class TDMemo;
class TDUpDown;

// The memo's lines. Stored texts hold no CR or LF, and an empty text is kept as one TAB, so an
// empty line reads as "" while its stored length is 1. Texts at this interface are GBK.
class TDMemoStringList {
public:
    static constexpr int32_t kHardEnd = 13;
    static constexpr int32_t kSoftEnd = 0;

    explicit TDMemoStringList(TDMemo* memo) : DMemo(memo) {}

    int32_t Count() const { return static_cast<int32_t>(lines_.size()); }
    // AddObject (s, 13), then the memo wraps that paragraph with the caret at its end.
    void Add(const std::string& gbk);
    void AddObject(const std::string& gbk, int32_t mark);
    void InsertObject(int32_t index, const std::string& gbk, int32_t mark);
    void Put(int32_t index, const std::string& gbk);
    // The stored text without TABs; empty for an index out of range.
    std::string Get(int32_t index) const;
    int32_t Objects(int32_t index) const;
    void SetObjects(int32_t index, int32_t mark);
    void Delete(int32_t index);
    void Assign(const TDMemoStringList& source);
    void Clear();
    // Every line with one CR after each hard-ended line.
    std::string GetText() const;
    // One text line per paragraph, CR LF line ends; false when the file cannot be written.
    bool SaveToFile(const std::string& fileName) const;
    // Clear, then each text line of the file becomes one paragraph; a missing file leaves it empty.
    void LoadFromFile(const std::string& fileName);

    // The lines as the memo edits them: wide characters, TAB for empty.
    const std::u16string& Stored(int32_t index) const { return lines_[static_cast<size_t>(index)].Text; }
    void PutStored(int32_t index, std::u16string text);
    void InsertStored(int32_t index, std::u16string text, int32_t mark);

    TDMemo* DMemo;

private:
    struct TLine {
        std::u16string Text;
        int32_t Mark = 0;
    };
    static std::u16string Clean(std::u16string text);

    std::vector<TLine> lines_;
};

class TDMemo : public TDCustomEdit {
public:
    static constexpr int32_t kLineHeight = 14;
    // A paragraph wraps so that no line is wider than Width - kWrapMargin.
    static constexpr int32_t kWrapMargin = 20;

    explicit TDMemo(TComponent* owner);
    ~TDMemo() override;

    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }

    TDMemoStringList& Lines() { return *lines_; }
    const TDMemoStringList& Lines() const { return *lines_; }
    // All lines as GBK bytes, with one CR after each hard-ended line.
    std::string Text() const { return lines_->GetText(); }

    void SetUpDown(TDUpDown* value);
    TDUpDown* UpDown() const;

    bool KeyPress(char& key) override;
    bool KeyDown(uint16_t& key, TShiftState shift) override;
    bool TakesKeyDown() const override { return !ReadOnly; }
    bool KeyUp(uint16_t& key, TShiftState shift) override;
    bool MouseDown(const TMouseEvent& e) override;
    bool MouseMove(const TMouseEvent& e) override;
    void MouseUpBegins(const TMouseEvent& e) override;
    bool VisibleChanged(bool visible) override;
    bool HasSelection() const override;
    void DirectPaint(TDXDrawCanvas& canvas, const TRect& clip) override;

    void Reflow(int32_t line, int32_t pos);
    void CollapseSelection(bool scroll);
    void MoveCaret(uint16_t key);
    bool DeleteSelection();
    std::string GetSelText();
    void Changed();
    int32_t VisibleLines() const { return (Height - 1) / kLineHeight; }

    TOnClick OnChange;

    // ---- fields: read by everyone, written by the class; TDMemoFields lists the stored, inspected
    // and published ones ----
    TFieldValue<TColor, TDMemo> FrameColor {0};
    // the background, black
    TFieldValue<TColor, TDMemo> Color {0};
    void SetColor(TColor value) { Color = std::move(value); }
    TFieldValue<uint32_t, TDMemo> FBlinkTick {0};
    TFieldValue<bool, TDMemo> FCaretShown {false};
    TFieldValue<int32_t, TDMemo> FTopLine {0};
    void SetFTopLine(int32_t value) { FTopLine = std::move(value); }
    TFieldValue<int32_t, TDMemo> FCaretCol {0};
    void SetFCaretCol(int32_t value) { FCaretCol = std::move(value); }
    TFieldValue<int32_t, TDMemo> FCaretLine {0};
    void SetFCaretLine(int32_t value) { FCaretLine = std::move(value); }
    TFieldValue<int32_t, TDMemo> FAnchorLine {0};
    TFieldValue<std::string, TDMemo> FDBCSBuffer {std::string()};
    TFieldValue<bool, TDMemo> FDBCSPending {false};
    TFieldValue<int32_t, TDMemo> FDBCSCount {0};
    TFieldValue<bool, TDMemo> boTransparent {false};
    TFieldValue<int32_t, TDMemo> MaxLength {0};
    TFieldValue<bool, TDMemo> FMouseSelecting {false};
    TFieldValue<bool, TDMemo> FShiftSelecting {false};

private:
    TFieldValue<int32_t, TDMemo> FAnchorCol {0};
    TFieldValue<uint32_t, TDMemo> FScrollTick {0};

protected:
    // The clipboard prefixes of cut, copy and paste.
    struct TClipPrefixes {
        const char* Cut;
        const char* Copy;
        const char* Paste;
    };
    virtual TClipPrefixes ClipPrefixes() const;
    // Whether Enter may split a line / a completed character may be typed (the memo's byte limit).
    virtual bool AcceptEnter();
    virtual bool AcceptChar(char16_t c, bool doubleByte);
    // Decides what of a pasted segment goes in: the segment (maybe cut), or nothing to end the
    // paste. It may type the segment itself instead (set `inserted` when that changed the text).
    virtual std::optional<std::u16string> LimitPasteSegment(size_t index, std::u16string segment, bool& inserted);
    virtual void AfterPaste() {}
    // Where the lines start inside the rectangle and how the lines and the caret are drawn.
    struct TPaintStyle {
        int32_t TextLeft;
        int32_t TextTop;
        // The notice way: lines only when transparent, cut to the painted part, never a selection.
        bool LinesOnlyWhenTransparent;
        uint32_t CaretColor;
        bool CaretOnlyWhenEnabled;
    };
    virtual TPaintStyle PaintStyle() const;

    void Paste();
    void CapCaretLine();
    // Pixel width of stored characters [from, to) of a line; TABs take no room.
    int32_t StoredWidth(int32_t line, int32_t from, int32_t to) const;
    int32_t TextWidth(std::u16string_view text) const;
    int32_t StoredLength(int32_t line) const;
    // The line's text as edited: an empty line's TAB placeholder is no character of the text.
    std::u16string Editable(int32_t line) const;
    int32_t ColumnFromX(int32_t line, int32_t x) const;
    void ClickToCaret(int32_t x, int32_t y);
    void DragToCaret(int32_t x, int32_t y);
    void PaintScrollState();
    void ResetDbcs();

    // Not owned: another control of the screen, which may go first.
    TControlRef FUpDown;

private:
    // A typed character goes into the caret line (or the first line) and the paragraph rewraps.
    void InsertTyped(char16_t c);
    void SplitLine();
    // Ends Backspace or Delete when a line became empty; the key passes on.
    void RemoveEmptiedLine();
    bool Backspace();
    bool DeleteForward();

    std::unique_ptr<TDMemoStringList> lines_;
};

namespace TDMemoFields {
inline constexpr auto FrameColor = FieldRow(&TDMemo::FrameColor, "FrameColor").Publish().Color();
inline constexpr auto boTransparent = FieldRow(&TDMemo::boTransparent, "boTransparent").Publish();
inline constexpr auto MaxLength = FieldRow(&TDMemo::MaxLength, "MaxLength").Publish();
} // namespace TDMemoFields

} // namespace uiforge
