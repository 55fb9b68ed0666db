/*
 * Drives the server-list editor. Load takes a parsed TGameList, moves its patches into selectable
 * rows, and builds a tree of group nodes whose server nodes point at entries that the list owns.
 * The button handlers edit the tree, the entries and the patch rows from the form fields, and each
 * change they make goes through SetListModified. Clicks in the tree or the patch view fill the
 * forms that the add and edit buttons read back, so a click normally comes first. Saving walks the
 * tree, not the list's rows, and writes the lines together with the configuration, in the encoding
 * the file was read in.
 */
#include "launcher/configurator/game_list_editor.h"

#include "common/ascii_case.h"
#include "common/base64.h"
#include "common/file_at_name.h"
#include "common/form_merge.h"
#include "common/read_only_file.h"
#include "common/outside_json.h"
#include "common/text_codec.h"
#include "common/text_helpers.h"
#include "common/text_lines.h"
#include "launcher/configurator/launcher_config_rec.h"
#include "launcher/configurator/own_files.h"
#include "launcher/launcher_texts.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>

namespace launchsmith {

namespace {

std::int32_t ReadInt(std::string_view text)
{
    // The 0 passed here is the fallback value. Both the port field and a string "appId" go through
    // this helper.
    return common::TextToInt64DefLow32(text, 0);
}

struct TAppSecret {
    std::int32_t nAppId = 0;
    std::string sAppKey;
};

// The app secret text: Base64 of a GBK JSON object with "appId" and "appKey".
std::optional<TAppSecret> ParseAppSecret(std::string_view text)
{
    bool ok = false;
    const std::string bytes = common::Base64Decode(text, &ok);
    if (!ok)
        return std::nullopt;
    const auto parsed = common::ParseOutsideObject<nlohmann::ordered_json>(common::GbkToUtf8(bytes));
    if (!parsed)
        return std::nullopt;
    const nlohmann::ordered_json& j = *parsed;
    TAppSecret s;
    if (const auto id = j.find("appId"); id != j.end()) {
        // An integer id is cut to 32 bits. A string id is parsed like form text, so "42" and 42
        // give the same value.
        if (id->is_number_integer())
            s.nAppId = static_cast<std::int32_t>(id->get<std::int64_t>());
        else if (id->is_string())
            s.nAppId = ReadInt(id->get<std::string>());
    }
    if (const auto key = j.find("appKey"); key != j.end() && key->is_string())
        s.sAppKey = FitRecordText(key->get<std::string>(), TLauncherConfigRec::kAppKeyLen);
    return s;
}

} // namespace

std::vector<std::string> TPatchRow::SubItems() const
{
    // The columns follow the upgrade list view: directory, type number, MD5, URL.
    return {Info.sDir, std::to_string(Info.nType), Info.sMd5, Info.sDownUrl};
}

TGameListEditor::TGameListEditor()
{
    Settings.EditAutoSelection = kFormAutoSelection;
    Server.EditGroupName = kFormGroupName;
    Server.EditGroupNameBak = kFormGroupNameBak;
    Server.EditShowName = kFormShowName;
    Server.EditServerAddr = kFormServerAddr;
    Server.EditServerPort = kFormServerPort;
}

void TGameListEditor::SetListModified()
{
    // The flag is set before the callback, so a handler that reads the state already sees the list
    // as modified.
    modified_ = true;
    if (OnListModified)
        OnListModified();
}

void TGameListEditor::Message(std::string_view text) const
{
    if (Inform)
        Inform(text);
}

void TGameListEditor::Load(TGameList list, std::string appSecret)
{
    // The tree refers to the entries of the old list: drop it before that list goes.
    selectNode_ = nullptr;
    groups_.clear();
    list_ = std::move(list);
    rows_.clear();
    // The patches move into rows_, all unselected. The emptied list_.Patches is then cleared, so
    // rows_ is the one copy the editor edits and saves.
    for (TUpdateInfo& info : list_.Patches)
        rows_.push_back(TPatchRow {std::move(info), false});
    list_.Patches.clear();

    const TGameListSettings& s = list_.Settings;
    Settings.EditHome = s.sGameHomeUrl;
    Settings.EditNotIces = s.sGameNoticeUrl;
    Settings.EditCustomerService = s.sGameCustomerServiceUrl;
    Settings.CheckBoxAutoRefresh = s.boAutoRefresh;
    // A file value outside the spin edit's range is pulled to its nearest end before it is shown.
    Settings.SpinEditRefreshTime =
        std::clamp(s.nRefreshTime, TListSettingsForm::kMinRefreshTime, TListSettingsForm::kMaxRefreshTime);
    Settings.CheckBoxRefreshUpgrade = s.boRefreshUpgrade;
    Settings.EditAutoSelection = s.sAutoSelection;
    Settings.CheckBoxStartupUpgrade = s.boStartupUpgrade;
    Settings.Memo3 = list_.WClientRows;
    Settings.Memo4 = std::move(appSecret);
    RebuildServerTree();
}

void TGameListEditor::RebuildServerTree()
{
    selectNode_ = nullptr;
    groups_.clear();
    TServerTreeNode* group = nullptr;
    // Rows are walked in file order. Each group row opens a node, and the server rows after it
    // join that node until the next group row. Two group rows with the same text give two separate
    // nodes.
    for (int i = 0; i < list_.Servers.Count(); ++i) {
        const TServerEntries::Row& row = list_.Servers[i];
        if (!row.Entry) {
            auto node = std::make_unique<TServerTreeNode>();
            node->Caption = row.Text;
            group = node.get();
            groups_.push_back(std::move(node));
            continue;
        }
        // Such a server gets no node. Because saving walks the tree, the writer is never given it.
        if (!group)
            continue; // a server row above every group row has no node to join
        auto node = std::make_unique<TServerTreeNode>();
        node->Caption = row.Text;
        node->Data = row.Entry.get();
        node->Parent = group;
        // The group takes the Expand flag of each of its servers in turn, so its last server
        // decides. For example, flags true then false leave the group collapsed.
        group->Expanded = row.Entry->Expand;
        group->Children.push_back(std::move(node));
    }
}

void TGameListEditor::TreeView1Click(TServerTreeNode* node)
{
    selectNode_ = node;
    // A null click clears the selection but leaves every form field as it was.
    if (!node)
        return;
    const TServerTreeNode* group = node->IsGroup() ? node : node->Parent;
    Server.EditGroupName = group->Caption;
    // The backup keeps the group caption as it was when clicked. Button4Click uses it to find the
    // group a new server joins, even after the group text has been edited.
    Server.EditGroupNameBak = group->Caption;
    if (const TServerItemRec* e = node->Data) {
        Server.EditShowName = e->Title;
        Server.EditServerAddr = e->Address;
        Server.EditServerPort = std::to_string(e->Port);
        Server.EditServerName = e->Name;
        Server.EditWClientUrl = e->WClientUrl;
        Server.CheckBoxExpand = e->Expand;
    }
}

TServerTreeNode* TGameListEditor::FindOrAddGroupNode(std::string_view groupName)
{
    // Captions are compared without regard to case. When no group matches, a new empty group node
    // is appended at the end.
    for (auto& g : groups_)
        if (common::EqualsNoCase(g->Caption, groupName))
            return g.get();
    auto node = std::make_unique<TServerTreeNode>();
    node->Caption = groupName;
    groups_.push_back(std::move(node));
    return groups_.back().get();
}

std::uint32_t TGameListEditor::NodeColor(const TServerTreeNode& node, const TLauncherConfigRec& rec) const
{
    if (node.IsGroup())
        return rec.nGroupColor;
    // Server nodes are coloured by whether they are the selected node.
    return &node == selectNode_ ? rec.nListDownColor : rec.nListHotColor;
}

void TGameListEditor::Button1Click()
{
    if (Server.EditGroupName.empty()) {
        Message(kMsgGroupNameEmpty);
        return;
    }
    // Rejects a name that matches an existing group in any letter case. The new group exists only
    // in the tree; TreeGroups leaves it out of a save until a server joins it.
    for (const auto& g : groups_) {
        if (common::EqualsNoCase(g->Caption, Server.EditGroupName)) {
            Message(kMsgGroupNameDuplicate);
            return;
        }
    }
    auto node = std::make_unique<TServerTreeNode>();
    node->Caption = Server.EditGroupName;
    selectNode_ = node.get();
    groups_.push_back(std::move(node));
    SetListModified();
}

void TGameListEditor::Button2Click()
{
    if (Server.EditGroupName.empty()) {
        Message(kMsgGroupNameEmpty);
        return;
    }
    if (!selectNode_)
        return;
    // With a server selected, its group is renamed: the group text names the selected node's group.
    TServerTreeNode* group = selectNode_->IsGroup() ? selectNode_ : selectNode_->Parent;
    group->Caption = Server.EditGroupName;
    Server.EditGroupNameBak = group->Caption;
    // Each entry under the group takes the new name, cut to the record's group-name capacity, so
    // the entries agree with the renamed node.
    for (auto& child : group->Children)
        if (child->Data)
            child->Data->GroupName = FitRecordText(group->Caption, TServerItemRec::kGroupNameLen);
    SetListModified();
}

void TGameListEditor::DeleteNode(TServerTreeNode* node)
{
    // Entries are released through their one owner, then the node (and its children) goes.
    if (node->Data)
        list_.Servers.Release(node->Data);
    for (auto& child : node->Children)
        if (child->Data)
            list_.Servers.Release(child->Data);
    if (node->IsGroup()) {
        std::erase_if(groups_, [&](const std::unique_ptr<TServerTreeNode>& g) { return g.get() == node; });
    } else {
        auto& siblings = node->Parent->Children;
        std::erase_if(siblings, [&](const std::unique_ptr<TServerTreeNode>& s) { return s.get() == node; });
    }
    // The selection pointed at the erased node, or at a node in the erased group, so it is
    // cleared.
    selectNode_ = nullptr;
}

void TGameListEditor::Button3Click()
{
    // Only a selected group is deleted here, together with all of its servers. Button6Click
    // handles a single server.
    if (!selectNode_ || !selectNode_->IsGroup())
        return;
    DeleteNode(selectNode_);
    SetListModified();
}

bool TGameListEditor::CheckServerForm() const
{
    // The fields are checked in order: title, address, port. Only the first empty one is reported.
    if (Server.EditShowName.empty()) {
        Message(kMsgServerTitleEmpty);
        return false;
    }
    if (Server.EditServerAddr.empty()) {
        Message(kMsgServerAddrEmpty);
        return false;
    }
    if (Server.EditServerPort.empty()) {
        Message(kMsgServerPortEmpty);
        return false;
    }
    return true;
}

void TGameListEditor::FillEntry(TServerItemRec& rec) const
{
    // The entry's own ExtraText is passed back in, so the read-only text survives an edit.
    // FileFields are left untouched; the writer decides whether the entry still reads as they do.
    SetServerTexts(rec, Server.EditGroupName, Server.EditShowName, Server.EditServerName, Server.EditServerAddr,
                   Server.EditWClientUrl, rec.ExtraText);
    rec.Port = ReadInt(Server.EditServerPort);
    rec.Expand = Server.CheckBoxExpand;
}

void TGameListEditor::Button4Click()
{
    if (!CheckServerForm() || !selectNode_)
        return;
    // With a server selected, the new server joins the group whose caption was last clicked, and
    // that group is created if it is gone.
    TServerTreeNode* group = selectNode_->IsGroup() ? selectNode_ : FindOrAddGroupNode(Server.EditGroupNameBak);
    for (const auto& child : group->Children) {
        // A title is taken as a duplicate only when it matches in any letter case and the existing
        // entry has a port above 0.
        if (common::EqualsNoCase(child->Caption, Server.EditShowName) && child->Data && child->Data->Port > 0) {
            Message(kMsgServerExists);
            return;
        }
    }
    auto entry = std::make_unique<TServerItemRec>();
    FillEntry(*entry);
    auto node = std::make_unique<TServerTreeNode>();
    node->Caption = Server.EditShowName;
    node->Parent = group;
    // The title is copied out before the entry is moved into the list; after the move, entry is
    // null.
    const std::string title = entry->Title;
    // The node points at the entry where the list now stores it, not at the moved-from pointer.
    node->Data = &list_.Servers.AddServer(title, std::move(entry));
    group->Children.push_back(std::move(node));
    SetListModified();
}

void TGameListEditor::Button5Click()
{
    if (!CheckServerForm())
        return;
    if (!selectNode_ || selectNode_->IsGroup() || !selectNode_->Data)
        return;
    // The node stays under its current group node. Only its caption and its entry change.
    selectNode_->Caption = Server.EditShowName;
    FillEntry(*selectNode_->Data);
    SetListModified();
}

void TGameListEditor::Button6Click()
{
    if (!selectNode_ || selectNode_->IsGroup())
        return;
    DeleteNode(selectNode_);
    SetListModified();
}

bool TGameListEditor::HasUpgradeItem(std::string_view fileName) const
{
    // Patch rows are matched by their caption, compared without regard to case.
    return std::any_of(rows_.begin(), rows_.end(),
                       [&](const TPatchRow& r) { return common::EqualsNoCase(r.Caption(), fileName); });
}

bool TGameListEditor::CheckPatchForm() const
{
    if (Patch.EditDownName.empty()) {
        Message(kMsgFileNameEmpty);
        return false;
    }
    if (Patch.EditDownUrl.empty()) {
        Message(kMsgDownUrlEmpty);
        return false;
    }
    if (Patch.EditDownMD5.empty()) {
        Message(kMsgFileMd5Empty);
        return false;
    }
    return true;
}

TUpdateInfo TGameListEditor::InfoFromForm() const
{
    TUpdateInfo info;
    // Out-of-range values are pulled into range. For example, a DownType of 5 becomes 2 and -1
    // becomes 0.
    info.nType = static_cast<std::uint8_t>(std::clamp(Patch.DownType, 0, 2));
    const int dir = std::clamp(Patch.ComboBox1, 0, kPatchRootItem);
    // The last combo index stands for the root directory. Every lower index names an entry of
    // kPatchDirItems.
    info.sDir = dir == kPatchRootItem ? kPatchRootDir : kPatchDirItems[dir];
    info.sFileName = Patch.EditDownName;
    info.sMd5 = Patch.EditDownMD5;
    info.sDownUrl = Patch.EditDownUrl;
    return info;
}

int TGameListEditor::FirstSelectedRow() const
{
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].Selected)
            return static_cast<int>(i);
    // Returns -1 when no row is selected, and the edit and delete buttons then do nothing.
    return -1;
}

