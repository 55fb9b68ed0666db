// UiForge's writers of the operator's files: "保存配置" (GUI_Config.ini), and the layout file as
// "保存界面文件", the save on closing, "恢复默认", the pass phrase's "修改" and the start-up that
// writes a new layout where there is none write it. Each runs through the settings window as the
// operator uses it; questions whether to write over a file changed outside are answered "否".
#include "operator_file_writers.h"

#include "designer/editor/designer_app.h"
#include "designer/editor/designer_constants.h"
#include "designer/editor/designer_settings.h"
#include "designer/editor/gui_config_controller.h"
#include "designer/editor/layout_file.h"
#include "designer/editor/screen_table.h"
#include "designer/editor/ui/designer_prompter.h"
#include "designer/editor/ui/gui_config_form.h"
#include "designer/editor/ui/inspector_view.h"
#include "designer/editor/ui/main_form.h"
#include "tests/designer/editor/table_screen.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace file_states {
namespace {

namespace fs = std::filesystem;
using namespace uiforge;

constexpr std::string_view kLayoutName = "NewUI/周年新界面.JUI";
constexpr std::string_view kOverwriteAsked = "已在本程序之外被修改。覆盖它吗？";
// The test window's place in its table, in a layout written by hand, after the window's edit and
// after a reset to the table.
constexpr int32_t kTableLeft = 100;
constexpr int32_t kSampleLeft = 77;
constexpr int32_t kEditedLeft = 250;
constexpr int32_t kHandTop = 123;
constexpr std::string_view kNewPassPhrase = "New.QWX";

std::vector<TScreenRow> WindowRows()
{
    std::vector<TScreenRow> rows(2);
    rows[0].Name = "DTestWin";
    rows[0].Class = "TDWindow";
    rows[0].ShowName = "测试窗口";
    rows[0].L = TCoord::Val(kTableLeft);
    rows[0].T = TCoord::Val(100);
    rows[0].W = TCoord::Val(300);
    rows[0].H = TCoord::Val(200);
    rows[1].Name = "DTestOk";
    rows[1].Class = "TDControl";
    rows[1].Parent = "DTestWin";
    rows[1].ShowName = "确定";
    rows[1].L = TCoord::Val(20);
    rows[1].T = TCoord::Val(150);
    return rows;
}

std::optional<TLayoutRecord> TestWindowRecord(const std::string& bytes, std::string_view pass = kDefaultGuiPassword)
{
    const LayoutReadResult read = DecodeLayoutFile(bytes, pass);
    if (read.status != LayoutReadStatus::Loaded)
        return std::nullopt;
    for (const TLayoutRecord& r : read.records)
        if (r.Name() == "DTestWin")
            return r;
    return std::nullopt;
}

std::string EncodeRecords(const std::vector<TLayoutRecord>& records)
{
    return EncodeLayoutFile(records, kDefaultGuiPassword, "", 45000.0).value_or(std::string());
}

// A layout as an operator has it: the test window moved.
std::string SampleLayout()
{
    TLayoutRecord r;
    r.SetName("DTestWin");
    r.SetLeft(kSampleLeft);
    r.SetTop(100);
    r.SetWidth(300);
    r.SetHeight(200);
    return EncodeRecords({r});
}

// The layout edited with another tool: the test window's top changed.
std::string LayoutEditedByHand(const std::string& bytes)
{
    LayoutReadResult read = DecodeLayoutFile(bytes, kDefaultGuiPassword);
    for (TLayoutRecord& r : read.records)
        if (r.Name() == "DTestWin")
            r.SetTop(kHandTop);
    return EncodeRecords(read.records);
}

bool HoldsHandTop(const std::string& bytes)
{
    const std::optional<TLayoutRecord> r = TestWindowRecord(bytes);
    return r && r->Top() == kHandTop;
}

// UiForge started in a work folder: its settings read, its windows made as the program makes them.
// Open() runs the settings window's start-up step (the layout loaded or written anew) unless the
// start-up is the writer under test.
class DesignerSession : public Session {
public:
    explicit DesignerSession(const fs::path& dir) : dir_(dir)
    {
        registry_.Add({"TWindowScreen", "", test::TableScreen(WindowRows)});
        prompter_.Info = [this](const std::string& text, const std::string&) { said_.push_back(text); };
        prompter_.Error = prompter_.Info;
        prompter_.Ask = [this](const std::string& text, const std::string&) {
            if (text.find(kOverwriteAsked) == std::string::npos)
                return true; // the command's own question ("你确定要…")
            askedOverwrite_ = true;
            return false;
        };
        prompter_.AskSave = [this](const std::string&, const std::string&) {
            ++askedSave_;
            return TSaveChoice::Save;
        };
        RemoveStaleDesignerSaves(dir_, dir_);
        LoadDesignerConfig(settings_, dir_,
                           [this](std::string_view text, std::string_view) { said_.emplace_back(text); });
        passwords_.Load(dir_);
        app_ = std::make_unique<TDesignerApp>(settings_, passwords_, registry_);
        designer_ = std::make_unique<TMainForm>(*app_, prompter_);
        form_ = std::make_unique<TfrmGUIConfig>(*app_, *designer_, settings_, dir_, dir_, prompter_);
        form_->ShowDesigner = [](TMainForm&) {};
    }

