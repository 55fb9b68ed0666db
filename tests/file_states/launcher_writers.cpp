// LaunchSmith's saves of the operator's files, each started as the operator starts it: a click on
// the main window's button, or in the dialog the button opens (shown as that button shows it, so
// that the test can change the files while it is open).
#include "operator_file_writers.h"

#include "common/ini_file.h"
#include "common/opt_info.h"
#include "common/salted_text.h"
#include "common/text_lines.h"
#include "launcher/configurator/game_list.h"
#include "launcher/configurator/juhe_params_model.h"
#include "launcher/configurator/new_pc_model.h"
#include "launcher/configurator/ui/file_rules_dlg.h"
#include "launcher/configurator/ui/write_juhe_params.h"
#include "launcher/launcher_texts.h"
#include "launcher/tables/ui/cfg_tool_dlg.h"
#include "tests/launcher/ui/app_windows.h"
#include "tests/launcher/ui/click_harness.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace fs = std::filesystem;

namespace file_states {
namespace {

using namespace clicks;
using Json = nlohmann::ordered_json;

// What the message boxes said while a command ran. A question whether to write over a file is
// answered "否", the question before a close "保存"; every other box is closed.
struct Boxes {
    // Each answered box's text followed by a newline, in the order the boxes were answered. It
    // stays empty when no box appeared, and several Saved checks below depend on that.
    std::string said;
    // Set only when a box that has a No button carries the overwrite question. A box with No but
    // other text is still answered No and leaves this false; the `||` at its assignment keeps it
    // true once set.
    bool asked = false;
};

// Runs `run` while a 10 ms timer polls the active modal widget. A modal box started inside `run`
// spins its own event loop, so the timer keeps firing and can answer it. After `run` returns,
// Pump(30) gives boxes that appear late a chance to be answered before the timer stops.
Boxes AnswerBoxes(const std::function<void()>& run)
{
    Boxes seen;
    QTimer answerer;
    answerer.setInterval(10);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The "answered" property marks a box that has already been handled, so a box still
        // visible while its click is processed is neither recorded nor clicked a second time.
        if (!box || !box->isVisible() || box->property("answered").toBool())
            return;
        box->setProperty("answered", true);
        seen.said += box->text().toStdString() + "\n";
        // No is tested before Save, so a box that offers both is answered No.
        if (QAbstractButton* no = box->button(QMessageBox::No)) {
            seen.asked = seen.asked || box->text().contains(S("覆盖它吗"));
            QTest::mouseClick(no, Qt::LeftButton);
        } else if (QAbstractButton* save = box->button(QMessageBox::Save)) {
            QTest::mouseClick(save, Qt::LeftButton);
        } else {
            // Boxes with neither a No nor a Save button, such as plain notices, are closed through
            // ModalWatch.
            ModalWatch::Close(box);
        }
    });
    answerer.start();
    run();
    Pump(30);
    // `answerer` and `seen` live on this stack frame and the timeout lambda captures them by
    // reference, so the timer is stopped before they go out of scope.
    answerer.stop();
    return seen;
}

std::string IniValue(const std::string& bytes, const char* section, const char* key)
{
    return common::IniFile::FromBytes(bytes).ReadString(section, key, "<none>");
}

std::string WithIniValue(const std::string& bytes, const char* section, const char* key, const char* value)
{
    // The bytes are parsed, one key is set, and the whole file is serialized again; the other keys
    // are kept as IniFile writes them back.
    common::IniFile ini = common::IniFile::FromBytes(bytes);
    ini.WriteString(section, key, value);
    return ini.ToBytes();
}

// A plain set-up as an operator has it; its list file is "L1.txt".
const std::string& PlainConfig()
{
    // Built once and shared by every writer whose Sample is Config.ini. ListKey holds the salted
    // encoding of "Key-1", the same key SettingsSession types into EditGateLoginKey. Lines end in
    // CRLF.
    static const std::string bytes =
        "[Setup]\r\nScreenMinWidth=1024\r\n[PlainSetup]\r\nGameName=Old\r\nHomeHost=h.example\r\n"
        "GameListUrl1=http://h.example/lists/L1.txt\r\nGameListUrl2=http://h.example/lists/L2.txt\r\nListKey=" +
        common::EncodeSaltedText("Key-1") + "\r\nGameId=12\r\nStartDate=2025-01-01\r\n";
    return bytes;
}

