/*
 * Design views of skin elements: each widget holds only an element id and reads its record from
 * the shared TSkinDocument through the editor context, entering itself in the context's Views map
 * so a selected id can be turned back into a widget. Presses, drags and releases go to the
 * document as Press, DragTo and Release, and the view then reports the selection to the editor's
 * panels. Pictured elements call FitToFace before drawing, then paint picture, caption, overlays
 * and selection mark in that order, each layer over the one before.
 */
#include "launcher/skin_editor/ui/design_controls.h"

#include "launcher/skin_editor/editor_texts.h"
#include "launcher/skin_editor/ui/skin_inspector.h"

#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTreeWidget>

#include <optional>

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
    // Integer division: a 158-wide area with 60-wide text gives x = 49; text wider than the area
    // gives a negative x and is clipped on both sides.
    const int x = (area.width() - textWidth) / 2;
    // y is the top of the text, taken from the height of "A", so the baseline is drawn at y plus
    // the ascent.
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
    // One less than the size so the right and bottom lines fall inside the widget with a one-pixel
    // pen.
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
}

void DrawPicture(QPainter& painter, const QRect& area, const TSkinPicturePtr& picture)
{
    // An empty slot or anything AsQtPicture cannot turn into a drawable draws nothing; otherwise
    // the image is scaled to the whole area.
    if (const TQtPicturePtr drawable = AsQtPicture(picture))
        painter.drawImage(area, drawable->Image());
}

// Where a left-button press or release happened; other buttons are left to the surface's menu.
std::optional<QPoint> LeftButtonAt(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        // Ignored so the event travels on to the parent widget.
        event->ignore();
        return std::nullopt;
    }
    return event->position().toPoint();
}

TPublishedProp IntProp(const char* name, std::function<int()> get, std::function<void(int)> set)
{
    TPublishedProp p {name, TPublishedProp::TType::Int};
    p.GetInt = std::move(get);
    p.SetInt = std::move(set);
    return p;
}

TPublishedProp BoolProp(const char* name, std::function<bool()> get, std::function<void(bool)> set)
{
    TPublishedProp p {name, TPublishedProp::TType::Bool};
    p.GetBool = std::move(get);
    p.SetBool = std::move(set);
    return p;
}

} // namespace

QWidget* TEditorContext::SelectedObject() const
{
    // Without a document there is no selection; otherwise the document's selected id goes through
    // View to its widget.
    return Document ? View(Document->Selected()) : nullptr;
}

// ---- TDElementView ----

TDElementView::TDElementView(QWidget* owner, TEditorContext& context, int id)
    : QWidget(owner), context_(context), id_(id)
{
    context_.Views[id_] = this;
}

TDElementView::~TDElementView()
{
    const auto it = context_.Views.find(id_);
    // Erases only its own entry, so destroying a replaced view does not remove the view that took
    // its id.
    if (it != context_.Views.end() && it->second == this)
        context_.Views.erase(it);
}

void TDElementView::Sync()
{
    const TCompInfo& rec = Element().Rec;
    // Geometry is relative to the parent widget, so the record's Left and Top are coordinates on
    // the surface.
    setGeometry(rec.Left, rec.Top, rec.Width, rec.Height);
    update();
}

void TDElementView::ReportSelection()
{
    // What a press reports: status text, group caption, inspector and the node in the tree.
    const TCompInfo& rec = Element().Rec;
    if (context_.EditorStatusBar) {
        context_.EditorStatusBar->SetStatus(
            Q(kStatusSelected).arg(Q(rec.sName), QString::number(rec.Left), QString::number(rec.Top)));
    }
    if (context_.EditorGroupBox)
        context_.EditorGroupBox->setTitle(Q(kGroupSelected).arg(Q(rec.sName)));
    if (context_.EditorInspector)
        context_.EditorInspector->SetInstance(this);
    // The element's node has the element's id as its index among the root's children.
    if (context_.Tree && context_.Tree->topLevelItemCount() > 0) {
        QTreeWidgetItem* root = context_.Tree->topLevelItem(0);
        if (id_ >= 0 && id_ < root->childCount())
            context_.Tree->setCurrentItem(root->child(id_));
    }
}

void TDElementView::MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)
{
    // The document takes the press first, so the report below shows the new selection and place.
    Document().Press(id_, x, y);
    ReportSelection();
}

void TDElementView::MouseMove(Qt::KeyboardModifiers, int x, int y)
{
    // Controls track the mouse with no button held, so moves arrive over every view; only the view
    // of the selected element acts on them.
    if (Document().Selected() != id_)
        return;
    // The status bar is updated only when DragTo reports that the element moved.
    if (Document().DragTo(id_, x, y))
        ReportPlace();
    // The background is left out of this inspector refresh; other elements show their new place
    // there while being dragged.
    if (id_ != kBackgroundElement && context_.EditorInspector)
        context_.EditorInspector->SetInstance(this);
}

