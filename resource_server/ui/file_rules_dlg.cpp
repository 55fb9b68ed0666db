/*
 * Builds the resource viewer dialog, which has five tabs of read-only text and a grid of package
 * rows, over a TResourceViewerModel it owns. Open gives the model its folders, shapes the grid and
 * loads the model, and then RefViewList redraws everything from the model. The password column is
 * filled separately by ShowPasswords, so the check box can switch between real and masked text
 * without rebuilding the rows.
 */
#include "resource_server/ui/file_rules_dlg.h"

#include "common/ui/screen_fit.h"
#include "common/ui/plain_tip.h"
#include "resource_server/ui/qt_text.h"
#include "resource_server/window_texts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace microdepot {
namespace {

// The text is read-only and unwrapped, so a long list line stays on one line and scrolls sideways.
QPlainTextEdit* ReadOnlyMemo(const char* name, QWidget* parent)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    return memo;
}

} // namespace

TFrmFileRulesDlg::TFrmFileRulesDlg(TResourceLists lists, std::filesystem::path baseDir, QWidget* parent)
    : QDialog(parent), model_(std::move(lists), std::move(baseDir))
{
    setObjectName("FrmFileRulesDlg");
    setWindowTitle(Q(texts::kViewerCaption));
    Pages = new QTabWidget(this);
    MemoWzl = ReadOnlyMemo("MemoWzl", Pages);

    auto* jpkPage = new QWidget(Pages);
    StringGridPak = new QTableWidget(jpkPage);
    StringGridPak->setObjectName("StringGridPak");
    // No cell is editable and selection is by whole row, since the grid only displays the model's
    // rows.
    StringGridPak->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGridPak->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGridPak->setToolTip(common::PlainTip(Q(texts::kGridHint), StringGridPak));
    StringGridPak->verticalHeader()->hide();
    CheckShowPass = new QCheckBox(Q(texts::kShowPassword), jpkPage);
    CheckShowPass->setObjectName("CheckShowPass");
    auto* jpkLayout = new QVBoxLayout(jpkPage);
    jpkLayout->setContentsMargins(0, 0, 0, 0);
    jpkLayout->addWidget(StringGridPak);
    jpkLayout->addWidget(CheckShowPass);

    MemoResources_Data = ReadOnlyMemo("MemoResources_Data", Pages);
    MemoResources_Map = ReadOnlyMemo("MemoResources_Map", Pages);
    MemoResources_Wav = ReadOnlyMemo("MemoResources_Wav", Pages);
    Pages->addTab(MemoWzl, Q(texts::kPageWzl));
    Pages->addTab(jpkPage, Q(texts::kPageJpk));
    Pages->addTab(MemoResources_Data, Q(texts::kPageData));
    Pages->addTab(MemoResources_Map, Q(texts::kPageMap));
    Pages->addTab(MemoResources_Wav, Q(texts::kPageWav));

    auto* rules = new QGroupBox(Q(texts::kRulesGroup), this);
    auto* rulesLayout = new QVBoxLayout(rules);
    for (std::string_view line : {texts::kRule1, texts::kRule2}) {
        auto* label = new QLabel(Q(line), rules);
        label->setStyleSheet("color: red;");
        rulesLayout->addWidget(label);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Pages, 1);
    layout->addWidget(rules);
    // The dialog asks FitToScreen for 940 by 520 with a sizeable border, and the tab area above
    // takes all extra height through its stretch of 1.
    common::FitToScreen(this, QSize(940, 520), common::TWindowBorder::Sizeable);

    connect(CheckShowPass, &QCheckBox::toggled, this, &TFrmFileRulesDlg::ShowPasswords);
}

void TFrmFileRulesDlg::Open(const std::string& searchDir, const std::string& resourcesDir,
                            const std::filesystem::path& programDir)
{
    // The folders go into the model before model_.Open runs, so that call sees them.
    model_.SearchDir = searchDir;
    model_.ResourcesDir = resourcesDir;
    // The grid has four columns (number, file, password, status) with widths 100, 500, 150 and 150
    // in that order, and they are set again on every Open.
    StringGridPak->setColumnCount(4);
    StringGridPak->setHorizontalHeaderLabels(
        {Q(texts::kGridNumber), Q(texts::kGridFile), Q(texts::kGridPassword), Q(texts::kGridStatus)});
    const int widths[] = {100, 500, 150, 150};
    for (int c = 0; c < 4; ++c)
        StringGridPak->setColumnWidth(c, widths[c]);
    model_.Open(programDir);
    RefViewList();
}

void TFrmFileRulesDlg::RefViewList()
{
    const auto& rows = model_.JpkRows();
    // The rows are rebuilt from the model each time: setRowCount trims or adds rows, and every
    // cell gets a new item that can be selected but not edited.
    StringGridPak->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const TJpkRow& row = rows[r];
        // The password cell starts empty, and ShowPasswords fills it after the loop according to
        // the check box.
        const QString cells[] = {QString::number(row.Number), Q(row.Path), QString(), Q(row.Status)};
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            StringGridPak->setItem(r, c, item);
        }
        // When a row fails Ok(), only its status cell is colored red on yellow.
        if (!row.Ok()) {
            QTableWidgetItem* status = StringGridPak->item(r, 3);
            status->setForeground(Qt::red);
            status->setBackground(Qt::yellow);
        }
    }
    ShowPasswords(CheckShowPass->isChecked());
    MemoWzl->setPlainText(Q(model_.WzlText()));
    MemoResources_Map->setPlainText(Q(model_.MapText()));
    MemoResources_Wav->setPlainText(Q(model_.WavText()));
}

void TFrmFileRulesDlg::ShowPasswords(bool on)
{
    const auto& rows = model_.JpkRows();
    // The loop is bounded by both the model's rows and the grid's rows, so it touches only cells
    // that exist, and a missing item is skipped.
    for (int r = 0; r < static_cast<int>(rows.size()) && r < StringGridPak->rowCount(); ++r) {
        if (QTableWidgetItem* item = StringGridPak->item(r, 2))
            item->setText(on ? Q(rows[r].Password) : Q(texts::kMaskedPassword));
    }
}

} // namespace microdepot
