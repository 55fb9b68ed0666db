#pragma once
// The design surface of a skin and its design controls: each paints its element's picture, caption
// and flags, can be selected and dragged, and reports the selection to the editor's status bar,
// group caption, inspector and tree.
#include "launcher/skin_editor/skin_types.h"
#include "launcher/skin_editor/ui/editor_context.h"
#include "launcher/skin_editor/ui/published_prop.h"

#include <QWidget>

#include <array>
#include <functional>
#include <string>

namespace launchsmith::skin {

// Lower bound of a plain drag: a control never goes further left or up than this.
inline constexpr int kDragMinPos = -10;

using TMouseButtonEvent = std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)>;
using TMouseMoveEvent = std::function<void(Qt::KeyboardModifiers, int x, int y)>;

// The background: the surface the controls lie on.
class TDControlCanvas : public QWidget, public IPublished {
    Q_OBJECT
public:
    TDControlCanvas(QWidget* owner, TEditorContext& context);

    std::string Name; // the background record's name
    int SpotX = 0;
    int SpotY = 0;
    bool boDown = false;
    std::uint8_t ComType = lcBack;
    bool boSelect = false;
    int Tag = 0; // index of the background node among the root's children

    TQtPicturePtr Picture() const { return picture_; }
    void SetPicture(TQtPicturePtr picture);

    // Clears the selection mark of every design control.
    void RestSelect();
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void MouseMove(Qt::KeyboardModifiers shift, int x, int y);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    // Selects the surface as a press at 0,0 would, then drops the press.
    void Click();

    std::vector<TPublishedProp> PublishedProps() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    TEditorContext& context_;
    TQtPicturePtr picture_;
};

// Base of the design controls of the launcher's elements.
class TDControl : public QWidget, public IPublished {
    Q_OBJECT
public:
    TDControl(TDControlCanvas* owner, TEditorContext& context);

    std::string Name;
    QString Text;
    TDControlCanvas* DParent() const { return dparent_; }
    bool ElementVisible() const { return visible_; }
    void SetElementVisible(bool value);
    bool MyEna() const { return ena_; }
    void SetMyEna(bool value);
    bool Checked() const { return checked_; }
    void SetChecked(bool value) { checked_ = value; }

    int SpotX = 0;
    int SpotY = 0;
    bool boDown = false;
    bool boMove = false;
    std::uint8_t ComType = lcButMin;
    bool boSelect = false;
    int Tag = 0; // index of the control's node among the root's children

    // Entry points that the designer hook calls; wired to the control's own handlers.
    TMouseButtonEvent MyOnMouseDown;
    TMouseMoveEvent MyOnMouseMove;
    TMouseButtonEvent MyOnMouseUp;

    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void MouseMove(Qt::KeyboardModifiers shift, int x, int y);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void MouseEnter();
    void MouseLeave();
    void Click();

    // Gives the control the size of the picture it shows, where that picture sets the size.
    virtual void AdoptFaceSize() {}

    // Puts the control back on the surface, or takes it off (it keeps its state meanwhile).
    void SetOnSurface(bool on);
    bool OnSurface() const { return parentWidget() != nullptr; }

    std::vector<TPublishedProp> PublishedProps() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

    // The "不可视" overlay and the selection mark that every element draws last.
    void PaintOverlays(QPainter& painter);
    void PaintCaption(QPainter& painter);

    TEditorContext& context_;

private:
    TDControlCanvas* dparent_;
    bool visible_ = false;
    bool ena_ = false;
    bool checked_ = false;
};

// A launcher button: four state pictures.
class TDButton : public TDControl {
    Q_OBJECT
public:
    TDButton(TDControlCanvas* owner, TEditorContext& context) : TDControl(owner, context) {}

    // States 0 to 3: normal, hover, pressed, disabled.
    TQtPicturePtr Picture(int state) const { return pictures_.at(static_cast<std::size_t>(state)); }
    void SetPicture(int state, TQtPicturePtr picture);
    void AdoptFaceSize() override;

    std::vector<TPublishedProp> PublishedProps() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The picture for the current state; `sizing` tells whether it gives the control its size.
    TQtPicturePtr Face(bool& sizing) const;

    std::array<TQtPicturePtr, 4> pictures_;
};

// A text element of the launcher: list, notice box, check and radio boxes and the like.
class TDLabel : public TDControl {
    Q_OBJECT
public:
    using TDControl::TDControl;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A progress bar: one picture.
class TDProgressBar : public TDControl {
    Q_OBJECT
public:
    TDProgressBar(TDControlCanvas* owner, TEditorContext& context) : TDControl(owner, context) {}

    TQtPicturePtr Picture() const { return picture_; }
    void SetPicture(TQtPicturePtr picture);
    void AdoptFaceSize() override;

    std::vector<TPublishedProp> PublishedProps() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TQtPicturePtr picture_;
};

} // namespace launchsmith::skin
