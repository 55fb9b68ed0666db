/*
 * Shows the file rules as four tabs, three plain line lists and a grid of packages with number,
 * file, password and state, and passes the operator's actions to TFileRules. Prepare rereads the
 * list files and opens the rules, then RefViewList fills every tab. A password edited in the grid
 * goes to EditPassword, a folder chosen with the load button goes to LoadClientFolder, and Save
 * takes the three lists back as lines. Any question the rules put is answered through the prompter
 * via Asker.
 */
#include "launcher/configurator/ui/file_rules_dlg.h"

#include "launcher/configurator/ui/qt_text.h"
#include "common/ui/screen_fit.h"
#include "common/ui/plain_tip.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace launchsmith {
namespace {

constexpr std::string_view kGridHint = "每一个Jpk文件需要设置正确的读取密码，否则登录器无法正常读取该Jpk文件";
constexpr std::string_view kRulesNote = "1、当使用微端时，且读取规则列表中有Jpk，微端直接请求更新Jpk，而不再读 Wzl "
                                        "资源\r\n2、不使用微端时，读取按配置的规则进行";

// Wrapping is off and both scroll bars always show, so each line of the editor is one list entry.
QPlainTextEdit* Memo(QWidget* parent)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return memo;
}

QString Lines(const std::vector<std::string>& lines)
{
    QStringList out;
    for (const std::string& l : lines)
        out << Q(l);
    return out.join(QLatin1Char('\n'));
}

// Splits on newlines and drops empty lines, so blank lines typed between entries are not saved:
// "a\n\nb" gives two entries.
std::vector<std::string> LinesOf(const QPlainTextEdit* memo)
{
    std::vector<std::string> out;
    const QStringList lines = memo->toPlainText().split(QLatin1Char('\n'));
    for (const QString& l : lines) {
        if (!l.isEmpty())
            out.push_back(U(l));
    }
    return out;
}

} // namespace

TFrmFileRulesDlg::TFrmFileRulesDlg(TMakerState& state, IPrompter& prompter, QWidget* parent)
    : QDialog(parent), rules_(state), state_(state), prompter_(prompter)
{
    setWindowTitle(Q(kFileRulesCaption));
    auto* layout = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    MemoWzl = Memo(PageControl);
    StringGridPak = new QTableWidget(0, 4, PageControl);
    StringGridPak->setToolTip(common::PlainTip(Q(kGridHint), StringGridPak));
    StringGridPak->setHorizontalHeaderLabels({Q("序号"), Q("文件"), Q("密码"), Q("状态")});
    StringGridPak->verticalHeader()->setVisible(false);
    // Column widths in pixels for number, file, password and state.
    const int widths[] = {100, 500, 150, 150};
    for (int c = 0; c < 4; ++c)
        StringGridPak->setColumnWidth(c, widths[c]);
    MemoResources_Map = Memo(PageControl);
    MemoResources_Wav = Memo(PageControl);
    PageControl->addTab(MemoWzl, QStringLiteral("Wzl"));
    PageControl->addTab(StringGridPak, QStringLiteral("Jpk"));
    PageControl->addTab(MemoResources_Map, QStringLiteral("Resources\\Map"));
    PageControl->addTab(MemoResources_Wav, QStringLiteral("Resources\\Wav"));
    // The Jpk tab is the one shown first, although it is the second tab.
    PageControl->setCurrentWidget(StringGridPak);
    layout->addWidget(PageControl);

    auto* bottom = new QHBoxLayout;
    auto* note = new QGroupBox(Q("读取规则说明："), this);
    auto* noteLayout = new QVBoxLayout(note);
    auto* lbl1 = new QLabel(Q(kRulesNote), note);
    lbl1->setStyleSheet(QStringLiteral("color: red"));
    lbl1->setWordWrap(true);
    noteLayout->addWidget(lbl1);
    bottom->addWidget(note, 1);
    ButtonLoadFile = new QPushButton(Q("选择岚岐客户端自动读取"), this);
    ButtonSave = new QPushButton(Q("保存"), this);
    bottom->addWidget(ButtonLoadFile);
    bottom->addWidget(ButtonSave);
    layout->addLayout(bottom);
    common::FitToScreen(this, QSize(960, 560), common::TWindowBorder::Sizeable);

    connect(ButtonLoadFile, &QPushButton::clicked, this, [this] { ButtonLoadFileClick(); });
    connect(ButtonSave, &QPushButton::clicked, this, [this] { ButtonSaveClick(); });
    connect(StringGridPak, &QTableWidget::cellChanged, this, [this](int r, int c) { CellChanged(r, c); });
}

