/*
 * Builds the settings dialog's controls and keeps them in step with a TConfigDialogModel in both
 * directions. Open loads the model, and ShowFields copies its fields into the controls. Every text
 * or spin change runs Modified, which copies all controls back into the model's fields and enables
 * Save. The filling_ flag is raised while the code itself writes into the controls, so the change
 * signals those writes fire are not taken as operator edits. Saving, choosing a folder and opening
 * the viewer all go through the model, and the dialog then refreshes the folder field or the whole
 * form from it.
 */
#include "resource_server/ui/config_form.h"

#include "resource_server/ui/qt_text.h"
#include "resource_server/window_texts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace microdepot {

// openViewer_ may be empty; the viewer button then runs only the model's part.
TFormConfig::TFormConfig(std::filesystem::path configFile, std::filesystem::path workDir, IPrompter& prompter,
                         TOpenViewer openViewer, QWidget* parent)
    : QDialog(parent), model_(std::move(configFile), std::move(workDir), prompter), openViewer_(std::move(openViewer))
{
    setObjectName("FormConfig");
    setWindowTitle(Q(texts::kConfigCaption));
    auto* group = new QGroupBox(Q(texts::kConfigGroup), this);
    auto* grid = new QGridLayout(group);

    // Each spin box takes its limits from the model's constants, so a typed value outside them is
    // clamped by the spin box before Modified ever reads it.
    auto spin = [this](const char* name, int lo, int hi) {
        auto* s = new QSpinBox(this);
        s->setObjectName(name);
        s->setRange(lo, hi);
        return s;
    };
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        return e;
    };
    EditTitle = edit("EditTitle");
    EditMaxBandwidth = spin("EditMaxBandwidth", TConfigDialogModel::kMinBandwidth, TConfigDialogModel::kMaxBandwidth);
    EditMaxBandwidth->setSuffix(" " + Q(texts::kLabelMaxBandwidthUnit));
    EditServerPort = spin("EditServerPort", TConfigDialogModel::kMinPort, TConfigDialogModel::kMaxPort);
    EditServerPortCount = spin("EditServerPortCount", TConfigDialogModel::kMinCount, TConfigDialogModel::kMaxCount);
    EditSearchDir = edit("EditSearchDir");
    // The field is read-only, so it changes only through the select button or the viewer, and both
    // of those write it under filling_.
    EditSearchDir->setReadOnly(true);
    ButtonSelectDir = new QPushButton(Q(texts::kButtonSelectDir), this);
    ButtonSelectDir->setObjectName("ButtonSelectDir");
    EditWClientDir = edit("EditWClientDir");
    EditWClientPass = edit("EditWClientPass");
    EditWClientPass->setEchoMode(QLineEdit::Password);
    CheckShowPass = new QCheckBox(Q(texts::kShowPassword), this);
    CheckShowPass->setObjectName("CheckShowPass");

    // row advances once per addRow call, so the seven rows land in grid rows 0 to 6 in call order,
    // and an extra widget goes in column 2 of the same row.
    int row = 0;
    auto addRow = [&](std::string_view label, QWidget* field, QWidget* extra = nullptr) {
        grid->addWidget(new QLabel(Q(label), group), row, 0);
        grid->addWidget(field, row, 1);
        if (extra)
            grid->addWidget(extra, row, 2);
        ++row;
    };
    addRow(texts::kLabelTitle, EditTitle);
    addRow(texts::kLabelMaxBandwidth, EditMaxBandwidth);
    addRow(texts::kLabelPort, EditServerPort);
    addRow(texts::kLabelPortCount, EditServerPortCount);
    addRow(texts::kLabelSearchDir, EditSearchDir, ButtonSelectDir);
    addRow(texts::kLabelWClientDir, EditWClientDir);
    addRow(texts::kLabelWClientPass, EditWClientPass, CheckShowPass);

    ButtonSave = new QPushButton(Q(texts::kButtonSave), this);
    ButtonSave->setObjectName("ButtonSave");
    Button7 = new QPushButton(Q(texts::kButtonViewer), this);
    Button7->setObjectName("Button7");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button7);
    buttons->addStretch();
    buttons->addWidget(ButtonSave);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    // Every text and spin signal goes to the same slot, which rereads all seven controls, so any
    // one change copies every field again.
    for (QLineEdit* e : {EditTitle, EditSearchDir, EditWClientDir, EditWClientPass})
        connect(e, &QLineEdit::textChanged, this, &TFormConfig::Modified);
    for (QSpinBox* s : {EditMaxBandwidth, EditServerPort, EditServerPortCount})
        connect(s, &QSpinBox::valueChanged, this, &TFormConfig::Modified);
    // The check box only changes how the password is shown and is not connected to Modified, so
    // toggling it never enables Save.
    connect(CheckShowPass, &QCheckBox::toggled, this,
            [this](bool on) { EditWClientPass->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password); });
    connect(ButtonSave, &QPushButton::clicked, this, &TFormConfig::SaveClicked);
    connect(Button7, &QPushButton::clicked, this, &TFormConfig::ViewerClicked);
    connect(ButtonSelectDir, &QPushButton::clicked, this, &TFormConfig::SelectDirClicked);
}

