// Qt's own texts in the windows' language: what every program's main loads.
#include "common/ui/qt_translations.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

TEST(QtTranslations, QtsOwnButtonsAreChinese)
{
    QMessageBox before(QMessageBox::Question, "t", "x", QMessageBox::Save | QMessageBox::Cancel);
    ASSERT_EQ(before.button(QMessageBox::Cancel)->text().remove('&'), "Cancel");

    ASSERT_TRUE(common::LoadQtTranslations(*qApp)) << "qt6-translations-l10n is not installed";
    QMessageBox box(QMessageBox::Question, "t", "x", QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    EXPECT_TRUE(box.button(QMessageBox::Save)->text().contains(QString::fromUtf8("保存")))
        << box.button(QMessageBox::Save)->text().toStdString();
    EXPECT_TRUE(box.button(QMessageBox::Cancel)->text().contains(QString::fromUtf8("取消")))
        << box.button(QMessageBox::Cancel)->text().toStdString();

    // The other tests of this program see Qt's own texts as they were.
    for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

} // namespace
