#pragma once
// The render panel: shows the engine's frame and turns Qt input into the toolkit's events
// (through TInputRouter) with Windows virtual keys, GBK character bytes and the double-click
// model the controls expect. Also the Qt forms of the clipboard and the mouse capture.

#include <QImage>
#include <QPoint>
#include <QWidget>

#include <cstdint>
#include <string>

#include "designer/widgets/d_control.h"
#include "designer/widgets/widget_types.h"

namespace uiforge {

class TInputRouter;

// Windows virtual key of a Qt key (0 for keys without one).
uint16_t VirtualKeyOf(int qtKey);
TShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

class TRenderPanel : public QWidget {
    Q_OBJECT

public:
    explicit TRenderPanel(TInputRouter& router, QWidget* parent = nullptr);

    // Takes a finished frame (engine ARGB rows `stride` pixels apart) for display.
    void PresentFrame(const uint32_t* pixels, int32_t width, int32_t height, int32_t stride);
    const QImage& Frame() const { return frame_; }
    // Ends the presses on the panel whose releases it will not see: the controls get the releases
    // and nothing keeps the capture. A menu opening on the panel, the panel losing the focus, its
    // window going inactive and the panel being hidden (its window hidden or closed) do it.
    void EndPress();

signals:
    // A press on the panel ended: released, or ended by EndPress.
    void PressEnded();

protected:
    bool event(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    // Tab goes to the widgets, not to Qt's focus chain.
    bool focusNextPrevChild(bool next) override;

private:
    bool IsSecondClick(const QMouseEvent* event) const;

    TInputRouter& router_;
    QImage frame_;
    // The last press, to tell a double click the way the platform does.
    Qt::MouseButton lastPressButton_ = Qt::NoButton;
    quint64 lastPressTime_ = 0;
    QPoint lastPressPos_;
    bool lastPressWasDouble_ = false;
    bool lastEventWasPress_ = false;
};

// The clipboard through Qt; texts are GBK on the toolkit's side.
class TQtClipboard : public TClipboardPort {
public:
    void SetText(const std::string& gbk) override;
    std::string GetText() override;
};

// The mouse capture through Qt: grabs the mouse for the panel while a control holds it.
class TQtMouseCapture : public TMouseCapturePort {
public:
    explicit TQtMouseCapture(QWidget* panel) : panel_(panel) {}
    void SetCapture() override;
    void ReleaseCapture() override;

private:
    QWidget* panel_;
};

} // namespace uiforge
