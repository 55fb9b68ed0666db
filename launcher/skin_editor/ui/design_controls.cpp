#include "launcher/skin_editor/ui/design_controls.h"

#include "launcher/skin_editor/editor_texts.h"
#include "launcher/skin_editor/ui/skin_inspector.h"

#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTreeWidget>

#include <algorithm>

namespace launchsmith::skin {
namespace {

const QColor kGray(0x80, 0x80, 0x80);
const QColor kLime(0x00, 0xFF, 0x00);
const QColor kWhite(0xFF, 0xFF, 0xFF);

QColor MenuHighlight(const QWidget& w)
{
    return w.palette().color(QPalette::Highlight);
}

// Centred text: x = (width - text width) div 2, y = (height - height of "A") div 2; with a
// background colour the text's own box is filled first.
void DrawCentred(QPainter& painter, const QRect& area, const QString& text, const QColor* background)
{
    const QFontMetrics fm = painter.fontMetrics();
    const int textWidth = fm.horizontalAdvance(text);
    const int x = (area.width() - textWidth) / 2;
    const int y = (area.height() - fm.boundingRect(QStringLiteral("A")).height()) / 2;
    if (background)
        painter.fillRect(QRect(x, y, textWidth, fm.height()), *background);
    painter.setPen(Qt::black);
    painter.drawText(x, y + fm.ascent(), text);
}

void DrawSelectionMark(QPainter& painter, const QSize& size, const QColor& colour)
{
    QPen pen(colour);
    pen.setStyle(Qt::DashLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
}

// What a press reports: status text, group caption, inspector and the node in the tree.
void ReportSelection(TEditorContext& context, QWidget* sender, const std::string& name, int tag,
                     std::string_view format)
{
    if (context.EditorStatusBar) {
        context.EditorStatusBar->setText(
            Q(format).arg(Q(name), QString::number(sender->x()), QString::number(sender->y())));
    }
    if (context.EditorGroupBox)
        context.EditorGroupBox->setTitle(Q(kGroupSelected).arg(Q(name)));
    if (context.EditorInspector)
        context.EditorInspector->SetInstance(sender);
    if (context.Tree && context.Tree->topLevelItemCount() > 0) {
        QTreeWidgetItem* root = context.Tree->topLevelItem(0);
        if (tag >= 0 && tag < root->childCount())
            context.Tree->setCurrentItem(root->child(tag));
    }
}

TPublishedProp IntProp(const char* name, std::function<int()> get, std::function<void(int)> set)
{
    TPublishedProp p {name, TPublishedProp::TType::Int};
    p.GetInt = std::move(get);
    p.SetInt = std::move(set);
    return p;
}

TPublishedProp PictureProp(const char* name, std::function<TQtPicturePtr()> get, std::function<void(TQtPicturePtr)> set)
{
    TPublishedProp p {name, TPublishedProp::TType::Picture};
    p.GetPicture = std::move(get);
    p.SetPicture = std::move(set);
    return p;
}

// Left, top, width and height as the inspector names them.
void AddBoundsProps(std::vector<TPublishedProp>& props, QWidget* w)
{
    props.push_back(IntProp(
        "ELeft", [w] { return w->x(); }, [w](int v) { w->move(v, w->y()); }));
    props.push_back(IntProp(
        "GTop", [w] { return w->y(); }, [w](int v) { w->move(w->x(), v); }));
    props.push_back(IntProp(
        "HWidth", [w] { return w->width(); }, [w](int v) { w->resize(v, w->height()); }));
    props.push_back(IntProp(
        "IHeight", [w] { return w->height(); }, [w](int v) { w->resize(w->width(), v); }));
}

// Grows `w` to the picture's size (or to at least it) and answers the rectangle to draw into.
void TakeSize(QWidget& w, const TQtPicturePtr& picture, bool growOnly)
{
    if (!picture)
        return;
    QSize want(picture->Width(), picture->Height());
    if (growOnly)
        want = want.expandedTo(w.size());
    if (want != w.size())
        w.resize(want);
}

// The surface and the controls take their mouse the same way: only the left button selects and
// drags; the right one is left to the surface's menu.
template<class T> void ForwardPress(T& target, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QPoint at = event->position().toPoint();
    target.MouseDown(event->button(), event->modifiers(), at.x(), at.y());
}

template<class T> void ForwardMove(T& target, QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    target.MouseMove(event->modifiers(), at.x(), at.y());
}

template<class T> void ForwardRelease(T& target, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QPoint at = event->position().toPoint();
    target.MouseUp(event->button(), event->modifiers(), at.x(), at.y());
}

} // namespace

// ---- TDControlCanvas ----

TDControlCanvas::TDControlCanvas(QWidget* owner, TEditorContext& context) : QWidget(owner), context_(context)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    resize(100, 100);
}

void TDControlCanvas::SetPicture(TQtPicturePtr picture)
{
    picture_ = std::move(picture);
    update();
}

void TDControlCanvas::RestSelect()
{
    for (TDControl* c : context_.DControls) {
        c->boSelect = false;
        c->update();
    }
}

void TDControlCanvas::MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)
{
    RestSelect();
    SpotX = x;
    SpotY = y;
    boDown = true;
    boSelect = true;
    context_.SelectedObject = this;
    ReportSelection(context_, this, Name, Tag, kStatusSelected);
    update();
}

