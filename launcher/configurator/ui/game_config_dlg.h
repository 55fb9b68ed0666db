#pragma once
// The game options dialog: the assistant's 64 + 32 switches as two check lists of six columns.
#include "launcher/configurator/game_config_model.h"

#include <QDialog>
#include <vector>

class QCheckBox;
class QPushButton;

namespace launchsmith {

class TFrmGameConfigDlg : public QDialog {
    Q_OBJECT
public:
    explicit TFrmGameConfigDlg(TMakerState& state, QWidget* parent = nullptr);

    // Checks the items from the option values; does not show the window.
    void Open();
    // The caller shows the dialog modally; OK writes the values and closes it with Accepted.
    void ButtonOKClick();

    std::vector<QCheckBox*> RzCheckGroupClientConfig;
    std::vector<QCheckBox*> RzCheckGroupClientConfig2;
    QPushButton* ButtonOK = nullptr;

private:
    TMakerState& state_;
};

} // namespace launchsmith