void TGameListEditor::SelectRows(const std::vector<int>& indexes)
{
    for (TPatchRow& r : rows_)
        r.Selected = false;
    // Indexes outside the rows are skipped without error.
    for (int i : indexes)
        if (i >= 0 && static_cast<std::size_t>(i) < rows_.size())
            rows_[static_cast<std::size_t>(i)].Selected = true;
}

void TGameListEditor::ListViewUpgradeClick(int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size())
        return;
    SelectRows({row});
    const TUpdateInfo& info = rows_[static_cast<std::size_t>(row)].Info;
    // Every combo item is tested, and the last one that matches wins. The root item accepts either
    // root spelling exactly, while the other items compare without regard to case. When nothing
    // matches, ComboBox1 keeps its old value.
    for (int i = 0; i <= kPatchRootItem; ++i) {
        const bool root = i == kPatchRootItem && (info.sDir == kPatchRootDir || info.sDir == kPatchRootDirAlt);
        if (root || (i < kPatchRootItem && common::EqualsNoCase(info.sDir, kPatchDirItems[i])))
            Patch.ComboBox1 = i;
    }
    Patch.EditDownName = info.sFileName;
    Patch.EditDownUrl = info.sDownUrl;
    Patch.EditDownMD5 = info.sMd5;
    // A stored type above 2 is shown as 2.
    Patch.DownType = std::min<int>(info.nType, 2);
}