    // The settings window shown and its start-up step run, as its timer runs it.
    void Start()
    {
        form_->show();
        form_->Timer1Timer();
    }
    TfrmGUIConfig& Form() { return *form_; }
    TGuiManager& Manager() { return app_->Manager(); }

    // The test window moved in the inspector.
    void MoveTestWindow()
    {
        TDControl* win = Manager().Screen("TWindowScreen")->Control("DTestWin");
        designer_->SelectNode(Manager().Tree().FindByControl(win));
        designer_->ComponentInspector->EditValue("GUI0100.ALeft", std::to_string(kEditedLeft));
    }
    // Replaces an edit's text as the operator does: all of it selected, then the new text typed.
    static void TypeInto(QLineEdit* edit, std::string_view text)
    {
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QString::fromUtf8(text.data(), qsizetype(text.size())));
    }

    // A command run with the messages of that run alone, answered as above.
    Outcome Run(const std::function<void()>& command, const std::function<bool()>& saved)
    {
        said_.clear();
        askedOverwrite_ = false;
        askedSave_ = 0;
        command();
        Outcome out;
        out.Asked = askedOverwrite_;
        out.Saved = saved();
        for (const std::string& text : said_)
            out.Said += (out.Said.empty() ? "" : "\n") + text;
        return out;
    }
    bool Said(std::string_view text) const
    {
        return std::ranges::any_of(said_, [&](const std::string& s) { return s.find(text) != std::string::npos; });
    }
    bool AskedOverwrite() const { return askedOverwrite_; }
    int AskedSave() const { return askedSave_; }
    bool SaidNothing() const { return said_.empty(); }

    std::function<void()> edit;
    std::function<Outcome()> save;
    void Edit() override
    {
        if (edit)
            edit();
    }
    Outcome Save() override { return save(); }

private:
    fs::path dir_;
    TScreenRegistry registry_;
    TDesignerSettings settings_;
    TJpkPasswordList passwords_;
    TDesignerPrompter prompter_;
    std::vector<std::string> said_;
    bool askedOverwrite_ = false;
    int askedSave_ = 0;
    std::unique_ptr<TDesignerApp> app_;
    std::unique_ptr<TMainForm> designer_;
    std::unique_ptr<TfrmGUIConfig> form_;
};

// A writer of the layout file: the session started, with `setUp` giving it its edit and save.
Writer LayoutWriter(std::string name, std::function<bool(const std::string&)> holdsEdit,
                    std::function<void(DesignerSession&)> setUp, bool start = true)
{
    Writer w;
    w.Name = std::move(name);
    w.FileName = std::string(kLayoutName);
    w.Sample = SampleLayout();
    w.Open = [setUp, start](const fs::path& dir) -> std::unique_ptr<Session> {
        auto s = std::make_unique<DesignerSession>(dir);
        if (start)
            s->Start();
        setUp(*s);
        return s;
    };
    w.HoldsEdit = std::move(holdsEdit);
    w.EditByHand = LayoutEditedByHand;
    w.HoldsHandEdit = HoldsHandTop;
    return w;
}

bool TestWindowAt(const std::string& bytes, int32_t left)
{
    const std::optional<TLayoutRecord> r = TestWindowRecord(bytes);
    return r && r->Left() == left;
}

