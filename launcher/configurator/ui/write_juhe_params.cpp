/*
 * Builds the joint-operation parameter dialog in code and moves values between its widgets and a
 * TJuheParamsModel bound to one Opt.txt. Open calls Load, which opens the model and fills every
 * field, and shows the dialog modally only when that succeeds. Each write button collects all
 * shown fields through Shown and hands them to the model's write for its group. Written then
 * reports the result through the prompter and refreshes only that group from the model. Channel
 * and extension are shown disabled and are never read back.
 */
#include "launcher/configurator/ui/write_juhe_params.h"

#include "common/form_merge.h"

#include "launcher/configurator/ui/qt_text.h"
#include "common/ui/screen_fit.h"
#include "common/ui/plain_tip.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace launchsmith {
namespace {

constexpr std::string_view kInfoCaption = "提示信息";
constexpr std::string_view kErrorCaption = "错误信息";
constexpr std::string_view kReadFailed = "Opt.txt 无法读取：";
constexpr std::string_view kWriteFailed = "Opt.txt 未写入：";

// Adds one labelled row: label in column 0, edit in column 1, and the note in column 2 only when
// `right` is non-empty. Every widget is created with `parent`, and the edit is returned for the
// caller to keep.
QLineEdit* Row(QGridLayout* grid, int row, std::string_view left, std::string_view right, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    grid->addWidget(new QLabel(Q(left), parent), row, 0);
    grid->addWidget(edit, row, 1);
    if (!right.empty())
        grid->addWidget(new QLabel(Q(right), parent), row, 2);
    return edit;
}

} // namespace