// The main window on the folder; boxes at its start are closed.
class PcSession : public Session {
public:
    // The window is created inside AnswerBoxes, so boxes raised while it starts are answered;
    // their texts are kept in started_.
    explicit PcSession(const fs::path& dir)
    {
        started_ = AnswerBoxes([&] { window_ = std::make_unique<testsupport::PcWindow>(dir); });
        // The form is shown and the code waits for it to be exposed, so later clicks and key input
        // reach a mapped window.
        Form().show();
        (void)QTest::qWaitForWindowExposed(&Form());
    }
    launchsmith::TNewPCForm& Form() { return window_->form; }
    testsupport::PcWindow& Window() { return *window_; }

protected:
    std::unique_ptr<testsupport::PcWindow> window_;
    Boxes started_;
};

// "保存配置" on the settings page, or "保存" in the question of a close: the game name changes (the
// other plain fields are filled as the sample holds them, which changes nothing where it is read).
class SettingsSession : public PcSession {
public:
    SettingsSession(const fs::path& dir, bool onClose) : PcSession(dir), onClose_(onClose) {}
    void Edit() override
    {
        TypeInto(Find<QLineEdit>(Form(), "EditGameList1"), "http://h.example/lists/L1.txt");
        TypeInto(Find<QLineEdit>(Form(), "EditGameList2"), "http://h.example/lists/L2.txt");
        TypeInto(Find<QLineEdit>(Form(), "EditGateLoginKey"), "Key-1");
        // "WindowName" under [PlainSetup] GameName is the only value that differs from
        // PlainConfig, and it is what SettingsWriter's HoldsEdit looks for.
        TypeInto(Find<QLineEdit>(Form(), "EditGameName"), "WindowName");
    }
    Outcome Save() override
    {
        Outcome out;
        if (onClose_) {
            // Closing the form raises the question before a close, which AnswerBoxes answers "保存".
            // The form being hidden afterwards is taken as the save having happened.
            const Boxes boxes = AnswerBoxes([&] { Form().close(); });
            out.Said = boxes.said;
            out.Asked = boxes.asked;
            out.Saved = !Form().isVisible();
        } else {
            QPushButton* save = Find<QPushButton>(Form(), "ButtonSaveInfo");
            const Boxes boxes = AnswerBoxes([&] { Click(save); });
            // The status pane's text is appended, so a refusal reported only on the status line
            // still shows up in Said.
            out.Said = boxes.said + Find<QLabel>(Form(), "StatusPane")->text().toStdString();
            out.Asked = boxes.asked;
            // Saved requires that no box appeared at all and that the save button is disabled
            // after the click.
            out.Saved = boxes.said.empty() && !save->isEnabled();
        }
        return out;
    }

private:
    bool onClose_;
};

// An app secret the list page takes: {"appId":7,"appKey":"k"}.
constexpr const char* kAppSecret = "eyAjzWEMVGG8LooqSDObJ9U1XxmngfC8";

// "保存列表": a patch row is added and the app secret typed; the list file and Config.ini are saved.
class ListSession : public PcSession {
public:
    using PcSession::PcSession;
    void Edit() override
    {
        auto* pages = Find<QTabWidget>(Form(), "PageControl");
        // The patch page is made current before typing, so its line edits and its add button are
        // on the visible page.
        pages->setCurrentIndex(launchsmith::kPagePatch);
        TypeInto(Find<QLineEdit>(Form(), "EditDownName"), "WindowPatch.zip");
        TypeInto(Find<QLineEdit>(Form(), "EditDownMD5"), "0123456789abcdef0123456789abcdef");
        TypeInto(Find<QLineEdit>(Form(), "EditDownUrl"), "http://window.example/WindowPatch.zip");
        // The add button is found by its caption within the patch page. If it is missing,
        // ASSERT_NE ends Edit early.
        QAbstractButton* add = Button(pages->widget(launchsmith::kPagePatch), S("增加"));
        ASSERT_NE(add, nullptr);
        const Boxes boxes = AnswerBoxes([&] { Click(add); });
        // Adding a patch row must raise no box; any text here fails the test.
        EXPECT_EQ(boxes.said, "");
        pages->setCurrentIndex(launchsmith::kPageList);
        auto* secret = Find<QPlainTextEdit>(Form(), "Memo4");
        secret->setFocus();
        // With focus on Memo4, keyClicks types the secret one key event at a time.
        // ListConfigWriter compares the saved value to this same constant.
        QTest::keyClicks(secret, kAppSecret);
    }
    Outcome Save() override
    {
        QPushButton* save = Find<QPushButton>(Form(), "ButtonSaveGameList");
        const Boxes boxes = AnswerBoxes([&] { Click(save); });
        Outcome out;
        out.Said = boxes.said;
        out.Asked = boxes.asked;
        // Saved holds only if kMsgListSaved appears somewhere in the answered boxes' texts.
        out.Saved = boxes.said.find(launchsmith::kMsgListSaved) != std::string::npos;
        return out;
    }
};

