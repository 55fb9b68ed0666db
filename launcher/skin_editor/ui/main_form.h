#pragma once
// The skin editor window: the element list (a check tree), the design surface with its controls,
// the property inspector, the file commands and advanced design. The skin being edited is a
// TSkinDocument; the window shows it and forwards commands to it.
#include "launcher/configurator/prompter.h"
#include "launcher/skin_editor/jskin.h"
#include "launcher/skin_editor/skin_document.h"
#include "launcher/skin_editor/ui/design_controls.h"
#include "launcher/skin_editor/ui/designer_hook.h"
#include "launcher/skin_editor/ui/editor_context.h"
#include "launcher/skin_editor/ui/skin_inspector.h"

#include <QDialog>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class QAction;
class QGroupBox;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

namespace launchsmith::skin {

// Hot-key ids of Ctrl+Up, Ctrl+Left, Ctrl+Down and Ctrl+Right.
inline constexpr int kHotKeyUp = 100;
inline constexpr int kHotKeyLeft = 101;
inline constexpr int kHotKeyDown = 102;
inline constexpr int kHotKeyRight = 103;

struct TSkinEditorDeps {
    std::filesystem::path ProgramDir; // the program folder
    std::string SkinFileName; // the configured skin (Config.ini "JSkin"), relative to the program folder
    std::vector<std::string> PropNames; // the inspector property list
    // The launcher maker's current skin; the window keeps its own when none is given.
    std::unique_ptr<TJSkin>* CurrentSkin = nullptr;
    // The default skin written where the configured skin is missing, and the placeholder picture.
    std::string_view DefaultSkin;
    std::string_view Placeholder;
    // Dialogs; Qt's own when not set.
    std::function<std::optional<std::filesystem::path>(const std::filesystem::path& start)> ChooseOpenFile;
    std::function<std::optional<std::filesystem::path>(const std::filesystem::path& start)> ChooseSaveFile;
    std::function<std::optional<std::filesystem::path>()> ChoosePictureFile;
    std::function<void(const std::string& text, const std::string& caption, bool error)> Message;
    // Save, discard or cancel, asked when the window closes with unsaved changes.
    std::function<TSaveChoice(const std::string& text, const std::string& caption)> AskSave;
};

// The dependencies of the running program: the built-in default skin and placeholder, Qt's dialogs.
TSkinEditorDeps DefaultSkinEditorDeps(std::filesystem::path programDir, std::string skinFileName,
                                      std::vector<std::string> propNames, std::unique_ptr<TJSkin>* currentSkin);

class TMainForm : public QDialog {
    Q_OBJECT
public:
    TMainForm(TSkinEditorDeps deps, QWidget* owner = nullptr);
    ~TMainForm() override;

    // Writes the default skin where the configured one is missing, loads and shows the configured
    // skin; false (after telling the user why) when the skin file was refused.
    bool Prepare();
    // Prepare, then the window modally; returns when it is closed.
    void Open();

    // Loads the configured skin into a new current skin and shows it; false when it was refused.
    bool LoadJSkin();
    // Builds the surface, the design controls and the element list for the document's elements.
    void ShowJSkin();
    // Releases the views and empties the document.
    void ClearJSkin();

    // File commands ("打开皮肤", "保存皮肤").
    void N3Click();
    void N4Click();
    // Advanced design on and off.
    void InstallDesignerHook();
    void RemoveDesignerHook();
    // Ctrl+arrow: moves the selected design control by one pixel.
    void HotKey(int id);
    // A click on a node of the element list.
    void TreeView2Click(QTreeWidgetItem* item);
    // The skin shown differs from what was opened or last saved.
    bool Modified() const;

    TJSkin* CurrentSkin() const { return document_.Skin(); }
    TSkinDocument& Document() { return document_; }
    TEditorContext& Context() { return context_; }
    TDesignerHook* Designer() const { return designer_.get(); }
    const std::vector<TCompInfo>& AsideRecords() const { return document_.AsideRecords(); }
    // The design object shown for a node (the surface or a control); none for the root.
    QWidget* NodeObject(QTreeWidgetItem* item) const;

    QTreeWidget* TreeView1 = nullptr;
    TSkinInspector* ComponentInspector1 = nullptr;
    QWidget* Panel1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    common::TElidedLabel* StatusPanel0 = nullptr;
    common::TElidedLabel* StatusPanel1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* N3 = nullptr; // "打开皮肤"
    QAction* N4 = nullptr; // "保存皮肤"
    QAction* N9 = nullptr; // "进入高级设计"
    QAction* N10 = nullptr; // "退出高级设计"

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override; // Esc closes the window like its close box

private:
    void BuildWindow();
    // Save, discard or cancel when the skin was changed; true when the window may close.
    bool MayClose();
    std::filesystem::path ConfiguredSkinPath() const;
    // Reads the skin at `path` and shows it; a refused file is reported and the skin shown stays.
    bool OpenSkin(const std::filesystem::path& path);
    void TreeView1StateChange(QTreeWidgetItem* item);
    void Message(const std::string& text, bool error);

    TSkinEditorDeps deps_;
    TSkinDocument document_;
    TEditorContext context_;
    std::unique_ptr<TDesignerHook> designer_;
    std::unordered_map<QTreeWidgetItem*, int> nodeData_; // node -> element id
    bool fillingTree_ = false;
};

} // namespace launchsmith::skin
