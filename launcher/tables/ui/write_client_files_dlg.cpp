/*
 * Builds the fixed-size client-files dialog: seven read-only edits, each tagged 1 to 7 with a
 * "..." button beside it, above a red explanation label. The file chooser, the modal show and the
 * message box are function members set here, so they can be swapped out. Open takes the start
 * folder from files_, fills the edits and shows the dialog. A click on one of the first four
 * buttons passes the pick or the cancel to files_. It then re-reads the start folder, refills the
 * edits and warns only when the save failed. files_ and initialDir_ are the state these steps
 * share.
 */
#include "launcher/tables/ui/write_client_files_dlg.h"

#include "launcher/tables/cfg_tool.h"
#include "launcher/launcher_texts.h"
#include "launcher/tables/ui/table_qt.h"
#include "common/ui/qt_boxes.h"
#include "common/ui/screen_fit.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QToolButton>

namespace launchsmith {

namespace {

constexpr int kClientWidth = 480;
constexpr int kClientHeight = 373;
const char* const kTagProperty = "Tag";

} // namespace

TFrmWriteClientFiles::TFrmWriteClientFiles(TMakerState& state, QWidget* parent) : QDialog(parent), files_(state)
{
    setWindowTitle(Q(kClientFilesCaption));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    common::FitToScreen(this, QSize(kClientWidth, kClientHeight));
    setFont(DialogFont(QStringLiteral("SimSun"), 9));

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setGeometry(8, 4, 464, 184);
    for (int i = 0; i < 7; ++i) {
        // Rows are 24 pixels apart from 12. For example, i = 3 gives top 84, with its label 2
        // pixels lower at 86 so it centres on the 21-pixel edit.
        const int top = 12 + i * 24;
        auto* label = new QLabel(Q(kClientFilesEditLabels[i]), GroupBox1);
        label->setGeometry(10, top + 2, 90, 17);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* edit = new QLineEdit(GroupBox1);
        edit->setObjectName(QStringLiteral("RzButtonEdit%1").arg(i + 1));
        // RefViewList finds edits by this Tag, not by position, and Tag n shows FileTexts()[n -
        // 1].
        edit->setProperty(kTagProperty, i + 1);
        edit->setReadOnly(true); // it only shows which file is integrated
        edit->setGeometry(104, top, 326, 21);
        auto* button = new QToolButton(GroupBox1);
        button->setText(QStringLiteral("..."));
        button->setGeometry(432, top, 21, 21);
        RzButtonEdits[i] = edit;
        RzButtonEditButtons[i] = button;
        // All four connected buttons share one handler, so which button was pressed does not
        // change the result.
        if (i < 4) // the buttons of the custom monster, skill and NPC files do nothing
            connect(button, &QToolButton::clicked, this, [this] { RzButtonEdit1ButtonClick(); });
    }

    QStringList lines;
    for (std::string_view line : kClientFilesExplanation)
        lines << Q(line);
    Label7 = new QLabel(lines.join(QLatin1Char('\n')), this);
    QFont labelFont = DialogFont(QStringLiteral("SimSun"), 9);
    // The pixel size replaces the 9-point size DialogFont set, so this label is drawn at 15
    // pixels.
    labelFont.setPixelSize(15);
    labelFont.setBold(true);
    Label7->setFont(labelFont);
    Label7->setStyleSheet(QStringLiteral("color: #FF0000;"));
    Label7->setGeometry(8, 192, 464, 178);
    Label7->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label7->setWordWrap(true);

    ChooseFile = [this](const std::string& initialDir) -> std::optional<std::string> {
        const QString file = QFileDialog::getOpenFileName(this, QString(), Q(initialDir));
        // getOpenFileName returns an empty string on cancel, which becomes nullopt for FilePicked.
        if (file.isEmpty())
            return std::nullopt;
        return U(file);
    };
    ShowModal = [](QDialog& dialog) { dialog.exec(); };
    Message = [this](const std::string& text, std::string_view caption) {
        common::ButtonBox(this, common::TMessageIcon::Warning, caption, text, QMessageBox::Ok);
    };
}

void TFrmWriteClientFiles::Open()
{
    initialDir_ = files_.InitialFolder();
    RefViewList();
    ShowModal(*this);
}

void TFrmWriteClientFiles::RefViewList()
{
    const auto texts = files_.FileTexts();
    for (QLineEdit* edit : GroupBox1->findChildren<QLineEdit*>()) {
        const int tag = edit->property(kTagProperty).toInt();
        // Tags past the end of FileTexts keep their old text; with four texts, edits 5 to 7 are
        // never written.
        if (tag >= 1 && tag <= static_cast<int>(texts.size()))
            edit->setText(Q(texts[tag - 1]));
    }
}

void TFrmWriteClientFiles::RzButtonEdit1ButtonClick()
{
    const std::optional<std::string> file = ChooseFile(initialDir_);
    // Picked or cancelled, Config.ini ends up holding the current Envir folder.
    std::string error;
    // A cancel (nullopt) is passed on too, so files_ decides what is saved either way.
    const bool saved = files_.FilePicked(file, &error);
    // The start folder is re-read after every click, so the next dialog opens where FilePicked
    // left it.
    initialDir_ = files_.InitialFolder();
    RefViewList();
    if (!saved)
        Message(FormatText(kLogConfigNotSaved, {error}), kCfgToolMessageCaption);
}

} // namespace launchsmith
