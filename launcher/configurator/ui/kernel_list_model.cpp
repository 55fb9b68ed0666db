/*
 * Holds the kernel entries as QStrings for a combo box. Each entry is shortened to one screen line
 * for display, and a fitted tooltip is built only when a row's tooltip is asked for.
 */
#include "launcher/configurator/ui/kernel_list_model.h"

#include "common/ui/fit_text.h"
#include "common/ui/plain_tip.h"
#include "common/ui/screen_fit.h"
#include "launcher/configurator/ui/qt_text.h"

namespace launchsmith {

TKernelListModel::TKernelListModel(const QWidget* tipWidget, QObject* parent)
    : QAbstractListModel(parent), tipWidget_(tipWidget)
{}

void TKernelListModel::SetEntries(const std::vector<std::string>& entries)
{
    // Measured once a fill: the list asks for every row's words whenever it sizes itself.
    shownChars_ = common::CharsAScreenShows(tipWidget_->font(), common::AvailableArea(tipWidget_->window()).width(), 1);
    // A different count resets the model, while an equal count updates rows in place, so the combo
    // keeps its current row.
    if (entries.size() != static_cast<std::size_t>(entries_.size())) {
        beginResetModel();
        entries_.clear();
        entries_.reserve(static_cast<qsizetype>(entries.size()));
        for (const std::string& e : entries)
            entries_.push_back(Q(e));
        endResetModel();
        return;
    }
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        QString entry = Q(entries[static_cast<std::size_t>(i)]);
        if (entry == entries_[i])
            continue;
        entries_[i] = std::move(entry);
        const QModelIndex at = index(static_cast<int>(i));
        emit dataChanged(at, at, {Qt::DisplayRole, Qt::EditRole, Qt::ToolTipRole});
    }
}

QString TKernelListModel::Tip(int row) const
{
    if (row < 0 || row >= entries_.size())
        return {};
    return common::PlainTip(entries_[row], tipWidget_); // a name longer than the list is wide
}

int TKernelListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant TKernelListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= entries_.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    // Cut to the character count measured in the last SetEntries.
    case Qt::EditRole: return common::BoundedLine(entries_[index.row()], shownChars_);
    case Qt::ToolTipRole: return Tip(index.row());
    default: return {};
    }
}

} // namespace launchsmith