void TGameListEditor::ButtonUpgradeAddClick()
{
    if (!CheckPatchForm())
        return;
    // The file name must be new in any letter case. The added row is appended unselected.
    if (HasUpgradeItem(Patch.EditDownName)) {
        Message(kMsgFileExists);
        return;
    }
    rows_.push_back(TPatchRow {InfoFromForm(), false});
    SetListModified();
}

void TGameListEditor::ButtonUpgradeEditClick()
{
    if (!CheckPatchForm())
        return;
    const int row = FirstSelectedRow();
    if (row < 0)
        return;
    // Only the first selected row is replaced, whatever other rows are selected.
    rows_[static_cast<std::size_t>(row)].Info = InfoFromForm();
    SetListModified();
}

void TGameListEditor::ButtonUpgradeDeleteClick()
{
    const int row = FirstSelectedRow();
    if (row < 0)
        return;
    rows_.erase(rows_.begin() + row);
    SetListModified();
}

TGameListSettings TGameListEditor::SettingsFromForm() const
{
    TGameListSettings s;
    s.sGameHomeUrl = Settings.EditHome;
    s.sGameNoticeUrl = Settings.EditNotIces;
    s.sGameCustomerServiceUrl = Settings.EditCustomerService;
    s.boAutoRefresh = Settings.CheckBoxAutoRefresh;
    // Clamped again, so a value typed past the spin edit's limits never reaches the file.
    s.nRefreshTime = std::clamp(Settings.SpinEditRefreshTime, TListSettingsForm::kMinRefreshTime,
                                TListSettingsForm::kMaxRefreshTime);
    s.boRefreshUpgrade = Settings.CheckBoxRefreshUpgrade;
    s.sAutoSelection = Settings.EditAutoSelection;
    s.boStartupUpgrade = Settings.CheckBoxStartupUpgrade;
    return s;
}