void TDElementView::ReportPlace()
{
    if (!context_.EditorStatusBar)
        return;
    const TCompInfo& rec = Element().Rec;
    context_.EditorStatusBar->SetStatus(
        Q(kStatusDragged).arg(Q(rec.sName), QString::number(rec.Left), QString::number(rec.Top)));
}

void TDElementView::MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int)
{
    // The inspector takes the final place before the document drops the press.
    if (context_.EditorInspector)
        context_.EditorInspector->SetInstance(this);
    Document().Release(id_);
}

void TDElementView::Click()
{
    Document().Click(id_);
    ReportSelection();
}

std::vector<TPublishedProp> TDElementView::PublishedProps()
{
    TSkinDocument& doc = Document();
    const int id = id_;
    // The closures capture the document by reference and the id by value, and look the record up
    // on every call, so each getter sees current values; the document must outlive the returned
    // properties.
    auto rec = [&doc, id]() -> const TCompInfo& { return doc.Element(id).Rec; };
    auto picture = [&doc, id](const char* name, int state) {
        TPublishedProp p {name, TPublishedProp::TType::Picture};
        // The picture slot is indexed by the state value, psNormal 0 to psDisabled 3.
        p.GetPicture = [&doc, id, state] { return doc.Element(id).Pictures[static_cast<std::size_t>(state)]; };
        p.SetPicture = [&doc, id, state](TSkinPicturePtr v) { doc.SetPicture(id, state, std::move(v)); };
        return p;
    };

    std::vector<TPublishedProp> props;
    const TDesignKind kind = Element().Kind;
    // Elements of kind None, such as the background, get no text or flags, only place, size and
    // one picture.
    if (kind != TDesignKind::None) {
        TPublishedProp text {"Text", TPublishedProp::TType::Text};
        text.GetText = [rec] { return Q(rec().sText); };
        text.SetText = [&doc, id](const QString& v) { doc.SetText(id, U(v)); };
        props.push_back(std::move(text));
        props.push_back(BoolProp(
            "Visible", [rec] { return rec().Visible; }, [&doc, id](bool v) { doc.SetVisible(id, v); }));
        props.push_back(BoolProp(
            "MyEna", [rec] { return rec().MyEna; }, [&doc, id](bool v) { doc.SetMyEna(id, v); }));
        props.push_back(BoolProp(
            "Checked", [rec] { return rec().Checked; }, [&doc, id](bool v) { doc.SetChecked(id, v); }));
    }
    // Left, top, width and height as the inspector names them.
    props.push_back(IntProp(
        "ELeft", [rec] { return rec().Left; }, [&doc, id, rec](int v) { doc.MoveTo(id, v, rec().Top); }));
    // Each setter reads the other coordinate at call time: setting GTop to 30 on a record at 10,20
    // calls MoveTo(id, 10, 30).
    props.push_back(IntProp(
        "GTop", [rec] { return rec().Top; }, [&doc, id, rec](int v) { doc.MoveTo(id, rec().Left, v); }));
    props.push_back(IntProp(
        "HWidth", [rec] { return rec().Width; },
        [&doc, id, rec](int v) { doc.SetBounds(id, rec().Left, rec().Top, v, rec().Height); }));
    props.push_back(IntProp(
        "IHeight", [rec] { return rec().Height; },
        [&doc, id, rec](int v) { doc.SetBounds(id, rec().Left, rec().Top, rec().Width, v); }));
    // Buttons get one picture per state; progress bars and None elements get only the normal
    // picture; labels get none.
    if (kind == TDesignKind::Button) {
        static constexpr const char* kNames[] = {"AImage", "BMoveImage", "CDownImage", "DEnaPicture"};
        for (int state = psNormal; state <= psDisabled; ++state)
            props.push_back(picture(kNames[state], state));
    } else if (kind != TDesignKind::Label) {
        props.push_back(picture("AImage", psNormal));
    }
    return props;
}

void TDElementView::mousePressEvent(QMouseEvent* event)
{
    if (const std::optional<QPoint> at = LeftButtonAt(event))
        MouseDown(event->button(), event->modifiers(), at->x(), at->y());
}

void TDElementView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    MouseMove(event->modifiers(), at.x(), at.y());
}

void TDElementView::mouseReleaseEvent(QMouseEvent* event)
{
    if (const std::optional<QPoint> at = LeftButtonAt(event))
        MouseUp(event->button(), event->modifiers(), at->x(), at->y());
}

void TDElementView::enterEvent(QEnterEvent*)
{
    Document().Hover(id_, true);
}

void TDElementView::leaveEvent(QEvent*)
{
    Document().Hover(id_, false);
}

// ---- TDControlCanvas ----