void TDControlCanvas::MouseMove(Qt::KeyboardModifiers, int x, int y)
{
    if (context_.SelectedObject != this)
        return;
    if (boDown && (x != SpotX || y != SpotY)) {
        move(std::max(kDragMinPos, this->x() + x - SpotX), std::max(kDragMinPos, this->y() + y - SpotY));
        if (context_.EditorStatusBar) {
            context_.EditorStatusBar->setText(
                Q(kStatusDragged).arg(Q(Name), QString::number(this->x()), QString::number(this->y())));
        }
    }
}

void TDControlCanvas::MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int)
{
    if (context_.EditorInspector)
        context_.EditorInspector->SetInstance(this);
    boDown = false;
    update();
}

void TDControlCanvas::Click()
{
    MouseDown(Qt::LeftButton, Qt::ShiftModifier, 0, 0);
    boDown = false;
}

std::vector<TPublishedProp> TDControlCanvas::PublishedProps()
{
    std::vector<TPublishedProp> props;
    props.push_back(PictureProp(
        "AImage", [this] { return picture_; }, [this](TQtPicturePtr p) { SetPicture(p); }));
    AddBoundsProps(props, this);
    return props;
}

void TDControlCanvas::paintEvent(QPaintEvent*)
{
    TakeSize(*this, picture_, true);
    QPainter painter(this);
    if (picture_)
        painter.drawImage(rect(), picture_->Image());
    if (!windowTitle().isEmpty()) {
        painter.fillRect(rect(), MenuHighlight(*this));
        DrawCentred(painter, rect(), windowTitle(), nullptr);
    }
    if (boSelect)
        DrawSelectionMark(painter, size(), MenuHighlight(*this));
}

void TDControlCanvas::mousePressEvent(QMouseEvent* event)
{
    ForwardPress(*this, event);
}

void TDControlCanvas::mouseMoveEvent(QMouseEvent* event)
{
    ForwardMove(*this, event);
}

void TDControlCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    ForwardRelease(*this, event);
}

void TDControlCanvas::enterEvent(QEnterEvent*)
{
    update();
}

void TDControlCanvas::leaveEvent(QEvent*)
{
    update();
}

// ---- TDControl ----

TDControl::TDControl(TDControlCanvas* owner, TEditorContext& context)
    : QWidget(owner), context_(context), dparent_(owner)
{
    resize(100, 100);
    setMouseTracking(true);
    MyOnMouseDown = [this](Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) { MouseDown(b, s, x, y); };
    MyOnMouseMove = [this](Qt::KeyboardModifiers s, int x, int y) { MouseMove(s, x, y); };
    MyOnMouseUp = [this](Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) { MouseUp(b, s, x, y); };
}

