/*
 * Tests the three-way merge behind saving a settings form. MergeForm compares the values the form
 * showed, the values read from the file, the form's current values and the file's current values,
 * which are absent when there is no file. It returns the keys to write and the subset of those
 * that overwrite a change made outside the program. SavedValues then gives the file's contents
 * after such a save, and the text helpers build the messages that name the file.
 */
#include "common/form_merge.h"

#include <gtest/gtest.h>

using namespace common;

TEST(FormMerge, WritesOnlyWhatTheFormChangedAndNamesWhatItReplaces)
{
    const FormValues filled {{"GameId", "7"}, {"HomeHost", "a.example"}, {"Name", "Old"}, {"Start", "2026"}};
    struct Case {
        const char* what;
        FormValues form;
        FormValues onDisk;
        std::vector<std::string> write;
        std::vector<std::string> replaced;
    };
    // In the deletion case GameId and Start are gone from the file: the form's change to GameId is
    // written over the deletion and named, while Start, untouched in the form, stays deleted.
    const Case cases[] = {
        {"nothing changed anywhere", filled, filled, {}, {}},
        {"the form changed one value",
         {{"GameId", "7"}, {"HomeHost", "a.example"}, {"Name", "New"}, {"Start", "2026"}},
         filled,
         {"Name"},
         {}},
        {"the file changed others: they are not written",
         {{"GameId", "7"}, {"HomeHost", "a.example"}, {"Name", "New"}, {"Start", "2026"}},
         {{"GameId", "9"}, {"HomeHost", "b.example"}, {"Name", "Old"}, {"Start", "2027"}},
         {"Name"},
         {}},
        {"both changed the same value: the form's wins and is named",
         {{"GameId", "7"}, {"HomeHost", "a.example"}, {"Name", "New"}, {"Start", "2026"}},
         {{"GameId", "7"}, {"HomeHost", "a.example"}, {"Name", "Hand"}, {"Start", "2026"}},
         {"Name"},
         {"Name"}},
        {"both made the same change: nothing to name",
         {{"GameId", "7"}, {"HomeHost", "a.example"}, {"Name", "New"}, {"Start", "2026"}},
         {{"GameId", "7"}, {"HomeHost", "a.example"}, {"Name", "New"}, {"Start", "2026"}},
         {"Name"},
         {}},
        {"a line deleted by hand stays deleted unless the form changed it",
         {{"GameId", "8"}, {"HomeHost", "a.example"}, {"Name", "Old"}, {"Start", "2026"}},
         {{"HomeHost", "a.example"}, {"Name", "Old"}},
         {"GameId"},
         {"GameId"}},
        {"an empty value differs from a missing one",
         {{"GameId", ""}, {"HomeHost", "a.example"}, {"Name", "Old"}, {"Start", "2026"}},
         filled,
         {"GameId"},
         {}},
    };
    for (const Case& c : cases) {
        // filled serves as both what was shown and what was read, so a key counts as changed
        // outside only where onDisk differs from it.
        const FormMerge merge = MergeForm(filled, filled, c.form, c.onDisk);
        EXPECT_EQ(merge.Write, c.write) << c.what;
        EXPECT_EQ(merge.Replaced, c.replaced) << c.what;
    }
}

TEST(FormMerge, AfterASaveTheFormHoldsWhatTheFileHolds)
{
    const FormValues filled {{"A", "1"}, {"B", "1"}, {"C", "1"}};
    const FormValues form {{"A", "2"}, {"B", "1"}, {"C", "1"}};
    const FormValues onDisk {{"A", "1"}, {"B", "5"}}; // B edited by hand, C's line deleted
    const FormMerge merge = MergeForm(filled, filled, form, onDisk);
    // A comes from the form, B keeps the hand edit, and C stays deleted because the form never
    // changed it.
    const FormValues saved = SavedValues(onDisk, form, merge);
    EXPECT_EQ(saved, (FormValues {{"A", "2"}, {"B", "5"}}));
    // The form now shows the file (C as its default, "0") and reads it: left alone, nothing is
    // written at the next save and nothing is named.
    const FormValues shown {{"A", "2"}, {"B", "5"}, {"C", "0"}};
    // Shown now differs from read only in C, which is missing both in read and on disk, so C is no
    // change outside, and the unchanged form writes nothing.
    const FormMerge next = MergeForm(shown, saved, shown, saved);
    EXPECT_TRUE(next.Write.empty());
    EXPECT_TRUE(next.Replaced.empty());
}

TEST(FormMerge, TextsNameTheFile)
{
    // No replaced keys gives an empty text; otherwise the names follow the path, joined with 、.
    EXPECT_EQ(ReplacedValuesText("/x/Config.ini", {}), "");
    EXPECT_EQ(ReplacedValuesText("/x/Config.ini", {"GameId", "HomeHost"}),
              "/x/Config.ini 中以下值已在本程序之外被修改，已按窗口中的修改写入：GameId、HomeHost");
    EXPECT_EQ(OverwriteQuestion("/x/GameList.txt"), "/x/GameList.txt 已在本程序之外被修改。覆盖它吗？");
    // The reason is placed in full-width parentheses after the path.
    EXPECT_EQ(UnreadableNotSavedText("/x/GUI_Config.ini", "Permission denied"),
              "无法读取 /x/GUI_Config.ini（Permission denied），未保存");
}

TEST(FormMerge, NamesAValueOnlyWhereTheFileDiffersFromWhatTheFormRead)
{
    // The form showed defaults for keys the file lacked (GameId) and read the rest.
    const FormValues shown {{"GameId", "0"}, {"Name", "Old"}, {"Port", "7000"}};
    const FormValues read {{"Name", "Old"}, {"Port", "7000"}};
    const FormValues form {{"GameId", "5"}, {"Name", "New"}, {"Port", "7000"}};
    // GameId is missing at the fill and its shown 0 became 5, so every case writes it, while the
    // unchanged Port is written only when there is no file.
    const struct {
        const char* what;
        std::optional<FormValues> onDisk;
        std::vector<std::string> write, replaced;
    } cases[] = {
        {"a key missing at the fill and still missing is no change outside", read, {"GameId", "Name"}, {}},
        {"a key added by hand since is",
         FormValues {{"GameId", "9"}, {"Name", "Old"}, {"Port", "7000"}},
         {"GameId", "Name"},
         {"GameId"}},
        {"a key deleted by hand since is, where the form writes it",
         FormValues {{"Port", "7000"}},
         {"GameId", "Name"},
         {"Name"}},
        {"a key deleted by hand that the form left alone is not written",
         FormValues {{"Name", "Old"}},
         {"GameId", "Name"},
         {}},
        {"no file (never made, or deleted since): the form is written whole",
         std::nullopt,
         {"GameId", "Name", "Port"},
         {}},
    };
    // In the third case GameId is missing both when read and now, so only the deleted Name, which
    // the form changes, is named.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FormMerge merge = MergeForm(shown, read, form, c.onDisk);
        EXPECT_EQ(merge.Write, c.write);
        EXPECT_EQ(merge.Replaced, c.replaced);
    }
    // After the save the form holds what the file holds: a key deleted by hand stays missing.
    const std::optional<FormValues> handDeletedPort = FormValues {{"Name", "Old"}};
    const FormMerge merge = MergeForm(shown, read, form, handDeletedPort);
    EXPECT_EQ(SavedValues(handDeletedPort, form, merge), (FormValues {{"GameId", "5"}, {"Name", "New"}}));
    // Without a file, the saved contents are exactly the form's values.
    EXPECT_EQ(SavedValues(std::nullopt, form, MergeForm(shown, read, form, std::nullopt)), form);
}
