/*
 * Builds the security dialog over a TPacketRuleModel. Its four list boxes show the Active, Temp,
 * Block and Area lists, and each has a context menu whose items call the model. Every command,
 * save and area double-click is followed by Render, which rebuilds all four boxes from the model
 * and then runs UpdateStates. UpdateStates enables each menu item by its rule and the save button
 * by the model. Selection changes flow from the boxes into the model, except while Render sets the
 * rows itself, which the rendering_ flag guards against.
 */
#include "resource_server/ui/packet_rule_form.h"

#include "common/ui/plain_tip.h"
#include "resource_server/ui/qt_text.h"
#include "resource_server/window_texts.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace microdepot {

TfrmPacketRule::TfrmPacketRule(TIPAddrFilter& filter, IPrompter& prompter, TPacketRuleModel::TActiveAddresses active,
                               QWidget* parent)
    : QDialog(parent), model_(filter, prompter, std::move(active))
{
    setObjectName("frmPacketRule");
    setWindowTitle(Q(texts::kRuleCaption));
    pcProcessPack = new QTabWidget(this);
    pcProcessPack->setObjectName("pcProcessPack");
    auto* page = new QWidget(pcProcessPack);
    pcProcessPack->addTab(page, Q(texts::kRulePage));
    auto* grid = new QGridLayout(page);

    // The order of specs sets the grid column, while boxes_ and menus are indexed by the enum
    // value, so they line up with TRuleList whatever the order of specs.
    struct TBoxSpec {
        TRuleList list;
        const char* name;
        std::string_view label, hint, menu;
    };
    const TBoxSpec specs[] = {
        {TRuleList::Active, "ListBoxActiveList", texts::kLabelActive, texts::kHintActive, "ActiveListPopupMenu"},
        {TRuleList::Temp, "ListBoxTempList", texts::kLabelTemp, texts::kHintTemp, "TempBlockListPopupMenu"},
        {TRuleList::Block, "ListBoxBlockList", texts::kLabelBlock, texts::kHintBlock, "BlockListPopupMenu"},
        {TRuleList::Area, "ListBoxIPAreaFilter", texts::kLabelArea, texts::kHintArea, "PopupMenu_IPAreaFilter"},
    };
    std::array<QMenu*, 4> menus {};
    int column = 0;
    for (const TBoxSpec& spec : specs) {
        auto* box = new QListWidget(page);
        box->setObjectName(spec.name);
        box->setToolTip(common::PlainTip(Q(spec.hint), box));
        box->setContextMenuPolicy(Qt::CustomContextMenu);
        auto* menu = new QMenu(box);
        menu->setObjectName(spec.menu);
        menus[static_cast<std::size_t>(spec.list)] = menu;
        boxes_[static_cast<std::size_t>(spec.list)] = box;
        grid->addWidget(new QLabel(Q(spec.label), page), 0, column);
        grid->addWidget(box, 1, column);
        ++column;
        TRuleList list = spec.list;
        // list is copied out of spec because spec is gone after the constructor returns. A row
        // change made by Render is ignored so that it does not call Select back into the model.
        connect(box, &QListWidget::currentRowChanged, this, [this, list](int row) {
            if (rendering_)
                return;
            model_.Select(list, row);
            UpdateStates();
        });
        // The states are updated before the menu pops up, so its items match the current
        // selection. The point arrives in viewport coordinates and is mapped to global coordinates
        // for exec.
        connect(box, &QWidget::customContextMenuRequested, this, [this, box, menu](const QPoint& at) {
            UpdateStates();
            menu->exec(box->viewport()->mapToGlobal(at));
        });
    }
    // The fixed indexes 0 to 3 here, and menus[0] and menus[3] below, must match the TRuleList
    // values the loop indexed by.
    ListBoxActiveList = boxes_[0];
    ListBoxTempList = boxes_[1];
    ListBoxBlockList = boxes_[2];
    ListBoxIPAreaFilter = boxes_[3];

    QMenu* m = menus[0];
    // The number after the list is the enabling rule: 0 means always, 1 means when the list has a
    // selection, and 2 means when the list is not empty.
    AddItem(m, "APOPMENU_REFLIST", texts::kPopRefresh, TRuleList::Active, 0, [this] { model_.RefreshActive(); });
    AddItem(m, "APOPMENU_SORT", texts::kPopSort, TRuleList::Active, 2, [this] { model_.Sort(TRuleList::Active); });
    AddItem(m, "APOPMENU_ADDTEMPLIST", texts::kPopAddTemp, TRuleList::Active, 1,
            [this] { model_.ActiveAddTo(TBlockList::Temporary); });
    AddItem(m, "APOPMENU_BLOCKLIST", texts::kPopAddBlock, TRuleList::Active, 1,
            [this] { model_.ActiveAddTo(TBlockList::Permanent); });
    AddItem(m, "APOPMENU_AllToTempBLOCKLIST", texts::kPopAllToTemp, TRuleList::Active, 1,
            [this] { model_.ActiveAllTo(TBlockList::Temporary); });
    AddItem(m, "APOPMENU_AllToBLOCKLIST", texts::kPopAllToBlock, TRuleList::Active, 1,
            [this] { model_.ActiveAllTo(TBlockList::Permanent); });

    // Temp and Block get the same seven items. The move items target the other list, so their
    // object names and captions swap between the two.
    for (TRuleList list : {TRuleList::Temp, TRuleList::Block}) {
        bool temp = list == TRuleList::Temp;
        m = menus[static_cast<std::size_t>(list)];
        AddItem(m, temp ? "TPOPMENU_REFLIST" : "BPOPMENU_REFLIST", texts::kPopRefresh, list, 0,
                [this, list] { model_.Refresh(list); });
        AddItem(m, temp ? "TPOPMENU_SORT" : "BPOPMENU_SORT", texts::kPopSort, list, 2,
                [this, list] { model_.Sort(list); });
        AddItem(m, temp ? "TPOPMENU_ADD" : "BPOPMENU_ADD", texts::kPopAdd, list, 0, [this, list] { model_.Add(list); });
        AddItem(m, temp ? "TPOPMENU_DELETE" : "BPOPMENU_DELETE", texts::kPopDelete, list, 1,
                [this, list] { model_.Delete(list); });
        AddItem(m, temp ? "TPOPMENU_DELETE_ALL" : "BPOPMENU_DELETE_ALL", texts::kPopDeleteAll, list, 2,
                [this, list] { model_.DeleteAll(list); });
        AddItem(m, temp ? "TPOPMENU_ADDTOBLOCKLIST" : "BPOPMENU_ADDTEMPLIST",
                temp ? texts::kPopMoveToBlock : texts::kPopMoveToTemp, list, 1,
                [this, list] { model_.MoveToOther(list); });
        AddItem(m, temp ? "TPOPMENU_ALLTOBLOCKLIST" : "BPOPMENU_ALLTOTEMPLIST",
                temp ? texts::kPopAllToBlock : texts::kPopAllToTemp, list, 1,
                [this, list] { model_.AllToOther(list); });
    }

    m = menus[3];
    AddItem(m, "MenuItem_IPAreaMod", texts::kPopModify, TRuleList::Area, 1, [this] { model_.AreaModify(); });
    AddItem(m, "MenuItem_IPAreaAdd", texts::kPopAdd, TRuleList::Area, 0, [this] { model_.AreaAdd(); });
    AddItem(m, "MenuItem_IPAreaDel", texts::kPopDelete, TRuleList::Area, 1, [this] { model_.AreaDelete(); });
    AddItem(m, "MenuItem_IPAreaDelAll", texts::kPopDeleteAll, TRuleList::Area, 2, [this] { model_.AreaDeleteAll(); });
    // A double-click edits the area entry through the model and then redraws.
    connect(ListBoxIPAreaFilter, &QListWidget::itemDoubleClicked, this, [this] {
        model_.AreaModify();
        Render();
    });

    btnSave = new QPushButton(Q(texts::kRuleSave), this);
    btnSave->setObjectName("btnSave");
    btnClose = new QPushButton(Q(texts::kRuleClose), this);
    btnClose->setObjectName("btnClose");
    // Close is the default button, so Enter closes the dialog rather than saving.
    btnClose->setDefault(true);
    // Render follows the save so that the boxes and the save button reflect the model afterwards.
    connect(btnSave, &QPushButton::clicked, this, [this] {
        model_.Save();
        Render();
    });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcProcessPack, 1);
    layout->addLayout(buttons);
    resize(720, 360);
    // The dialog renders once at construction, before any Open, from the model as it was built.
    Render();
}

