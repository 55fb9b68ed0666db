#pragma once
// The joint-operation parameter editor: the values of Opt.txt in two groups with a write button
// each, and the registration and login switches.
#include "launcher/configurator/juhe_params_model.h"
#include "launcher/configurator/prompter.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace launchsmith {

class TFrmWriteJuheParams : public QDialog {
    Q_OBJECT
public:
    TFrmWriteJuheParams(const std::filesystem::path& optFile, IPrompter& prompter, QWidget* parent = nullptr);

    // Reads the file and fills the fields; true when the dialog may be shown. A file that is missing,
    // empty or cannot be read is reported and the dialog stays closed.
    bool Load();
    // Load, then show modally.
    void Open();

    void ButtonWriteOptFileClick();
    void Button1Click();

    QLineEdit* RzEditAppName = nullptr;
    QLineEdit* RzEditGMChannel = nullptr;
    QLineEdit* RzEditGMExtension = nullptr;
    QLineEdit* RzEditExtraGameID = nullptr;
    QLineEdit* RzEditExtraAgentID = nullptr;
    QLineEdit* RzEditExtraPlaceID = nullptr;
    QLineEdit* RzEditExtraPromoteID = nullptr;
    QLineEdit* RzEditExtraPolicyUrl = nullptr;
    QLineEdit* RzEditExtraPassportUrl = nullptr;
    std::array<QCheckBox*, kJuheModuleNames.size()> Modules {};
    QPushButton* ButtonWriteOptFile = nullptr;
    QPushButton* Button1 = nullptr;
    QLineEdit* RzEdit1 = nullptr; // "modlist"
    QLineEdit* RzEdit2 = nullptr; // "sdkAppid"
    QLineEdit* RzEdit3 = nullptr; // "sdkAppkey"

private:
    TJuheFields Shown() const;
    void Written(bool ok, std::string_view doneText, int group);
    // The fields each write button writes, as `f` holds them.
    void ShowGroup1(const TJuheFields& f);
    void ShowGroup2(const TJuheFields& f);

    TJuheParamsModel model_;
    IPrompter& prompter_;
};

} // namespace launchsmith