TDControlCanvas::TDControlCanvas(QWidget* owner, TEditorContext& context)
    : TDElementView(owner, context, kBackgroundElement)
{
    // Left non-opaque, so what lies behind shows through where the picture does not cover the
    // surface.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TDControlCanvas::Sync()
{
    // Hiding the surface also hides every control on it, since they are its children.
    setVisible(Element().Rec.Visible);
    TDElementView::Sync();
}

void TDControlCanvas::paintEvent(QPaintEvent*)
{
    // The surface grows to its picture when it is drawn.
    Document().FitToFace(Id());
    QPainter painter(this);
    DrawPicture(painter, rect(), Element().Pictures[psNormal]);
    // A non-empty window title covers the whole surface, picture included, with the highlight
    // colour and the centred title.
    if (!windowTitle().isEmpty()) {
        painter.fillRect(rect(), MenuHighlight(*this));
        DrawCentred(painter, rect(), windowTitle(), nullptr);
    }
    if (Element().boSelect)
        DrawSelectionMark(painter, size(), MenuHighlight(*this));
}

// ---- TDControl ----

TDControl::TDControl(TDControlCanvas* owner, TEditorContext& context, int id)
    : TDElementView(owner, context, id), dparent_(owner)
{
    // Moves arrive even with no button held.
    setMouseTracking(true);
    MyOnMouseDown = [this](Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) { MouseDown(b, s, x, y); };
    MyOnMouseMove = [this](Qt::KeyboardModifiers s, int x, int y) { MouseMove(s, x, y); };
    MyOnMouseUp = [this](Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) { MouseUp(b, s, x, y); };
}

void TDControl::Sync()
{
    // Reparented first, so the geometry set by the base is relative to the surface.
    SetOnSurface(Element().OnSurface);
    TDElementView::Sync();
}

void TDControl::SetOnSurface(bool on)
{
    if (on == OnSurface())
        return;
    if (on) {
        setParent(dparent_);
        // setParent leaves a widget hidden, so it must be shown again.
        show();
    } else {
        hide();
        // Hidden before losing its parent so it never appears as a window of its own.
        setParent(nullptr);
    }
}

void TDControl::PaintCaption(QPainter& painter)
{
    const QString text = Q(Element().Rec.sText);
    if (!text.isEmpty()) {
        const QColor highlight = MenuHighlight(*this);
        // Only the text's own box is filled, not the whole control.
        DrawCentred(painter, rect(), text, &highlight);
    }
}

void TDControl::PaintOverlays(QPainter& painter)
{
    if (!Element().Rec.Visible) {
        // A hidden element's control is greyed over its picture and caption and marked with
        // kMarkInvisible.
        painter.fillRect(rect(), kGray);
        DrawCentred(painter, rect(), Q(kMarkInvisible), nullptr);
    }
}

void TDControl::PaintSelection(QPainter& painter)
{
    if (Element().boSelect)
        DrawSelectionMark(painter, size(), Element().Rec.Visible ? kLime : kWhite);
}

void TDControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QString text = Q(Element().Rec.sText);
    if (!text.isEmpty()) {
        painter.fillRect(rect(), Element().Rec.Visible ? MenuHighlight(*this) : kGray);
        DrawCentred(painter, rect(), text, nullptr);
    }
    PaintSelection(painter);
}

// ---- TDButton ----

TQtPicturePtr TDButton::Picture(int state) const
{
    return AsQtPicture(Element().Pictures.at(static_cast<std::size_t>(state)));
}

void TDButton::paintEvent(QPaintEvent*)
{
    // 1. The face for the element's state.
    Document().FitToFace(Id());
    bool sizing = false;
    // Face chooses which of the element's pictures to draw; the steps follow the drawing order,
    // each layer over the one before.
    const TSkinPicturePtr face = Document().Face(Id(), sizing);
    QPainter painter(this);
    DrawPicture(painter, rect(), face);
    // 2. to 5. Caption, "不可视", "禁用" and the selection mark.
    PaintCaption(painter);
    PaintOverlays(painter);
    // With MyEna set, kMarkDisabled is drawn on a grey box over the overlays, before the selection
    // mark.
    if (Element().Rec.MyEna)
        DrawCentred(painter, rect(), Q(kMarkDisabled), &kGray);
    PaintSelection(painter);
}

// ---- TDLabel ----

void TDLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QString text = Q(Element().Rec.sText);
    if (!text.isEmpty()) {
        painter.fillRect(rect(), MenuHighlight(*this));
        DrawCentred(painter, rect(), text, nullptr);
    }
    PaintOverlays(painter);
    PaintSelection(painter);
}

// ---- TDProgressBar ----

TQtPicturePtr TDProgressBar::Picture() const
{
    return AsQtPicture(Element().Pictures[psNormal]);
}

void TDProgressBar::paintEvent(QPaintEvent*)
{
    Document().FitToFace(Id());
    QPainter painter(this);
    DrawPicture(painter, rect(), Element().Pictures[psNormal]);
    PaintCaption(painter);
    PaintOverlays(painter);
    PaintSelection(painter);
}

} // namespace launchsmith::skin
