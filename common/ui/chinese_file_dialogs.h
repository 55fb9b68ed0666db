#pragma once
// Qt's own file dialogs in the Chinese of the windows around them. Qt's catalogue translates the
// dialog's captions and buttons, but the type, size and date columns follow the system locale and
// untranslated names ("Folder", "KiB", "14 Dec"): these are given here in Chinese, for every file
// dialog of the program, the static ones included.
#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMimeDatabase>
#include <QTreeView>

namespace common {

inline QLocale DialogLocale()
{
    return QLocale(QLocale::Chinese, QLocale::China);
}

// "100 字节", "2.9 KB", "1.5 MB": binary steps with the short units Chinese desktops show.
inline QString ChineseFileSize(qint64 bytes)
{
    if (bytes < 1024)
        return QString::number(bytes) + QStringLiteral(" 字节");
    static const char* const kUnits[] = {"KB", "MB", "GB", "TB"};
    double value = double(bytes) / 1024;
    int unit = 0;
    for (; value >= 1024 && unit < 3; ++unit)
        value /= 1024;
    return QString::number(value, 'f', 1) + ' ' + QLatin1String(kUnits[unit]);
}

inline QString ChineseFileTime(const QDateTime& time)
{
    return time.isValid() ? DialogLocale().toString(time, QStringLiteral("yyyy/M/d HH:mm")) : QString();
}

// The type column: folders and drives by name, files by their MIME type's Chinese description.
class TChineseFileTypes : public QFileIconProvider {
public:
    QString type(const QFileInfo& info) const override
    {
        if (info.isRoot())
            return QStringLiteral("驱动器");
        if (info.isDir())
            return QStringLiteral("文件夹");
        const QMimeType mime = QMimeDatabase().mimeTypeForFile(info);
        if (mime.isValid() && !mime.isDefault() && !mime.comment().isEmpty())
            return mime.comment();
        return info.suffix().isEmpty() ? QStringLiteral("文件") : info.suffix().toUpper() + QStringLiteral(" 文件");
    }
};

// The size and date columns of the dialog's file list.
class TChineseFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override
    {
        constexpr int kSizeColumn = 1;
        constexpr int kDateColumn = 3;
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (role == Qt::DisplayRole && files && (index.column() == kSizeColumn || index.column() == kDateColumn)) {
            const QFileInfo info = files->fileInfo(mapToSource(index));
            if (index.column() == kDateColumn)
                return ChineseFileTime(info.lastModified());
            return info.isDir() ? QString() : ChineseFileSize(info.size());
        }
        return QIdentityProxyModel::data(index, role);
    }
};

namespace dialogs_detail {

// Dresses each file dialog once, as it is about to show.
class TChineseFileDialogs : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* dialog = qobject_cast<QFileDialog*>(watched); dialog && !dialog->property(kDressed).toBool()) {
                dialog->setProperty(kDressed, true);
                dialog->setIconProvider(&types_);
                dialog->setProxyModel(new TChineseFileColumns(dialog));
                // The Chinese type names and dates are wider than the English ones the columns
                // were sized for.
                if (auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView")))
                    for (int column = 1; column <= 3; ++column)
                        view->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
            }
        }
        return false;
    }

private:
    static constexpr const char* kDressed = "chineseColumns";
    TChineseFileTypes types_; // shared by the dialogs; lives as long as the application
};

} // namespace dialogs_detail

// Makes every file dialog of `app` Qt's own, with Chinese columns; the MIME descriptions follow the
// default locale, which becomes Chinese.
inline void UseChineseFileDialogs(QApplication& app)
{
    QLocale::setDefault(DialogLocale());
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    app.installEventFilter(new dialogs_detail::TChineseFileDialogs(&app));
}

} // namespace common
