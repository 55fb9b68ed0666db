/*
 * Shows the published properties of one widget as rows of a two-column table, with the caption on
 * the left and an editor on the right. SetInstance stores the widget, and Rebuild asks IPublished
 * for its properties, filters and sorts them into props_, and makes one editor per row. Each
 * editor's signal calls SetInt, SetBool, SetText or PickPicture with the property name. Those look
 * the row up in props_, call its setter and then raise OnChange.
 */
#include "launcher/skin_editor/ui/skin_inspector.h"

#include "launcher/skin_editor/editor_texts.h"

#include "common/ascii_case.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <limits>

namespace launchsmith::skin {
namespace {

// Button text of a picture row: "(None)" without a picture, else its size, so a 64 by 32 picture
// shows "(64 x 32)".
QString PictureText(const TSkinPicturePtr& picture)
{
    if (!picture)
        return QStringLiteral("(None)");
    return QStringLiteral("(%1 x %2)").arg(picture->Width()).arg(picture->Height());
}

} // namespace

TSkinInspector::TSkinInspector(QWidget* parent) : QTableWidget(parent)
{
    setColumnCount(2);
    horizontalHeader()->setVisible(false);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // Cells are never selected or edited in place; values change only through the widget in column
    // 1.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void TSkinInspector::SetInstance(QWidget* instance)
{
    // instance_ is a QPointer, so it turns null when the widget is deleted, and Shown then refuses
    // every name.
    instance_ = instance;
    Rebuild();
}

QString TSkinInspector::CaptionOf(std::string_view name) const
{
    // Case-insensitive lookup, first match wins; a name without a caption is shown as it is.
    for (const auto& [prop, caption] : kInspectorCaptions) {
        if (common::EqualsNoCase(prop, name))
            return Q(caption);
    }
    return Q(name);
}

void TSkinInspector::Rebuild()
{
    // A null instance or one that is not IPublished leaves the table empty.
    setRowCount(0);
    props_.clear();
    auto* published = dynamic_cast<IPublished*>(instance_.data());
    if (!published)
        return;
    // A null Filter accepts every name; the properties are moved out of the returned vector.
    for (TPublishedProp& p : published->PublishedProps()) {
        if (!Filter || Filter(p.Name))
            props_.push_back(std::move(p));
    }
    // Sorted by ASCII-lowercased name, so "Caption", "alpha", "Beta" become alpha, Beta, Caption;
    // names equal but for case keep their published order.
    std::stable_sort(props_.begin(), props_.end(), [](const TPublishedProp& a, const TPublishedProp& b) {
        return common::ToLowerAscii(a.Name) < common::ToLowerAscii(b.Name);
    });
    setRowCount(static_cast<int>(props_.size()));
    for (int row = 0; row < static_cast<int>(props_.size()); ++row) {
        const TPublishedProp& p = props_[static_cast<std::size_t>(row)];
        setItem(row, 0, new QTableWidgetItem(CaptionOf(p.Name)));
        // The callbacks capture the name rather than p, because a later Rebuild clears props_ and
        // they must find the row anew.
        const std::string name = p.Name;
        switch (p.Type) {
        case TPublishedProp::TType::Int: {
            auto* spin = new QSpinBox;
            // The full int range keeps the spin box from clamping the value it shows; setValue
            // comes before connect so filling the editor does not call SetInt.
            spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
            spin->setValue(p.GetInt());
            connect(spin, &QSpinBox::valueChanged, this, [this, name](int v) { SetInt(name, v); });
            setCellWidget(row, 1, spin);
            break;
        }
        case TPublishedProp::TType::Bool: {
            auto* box = new QCheckBox;
            // setChecked before connect, so the initial state raises no change.
            box->setChecked(p.GetBool());
            connect(box, &QCheckBox::toggled, this, [this, name](bool v) { SetBool(name, v); });
            setCellWidget(row, 1, box);
            break;
        }
        case TPublishedProp::TType::Text: {
            auto* edit = new QLineEdit(p.GetText());
            // editingFinished fires on Enter or loss of focus, not on each keystroke; the text is
            // read from the edit at that moment.
            connect(edit, &QLineEdit::editingFinished, this, [this, name, edit] { SetText(name, edit->text()); });
            setCellWidget(row, 1, edit);
            break;
        }
        case TPublishedProp::TType::Picture: {
            auto* button = new QPushButton(PictureText(p.GetPicture()));
            connect(button, &QPushButton::clicked, this, [this, name] { PickPicture(name); });
            setCellWidget(row, 1, button);
            break;
        }
        }
    }
}

std::vector<std::string> TSkinInspector::ShownNames() const
{
    std::vector<std::string> names;
    for (const TPublishedProp& p : props_)
        names.push_back(p.Name);
    return names;
}

const TPublishedProp* TSkinInspector::Shown(std::string_view name) const
{
    if (!instance_)
        return nullptr;
    // Names are matched exactly, case included.
    for (const TPublishedProp& p : props_) {
        if (p.Name == name)
            return &p;
    }
    return nullptr;
}

void TSkinInspector::Changed()
{
    if (OnChange)
        OnChange();
}

bool TSkinInspector::SetInt(std::string_view name, int value)
{
    const TPublishedProp* p = Shown(name);
    // A row of another type, such as SetInt on a Bool row, is left alone and gives false.
    if (!p || p->Type != TPublishedProp::TType::Int)
        return false;
    p->SetInt(value);
    Changed();
    return true;
}

bool TSkinInspector::SetBool(std::string_view name, bool value)
{
    const TPublishedProp* p = Shown(name);
    if (!p || p->Type != TPublishedProp::TType::Bool)
        return false;
    p->SetBool(value);
    Changed();
    return true;
}

bool TSkinInspector::SetText(std::string_view name, const QString& value)
{
    const TPublishedProp* p = Shown(name);
    if (!p || p->Type != TPublishedProp::TType::Text)
        return false;
    p->SetText(value);
    Changed();
    return true;
}

bool TSkinInspector::PickPicture(std::string_view name)
{
    const TPublishedProp* p = Shown(name);
    // Without a ChoosePicture hook no picture can be picked.
    if (!p || p->Type != TPublishedProp::TType::Picture || !ChoosePicture)
        return false;
    const std::optional<std::filesystem::path> path = ChoosePicture();
    if (!path)
        return false;
    TSkinPicturePtr picture;
    // Any std::exception from loading goes to OnError after kMsgPictureFailed, and the property
    // stays unchanged.
    try {
        picture = LoadPictureFile(*path);
    } catch (const std::exception& e) {
        if (OnError)
            OnError(std::string(kMsgPictureFailed) + e.what());
        return false;
    }
    p->SetPicture(std::move(picture));
    // Rebuild shows the new size on the button; it also clears props_, so p must not be used after
    // it.
    Rebuild();
    Changed();
    return true;
}

} // namespace launchsmith::skin