// "资源读取规则": the dialog as its button opens it; a line is typed into one list's memo and a
// client folder chosen (which Config.ini keeps). Its "保存" writes the lists and Config.ini.
class FileRulesSession : public PcSession {
public:
    FileRulesSession(const fs::path& dir, int memo) : PcSession(dir), dir_(dir), memo_(memo)
    {
        // ResourcesDir is seeded from the main form's EditResourcesDir before Prepare runs.
        // Prepare runs inside AnswerBoxes because boxes it raises must be answered.
        dialog_ = std::make_unique<launchsmith::TFrmFileRulesDlg>(Window().State(), Window().app.Prompter(), &Form());
        dialog_->Rules().ResourcesDir = Find<QLineEdit>(Form(), "EditResourcesDir")->text().toStdString();
        const Boxes boxes = AnswerBoxes([&] { dialog_->Prepare(); });
        dialog_->show();
    }
    void Edit() override
    {
        // The scan of the chosen folder fills the memos anew: it comes first.
        const fs::path client = dir_ / "client";
        fs::create_directories(client);
        // The ModalWatch answers the folder chooser with `client`. WaitUntil records a failure if
        // the chooser never appears.
        ModalWatch choose(ChoosePath(client, true));
        Click(dialog_->ButtonLoadFile);
        EXPECT_TRUE(WaitUntil([&] { return choose.Seen(); }));
        // The folder scan replaces the memos' text, so events are pumped first; typing before the
        // scan finishes would be overwritten.
        Pump(20);
        QPlainTextEdit* memos[] = {dialog_->MemoWzl, dialog_->MemoResources_Map, dialog_->MemoResources_Wav};
        // memo_ values 0, 1 and 2 pick Wzl, Map and Wav, the same order as kFiles in
        // FileRulesWriter.
        QPlainTextEdit* memo = memos[memo_];
        memo->setFocus();
        // Ctrl+End puts the caret at the end. Return is pressed only for a non-empty memo, so the
        // typed line becomes a line of its own and an empty memo gets no blank first line.
        QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
        if (!memo->toPlainText().isEmpty())
            QTest::keyClick(memo, Qt::Key_Return);
        // The C++ literal holds a single backslash, so the typed line is Window\window.lib, the
        // text HoldsEdit searches for.
        QTest::keyClicks(memo, "Window\\window.lib");
    }
    Outcome Save() override
    {
        const Boxes boxes = AnswerBoxes([&] { Click(dialog_->ButtonSave); });
        Outcome out;
        out.Said = boxes.said;
        out.Asked = boxes.asked;
        // Saved means the dialog closed itself and no box appeared.
        out.Saved = !dialog_->isVisible() && boxes.said.empty();
        return out;
    }

private:
    fs::path dir_;
    int memo_;
    std::unique_ptr<launchsmith::TFrmFileRulesDlg> dialog_;
};

