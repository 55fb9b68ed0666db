/*
 * Shows the game option switches as two grids of check boxes, six per row, in a scroll area with
 * OK below. Open reads the values into the boxes through OpenGameConfig. ButtonOKClick reads the
 * boxes back into a TGameConfigChoice, hands it to ConfirmGameConfig and accepts.
 */
#include "launcher/configurator/ui/game_config_dlg.h"

#include "launcher/configurator/ui/qt_text.h"
#include "common/ui/screen_fit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace launchsmith {
namespace {

constexpr std::string_view kCaption = "内挂默认设置 (登录器第一次启动时内挂的各个选项默认是开启或关闭)";
constexpr int kColumns = 6;

template<std::size_t N>
QGroupBox* CheckList(const std::array<std::string_view, N>& names, std::vector<QCheckBox*>& items, QWidget* parent)
{
    auto* box = new QGroupBox(parent);
    auto* grid = new QGridLayout(box);
    for (std::size_t i = 0; i < N; ++i) {
        auto* item = new QCheckBox(Q(names[i]), box);
        // Item i goes to row i / 6 and column i % 6, so item 13 lands on row 2, column 1.
        grid->addWidget(item, static_cast<int>(i / kColumns), static_cast<int>(i % kColumns));
        // Boxes are pushed in name order, so box i stands for option i in Open and in
        // ButtonOKClick.
        items.push_back(item);
    }
    return box;
}

} // namespace

TFrmGameConfigDlg::TFrmGameConfigDlg(TMakerState& state, QWidget* parent) : QDialog(parent), state_(state)
{
    setWindowTitle(Q(kCaption));
    // The two lists scroll on a screen too low for them, with the button below them in view. With
    // room they look as one layout would: the window's margins around, the usual spacing between.
    auto* layout = new QVBoxLayout(this);
    const QMargins margins = layout->contentsMargins();
    // The outer margins are moved onto the inner layouts, so the scroll area reaches the window's
    // edges while its content keeps the usual inset.
    layout->setContentsMargins(0, 0, 0, 0);
    auto* lists = new QWidget(this);
    auto* listsLayout = new QVBoxLayout(lists);
    listsLayout->setContentsMargins(margins.left(), margins.top(), margins.right(), 0);
    listsLayout->addWidget(CheckList(kClientOptionNames, RzCheckGroupClientConfig, lists));
    listsLayout->addWidget(CheckList(kExtraClientOptionNames, RzCheckGroupClientConfig2, lists));
    layout->addWidget(new common::TFitScrollArea(lists), 1);
    auto* buttons = new QHBoxLayout;
    // There is no top margin here; the layout's own spacing separates the buttons from the scroll
    // area above.
    buttons->setContentsMargins(margins.left(), 0, margins.right(), margins.bottom());
    buttons->addStretch();
    ButtonOK = new QPushButton(Q("确定(&O)"), this);
    buttons->addWidget(ButtonOK);
    layout->addLayout(buttons);
    common::FitToScreen(this, {}, common::TWindowBorder::Sizeable);
    connect(ButtonOK, &QPushButton::clicked, this, [this] { ButtonOKClick(); });
}

void TFrmGameConfigDlg::Open()
{
    const TGameConfigChoice choice = OpenGameConfig(state_);
    for (std::size_t i = 0; i < RzCheckGroupClientConfig.size(); ++i)
        RzCheckGroupClientConfig[i]->setChecked(choice.Checked[i]);
    for (std::size_t i = 0; i < RzCheckGroupClientConfig2.size(); ++i)
        RzCheckGroupClientConfig2[i]->setChecked(choice.ExtraChecked[i]);
}

void TFrmGameConfigDlg::ButtonOKClick()
{
    // A fresh choice is filled only from the boxes, so it holds just what is on screen.
    TGameConfigChoice choice;
    for (std::size_t i = 0; i < RzCheckGroupClientConfig.size(); ++i)
        choice.Checked[i] = RzCheckGroupClientConfig[i]->isChecked();
    for (std::size_t i = 0; i < RzCheckGroupClientConfig2.size(); ++i)
        choice.ExtraChecked[i] = RzCheckGroupClientConfig2[i]->isChecked();
    ConfirmGameConfig(state_, choice);
    accept();
}

} // namespace launchsmith
