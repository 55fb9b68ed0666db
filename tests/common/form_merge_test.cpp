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
        const FormMerge merge = MergeForm(filled, c.form, c.onDisk);
        EXPECT_EQ(merge.Write, c.write) << c.what;
        EXPECT_EQ(merge.Replaced, c.replaced) << c.what;
    }
}

TEST(FormMerge, AfterASaveTheFormCountsTheFileAsSavedAsFilled)
{
    const FormValues filled {{"A", "1"}, {"B", "1"}, {"C", "1"}};
    const FormValues form {{"A", "2"}, {"B", "1"}, {"C", "1"}};
    const FormValues onDisk {{"A", "1"}, {"B", "5"}}; // B edited by hand, C's line deleted
    const FormMerge merge = MergeForm(filled, form, onDisk);
    const FormValues saved = AfterSave(filled, form, onDisk, merge);
    EXPECT_EQ(saved, (FormValues {{"A", "2"}, {"B", "5"}, {"C", "1"}}));
    // The operator leaves B as the window shows it: the next save keeps the hand value.
    EXPECT_TRUE(MergeForm(saved, {{"A", "2"}, {"B", "5"}, {"C", "1"}}, {{"A", "2"}, {"B", "5"}}).Write.empty());
}

TEST(FormMerge, TextsNameTheFile)
{
    EXPECT_EQ(ReplacedValuesText("/x/Config.ini", {}), "");
    EXPECT_EQ(ReplacedValuesText("/x/Config.ini", {"GameId", "HomeHost"}),
              "/x/Config.ini 中以下值已在本程序之外被修改，已按窗口中的修改写入：GameId、HomeHost");
    EXPECT_EQ(OverwriteQuestion("/x/GameList.txt"), "/x/GameList.txt 已在本程序之外被修改。覆盖它吗？");
    EXPECT_EQ(UnreadableNotSavedText("/x/GUI_Config.ini", "Permission denied"),
              "无法读取 /x/GUI_Config.ini（Permission denied），未保存");
}