// "联运参数配置": the dialog as its button opens it; one value of its group is typed and the
// group's write button clicked.
class JointParamsSession : public PcSession {
public:
    JointParamsSession(const fs::path& dir, int group) : PcSession(dir), group_(group)
    {
        dialog_ = std::make_unique<launchsmith::TFrmWriteJuheParams>(dir / common::kOptFileName,
                                                                     Window().app.Prompter(), &Form());
        // Load's result decides everything after it. When it fails, the dialog is not shown, Edit
        // types nothing, and Save reports the load's box texts with Saved false; this is the case
        // CreatesMissing=false describes.
        const Boxes boxes = AnswerBoxes([&] { opened_ = dialog_->Load(); });
        loadSaid_ = boxes.said;
        if (opened_)
            dialog_->show();
    }
    void Edit() override
    {
        // Group 1 types the game name and any other group types the modlist URL. These match the
        // "gamename" and "modlist" keys that JointParamsWriter's HoldsEdit checks.
        if (opened_)
            TypeInto(group_ == 1 ? dialog_->RzEditAppName : dialog_->RzEdit1,
                     group_ == 1 ? "WindowGame" : "http://window.example/modlist");
    }
    Outcome Save() override
    {
        Outcome out;
        if (!opened_) {
            out.Said = loadSaid_;
            return out;
        }
        const Boxes boxes = AnswerBoxes([&] { Click(group_ == 1 ? dialog_->ButtonWriteOptFile : dialog_->Button1); });
        out.Said = boxes.said;
        out.Asked = boxes.asked;
        // `rfind(x, 0) == 0` tests whether Said begins with the group's written message, so that
        // message must be the first box that appeared.
        out.Saved =
            boxes.said.rfind(group_ == 1 ? launchsmith::kJuheGroup1Written : launchsmith::kJuheGroup2Written, 0) == 0;
        return out;
    }

private:
    int group_;
    bool opened_ = false;
    std::string loadSaid_;
    std::unique_ptr<launchsmith::TFrmWriteJuheParams> dialog_;
};

// "集成表格数据" in an SDK set-up: the table tool's window as its button opens it; a data folder is
// typed and the run started. Its end stores the Envir folders in Config.ini.
class TableToolSession : public PcSession {
public:
    // Prepared(dir) runs in the base initializer, before PcSession opens the window, so the SDK
    // parameters exist when the window starts. It returns dir unchanged.
    explicit TableToolSession(const fs::path& dir) : PcSession(Prepared(dir)), data_(dir / "Envir" / "Data")
    {
        // The button is expected to be visible in this SDK set-up.
        EXPECT_TRUE(Find<QPushButton>(Form(), "ButtonIncludeEnvirData")->isVisible());
        dialog_ = std::make_unique<launchsmith::TCfgToolDlg>(Window().State(), &Form());
        dialog_->show();
    }
    void Edit() override
    {
        fs::create_directories(data_);
        TypeInto(dialog_->RzButtonEdit1, QString::fromStdString(data_.string()));
    }
    Outcome Save() override
    {
        const Boxes boxes = AnswerBoxes([&] {
            Click(dialog_->Button1);
            // The wait of up to 120000 ms runs inside AnswerBoxes, so boxes raised during the
            // tool's run are answered. On timeout only the expectation fails, and Save continues.
            EXPECT_TRUE(WaitUntil([&] { return !dialog_->Running(); }, 120000));
        });
        Outcome out;
        out.Said = boxes.said + dialog_->Memo1->toPlainText().toStdString();
        // Only the part of kLogConfigNotSaved before its first '%' is searched for, so the log
        // line matches whatever was put in its placeholder. With no '%', find gives npos and
        // substr keeps the whole message.
        const std::string notSaved(
            launchsmith::kLogConfigNotSaved.substr(0, launchsmith::kLogConfigNotSaved.find('%')));
        // Saved requires no box, no not-saved line in the box texts or log, and "导出完成" appearing
        // in them.
        out.Saved = boxes.said.empty() && out.Said.find(notSaved) == std::string::npos &&
                    out.Said.find("导出完成") != std::string::npos;
        return out;
    }

private:
    static const fs::path& Prepared(const fs::path& dir)
    {
        // A failed write is recorded by EXPECT_TRUE, but dir is still returned and the window
        // still opens.
        EXPECT_TRUE(testsupport::WriteSdkParams(dir, "http://127.0.0.1:1/list-new-dev/modlist"));
        return dir;
    }
    fs::path data_;
    std::unique_ptr<launchsmith::TCfgToolDlg> dialog_;
};