void TDControl::SetElementVisible(bool value)
{
    visible_ = value;
    update();
}

void TDControl::SetMyEna(bool value)
{
    ena_ = value;
    AdoptFaceSize();
    update();
}

void TDControl::MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)
{
    if (dparent_)
        dparent_->RestSelect();
    SpotX = x;
    SpotY = y;
    boDown = true;
    boSelect = true;
    context_.SelectedObject = this;
    ReportSelection(context_, this, Name, Tag, kStatusSelected);
    update();
}

void TDControl::MouseMove(Qt::KeyboardModifiers, int x, int y)
{
    if (context_.SelectedObject != this)
        return;
    if (boDown && (x != SpotX || y != SpotY)) {
        move(std::max(kDragMinPos, this->x() + x - SpotX), std::max(kDragMinPos, this->y() + y - SpotY));
        if (context_.EditorStatusBar) {
            context_.EditorStatusBar->setText(
                Q(kStatusDragged).arg(Q(Name), QString::number(this->x()), QString::number(this->y())));
        }
    }
    if (context_.EditorInspector)
        context_.EditorInspector->SetInstance(this);
}

void TDControl::MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int)
{
    if (context_.EditorInspector)
        context_.EditorInspector->SetInstance(this);
    boDown = false;
    update();
}

void TDControl::MouseEnter()
{
    boMove = true;
    update();
}

void TDControl::MouseLeave()
{
    boMove = false;
    update();
}

void TDControl::Click()
{
    MouseDown(Qt::LeftButton, Qt::ShiftModifier, 0, 0);
    boDown = false;
    boMove = false;
}

void TDControl::SetOnSurface(bool on)
{
    if (on == OnSurface())
        return;
    if (on) {
        setParent(dparent_);
        show();
    } else {
        hide();
        setParent(nullptr);
    }
}

std::vector<TPublishedProp> TDControl::PublishedProps()
{
    std::vector<TPublishedProp> props;
    TPublishedProp text {"Text", TPublishedProp::TType::Text};
    text.GetText = [this] { return Text; };
    text.SetText = [this](const QString& v) {
        Text = v;
        update();
    };
    props.push_back(std::move(text));
    TPublishedProp visible {"Visible", TPublishedProp::TType::Bool};
    visible.GetBool = [this] { return visible_; };
    visible.SetBool = [this](bool v) { SetElementVisible(v); };
    props.push_back(std::move(visible));
    AddBoundsProps(props, this);
    TPublishedProp ena {"MyEna", TPublishedProp::TType::Bool};
    ena.GetBool = [this] { return ena_; };
    ena.SetBool = [this](bool v) { SetMyEna(v); };
    props.push_back(std::move(ena));
    TPublishedProp checked {"Checked", TPublishedProp::TType::Bool};
    checked.GetBool = [this] { return checked_; };
    checked.SetBool = [this](bool v) { checked_ = v; };
    props.push_back(std::move(checked));
    return props;
}

void TDControl::PaintCaption(QPainter& painter)
{
    if (!Text.isEmpty()) {
        const QColor highlight = MenuHighlight(*this);
        DrawCentred(painter, rect(), Text, &highlight);
    }
}

void TDControl::PaintOverlays(QPainter& painter)
{
    if (!visible_) {
        painter.fillRect(rect(), kGray);
        DrawCentred(painter, rect(), Q(kMarkInvisible), nullptr);
    }
}

void TDControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!Text.isEmpty()) {
        painter.fillRect(rect(), visible_ ? MenuHighlight(*this) : kGray);
        DrawCentred(painter, rect(), Text, nullptr);
    }
    if (boSelect)
        DrawSelectionMark(painter, size(), visible_ ? kLime : kWhite);
}

void TDControl::mousePressEvent(QMouseEvent* event)
{
    ForwardPress(*this, event);
}

