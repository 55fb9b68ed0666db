#pragma once
// The server-list editor behind pages 1 to 3 of the main window: the list settings and
// micro-client lines, the tree of groups and servers, and the patch files, with their commands and
// the save that writes the list file. The window is a thin view over this model: it shows the form
// fields and the tree, and calls the commands.
//
// Ownership: the editor's TGameList owns every server entry (its TServerEntries); tree nodes only
// refer to them, and deleting a node releases its entries through that one owner.
#include "launcher/configurator/game_list.h"
#include "launcher/configurator/maker_state.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace launchsmith {

struct TServerTreeNode {
    std::string Caption;
    TServerItemRec* Data = nullptr; // server nodes: the entry, owned by the editor's server list
    TServerTreeNode* Parent = nullptr; // null for a group node
    bool Expanded = false;
    std::vector<std::unique_ptr<TServerTreeNode>> Children;
    bool IsGroup() const { return Parent == nullptr; }
};

// Page 1: list settings and micro-client lines, with the form's start values.
struct TListSettingsForm {
    static constexpr int kMinRefreshTime = 120, kMaxRefreshTime = 3600;
    std::string EditHome;
    std::string EditNotIces;
    std::string EditCustomerService;
    bool CheckBoxAutoRefresh = false;
    int SpinEditRefreshTime = kMinRefreshTime;
    bool CheckBoxRefreshUpgrade = false;
    std::string EditAutoSelection;
    bool CheckBoxStartupUpgrade = false;
    std::vector<std::string> Memo3; // micro-client lines
    std::string Memo4; // the trading platform's app secret (Base64 of a JSON object)
};

// Page 2: the server controls.
struct TServerForm {
    std::string EditGroupName;
    std::string EditGroupNameBak;
    bool CheckBoxExpand = false;
    std::string EditShowName;
    std::string EditServerName;
    std::string EditServerAddr;
    std::string EditServerPort;
    std::string EditWClientUrl;
};

// Page 3: the patch controls.
struct TPatchForm {
    int DownType = 0; // item index = nType
    int ComboBox1 = 0; // index into kPatchDirItems
    std::string EditDownName;
    std::string EditDownMD5;
    std::string EditDownUrl;
};

struct TPatchRow {
    TUpdateInfo Info;
    bool Selected = false;
    // Caption and sub-items as the list view shows them.
    const std::string& Caption() const { return Info.sFileName; }
    std::vector<std::string> SubItems() const;
};

class TGameListEditor {
public:
    TGameListEditor();

    // Information boxes (caption "提示信息").
    std::function<void(std::string_view text)> Inform;
    // "覆盖它吗？" before the list file is written over (IPrompter::AskOverwrite); true on yes.
    // None: answered no.
    std::function<bool(std::string_view text)> AskOverwrite;
    // Every change of the list (SetListModified).
    std::function<void()> OnListModified;
    // The list was saved; called before the confirmation is shown.
    std::function<void()> OnListSaved;

    TListSettingsForm Settings;
    TServerForm Server;
    TPatchForm Patch;

    // Takes the content of a read list file: builds the tree and the patch rows and fills page 1
    // (with the app secret text of Config.ini).
    void Load(TGameList list, std::string appSecret = {});
    const TGameList& List() const { return list_; }

    // Tree.
    void RebuildServerTree();
    const std::vector<std::unique_ptr<TServerTreeNode>>& Groups() const { return groups_; }
    TServerTreeNode* SelectNode() const { return selectNode_; }
    void TreeView1Click(TServerTreeNode* node);
    void Button1Click(); // "加分组"
    void Button2Click(); // "改分组"
    void Button3Click(); // "删分组"
    void Button4Click(); // "增加"
    void Button5Click(); // "修改"
    void Button6Click(); // "删除"
    TServerTreeNode* FindOrAddGroupNode(std::string_view groupName);
    // Font colour of a node in the tree (0x00BBGGRR): the group colour for a group, the "down"
    // colour for the selected server, the "hot" colour for any other server.
    std::uint32_t NodeColor(const TServerTreeNode& node, const TLauncherConfigRec& rec) const;

    // Patch list.
    const std::vector<TPatchRow>& PatchRows() const { return rows_; }
    void SelectRows(const std::vector<int>& indexes);
    void ListViewUpgradeClick(int row);
    void ButtonUpgradeAddClick();
    void ButtonUpgradeEditClick();
    void ButtonUpgradeDeleteClick();
    bool HasUpgradeItem(std::string_view fileName) const;

    // An edit of a page-1 or patch control: only marks the list changed.
    void ControlChanged() { SetListModified(); }
    bool ListModified() const { return modified_; }
    void ClearListModified() { modified_ = false; }

    // Page 1 as list settings (the refresh time clamped as the spin edit shows it).
    TGameListSettings SettingsFromForm() const;
    // The tree as the writer walks it: groups with servers, in tree order.
    std::vector<TListGroup> TreeGroups() const;
    std::vector<TUpdateInfo> PatchInfos() const;

    // Whether page 1 is shown. The plain set-up hides it, and a list without the three addresses
    // (as a fetch brings it) is then saved without them: nothing asks for a field nobody sees.
    bool SettingsPageShown = true;

    // "保存列表" / "保存配置 ": checks page 1 (when shown), takes the app secret, writes the list file into the
    // program folder and Config.ini as one save, marks the list saved and confirms. False (with its message shown) when refused or
    // when a file could not be written; the list stays marked changed then.
    bool ButtonSaveGameListClick(TMakerState& state);

private:
    void SetListModified();
    void Message(std::string_view text) const;
    bool CheckServerForm() const;
    bool CheckPatchForm() const;
    void FillEntry(TServerItemRec& rec) const;
    TUpdateInfo InfoFromForm() const;
    int FirstSelectedRow() const;
    void DeleteNode(TServerTreeNode* node);

    TGameList list_;
    std::vector<std::unique_ptr<TServerTreeNode>> groups_;
    TServerTreeNode* selectNode_ = nullptr;
    std::vector<TPatchRow> rows_;
    bool modified_ = false;
};

} // namespace launchsmith