// The other Config.ini writers start from SettingsWriter(false) and replace Name, Open and
// HoldsEdit, keeping FileName, Sample and the two hand-edit functions.
Writer SettingsWriter(bool onClose)
{
    Writer w;
    w.Name = onClose ? "LaunchSmith 关闭时保存" : "LaunchSmith 保存配置";
    w.FileName = "Config.ini";
    w.Sample = PlainConfig();
    w.Open = [onClose](const fs::path& dir) -> std::unique_ptr<Session> {
        return std::make_unique<SettingsSession>(dir, onClose);
    };
    w.HoldsEdit = [](const std::string& b) { return IniValue(b, "PlainSetup", "GameName") == "WindowName"; };
    w.EditByHand = [](const std::string& b) {
        // Two keys in different sections are changed, GameId 12→34 and ScreenMinWidth 1024→900.
        // The window types neither, so a save that writes its own copy of the whole file would
        // lose them.
        return WithIniValue(WithIniValue(b, "PlainSetup", "GameId", "34"), "Setup", "ScreenMinWidth", "900");
    };
    w.HoldsHandEdit = [](const std::string& b) {
        return IniValue(b, "PlainSetup", "GameId") == "34" && IniValue(b, "Setup", "ScreenMinWidth") == "900";
    };
    return w;
}

const std::string& SampleList()
{
    // The sample list is the default game-list lines joined in GBK, built once.
    static const std::string bytes = common::JoinLines(launchsmith::DefaultGameListLines(), common::TextEncoding::Gbk);
    return bytes;
}

Writer ListFileWriter()
{
    Writer w;
    w.Name = "LaunchSmith 保存列表";
    w.FileName = std::string(launchsmith::kDefaultListFileName); // no Config.ini names another
    w.Sample = SampleList();
    w.Open = [](const fs::path& dir) -> std::unique_ptr<Session> { return std::make_unique<ListSession>(dir); };
    w.HoldsEdit = [](const std::string& b) { return b.find("WindowPatch.zip") != std::string::npos; };
    // The hand edit appends one CRLF-terminated ";hand-edit" line.
    w.EditByHand = [](const std::string& b) { return b + ";hand-edit\r\n"; };
    w.HoldsHandEdit = [](const std::string& b) { return b.find(";hand-edit") != std::string::npos; };
    return w;
}

Writer ListConfigWriter()
{
    Writer w = SettingsWriter(false);
    w.Name = "LaunchSmith 保存列表 Config.ini";
    w.Open = [](const fs::path& dir) -> std::unique_ptr<Session> { return std::make_unique<ListSession>(dir); };
    // The saved [Setup] ExchangeAppSecret must equal the exact string typed into Memo4.
    w.HoldsEdit = [](const std::string& b) { return IniValue(b, "Setup", "ExchangeAppSecret") == kAppSecret; };
    return w;
}

Writer FileRulesWriter(int memo)
{
    // Indexed by memo, in the same order as the memos array in FileRulesSession::Edit.
    static const char* const kFiles[] = {"WzlList.txt", "MapList.txt", "WavList.txt"};
    Writer w;
    w.Name = std::string("LaunchSmith 资源读取规则 ") + kFiles[memo];
    w.FileName = kFiles[memo];
    w.Sample = "Data\\sample.lib\r\n";
    w.Open = [memo](const fs::path& dir) -> std::unique_ptr<Session> {
        return std::make_unique<FileRulesSession>(dir, memo);
    };
    w.HoldsEdit = [](const std::string& b) { return b.find("Window\\window.lib") != std::string::npos; };
    w.EditByHand = [](const std::string& b) { return b + "Hand\\hand.lib\r\n"; };
    w.HoldsHandEdit = [](const std::string& b) { return b.find("Hand\\hand.lib") != std::string::npos; };
    return w;
}

Writer FileRulesConfigWriter()
{
    Writer w = SettingsWriter(false);
    w.Name = "LaunchSmith 资源读取规则 Config.ini";
    // Memo 0 is used; this writer checks only Config.ini.
    w.Open = [](const fs::path& dir) -> std::unique_ptr<Session> { return std::make_unique<FileRulesSession>(dir, 0); };
    w.HoldsEdit = [](const std::string& b) {
        const std::string base = IniValue(b, "Setup", "BaseDir");
        return base.size() >= 6 && base.compare(base.size() - 6, 6, "client") == 0;
    };
    return w;
}

