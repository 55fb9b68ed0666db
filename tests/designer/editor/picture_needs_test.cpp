// The pictures a sample client must hold: every library and index the built screens name, at
// the size they are drawn.
#include "designer/editor/gui_manager.h"
#include "designer/editor/picture_needs.h"
#include "designer/editor/screen_table.h"
#include "tests/designer/editor/table_screen.h"

#include <gtest/gtest.h>

namespace uiforge {
namespace {

void BigFace(TDControl& c)
{
    c.SetImageLib(TImageLib::wzl_ui_n);
    Set(c, TDControlFields::FaceIndex, 1510);
    Set(c, TDControlFields::DownIndex, 1511);
    Set(c, TDControlFields::MoveIndex, -1);
}

void Animated(TDControl& c)
{
    c.ImageVal1->ImageLib = TImageLib::Jpk_NewUI2;
    c.ImageVal1->ImageIdx = 40;
    c.ImageVal1->ImageCount = 3;
    c.SizeGrid->LImage = 7;
}

std::vector<TScreenRow> Rows()
{
    std::vector<TScreenRow> rows(3);
    rows[0].Name = "DNeedWin";
    rows[0].Class = "TDControl";
    rows[0].W = TCoord::Val(300);
    rows[0].H = TCoord::Val(200);
    rows[0].Other = BigFace;
    rows[1].Name = "DNeedClose";
    rows[1].Class = "TDControl";
    rows[1].Parent = "DNeedWin";
    rows[1].Preset = PresetClose;
    rows[2].Name = "DNeedAni";
    rows[2].Class = "TDControl";
    rows[2].Parent = "DNeedWin";
    rows[2].SetImage = true;
    rows[2].ImageLib = TImageLib::wzl_ui_n;
    rows[2].Face = 1510; // smaller than the window's use of it: the larger size wins
    rows[2].W = TCoord::Val(20);
    rows[2].H = TCoord::Val(220);
    rows[2].Other = Animated;
    return rows;
}

TEST(PictureNeeds, EveryNamedPictureAtTheLargestSizeDrawn)
{
    TDWinManager toolkit; // a fresh window manager (and toolkit state) for this test
    TScreenRegistry registry;
    registry.Add({"TNeedScreen", "", test::TableScreen(Rows)});
    TGuiManager m(registry, &toolkit);
    m.SetupBackground();
    m.BuildAllScreens();
    const TPictureNeeds needs = PicturesNamedBy(m);

    const int32_t uiN = int32_t(TImageLib::wzl_ui_n), common = int32_t(TImageLib::wzl_ui_common);
    const int32_t ui2 = int32_t(TImageLib::Jpk_NewUI2);
    const TPictureNeeds expected = {
        {{uiN, 1510}, {300, 220}}, {{uiN, 1511}, {300, 200}}, {{uiN, 7}, {kGridPieceSize, kGridPieceSize}},
        {{common, 3}, {25, 25}},   {{common, 4}, {25, 25}},   {{common, 5}, {25, 25}},
        {{ui2, 40}, {20, 220}},    {{ui2, 41}, {20, 220}},    {{ui2, 42}, {20, 220}},
    };
    EXPECT_EQ(needs, expected);
}

} // namespace
} // namespace uiforge
