#include "tests/designer/screens/screen_manifest.h"

#include "common/text_codec.h"
#include "designer/widgets/d_button.h"

#include <gtest/gtest.h>

using namespace uiforge;

TEST(ScreenManifest, OneLinePerControlDepthFirstInOwnershipOrder)
{
    TDWinManager toolkit; // a fresh window manager (and toolkit state) for this test
    toolkit.SetCreateAsChild(true);
    auto* win = CreateControl<TDControl>(nullptr);
    toolkit.Adopt(win);
    win->Name = "DWin";
    // ShowName and Caption are stored as GBK; ManifestLine converts them back to UTF-8, so the
    // expected lines carry the original text.
    Set(*win, TDControlFields::ShowName, common::Utf8ToGbk("窗口"));
    auto* ok = CreateControl<TDButton>(win);
    ok->Name = "DOk";
    Set(*ok, TDControlFields::ShowName, common::Utf8ToGbk("确定"));
    ok->SetImageLib(TImageLib::wzl_ui_n);
    Set(*ok, TDControlFields::FaceIndex, 311);
    Set(*ok, TDControlFields::MoveIndex, 312);
    Set(*ok, TDControlFields::DownIndex, 313);
    ok->SetLeft(-32);
    ok->SetTop(138);
    ok->SetWidth(94);
    ok->SetHeight(38);
    ok->SetCaption(common::Utf8ToGbk("登录"));
    auto* inner = CreateControl<TDControl>(ok);
    inner->Name = "DInner";

    const std::vector<std::string> lines = manifest::ControlManifest(*win);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "DWin | TDControl | - | 窗口 | 0 0 80 24 | csNone -1/-1/-1/-1 | ");
    EXPECT_EQ(lines[1], "DOk | TDButton | DWin | 确定 | -32 138 94 38 | wzl_ui_n 311/312/313/-1 | 登录");
    // DInner never gets a ShowName, so that column is empty and leaves two separators with nothing
    // between them.
    EXPECT_EQ(lines[2], "DInner | TDControl | DOk |  | 0 0 80 24 | csNone -1/-1/-1/-1 | ");

    // A list that differs from the reviewed file fails and says where.
    const auto result = manifest::MatchesManifest(lines, "no-such-screen");
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("first difference at line 1"), std::string::npos);
    FreeControl(win);
}
