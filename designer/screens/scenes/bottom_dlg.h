#pragma once
// The bottom bar: the full-width strip of the game with its two panels (globes, channel switches;
// level, bars, menu and hero buttons), the chat box and the belt, and its preview of the client's
// anchoring rules.
#include "designer/editor/screen_table.h"
#include "designer/screens/scenes/bottom_preview.h"

#include <ctime>
#include <functional>

namespace uiforge {

class TBottomDlg final : public TTableScreen {
public:
    explicit TBottomDlg(TDControl* container);

    TDControl* GetChatScrollThumb() const { return Control("DBotDChatMove"); }
    TDControl* GetChatScrollUp() const { return Control("DBotDChatUp"); }
    TDControl* GetChatScrollDown() const { return Control("DBotDChatDown"); }

    // Handlers the build installs (public so the layout manager and tests can drive them).
    bool PreviewHPMP(int64_t& hp, int64_t& maxHp, int64_t& mp, int64_t& maxMp);
    bool PreviewBarValue(int64_t& value, int64_t& max);
    void PaintMapPosition(TDControl* sender, TDXDrawCanvas& canvas);
    void PaintLevel(TDControl* sender, TDXDrawCanvas& canvas);
    void PaintBelt(TDControl* sender, TDXDrawCanvas& canvas);
    void RegisterBottomPart(TDControl* sender, bool value);
    void ShiftChatChildren(int32_t delta, bool children);
    void DBottomEndDirectPaint(TDControl* sender, TDXDrawCanvas& canvas);

    // The local time the clock label shows; replaceable for tests.
    std::function<std::tm()> LocalTime;
    // Measures and draws the 16-point bold outlined texts (the canvas's text drawer by default).
    std::function<int32_t(TDXDrawCanvas&, std::string_view)> MeasureMark;
    std::function<void(TDXDrawCanvas&, const TPreviewText&)> DrawMark;

    const TPingPong& HPCounter() const { return hp_; }
    int32_t StoredChatWidth() const { return chatWidth_; }
    int32_t StoredChatHeight() const { return chatHeight_; }

protected:
    void AfterBuild(TGuiManager& manager) override;

private:
    TImageSource* Prguse(TDControl& via) const;
    void DrawMarks(TDXDrawCanvas& canvas, const TPreviewMarks& marks);

    TGuiManager* manager_ = nullptr;
    TPingPong hp_ {0, 500, false};
    TPingPong mp_ {0, 800, false};
    TPingPong bars_ {0, 300, false};
    int32_t chatWidth_ = 0;
    int32_t chatHeight_ = 0;
    // Last drawing rectangles of the chat box, the left and the right panel.
    TRect last_[3] {};
};

} // namespace uiforge
