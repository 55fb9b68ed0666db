#pragma once
// The generator's kernel list as its drop-down shows it: a row per entry, its words on one line (no
// more of them than a line of the screen shows) and its tooltip fitted to the screen only when one
// is asked for, so that a row costs no more than its entry until it is seen.
#include <QAbstractListModel>
#include <QStringList>

#include <string>
#include <vector>

class QWidget;

namespace launchsmith {

class TKernelListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // Lines and tooltips fit the screen that shows `tipWidget` (in its font), which must outlive the
    // model.
    explicit TKernelListModel(const QWidget* tipWidget, QObject* parent = nullptr);

    // The generation's entries. As many as before keep the rows, and only those whose words changed
    // are told of; another number makes a new list.
    void SetEntries(const std::vector<std::string>& entries);
    // The tooltip of a row: its whole entry, fitted to the screen; empty for no row.
    QString Tip(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    const QWidget* tipWidget_;
    QStringList entries_;
    qsizetype shownChars_ = 0; // no line of the list shows more characters of an entry
};

} // namespace launchsmith