QAction* TfrmPacketRule::AddItem(QMenu* menu, const char* name, std::string_view caption, TRuleList list, int rule,
                                 std::function<void()> command)
{
    auto* action = menu->addAction(Q(caption));
    action->setObjectName(name);
    // Each action runs its command and then Render, so no command needs to redraw. items_ keeps
    // the action with its list and rule for UpdateStates.
    connect(action, &QAction::triggered, this, [this, command = std::move(command)] {
        command();
        Render();
    });
    items_.push_back({action, list, rule});
    return action;
}

// This is a linear search by object name and returns null for an unknown name.
QAction* TfrmPacketRule::Action(const QString& name) const
{
    for (const TItemState& item : items_)
        if (item.action->objectName() == name)
            return item.action;
    return nullptr;
}

void TfrmPacketRule::Open()
{
    model_.Open();
    // Each open returns to the first tab after the model reloads.
    pcProcessPack->setCurrentIndex(0);
    Render();
}

void TfrmPacketRule::Render()
{
    rendering_ = true;
    for (TRuleList list : {TRuleList::Active, TRuleList::Temp, TRuleList::Block, TRuleList::Area}) {
        QListWidget* box = ListBox(list);
        // Each box is cleared and refilled whole. Both the clear and setCurrentRow can emit
        // currentRowChanged, which rendering_ keeps from reaching the model.
        box->clear();
        for (const TRuleItem& item : model_.Items(list))
            box->addItem(Q(item.Text));
        box->setCurrentRow(model_.Selected(list));
    }
    rendering_ = false;
    // UpdateStates runs after the flag is cleared, using the model's state after the redraw.
    UpdateStates();
}

void TfrmPacketRule::UpdateStates()
{
    for (const TItemState& item : items_) {
        // An item with any other rule value stays disabled.
        bool on = item.rule == 0 || (item.rule == 1 && model_.HasSelection(item.list)) ||
                  (item.rule == 2 && model_.NotEmpty(item.list));
        item.action->setEnabled(on);
    }
    btnSave->setEnabled(model_.SaveEnabled());
}

} // namespace microdepot
