// The file dialogs as the programs' mains set them up: Qt's own dialog, whose type, size and date
// columns read in Chinese like the windows around them.
#include "common/ui/chinese_file_dialogs.h"

#include "tests/fixtures/file_util.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFileDialog>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace {

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

TEST(ChineseFileDialogs, TheListShowsTypeSizeAndDateInChinese)
{
    const std::filesystem::path dir = fixtures::FreshTempDir("chinese-dialogs");
    std::filesystem::create_directory(dir / "子目录");
    fixtures::WriteBytes(dir / "Login.ico", std::string(3000, '\0'));
    fixtures::WriteBytes(dir / "a.zzq", std::string("\x00\x01\x02", 3)); // no type the system knows

    const QLocale before;
    common::UseChineseFileDialogs(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    struct Rows {
        QString type, size, date;
    };
    std::map<QString, Rows> rows;
    // The static dialog, as the windows open it; read once its list is filled, then cancelled.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* view = dialog->findChild<QTreeView*>("treeView");
        ASSERT_NE(view, nullptr);
        QAbstractItemModel* model = view->model();
        const QModelIndex root = view->rootIndex();
        EXPECT_TRUE(QTest::qWaitFor([&] { return model->rowCount(root) == 3; }, 10000));
        QTest::qWait(200); // the sizes and types arrive from the model's own thread
        for (int r = 0; r < model->rowCount(root); ++r) {
            auto cell = [&](int c) { return model->index(r, c, root).data().toString(); };
            rows[cell(0)] = {cell(2), cell(1), cell(3)};
        }
        dialog->reject();
    });
    QFileDialog::getOpenFileName(nullptr, QString(), QString::fromStdString(dir.string()));

    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[U("子目录")].type, U("文件夹"));
    EXPECT_EQ(rows[U("子目录")].size, QString());
    EXPECT_EQ(rows["Login.ico"].size, "2.9 KB");
    EXPECT_EQ(rows["a.zzq"].size, U("3 字节"));
    EXPECT_EQ(rows["a.zzq"].type, U("ZZQ 文件"));
    for (const auto& [name, row] : rows) {
        SCOPED_TRACE(name.toStdString());
        for (const char* english : {"Folder", "unknown", "KiB", "bytes", "Dec", "icon"}) {
            EXPECT_FALSE(row.type.contains(english, Qt::CaseInsensitive)) << row.type.toStdString();
            EXPECT_FALSE(row.size.contains(english, Qt::CaseInsensitive)) << row.size.toStdString();
            EXPECT_FALSE(row.date.contains(english, Qt::CaseInsensitive)) << row.date.toStdString();
        }
        // "2026/12/14 11:43"
        EXPECT_TRUE(QRegularExpression(R"(^\d{4}/\d{1,2}/\d{1,2} \d\d:\d\d$)").match(row.date).hasMatch())
            << row.date.toStdString();
    }

    // The other tests of this program see Qt as it was.
    for (QObject* child : QCoreApplication::instance()->children())
        if (dynamic_cast<common::dialogs_detail::TChineseFileDialogs*>(child))
            delete child;
    QLocale::setDefault(before);
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs, false);
}

} // namespace
