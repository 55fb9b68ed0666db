/*
 * Shows one control's inspector rows as a two-column tree and writes edits back. Fill builds the
 * tree from InspectorRows, storing each row's path and kind on column 0 and its choices on column
 * 1; RefreshValues later rewrites only the value cells, finding items by path. An edit of column 1
 * raises itemChanged, and ItemChanged passes the text to SetInspectorValue and then refreshes all
 * values. filling_ is set while the code writes cells itself, so those writes are not taken as
 * edits.
 */
#include "designer/editor/ui/inspector_view.h"

#include "common/ui/plain_tip.h"
#include "designer/editor/inspector_model.h"
#include "designer/widgets/d_control.h"
#include "designer/widgets/widget_log.h"

#include <QColorDialog>
#include <QComboBox>
#include <QHeaderView>
#include <QStyledItemDelegate>

#include <exception>
#include <vector>

namespace uiforge {

namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kKindRole = Qt::UserRole + 1;
constexpr int kChoicesRole = Qt::UserRole + 2;

// Black, and any value outside the switch, gives black.
QColor NameColour(TNameColour c)
{
    switch (c) {
    case TNameColour::Blue: return QColor(0, 0, 255);
    case TNameColour::Green: return QColor(0, 128, 0);
    case TNameColour::Maroon: return QColor(128, 0, 0);
    case TNameColour::Red: return QColor(255, 0, 0);
    case TNameColour::Black: break;
    }
    return QColor(0, 0, 0);
}

// Enumerated values are chosen from their list, never typed.
class TValueDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Rows with no choices get Qt's default text editor; rows with choices get a combo box of
        // them.
        const QStringList choices = index.data(kChoicesRole).toStringList();
        if (choices.isEmpty())
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto* box = new QComboBox(parent);
        box->addItems(choices);
        // A colour takes a typed number as well as one of its names.
        box->setEditable(index.siblingAtColumn(0).data(kKindRole).toInt() == int(TPropKind::Color));
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* box = qobject_cast<QComboBox*>(editor))
            box->setCurrentText(index.data(Qt::DisplayRole).toString());
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* box = qobject_cast<QComboBox*>(editor))
            model->setData(index, box->currentText(), Qt::EditRole);
        else
            QStyledItemDelegate::setModelData(editor, model, index);
    }
};

// The value cell of a row: its text, and whether it can be edited. A computed value says so
// after the number, greyed, with the reason over both cells.
void ShowValue(QTreeWidgetItem* item, const TInspectorRow& row)
{
    QString text = QString::fromStdString(row.Value);
    if (row.ReadOnly)
        text += QString::fromUtf8("（居中）");
    item->setText(1, text);
    // Object rows are never editable, whatever ReadOnly says.
    const bool editable = !row.ReadOnly && row.Kind != TPropKind::Object;
    item->setFlags(editable ? item->flags() | Qt::ItemIsEditable : item->flags() & ~Qt::ItemIsEditable);
    item->setData(1, Qt::ForegroundRole, row.ReadOnly ? QVariant(QColor(128, 128, 128)) : QVariant());
    // The name's tip adds the note only for read-only rows, where the note gives the reason; the
    // value's tip is always the note.
    item->setToolTip(0, common::PlainTip(QString::fromStdString(row.ReadOnly ? row.Name + "\n" + row.Note : row.Name),
                                         item->treeWidget()));
    item->setToolTip(1, common::PlainTip(QString::fromStdString(row.Note), item->treeWidget()));
}

} // namespace

TInspectorView::TInspectorView(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(2);
    setHeaderLabels({QString::fromUtf8("属性"), QString::fromUtf8("值")});
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setItemDelegateForColumn(1, new TValueDelegate(this));
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::DoubleClicked);
    connect(this, &QTreeWidget::itemChanged, this, &TInspectorView::ItemChanged);
    connect(this, &QTreeWidget::itemDoubleClicked, this, &TInspectorView::ItemDoubleClicked);
}

void TInspectorView::SetInstance(TDControl* control)
{
    control_ = control;
    Fill();
}