std::vector<TListGroup> TGameListEditor::TreeGroups() const
{
    std::vector<TListGroup> out;
    // Groups keep their tree order, and each lists only the children that hold an entry. Groups
    // left without servers are dropped.
    for (const auto& g : groups_) {
        TListGroup group {g->Caption, {}};
        for (const auto& child : g->Children)
            if (child->Data)
                group.Servers.push_back(child->Data);
        if (!group.Servers.empty())
            out.push_back(std::move(group));
    }
    return out;
}

std::vector<TUpdateInfo> TGameListEditor::PatchInfos() const
{
    std::vector<TUpdateInfo> out;
    for (const TPatchRow& r : rows_)
        out.push_back(r.Info);
    return out;
}

bool TGameListEditor::ButtonSaveGameListClick(TMakerState& state)
{
    // The three page URLs are required only while the settings page is shown.
    if (SettingsPageShown) {
        if (Settings.EditHome.empty()) {
            Message(kMsgHomeEmpty);
            return false;
        }
        if (Settings.EditNotIces.empty()) {
            Message(kMsgNoticeEmpty);
            return false;
        }
        if (Settings.EditCustomerService.empty()) {
            Message(kMsgCustomerServiceEmpty);
            return false;
        }
    }
    // The app secret is checked before anything changes, so a bad one leaves state and files alone.
    std::optional<TAppSecret> secret;
    if (!Settings.Memo4.empty()) {
        secret = ParseAppSecret(Settings.Memo4);
        if (!secret) {
            Message(kMsgAppSecretInvalid);
            return false;
        }
    }
    // The target is the list file name taken from the state, resolved against the program
    // directory.
    const std::filesystem::path file = state.ProgramDir() / state.Lists.ListFileName();
    // Never over one of the program's own files, nor over a file that could not be read, and over
    // a file changed since it was read or written here only when the operator says so.
    if (auto refusal = ListFileNameRefusal(state, state.Lists.ListFileName())) {
        Message(std::string(kMsgListSaveFailed) + "\r\n" + *refusal);
        return false;
    }
    if (auto unreadable = common::UnreadableNotSaved(file, common::kMaxListFileBytes)) {
        Message(std::string(kMsgListSaveFailed) + "\r\n" + *unreadable);
        return false;
    }
    // The question is asked only when a file exists and has changed since it was last seen. With
    // no AskOverwrite handler, the save is refused.
    if (common::LookAtName(file, common::kMaxListFileBytes).Holds == common::NameHolds::File &&
        state.ListFileSeen.ChangedOnDisk(file) && !(AskOverwrite && AskOverwrite(common::OverwriteQuestion(file))))
        return false;
    // The settings and the secret are put into the state before the write, and the lines below
    // read the settings back from there. An empty secret text stores no id or key, so the stored
    // ones stay as they were.
    state.Lists.SetGameListSettings(SettingsFromForm());
    state.Settings.ExchangeAppSecret = Settings.Memo4;
    if (secret)
        state.Inputs.StoreAppSecret(secret->nAppId, secret->sAppKey);

    const std::vector<std::string> lines =
        BuildGameListLines(TreeGroups(), Settings.Memo3, state.Lists.GameListSettings(), PatchInfos());
    // The list is joined in the encoding it was read in, so a file kept in UTF-8 stays UTF-8.
    const std::string bytes = common::JoinLines(lines, list_.Encoding);
    std::string error;
    // The list and the app secret in Config.ini belong together: one save of both.
    if (!SaveWithConfig(state, {{file, bytes, common::FileAccess::Normal}}, &error)) {
        Message(std::string(kMsgListSaveFailed) + "\r\n" + error);
        return false;
    }
    // Records the written bytes, so a later ChangedOnDisk does not take this save for an outside
    // change.
    state.ListFileSeen.Seen(file, bytes);
    // Saved before the box says so: a close while it is up has nothing left to ask about.
    ClearListModified();
    if (OnListSaved)
        OnListSaved();
    Message(std::string(kMsgListSaved) + "\r\n" + file.string());
    return true;
}

} // namespace launchsmith