TFrmWriteJuheParams::TFrmWriteJuheParams(const std::filesystem::path& optFile, IPrompter& prompter, QWidget* parent)
    : QDialog(parent), model_(optFile), prompter_(prompter)
{
    setWindowTitle(Q(kJuheCaption));
    auto* layout = new QVBoxLayout(this);
    // Fourteen rows of edits share 476 pixels: tight spacing gives each edit its full height.
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(2);
    // Applied to each group's grid so all three share the same tight margins and row gaps.
    auto tighten = [](QGridLayout* grid) {
        grid->setContentsMargins(6, 2, 6, 2);
        grid->setVerticalSpacing(1);
    };

    auto* basic = new QGroupBox(Q("游戏基础参数"), this);
    auto* basicGrid = new QGridLayout(basic);
    tighten(basicGrid);
    RzEditAppName = Row(basicGrid, 0, "快捷方式:", "桌面快捷方式名称", basic);
    // Only a starting text: a successful Load overwrites it with the file's AppName through
    // ShowGroup1.
    RzEditAppName->setText(QStringLiteral("ziru"));
    RzEditGMChannel = Row(basicGrid, 1, "渠道号:", "游戏分包ID", basic);
    // Disabled and filled by Load from the file; Shown does not read them, so a write from this
    // dialog never takes their values from here.
    RzEditGMChannel->setEnabled(false);
    RzEditGMExtension = Row(basicGrid, 2, "推广号:", "推广员ID", basic);
    RzEditGMExtension->setEnabled(false);
    layout->addWidget(basic);

    auto* extra = new QGroupBox(Q("联运附加参数"), this);
    auto* extraGrid = new QGridLayout(extra);
    tighten(extraGrid);
    RzEditExtraGameID = Row(extraGrid, 0, "game_id", "游戏ID  （没有可留空）", extra);
    RzEditExtraAgentID = Row(extraGrid, 1, "agent_id", "渠道ID  （没有可留空）", extra);
    RzEditExtraPlaceID = Row(extraGrid, 2, "place_id", "广告位ID（没有可留空）", extra);
    RzEditExtraPromoteID = Row(extraGrid, 3, "promote_id", "推广员ID（没有可留空）", extra);
    RzEditExtraPolicyUrl = Row(extraGrid, 4, "隐私政策URL", "", extra);
    RzEditExtraPassportUrl = Row(extraGrid, 5, "用户协议URL", "", extra);
    layout->addWidget(extra);

    auto* switches = new QGroupBox(Q("注册与登录流程选项开关"), this);
    auto* switchGrid = new QGridLayout(switches);
    tighten(switchGrid);
    // One check box per module name, stacked in column 0. Modules is sized from kJuheModuleNames,
    // so index i matches f.Modules[i] in ShowGroup1 and Shown.
    for (std::size_t i = 0; i < Modules.size(); ++i) {
        Modules[i] = new QCheckBox(Q(kJuheModuleNames[i]), switches);
        switchGrid->addWidget(Modules[i], static_cast<int>(i), 0);
    }
    ButtonWriteOptFile = new QPushButton(Q("写入联运配置(Opt.txt)"), switches);
    Button1 = new QPushButton(Q("写入配置(Opt.txt)"), switches);
    RzEdit2 = new QLineEdit(switches);
    RzEdit3 = new QLineEdit(switches);
    RzEdit1 = new QLineEdit(switches);
    switchGrid->addWidget(ButtonWriteOptFile, 0, 1);
    switchGrid->addWidget(Button1, 1, 1);
    // These three edits sit in column 1, rows 2 to 4, beside the module boxes and below the two
    // buttons.
    const std::pair<QLineEdit*, std::string_view> keyHints[] = {
        {RzEdit2, kJuheHintSdkAppId}, {RzEdit3, kJuheHintSdkAppKey}, {RzEdit1, kJuheHintModList}};
    for (const auto& [edit, hint] : keyHints) {
        edit->setToolTip(common::PlainTip(Q(hint), edit));
        // The placeholder is the hint up to its first full-width colon, for example "X：more" gives
        // "X". A hint with no such colon yields npos from find, and substr then keeps the whole
        // hint.
        edit->setPlaceholderText(Q(hint.substr(0, hint.find("："))));
    }
    switchGrid->addWidget(RzEdit2, 2, 1);
    switchGrid->addWidget(RzEdit3, 3, 1);
    switchGrid->addWidget(RzEdit1, 4, 1);
    layout->addWidget(switches);
    common::FitToScreen(this, QSize(480, 476));

    connect(ButtonWriteOptFile, &QPushButton::clicked, this, [this] { ButtonWriteOptFileClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

bool TFrmWriteJuheParams::Load()
{
    const TJuheOpen opened = model_.Open();
    // Missing and NoLines give an information note naming the file, and Invalid gives the model's
    // error. Returning false in these cases keeps Open from calling exec; any other result fills
    // the form.
    if (opened == TJuheOpen::Missing || opened == TJuheOpen::NoLines) {
        prompter_.Message(std::string(opened == TJuheOpen::Missing ? kJuheMsgNoOptFile : kJuheMsgEmptyOptFile) +
                              model_.File().string() + std::string(kJuheMsgOptFromPlatform),
                          kInfoCaption, TMessageIcon::Information);
        return false;
    }
    if (opened == TJuheOpen::Invalid) {
        prompter_.Message(std::string(kReadFailed) + model_.Error(), kErrorCaption, TMessageIcon::Error);
        return false;
    }
    const TJuheFields& f = model_.Fields();
    // The two groups fill different widgets, so their order here does not matter.
    ShowGroup2(f);
    ShowGroup1(f);
    RzEditGMChannel->setText(Q(f.Channel));
    RzEditGMExtension->setText(Q(f.Extension));
    return true;
}

void TFrmWriteJuheParams::ShowGroup1(const TJuheFields& f)
{
    RzEditAppName->setText(Q(f.AppName));
    RzEditExtraGameID->setText(Q(f.GameId));
    RzEditExtraAgentID->setText(Q(f.AgentId));
    RzEditExtraPlaceID->setText(Q(f.PlaceId));
    RzEditExtraPromoteID->setText(Q(f.PromoteId));
    RzEditExtraPolicyUrl->setText(Q(f.PolicyUrl));
    RzEditExtraPassportUrl->setText(Q(f.PassportUrl));
    for (std::size_t i = 0; i < Modules.size(); ++i)
        Modules[i]->setChecked(f.Modules[i]);
}

void TFrmWriteJuheParams::ShowGroup2(const TJuheFields& f)
{
    RzEdit1->setText(Q(f.ModList));
    RzEdit2->setText(Q(f.SdkAppId));
    RzEdit3->setText(Q(f.SdkAppKey));
}

void TFrmWriteJuheParams::Open()
{
    if (Load())
        exec();
}

TJuheFields TFrmWriteJuheParams::Shown() const
{
    // Gathers both groups whichever button was pressed; the model's write for the chosen group
    // picks what it uses.
    TJuheFields f;
    f.AppName = U(RzEditAppName->text());
    f.GameId = U(RzEditExtraGameID->text());
    f.AgentId = U(RzEditExtraAgentID->text());
    f.PlaceId = U(RzEditExtraPlaceID->text());
    f.PromoteId = U(RzEditExtraPromoteID->text());
    f.PolicyUrl = U(RzEditExtraPolicyUrl->text());
    f.PassportUrl = U(RzEditExtraPassportUrl->text());
    for (std::size_t i = 0; i < Modules.size(); ++i)
        f.Modules[i] = Modules[i]->isChecked();
    f.ModList = U(RzEdit1->text());
    f.SdkAppId = U(RzEdit2->text());
    f.SdkAppKey = U(RzEdit3->text());
    return f;
}

void TFrmWriteJuheParams::Written(bool ok, std::string_view doneText, int group)
{
    if (ok) {
        // The group written shows what the file now holds; the other keeps what was typed.
        const TJuheFields& f = model_.Fields();
        // Group 2 refreshes the key edits; any other value refreshes group 1.
        if (group == 2)
            ShowGroup2(f);
        else
            ShowGroup1(f);
        std::string text(doneText);
        // A non-empty list of replaced values is added on its own line after the done text.
        if (const std::string replaced = common::ReplacedValuesText(model_.File(), model_.Replaced());
            !replaced.empty())
            text += "\r\n" + replaced;
        prompter_.Message(text, kInfoCaption, TMessageIcon::Question);
    } else
        prompter_.Message(std::string(kWriteFailed) + model_.Error(), kErrorCaption, TMessageIcon::Error);
}

void TFrmWriteJuheParams::ButtonWriteOptFileClick()
{
    // ButtonWriteOptFile writes group 1 and Button1 writes group 2, despite their names.
    Written(model_.WriteGroup1(Shown()), kJuheGroup1Written, 1);
}

void TFrmWriteJuheParams::Button1Click()
{
    Written(model_.WriteGroup2(Shown()), kJuheGroup2Written, 2);
}

} // namespace launchsmith