void TInspectorView::Fill()
{
    // Fill's own setText and setData calls raise itemChanged; filling_ makes ItemChanged ignore
    // them.
    filling_ = true;
    clear();
    if (control_ != nullptr) {
        std::vector<QTreeWidgetItem*> parents;
        for (const TInspectorRow& row : InspectorRows(*control_)) {
            // parents holds the last item at each depth, and cutting it to the row's Depth leaves
            // the parent at back(). For example, a depth-0 row becomes a top item and parents[0];
            // a following depth-1 row becomes its child and parents[1]; a later depth-0 row cuts
            // the vector back to empty. Rows therefore come in tree order.
            parents.resize(std::size_t(row.Depth));
            auto* item = parents.empty() ? new QTreeWidgetItem(this) : new QTreeWidgetItem(parents.back());
            item->setText(0, QString::fromStdString(row.Caption));
            item->setData(0, kPathRole, QString::fromStdString(row.Path));
            item->setData(0, kKindRole, int(row.Kind));
            QStringList choices;
            for (const std::string& c : row.Choices)
                choices << QString::fromStdString(c);
            item->setData(1, kChoicesRole, choices);
            item->setForeground(0, NameColour(row.Colour));
            if (row.HasChildren) {
                QFont bold = item->font(0);
                bold.setBold(true);
                item->setFont(0, bold);
            }
            ShowValue(item, row);
            parents.push_back(item);
        }
        expandAll();
    }
    filling_ = false;
}

void TInspectorView::RefreshValues()
{
    if (control_ == nullptr)
        return;
    filling_ = true;
    // Rows with no item under their path are skipped, so the tree keeps the shape Fill gave it.
    for (const TInspectorRow& row : InspectorRows(*control_))
        if (QTreeWidgetItem* item = ItemOf(row.Path))
            ShowValue(item, row);
    filling_ = false;
}

QTreeWidgetItem* TInspectorView::ItemOf(const std::string& path) const
{
    const QString wanted = QString::fromStdString(path);
    // Walks every item depth-first and returns the first one whose stored path matches.
    for (QTreeWidgetItemIterator it(const_cast<TInspectorView*>(this)); *it != nullptr; ++it)
        if ((*it)->data(0, kPathRole).toString() == wanted)
            return *it;
    return nullptr;
}

bool TInspectorView::EditValue(const std::string& path, const std::string& textUtf8)
{
    QTreeWidgetItem* item = ItemOf(path);
    // A missing or non-editable row returns false without touching the control.
    if (item == nullptr || !(item->flags() & Qt::ItemIsEditable))
        return false;
    // Reset first, because ItemChanged, run from the setText below, is what sets it.
    lastAccepted_ = false;
    item->setText(1, QString::fromStdString(textUtf8)); // runs ItemChanged
    return lastAccepted_;
}

void TInspectorView::ItemChanged(QTreeWidgetItem* item, int column)
{
    // Writes made by the code itself, edits of the name column and an empty inspector are all
    // ignored.
    if (filling_ || column != 1 || control_ == nullptr)
        return;
    try {
        const std::string path = item->data(0, kPathRole).toString().toStdString();
        lastAccepted_ = SetInspectorValue(*control_, path, item->text(1).toStdString());
    } catch (const std::exception& e) {
        HandleApplicationException(std::string("Inspector ") + e.what());
    }
    // Show what the control holds now: a refused value springs back.
    RefreshValues();
    // Runs after every value edit, whether it was accepted, refused or threw.
    if (OnValueApplied)
        OnValueApplied();
}

void TInspectorView::ItemDoubleClicked(QTreeWidgetItem* item, int column)
{
    // Only a double click on the name cell of a colour row opens the dialog.
    if (item == nullptr || column != 0 || item->data(0, kKindRole).toInt() != int(TPropKind::Color))
        return;
    // $BBGGRR
    const uint32_t value = item->text(1).mid(1).toUInt(nullptr, 16);
    const QColor initial(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
    const QColor chosen = QColorDialog::getColor(initial, this);
    if (!chosen.isValid())
        return;
    const uint32_t bgr = uint32_t(chosen.red()) | (uint32_t(chosen.green()) << 8) | (uint32_t(chosen.blue()) << 16);
    // Writes the colour back as 8 upper-case hex digits in the same byte order, so pure red
    // becomes "$000000FF". setText raises itemChanged, so the chosen colour is applied like a
    // typed value.
    item->setText(1, QString("$%1").arg(bgr, 8, 16, QChar('0')).toUpper());
}

} // namespace uiforge
