/*
 * Keeps four list boxes of rule items (online, temporary, permanent and range) in step with the
 * address filter, and turns each popup command into filter edits, confirmations and error boxes
 * through the prompter. Items come from the filter through FillFromFilter and are placed by
 * InsertItem. Each list has one selection, and every insert or delete resets it to -1. Editing
 * commands hold a TAfterEdit, so whichever way they return, ShowRereadFiles refills the permanent
 * and range lists if the filter has read its files again meanwhile. Commands that decide by the
 * permanent list call CatchUp first; range edits enable the save button, and Save writes both
 * files.
 */
#include "resource_server/packet_rule_model.h"

#include "resource_server/window_texts.h"

#include <algorithm>
#include <optional>

namespace microdepot {

// The filter and prompter are held by reference and must outlive the model. `active` is moved in
// and may be empty.
TPacketRuleModel::TPacketRuleModel(TIPAddrFilter& filter, IPrompter& prompter, TActiveAddresses active)
    : filter_(filter), prompter_(prompter), active_(std::move(active))
{}

void TPacketRuleModel::Open()
{
    // ShowOpen reads false while the boxes are being filled, and true only once all four hold
    // their items.
    m_ShowOpen = false;
    RefreshActive();
    FillFromFilter(TRuleList::Temp);
    FillFromFilter(TRuleList::Block);
    FillFromFilter(TRuleList::Area);
    // Recording the reread count here keeps the first ShowRereadFiles after opening from refilling
    // lists that were just filled.
    rereadsShown_ = filter_.Rereads();
    m_ShowOpen = true;
    saveEnabled_ = false;
}

void TPacketRuleModel::Select(TRuleList list, int index)
{
    const auto& items = Items(list);
    // An index outside the list, such as 5 in a list of 3 items or any negative value, clears the
    // selection instead of storing it.
    selected_[Index(list)] = index >= 0 && index < static_cast<int>(items.size()) ? index : -1;
}

bool TPacketRuleModel::HasSelection(TRuleList list) const
{
    return Selected(list) >= 0;
}

void TPacketRuleModel::InsertItem(TRuleList list, TRuleItem item)
{
    auto& items = items_[Index(list)];
    if (SortedList(list)) {
        // upper_bound by text places a new item after any equal texts, so equal items keep
        // insertion order. For example, inserting "b" into [a, b, c] gives [a, b, b(new), c]. The
        // range list is not sorted and is appended in arrival order.
        auto at = std::upper_bound(items.begin(), items.end(), item,
                                   [](const TRuleItem& a, const TRuleItem& b) { return a.Text < b.Text; });
        items.insert(at, std::move(item));
    } else {
        items.push_back(std::move(item));
    }
    // Positions shift on insert, so the old selection index could name another item; it is cleared
    // instead.
    selected_[Index(list)] = -1;
}

void TPacketRuleModel::DeleteItem(TRuleList list, int index)
{
    auto& items = items_[Index(list)];
    // An index out of range removes nothing, but the selection is still cleared.
    if (index >= 0 && index < static_cast<int>(items.size()))
        items.erase(items.begin() + index);
    selected_[Index(list)] = -1;
}

void TPacketRuleModel::FillFromFilter(TRuleList list)
{
    items_[Index(list)].clear();
    selected_[Index(list)] = -1;
    // Range items carry address 0, and address items carry an empty range.
    if (list == TRuleList::Area) {
        for (const TRangeEntry& e : filter_.Ranges())
            InsertItem(list, TRuleItem {e.Text, 0, e.Range});
    } else {
        for (const TAddressEntry& e : filter_.Entries(BlockListOf(list)))
            InsertItem(list, TRuleItem {e.Text, e.Address, {}});
    }
}

bool TPacketRuleModel::HasValue(TRuleList list, uint32_t address) const
{
    const auto& items = Items(list);
    return std::any_of(items.begin(), items.end(), [&](const TRuleItem& i) { return i.Address == address; });
}

bool TPacketRuleModel::HasText(TRuleList list, const std::string& text) const
{
    const auto& items = Items(list);
    return std::any_of(items.begin(), items.end(), [&](const TRuleItem& i) { return i.Text == text; });
}

void TPacketRuleModel::Report(TFilterEdit result, TRuleList list)
{
    // Only SaveFailed and Refused show a box; every other result, Done included, passes silently.
    if (result == TFilterEdit::SaveFailed) {
        // A file that cannot be read is named with why.
        const std::string why =
            list == TRuleList::Area ? filter_.BlockIPAreaListNotSaved() : filter_.BlockIPListNotSaved();
        // When the filter gives no reason, the generic failure text is shown.
        prompter_.Message(why.empty() ? std::string(texts::kFilterSaveFailed) : why, texts::kCaptionError,
                          TMessageIcon::Error);
    }
    if (result == TFilterEdit::Refused) {
        // A refusal names the file of the list concerned: the range file for Area, and the address
        // file for Temp and Block alike.
        const auto file = list == TRuleList::Area ? filter_.BlockIPAreaListPath() : filter_.BlockIPListPath();
        prompter_.Message(texts::Fill(texts::kLogFilterRefused, "%s", file.string()), texts::kCaptionError,
                          TMessageIcon::Error);
    }
}

void TPacketRuleModel::ShowRereadFiles()
{
    const unsigned rereads = filter_.Rereads();
    // Only a change in the filter's reread count triggers a refill, and only the permanent and
    // range lists are refilled; the online and temporary boxes are left as they are.
    if (rereads == rereadsShown_)
        return;
    rereadsShown_ = rereads;
    FillFromFilter(TRuleList::Block);
    FillFromFilter(TRuleList::Area);
}

void TPacketRuleModel::CatchUp()
{
    // The filter is brought up to date first, so ShowRereadFiles sees a new reread count at once.
    filter_.CatchUp();
    ShowRereadFiles();
}

void TPacketRuleModel::RefreshActive()
{
    items_[Index(TRuleList::Active)].clear();
    selected_[Index(TRuleList::Active)] = -1;
    // With no online source, the online list stays empty.
    if (!active_)
        return;
    for (const std::string& text : active_())
        InsertItem(TRuleList::Active, TRuleItem {text, ParsePeerAddress(text).value_or(0), {}});
}

void TPacketRuleModel::ActiveAddTo(TBlockList target)
{
    // Declared first, so its destructor runs on every return below, after all other steps.
    const TAfterEdit after {*this};
    int sel = Selected(TRuleList::Active);
    if (sel < 0)
        return;
    TRuleItem item = Items(TRuleList::Active)[sel];
    std::string question =
        std::string(texts::kConfirmAddPrefix) + item.Text +
        std::string(target == TBlockList::Temporary ? texts::kConfirmAddTemp : texts::kConfirmAddBlock);
    if (!prompter_.Confirm(question, texts::kConfirmCaption))
        return;
    // Only an addition to the permanent list reads the file's current state first, so the
    // duplicate check below compares against what the file holds now.
    if (target == TBlockList::Permanent)
        CatchUp();
    TRuleList box = ListBoxOf(target);
    // An address already in the target box is skipped with no box and no edit.
    if (HasValue(box, item.Address))
        return;
    TFilterEdit result = filter_.Add(target, item.Text);
    // SaveFailed still inserts the item, so the box shows the addition while Report names the
    // failed save; Refused and the other results leave the box as it was.
    if (result == TFilterEdit::Done || result == TFilterEdit::SaveFailed)
        InsertItem(box, item);
    Report(result);
}

void TPacketRuleModel::ActiveAllTo(TBlockList target)
{
    const TAfterEdit after {*this};
    // A selection is required even though every online item is added.
    if (Selected(TRuleList::Active) < 0)
        return;
    // This question comes without an icon.
    if (!prompter_.Confirm(target == TBlockList::Temporary ? texts::kConfirmAllTemp : texts::kConfirmAllBlock,
                           texts::kConfirmCaption, TMessageIcon::None))
        return;
    if (target == TBlockList::Permanent)
        CatchUp();
    TRuleList box = ListBoxOf(target);
    const std::vector<TRuleItem> online = Items(TRuleList::Active);
    for (const TRuleItem& item : online) {
        // Duplicates are judged by address, item by item.
        if (HasValue(box, item.Address))
            continue;
        TFilterEdit result = filter_.Add(target, item.Text);
        if (result == TFilterEdit::Done || result == TFilterEdit::SaveFailed)
            InsertItem(box, item);
        Report(result);
        // The first refusal stops the loop, and additions made before it stay.
        if (result == TFilterEdit::Refused)
            return;
    }
}

void TPacketRuleModel::Refresh(TRuleList list)
{
    // The online list is refilled from its source; the other lists are refilled from the filter.
    if (list == TRuleList::Active)
        RefreshActive();
    else
        FillFromFilter(list);
}

void TPacketRuleModel::Sort(TRuleList list)
{
    auto& items = items_[Index(list)];
    // stable_sort keeps equal texts in their current relative order. It works on any list, the
    // range list included, and clears the selection because positions change.
    std::stable_sort(items.begin(), items.end(),
                     [](const TRuleItem& a, const TRuleItem& b) { return a.Text < b.Text; });
    selected_[Index(list)] = -1;
}

void TPacketRuleModel::Add(TRuleList list)
{
    const TAfterEdit after {*this};
    std::optional<std::string> text = prompter_.Input(texts::kInputIPCaption, texts::kInputIPPrompt, "");
    // Cancelling the input box does nothing. Text that does not parse as IPv4 gets the bad-address
    // box before the filter is asked.
    if (!text)
        return;
    std::optional<uint32_t> address = ParseIPv4(*text);
    if (!address) {
        prompter_.Message(texts::kBadAddress, texts::kCaptionError, TMessageIcon::Error);
        return;
    }
    TFilterEdit result = filter_.Add(BlockListOf(list), *text);
    // The filter may still reject the text, and the same box is shown.
    if (result == TFilterEdit::BadAddress) {
        prompter_.Message(texts::kBadAddress, texts::kCaptionError, TMessageIcon::Error);
        return;
    }
    // Any result other than a refusal shows the new item in the box.
    if (result != TFilterEdit::Refused)
        InsertItem(list, TRuleItem {*text, *address, {}});
    Report(result);
}

void TPacketRuleModel::Delete(TRuleList list)
{
    const TAfterEdit after {*this};
    int sel = Selected(list);
    if (sel < 0)
        return;
    std::string text = Items(list)[sel].Text;
    TFilterEdit result = filter_.Remove(BlockListOf(list), text, static_cast<std::size_t>(sel));
    // A temporary item whose entry is gone already stays, as it always did.
    if (result == TFilterEdit::NotFound && list == TRuleList::Temp)
        return;
    // A refusal keeps the item in the box; any other result removes it, NotFound for the permanent
    // list included.
    if (result != TFilterEdit::Refused)
        DeleteItem(list, sel);
    Report(result);
}

void TPacketRuleModel::DeleteAll(TRuleList list)
{
    const TAfterEdit after {*this};
    // The box is emptied before the filter is asked and refilled from the filter only on a
    // refusal, so a refusal leaves it showing what the filter still holds.
    items_[Index(list)].clear();
    selected_[Index(list)] = -1;
    const TFilterEdit result = filter_.Clear(BlockListOf(list));
    if (result == TFilterEdit::Refused)
        FillFromFilter(list);
    Report(result);
}

void TPacketRuleModel::MoveToOther(TRuleList list)
{
    const TAfterEdit after {*this};
    int sel = Selected(list);
    if (sel < 0)
        return;
    TRuleItem item = Items(list)[sel];
    // The entry is removed from its own list first; a refusal there ends the move with nothing
    // changed.
    const TFilterEdit removed = filter_.Remove(BlockListOf(list), item.Text, static_cast<std::size_t>(sel));
    Report(removed);
    if (removed == TFilterEdit::Refused)
        return;
    TRuleList other = Other(list);
    // Each step reports its own result, so one move can show two boxes.
    TFilterEdit result = filter_.Add(BlockListOf(other), item.Text);
    Report(result);
    if (result == TFilterEdit::Refused) {
        // The permanent list's file takes no edit: the address stays where it was.
        filter_.Add(BlockListOf(list), item.Text);
        return;
    }
    // A bad address does not appear in the other box, but it is still removed from this one.
    if (result != TFilterEdit::BadAddress)
        InsertItem(other, item);
    // `sel` still names the same item, because InsertItem changed only the other list.
    DeleteItem(list, sel);
}

void TPacketRuleModel::AllToOther(TRuleList list)
{
    const TAfterEdit after {*this};
    if (Selected(list) < 0)
        return;
    // Moves what the permanent list holds now, or into what it holds now.
    CatchUp();
    TRuleList other = Other(list);
    // The permanent list's file may refuse the edit; then nothing moves.
    std::optional<TFilterEdit> cleared;
    // Moving out of the permanent list clears its file before anything is added, so a refusal
    // there stops the move with both boxes untouched.
    if (list == TRuleList::Block) {
        cleared = filter_.Clear(TBlockList::Permanent);
        if (*cleared == TFilterEdit::Refused) {
            Report(*cleared);
            return;
        }
    }
    const std::vector<TRuleItem> items = Items(list);
    for (const TRuleItem& item : items) {
        // Duplicates are judged by text here, while the online commands compare addresses.
        if (HasText(other, item.Text))
            continue;
        TFilterEdit result = filter_.Add(BlockListOf(other), item.Text);
        Report(result);
        // A refusal stops the loop midway. Earlier items are already in the other box, and this
        // list's box is not cleared.
        if (result == TFilterEdit::Refused)
            return;
        if (result != TFilterEdit::BadAddress)
            InsertItem(other, item);
    }
    items_[Index(list)].clear();
    selected_[Index(list)] = -1;
    // For the permanent list, the earlier Clear result is reported; the temporary list is cleared
    // in the filter only now.
    Report(cleared ? *cleared : filter_.Clear(BlockListOf(list)));
}

bool TPacketRuleModel::CheckRangeText(const std::string& text, TIPRange& range)
{
    // On success the parsed range is written to `range` and nothing is shown. Each parse error
    // maps to its own message under the range caption.
    TRangeParse parsed = ParseIPRange(text);
    std::string_view message;
    switch (parsed.error) {
    case TRangeTextError::None: range = parsed.range; return true;
    case TRangeTextError::NoDash: message = texts::kAreaNoDash; break;
    case TRangeTextError::BadLow: message = texts::kAreaBadLow; break;
    case TRangeTextError::BadHigh: message = texts::kAreaBadHigh; break;
    }
    prompter_.Message(message, texts::kAreaErrorCaption, TMessageIcon::Error);
    return false;
}

void TPacketRuleModel::AreaModify()
{
    const TAfterEdit after {*this};
    int sel = Selected(TRuleList::Area);
    if (sel < 0)
        return;
    TRuleItem item = Items(TRuleList::Area)[sel];
    // The input box starts with the item's current text.
    std::optional<std::string> text = prompter_.Input(texts::kAreaModifyCaption, texts::kAreaModifyPrompt, item.Text);
    if (!text)
        return;
    TIPRange range;
    if (!CheckRangeText(*text, range))
        return;
    // The filter gets the position, the old range and the new text. A Duplicate answer warns and
    // leaves the item unchanged.
    TFilterEdit result = filter_.ModifyRange(static_cast<std::size_t>(sel), item.Range, *text);
    if (result == TFilterEdit::Duplicate) {
        prompter_.Message(texts::kAreaExists, texts::kAreaExistsCaption, TMessageIcon::Warning);
        return;
    }
    // The item takes the new text and the range parsed here, and saving is enabled; any other
    // result leaves the box unchanged.
    if (result == TFilterEdit::Done || result == TFilterEdit::SaveFailed) {
        auto& target = items_[Index(TRuleList::Area)][sel];
        target.Text = *text;
        target.Range = range;
        saveEnabled_ = true;
    }
    Report(result, TRuleList::Area);
}

void TPacketRuleModel::AreaAdd()
{
    const TAfterEdit after {*this};
    std::optional<std::string> text = prompter_.Input(texts::kAreaAddCaption, texts::kAreaAddPrompt, "");
    // Empty input counts as cancelled here, while in AreaModify empty text goes on to the range
    // check.
    if (!text || text->empty())
        return;
    TIPRange range;
    if (!CheckRangeText(*text, range))
        return;
    const auto& items = Items(TRuleList::Area);
    // A range equal to one already listed is refused before the filter is asked, and the filter
    // may still answer Duplicate.
    if (std::any_of(items.begin(), items.end(), [&](const TRuleItem& i) { return i.Range == range; })) {
        prompter_.Message(texts::kAreaExists, texts::kAreaExistsCaption, TMessageIcon::Warning);
        return;
    }
    TFilterEdit result = filter_.AddRange(*text);
    if (result == TFilterEdit::Duplicate) {
        prompter_.Message(texts::kAreaExists, texts::kAreaExistsCaption, TMessageIcon::Warning);
        return;
    }
    if (result == TFilterEdit::Done || result == TFilterEdit::SaveFailed) {
        InsertItem(TRuleList::Area, TRuleItem {*text, 0, range});
        saveEnabled_ = true;
    }
    Report(result, TRuleList::Area);
}

void TPacketRuleModel::AreaDelete()
{
    const TAfterEdit after {*this};
    int sel = Selected(TRuleList::Area);
    if (sel < 0)
        return;
    // The filter gets both the position and the range of the item.
    TFilterEdit result = filter_.DeleteRange(static_cast<std::size_t>(sel), Items(TRuleList::Area)[sel].Range);
    // Any result but a refusal removes the item and enables saving.
    if (result != TFilterEdit::Refused) {
        DeleteItem(TRuleList::Area, sel);
        saveEnabled_ = true;
    }
    Report(result, TRuleList::Area);
}

void TPacketRuleModel::AreaDeleteAll()
{
    const TAfterEdit after {*this};
    items_[Index(TRuleList::Area)].clear();
    selected_[Index(TRuleList::Area)] = -1;
    // As in DeleteAll, the box is refilled only on a refusal; saving is enabled otherwise.
    const TFilterEdit result = filter_.ClearRanges();
    if (result == TFilterEdit::Refused)
        FillFromFilter(TRuleList::Area);
    else
        saveEnabled_ = true;
    Report(result, TRuleList::Area);
}

void TPacketRuleModel::Save()
{
    const TAfterEdit after {*this};
    // The button is disabled before writing, even when a save then fails.
    saveEnabled_ = false;
    const bool addresses = filter_.SaveBlockIPList();
    // Both files are written every time: the range file is written even when the address file
    // fails.
    const bool ranges = filter_.SaveBlockIPAreaList();
    if (addresses && ranges)
        return;
    // A file that cannot be read is named with why.
    std::string text;
    // Collects one line per distinct reason, joined with CR LF. When both saves fail with the same
    // text, such as the generic failure text, that text is shown once.
    const auto failed = [&text](bool saved, std::string why) {
        if (saved)
            return;
        if (why.empty())
            why = texts::kFilterSaveFailed;
        if (text.find(why) == std::string::npos)
            text += (text.empty() ? "" : "\r\n") + why;
    };
    failed(addresses, filter_.BlockIPListNotSaved());
    failed(ranges, filter_.BlockIPAreaListNotSaved());
    prompter_.Message(text, texts::kCaptionError, TMessageIcon::Error);
}

} // namespace microdepot
