#pragma once
// The security window "安全过滤设置": a view over TPacketRuleModel.
#include "resource_server/packet_rule_model.h"

#include <QDialog>
#include <array>
#include <functional>
#include <vector>

class QAction;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;

namespace microdepot {

class TfrmPacketRule : public QDialog {
    Q_OBJECT
public:
    TfrmPacketRule(TIPAddrFilter& filter, IPrompter& prompter, TPacketRuleModel::TActiveAddresses active = {},
                   QWidget* parent = nullptr);

    // Fills the lists for showing the window (the caller places and shows it).
    void Open();
    TPacketRuleModel& Model() { return model_; }
    // A popup item by its name (APOPMENU_REFLIST, TPOPMENU_ADD, MenuItem_IPAreaAdd, ...).
    QAction* Action(const QString& name) const;
    QListWidget* ListBox(TRuleList list) const { return boxes_[static_cast<std::size_t>(list)]; }

    QTabWidget* pcProcessPack = nullptr;
    QListWidget* ListBoxActiveList = nullptr;
    QListWidget* ListBoxTempList = nullptr;
    QListWidget* ListBoxBlockList = nullptr;
    QListWidget* ListBoxIPAreaFilter = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnClose = nullptr;

private:
    // rule: 0 always enabled, 1 when the list has a selection, 2 when the list is not empty.
    QAction* AddItem(QMenu* menu, const char* name, std::string_view caption, TRuleList list, int rule,
                     std::function<void()> command);
    void Render();
    void UpdateStates();

    TPacketRuleModel model_;
    std::array<QListWidget*, 4> boxes_ {};
    struct TItemState {
        QAction* action;
        TRuleList list;
        int rule; // 0 always, 1 a selection, 2 not empty
    };
    std::vector<TItemState> items_;
    bool rendering_ = false;
};

} // namespace microdepot