void TDControl::mouseMoveEvent(QMouseEvent* event)
{
    ForwardMove(*this, event);
}

void TDControl::mouseReleaseEvent(QMouseEvent* event)
{
    ForwardRelease(*this, event);
}

void TDControl::enterEvent(QEnterEvent*)
{
    MouseEnter();
}

void TDControl::leaveEvent(QEvent*)
{
    MouseLeave();
}

// ---- TDButton ----

void TDButton::SetPicture(int state, TQtPicturePtr picture)
{
    pictures_.at(static_cast<std::size_t>(state)) = std::move(picture);
    AdoptFaceSize();
    update();
}

TQtPicturePtr TDButton::Face(bool& sizing) const
{
    // The normal and the disabled face give the control their size; pressed and hover faces are
    // drawn at the control's size.
    sizing = false;
    if (MyEna()) {
        sizing = true;
        return pictures_[psDisabled] ? pictures_[psDisabled] : pictures_[psDown];
    }
    if (boDown)
        return pictures_[psDown];
    if (boMove)
        return pictures_[psHover];
    sizing = true;
    return pictures_[psNormal];
}

void TDButton::AdoptFaceSize()
{
    bool sizing = false;
    const TQtPicturePtr face = Face(sizing);
    if (sizing)
        TakeSize(*this, face, false);
}

std::vector<TPublishedProp> TDButton::PublishedProps()
{
    std::vector<TPublishedProp> props = TDControl::PublishedProps();
    static constexpr const char* kNames[] = {"AImage", "BMoveImage", "CDownImage", "DEnaPicture"};
    for (int state = 0; state < 4; ++state) {
        props.push_back(PictureProp(
            kNames[state], [this, state] { return Picture(state); },
            [this, state](TQtPicturePtr p) { SetPicture(state, std::move(p)); }));
    }
    return props;
}

void TDButton::paintEvent(QPaintEvent*)
{
    // 1. The face for the element's state.
    AdoptFaceSize();
    bool sizing = false;
    const TQtPicturePtr face = Face(sizing);
    QPainter painter(this);
    if (face)
        painter.drawImage(rect(), face->Image());
    // 2. to 5. Caption, "不可视", "禁用" and the selection mark.
    PaintCaption(painter);
    PaintOverlays(painter);
    if (MyEna()) {
        DrawCentred(painter, rect(), Q(kMarkDisabled), &kGray);
    }
    if (boSelect)
        DrawSelectionMark(painter, size(), ElementVisible() ? kLime : kWhite);
}

// ---- TDLabel ----

void TDLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!Text.isEmpty()) {
        painter.fillRect(rect(), MenuHighlight(*this));
        DrawCentred(painter, rect(), Text, nullptr);
    }
    PaintOverlays(painter);
    if (boSelect)
        DrawSelectionMark(painter, size(), ElementVisible() ? kLime : kWhite);
}

// ---- TDProgressBar ----

void TDProgressBar::SetPicture(TQtPicturePtr picture)
{
    picture_ = std::move(picture);
    AdoptFaceSize();
    update();
}

void TDProgressBar::AdoptFaceSize()
{
    TakeSize(*this, picture_, false);
}

std::vector<TPublishedProp> TDProgressBar::PublishedProps()
{
    std::vector<TPublishedProp> props = TDControl::PublishedProps();
    props.push_back(PictureProp(
        "AImage", [this] { return picture_; }, [this](TQtPicturePtr p) { SetPicture(p); }));
    return props;
}

void TDProgressBar::paintEvent(QPaintEvent*)
{
    AdoptFaceSize();
    QPainter painter(this);
    if (picture_)
        painter.drawImage(rect(), picture_->Image());
    PaintCaption(painter);
    PaintOverlays(painter);
    if (boSelect)
        DrawSelectionMark(painter, size(), ElementVisible() ? kLime : kWhite);
}

} // namespace launchsmith::skin
