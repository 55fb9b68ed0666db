/*
 * Builds a prompter whose four callbacks show modal Qt message boxes over an optional parent
 * widget, turning each box's button into the answer the designer expects: a yes/no for Ask and a
 * three-way save choice for AskSave.
 */
#include "designer/app/ui/designer_prompter.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace uiforge {

TDesignerPrompter TDesignerPrompter::QtBoxes(QWidget* parent)
{
    // The parent is held through a QPointer, so if that widget is destroyed before a box is shown,
    // the box opens without a parent.
    QPointer<QWidget> owner(parent);
    TDesignerPrompter p;
    p.Info = [owner](const std::string& text, const std::string& caption) {
        QMessageBox::information(owner.data(), QString::fromStdString(caption), QString::fromStdString(text));
    };
    p.Error = [owner](const std::string& text, const std::string& caption) {
        QMessageBox::critical(owner.data(), QString::fromStdString(caption), QString::fromStdString(text));
    };
    p.Ask = [owner](const std::string& text, const std::string& caption) {
        // No is the default button, so pressing Enter declines.
        return QMessageBox::question(owner.data(), QString::fromStdString(caption), QString::fromStdString(text),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    };
    // Save is the default button here; Escape or closing the box falls through to Cancel.
    p.AskSave = [owner](const std::string& text, const std::string& caption) {
        switch (QMessageBox::question(owner.data(), QString::fromStdString(caption), QString::fromStdString(text),
                                      QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                      QMessageBox::Save)) {
        case QMessageBox::Save: return TSaveChoice::Save;
        case QMessageBox::Discard: return TSaveChoice::Discard;
        default: return TSaveChoice::Cancel;
        }
    };
    return p;
}

} // namespace uiforge
