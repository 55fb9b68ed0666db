/*
 * Builds a TDesignerPrompter whose four callbacks show Qt message boxes through the common box
 * helpers, each box parented to the given widget.
 */
#include "designer/editor/ui/designer_prompter.h"

#include <QPointer>
#include <QWidget>

#include "common/ui/qt_boxes.h"

namespace uiforge {

TDesignerPrompter TDesignerPrompter::QtBoxes(QWidget* parent)
{
    using common::TMessageIcon;
    // A guarded pointer: if the parent widget is destroyed before a box is shown, owner.data()
    // yields null and the box opens without a parent rather than over a dangling one.
    QPointer<QWidget> owner(parent);
    TDesignerPrompter p;
    p.Info = [owner](const std::string& text, const std::string& caption) {
        common::ButtonBox(owner.data(), TMessageIcon::Information, caption, text, QMessageBox::Ok);
    };
    p.Error = [owner](const std::string& text, const std::string& caption) {
        common::ButtonBox(owner.data(), TMessageIcon::Error, caption, text, QMessageBox::Ok);
    };
    p.Ask = [owner](const std::string& text, const std::string& caption) {
        return common::ButtonBox(owner.data(), TMessageIcon::Question, caption, text,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    };
    p.AskSave = [owner](const std::string& text, const std::string& caption) {
        return common::AskSaveBox(owner.data(), text, caption);
    };
    return p;
}

} // namespace uiforge
