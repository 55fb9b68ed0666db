#pragma once
// The security window without its window: the online, temporary, permanent and range list boxes,
// their popup commands and the save button, over the address filter.
#include "resource_server/ip_filter.h"
#include "resource_server/prompter.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace microdepot {

enum class TRuleList { Active = 0, Temp = 1, Block = 2, Area = 3 };

// One list-box item: its text and the value it stands for.
struct TRuleItem {
    std::string Text;
    uint32_t Address = 0; // address lists (0 for an online text that is no address)
    TIPRange Range; // range list
};

class TPacketRuleModel {
public:
    using TActiveAddresses = std::function<std::vector<std::string>()>;

    // `active` lists the addresses of the online list; empty: none.
    TPacketRuleModel(TIPAddrFilter& filter, IPrompter& prompter, TActiveAddresses active = {});

    // Fills the four list boxes for showing the window; the save button starts disabled.
    void Open();
    bool ShowOpen() const { return m_ShowOpen; }

    const std::vector<TRuleItem>& Items(TRuleList list) const { return items_[Index(list)]; }
    int Selected(TRuleList list) const { return selected_[Index(list)]; }
    void Select(TRuleList list, int index);
    static bool SortedList(TRuleList list) { return list != TRuleList::Area; }

    // Online list.
    void RefreshActive(); // "刷新(&R)"
    void ActiveAddTo(TBlockList target); // "加入动态过滤列表(&A)" / "加入永久过滤列表(&D)"
    void ActiveAllTo(TBlockList target); // "全部加入动态过滤列表(&T)" / "全部加入永久过滤列表(&B)"

    // Temporary and permanent lists (`list` is Temp or Block).
    void Refresh(TRuleList list); // "刷新(&R)"
    void Sort(TRuleList list); // "排序(&S)", any list
    void Add(TRuleList list); // "增加(&A)"
    void Delete(TRuleList list); // "删除(&D)"
    void DeleteAll(TRuleList list); // "全部删除(&C)"
    void MoveToOther(TRuleList list); // "加入永久过滤列表(&A)" / "加入动态过滤列表(&A)"
    void AllToOther(TRuleList list); // "全部加入永久过滤列表(&B)" / "全部加入动态过滤列表(&T)"

    // Range list.
    void AreaModify(); // "修改(&M)", and a double click
    void AreaAdd(); // "增加(&A)"
    void AreaDelete(); // "删除(&D)"
    void AreaDeleteAll(); // "全部删除(&C)"

    // "保存(&S)".
    void Save();
    bool SaveEnabled() const { return saveEnabled_; }

    // Enabled states of the popup items.
    bool HasSelection(TRuleList list) const;
    bool NotEmpty(TRuleList list) const { return !Items(list).empty(); }

private:
    static std::size_t Index(TRuleList list) { return static_cast<std::size_t>(list); }
    static TBlockList BlockListOf(TRuleList list)
    {
        return list == TRuleList::Block ? TBlockList::Permanent : TBlockList::Temporary;
    }
    static TRuleList ListBoxOf(TBlockList list)
    {
        return list == TBlockList::Permanent ? TRuleList::Block : TRuleList::Temp;
    }
    static TRuleList Other(TRuleList list) { return list == TRuleList::Block ? TRuleList::Temp : TRuleList::Block; }

    void FillFromFilter(TRuleList list);
    void InsertItem(TRuleList list, TRuleItem item);
    void DeleteItem(TRuleList list, int index);
    bool HasValue(TRuleList list, uint32_t address) const;
    bool HasText(TRuleList list, const std::string& text) const;
    bool CheckRangeText(const std::string& text, TIPRange& range);
    // A box for an edit whose save failed, or that the file of `list` refused.
    void Report(TFilterEdit result, TRuleList list = TRuleList::Block);
    // The permanent and range lists are shown again from the filter when it has read a file again
    // (changed on disk) since they were last filled.
    void ShowRereadFiles();
    // Before a command that decides by what the permanent list holds: the file as it is now.
    void CatchUp();
    // Runs ShowRereadFiles when an editing command ends, whichever way it returns.
    struct TAfterEdit {
        TPacketRuleModel& model;
        ~TAfterEdit() { model.ShowRereadFiles(); }
    };

    TIPAddrFilter& filter_;
    IPrompter& prompter_;
    TActiveAddresses active_;
    std::array<std::vector<TRuleItem>, 4> items_;
    std::array<int, 4> selected_ {-1, -1, -1, -1};
    bool m_ShowOpen = false;
    bool saveEnabled_ = false;
    unsigned rereadsShown_ = 0;
};

} // namespace microdepot