Writer TableToolWriter()
{
    Writer w = SettingsWriter(false);
    w.Name = "LaunchSmith 集成表格数据";
    w.Open = [](const fs::path& dir) -> std::unique_ptr<Session> { return std::make_unique<TableToolSession>(dir); };
    w.HoldsEdit = [](const std::string& b) {
        const std::string data = IniValue(b, "Setup", "EnvirDataDir");
        // "Envir/Data" is 10 characters. Only a stored path ending with a forward slash between
        // the two names matches.
        return data.size() >= 10 && data.compare(data.size() - 10, 10, "Envir/Data") == 0;
    };
    return w;
}

// An SDK parameter file as the platform supplies it.
const std::string& SampleOpt()
{
    // ordered_json keeps the keys in the order written here when EncodeOptText encodes them.
    static const std::string bytes = common::EncodeOptText(Json {
        {"channel", 6},
        {"signkey", "k"},
        {"gamename", "SampleGame"},
        {"cpgameid", "88"},
        {"sdkAppid", "id"},
        {"sdkAppkey", "key"},
        {"modlist", "http://h.example/modlist"},
        {"modlistPlanB", "x"},
        {"extraParams", Json {{"gameid", "1"}, {"agentid", "2"}}},
    });
    return bytes;
}

std::optional<Json> OptOf(const std::string& bytes)
{
    // An undecodable file gives nullopt, so HoldsEdit and HoldsHandEdit return false for such
    // bytes instead of reading a field.
    common::OptJson read = common::DecodeOptText(bytes);
    if (!read)
        return std::nullopt;
    return read.json;
}

Writer JointParamsWriter(int group)
{
    Writer w;
    w.Name = group == 1 ? "LaunchSmith 联运参数配置 写入联运配置" : "LaunchSmith 联运参数配置 写入配置";
    w.FileName = std::string(common::kOptFileName);
    w.Sample = SampleOpt();
    w.CreatesMissing = false; // the SDK platform supplies Opt.txt; the dialog never makes one
    w.Open = [group](const fs::path& dir) -> std::unique_ptr<Session> {
        return std::make_unique<JointParamsSession>(dir, group);
    };
    w.HoldsEdit = [group](const std::string& b) {
        const std::optional<Json> j = OptOf(b);
        // value(key, "") yields "" for a missing key, which never equals the expected text.
        return j && (group == 1 ? j->value("gamename", "") == "WindowGame"
                                : j->value("modlist", "") == "http://window.example/modlist");
    };
    w.EditByHand = [](const std::string& b) {
        // Bytes that cannot be decoded become an empty object, so the hand edit of such a file
        // holds only the two keys set here.
        Json j = OptOf(b).value_or(Json::object());
        j["cpgameid"] = "99";
        j["sdkAppkey"] = "hand-key";
        return common::EncodeOptText(j);
    };
    w.HoldsHandEdit = [](const std::string& b) {
        const std::optional<Json> j = OptOf(b);
        return j && j->value("cpgameid", "") == "99" && j->value("sdkAppkey", "") == "hand-key";
    };
    return w;
}

// Each WriterEntry pushes its Writer into Writers() during static initialization, in declaration
// order: eleven entries from this file.
const WriterEntry kSettings(SettingsWriter(false));
const WriterEntry kSettingsOnClose(SettingsWriter(true));
const WriterEntry kList(ListFileWriter());
const WriterEntry kListConfig(ListConfigWriter());
const WriterEntry kRulesWzl(FileRulesWriter(0));
const WriterEntry kRulesMap(FileRulesWriter(1));
const WriterEntry kRulesWav(FileRulesWriter(2));
const WriterEntry kRulesConfig(FileRulesConfigWriter());
const WriterEntry kTableTool(TableToolWriter());
const WriterEntry kJointGroup1(JointParamsWriter(1));
const WriterEntry kJointGroup2(JointParamsWriter(2));

} // namespace
} // namespace file_states