TAskYesNo TFrmFileRulesDlg::Asker()
{
    // Both questions of the rules (a list file changed outside, another resource folder in the
    // package names) write over or replace what the operator has on yes.
    return [this](std::string_view caption, std::string_view text) {
        // The lambda takes caption then text, and AskOverwrite receives them the other way round.
        return prompter_.AskOverwrite(text, caption, TMessageIcon::Question);
    };
}

void TFrmFileRulesDlg::Prepare()
{
    // The lists as the files hold them now: lines written by hand since the last read show.
    rules_.ReadListFiles();
    // Reading the files first means Open sees the lists as they are on disk, and Asker lets it put
    // its questions to the operator.
    rules_.Open(Asker());
    ButtonLoadFile->setEnabled(true);
    RefViewList();
}

void TFrmFileRulesDlg::Open()
{
    Prepare();
    exec();
}

void TFrmFileRulesDlg::RefViewList()
{
    // setItem fires cellChanged for every cell, and filling_ makes CellChanged ignore those
    // signals.
    filling_ = true;
    const std::vector<TJpkRow> rows = rules_.RefViewList();
    // The row count is set to the returned rows, which drops any rows left from an earlier fill.
    StringGridPak->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TJpkRow& r = rows[i];
        const int row = static_cast<int>(i);
        const QString cells[] = {QString::number(r.nNumber), Q(r.sFullName), Q(r.sPassword), Q(r.sState)};
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Any state other than the OK text, compared without regard to case, is drawn in red
            // on yellow.
            if (c == 3 && QString::compare(cells[c], Q(kJpkStateOk), Qt::CaseInsensitive) != 0) {
                item->setForeground(Qt::red);
                item->setBackground(Qt::yellow);
            }
            StringGridPak->setItem(row, c, item);
        }
    }
    MemoWzl->setPlainText(Lines(state_.Lists.ResourceLists().WzlFileList));
    MemoResources_Map->setPlainText(Lines(state_.Lists.ResourceLists().MapFileList));
    MemoResources_Wav->setPlainText(Lines(state_.Lists.ResourceLists().WavFileList));
    filling_ = false;
}

void TFrmFileRulesDlg::CellChanged(int row, int column)
{
    // Only the password column is written back into the rules.
    if (filling_ || column != 2)
        return;
    // The grid has no header row of its own: grid row r is the dialog's row r + 1.
    if (!rules_.EditPassword(row + 1, U(StringGridPak->item(row, column)->text())))
        RefViewList(); // an empty password is not kept: show the kept one again
}

void TFrmFileRulesDlg::ButtonLoadFileClick()
{
    std::optional<std::string> folder = prompter_.ChooseFolder(kChooseClientFolderTitle, rules_.SearchDir);
    // A cancelled folder choice leaves everything as it was.
    if (!folder)
        return;
    rules_.LoadClientFolder(*folder, Asker());
    // Redrawn after loading so that the grid and the memos show what the folder gave.
    RefViewList();
}

void TFrmFileRulesDlg::ButtonSaveClick()
{
    std::string error;
    // The lists are read back as the memos hold them now, so typed edits are what gets saved.
    if (!rules_.Save(LinesOf(MemoWzl), LinesOf(MemoResources_Map), LinesOf(MemoResources_Wav), &error, Asker())) {
        // Not written: the dialog stays open with the operator's edits.
        if (!error.empty())
            prompter_.Message(error, "错误信息", TMessageIcon::Error);
        return;
    }
    accept();
}

} // namespace launchsmith
