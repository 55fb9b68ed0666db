#pragma once
// The design surface of a skin and its design controls: views of the document's elements. Each
// paints its element's picture, caption and flags, forwards presses and drags to the document, and
// reports the selection to the editor's status bar, group caption, inspector and tree.
#include "launcher/skin_editor/skin_document.h"
#include "launcher/skin_editor/ui/editor_context.h"
#include "launcher/skin_editor/ui/published_prop.h"

#include <QWidget>

#include <functional>
#include <string>

namespace launchsmith::skin {

using TMouseButtonEvent = std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)>;
using TMouseMoveEvent = std::function<void(Qt::KeyboardModifiers, int x, int y)>;

// A view of one element of the document.
class TDElementView : public QWidget, public IPublished {
    Q_OBJECT
public:
    TDElementView(QWidget* owner, TEditorContext& context, int id);
    ~TDElementView() override;

    int Id() const { return id_; }
    TSkinDocument& Document() const { return *context_.Document; }
    TSkinElement& Element() const { return Document().Element(id_); }

    // Takes the element's place and size and repaints.
    virtual void Sync();

    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void MouseMove(Qt::KeyboardModifiers shift, int x, int y);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    // Selects the element as a press at 0,0 would, then drops the press.
    void Click();
    // Shows the element's name and place in the editor's status bar, as after a move.
    void ReportPlace();

    std::vector<TPublishedProp> PublishedProps() override;

protected:
    // Only the left button selects and drags.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

    TEditorContext& context_;

private:
    void ReportSelection();

    int id_;
};

// The background: the surface the controls lie on.
class TDControlCanvas : public TDElementView {
    Q_OBJECT
public:
    TDControlCanvas(QWidget* owner, TEditorContext& context);

    void Sync() override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Base of the design controls of the launcher's elements.
class TDControl : public TDElementView {
    Q_OBJECT
public:
    TDControl(TDControlCanvas* owner, TEditorContext& context, int id);

    TDControlCanvas* DParent() const { return dparent_; }
    // Also puts the control on the surface or takes it off, as its element says.
    void Sync() override;

    // Entry points that the designer hook calls; wired to the control's own handlers.
    TMouseButtonEvent MyOnMouseDown;
    TMouseMoveEvent MyOnMouseMove;
    TMouseButtonEvent MyOnMouseUp;

    bool OnSurface() const { return parentWidget() != nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;

    // The caption, the "不可视" overlay and the selection mark that every element draws.
    void PaintCaption(QPainter& painter);
    void PaintOverlays(QPainter& painter);
    void PaintSelection(QPainter& painter);

private:
    void SetOnSurface(bool on);

    TDControlCanvas* dparent_;
};

// A launcher button: four state pictures.
class TDButton : public TDControl {
    Q_OBJECT
public:
    using TDControl::TDControl;

    // States 0 to 3: normal, hover, pressed, disabled.
    TQtPicturePtr Picture(int state) const;

protected:
    void paintEvent(QPaintEvent* event) override;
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
    using TDControl::TDControl;

    TQtPicturePtr Picture() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace launchsmith::skin