void TFormConfig::ShowFields()
{
    // The flag is set before the controls are written, because setText and setValue emit their
    // change signals synchronously; without it, loading would mark the model modified.
    filling_ = true;
    const auto& f = model_.Fields();
    EditTitle->setText(Q(f.Title));
    EditMaxBandwidth->setValue(f.MaxBandwidth);
    EditServerPort->setValue(f.Port);
    EditServerPortCount->setValue(f.Count);
    EditSearchDir->setText(Q(f.SearchDir));
    EditWClientDir->setText(Q(f.WClientDir));
    EditWClientPass->setText(Q(f.WClientPass));
    filling_ = false;
    // Save's state comes from the model after the load, not from the signals just suppressed.
    ButtonSave->setEnabled(model_.boModValued());
}

void TFormConfig::Open(const TServerConfig& config, common::FormValues read)
{
    model_.Open(config, std::move(read));
    // Each open starts with the password masked, whatever the check box was left at.
    CheckShowPass->setChecked(false);
    ShowFields();
}

void TFormConfig::Modified()
{
    if (filling_)
        return;
    auto& f = model_.Fields();
    f.Title = U(EditTitle->text());
    f.MaxBandwidth = EditMaxBandwidth->value();
    f.Port = EditServerPort->value();
    f.Count = EditServerPortCount->value();
    f.SearchDir = U(EditSearchDir->text());
    f.WClientDir = U(EditWClientDir->text());
    f.WClientPass = U(EditWClientPass->text());
    // The model is marked modified and Save enabled on any change, even when the value typed back
    // equals the stored one.
    model_.MarkModified();
    ButtonSave->setEnabled(true);
}

void TFormConfig::SaveClicked()
{
    // The dialog is accepted only when the model reports a successful save; otherwise it stays
    // open with the operator's values. The refresh before accept shows what was saved, which the
    // caller reads through Model().
    if (model_.Save()) {
        ShowFields(); // what the file holds now
        accept();
    }
}

void TFormConfig::ViewerClicked()
{
    // The callback is skipped when no opener was given. Afterwards the folder field is rewritten
    // from the model under filling_, so the rewrite is not counted as an edit. Unlike
    // SelectDirClicked, this path does not enable Save.
    model_.OpenViewer([this](const std::string& searchDir, const std::string& resourcesDir) {
        if (openViewer_)
            openViewer_(searchDir, resourcesDir);
    });
    filling_ = true;
    EditSearchDir->setText(Q(model_.Fields().SearchDir));
    filling_ = false;
}

void TFormConfig::SelectDirClicked()
{
    // Only a confirmed choice updates the field. Save is enabled here directly because the write
    // under filling_ bypasses Modified.
    if (model_.ChooseDir()) {
        filling_ = true;
        EditSearchDir->setText(Q(model_.Fields().SearchDir));
        filling_ = false;
        ButtonSave->setEnabled(true);
    }
}

} // namespace microdepot