const WriterEntry kSaveSettings([] {
    Writer w;
    w.Name = "UiForge 保存配置";
    w.FileName = std::string(kDesignerConfigFileName);
    w.Sample = "[Setup]\r\nImageLibrary=/client\r\nResourcesDir=Res\r\n\r\n"
               "[JPK_NewUI1]\r\nFileName=A.jpk\r\nPassword=pa\r\n";
    w.Open = [](const fs::path& dir) -> std::unique_ptr<Session> {
        auto s = std::make_unique<DesignerSession>(dir);
        s->Start();
        DesignerSession* session = s.get();
        s->edit = [session] { DesignerSession::TypeInto(session->Form().edtVelDir, "/edited-client"); };
        s->save = [session] {
            return session->Run([session] { QTest::mouseClick(session->Form().btnSaveGui, Qt::LeftButton); },
                                [session] { return session->Said("客户端GUI配置保存成功！"); });
        };
        return s;
    };
    w.HoldsEdit = [](const std::string& bytes) {
        return bytes.find("ImageLibrary=/edited-client") != std::string::npos;
    };
    w.EditByHand = [](const std::string& bytes) {
        std::string edited = bytes;
        const std::size_t at = edited.find("ResourcesDir=Res\r\n");
        if (at != std::string::npos)
            edited.replace(at, 18, "ResourcesDir=HandRes\r\n");
        return edited + "; by hand\r\n";
    };
    w.HoldsHandEdit = [](const std::string& bytes) {
        return bytes.find("ResourcesDir=HandRes\r\n") != std::string::npos &&
               bytes.find("; by hand\r\n") != std::string::npos;
    };
    return w;
}());

const WriterEntry kSaveLayout(LayoutWriter(
    "UiForge 保存界面文件", [](const std::string& bytes) { return TestWindowAt(bytes, kEditedLeft); },
    [](DesignerSession& s) {
        s.edit = [&s] { s.MoveTestWindow(); };
        s.save = [&s] {
            return s.Run([&s] { QTest::mouseClick(s.Form().btnSaveGuiToFile, Qt::LeftButton); },
                         [&s] { return s.Said("客户端GUI界面文件保存成功！"); });
        };
    }));

// Closing the settings window with the layout changed, answered "保存"; a save that was made says
// nothing and lets the window close.
const WriterEntry kSaveOnClose(LayoutWriter(
    "UiForge 关闭时保存界面文件", [](const std::string& bytes) { return TestWindowAt(bytes, kEditedLeft); },
    [](DesignerSession& s) {
        s.edit = [&s] { s.MoveTestWindow(); };
        s.save = [&s] {
            return s.Run([&s] { s.Form().close(); },
                         [&s] { return s.AskedSave() == 1 && !s.Form().isVisible() && s.SaidNothing(); });
        };
    }));

// "恢复默认", its question answered "是": the layout of the table is written; a reset that was
// written says nothing and leaves nothing unsaved.
const WriterEntry kRecoverDefaults(LayoutWriter(
    "UiForge 恢复默认", [](const std::string& bytes) { return TestWindowAt(bytes, kTableLeft); },
    [](DesignerSession& s) {
        s.edit = [&s] { s.MoveTestWindow(); };
        s.save = [&s] {
            return s.Run([&s] { QTest::mouseClick(s.Form().btnRecoverGui, Qt::LeftButton); },
                         [&s] { return s.SaidNothing() && !s.AskedOverwrite() && !s.Manager().Modified(); });
        };
    }));

// The pass phrase's "修改", its question answered "是": the layout is written under the new one.
const WriterEntry kChangePassPhrase(LayoutWriter(
    "UiForge 修改界面密码",
    [](const std::string& bytes) {
        const LayoutReadResult r = DecodeLayoutFile(bytes, kNewPassPhrase);
        return r.status == LayoutReadStatus::Loaded && !r.records.empty();
    },
    [](DesignerSession& s) {
        s.edit = [&s] { DesignerSession::TypeInto(s.Form().edtGUIPassword, kNewPassPhrase); };
        s.save = [&s] {
            return s.Run([&s] { QTest::mouseClick(s.Form().btnGUIPassword, Qt::LeftButton); },
                         [&s] { return s.Said("密码修改成功！"); });
        };
    }));

// The start-up step: the layout is read, or written anew where nothing is at its name. It has no
// edit; what it "saves" is a layout the program can use, and it tells nothing when all went well.
const WriterEntry kStartUp(LayoutWriter(
    "UiForge 启动时生成界面文件",
    [](const std::string& bytes) {
        return DecodeLayoutFile(bytes, kDefaultGuiPassword).status == LayoutReadStatus::Loaded;
    },
    [](DesignerSession& s) {
        s.save = [&s] { return s.Run([&s] { s.Start(); }, [&s] { return s.Manager().Loaded() && s.SaidNothing(); }); };
    },
    false));

} // namespace
} // namespace file_states
