// A record's caption as the screens' previews draw it: placed by the record's position, offset,
// alignment and height, in the canvas font.
#include "../render/canvas_fixture.h"
#include "designer/editor/gui_manager.h"
#include "designer/editor/layout_record.h"

namespace uiforge {
namespace {

class RecordCaptionTest : public test::CanvasFixture {};

TEST_F(RecordCaptionTest, CaptionIsPlacedByAlignmentAndCentredInTheHeight)
{
    TLayoutRecord r;
    r.SetCaption("AB");
    r.SetLeft(10);
    r.SetTop(20);
    r.SetWidth(100);
    r.SetHeight(30);
    r.SetOffSetX(2);
    r.SetOffSetY(1);
    r.SetDFColor(0x0000FF);
    const int32_t w = Canvas->TextWidth(u"AB");
    const int32_t h = Canvas->TextHeight(u"AB");
    ASSERT_GT(w, 0);
    struct TCase {
        uint8_t alignment;
        int32_t left;
    };
    const TCase cases[] = {{0, 5 + 10 + 2}, {1, 5 + 10 + 2 + 100 - w}, {2, 5 + 10 + 2 + (100 - w) / 2}, {7, 5 + 12}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(int(c.alignment));
        r.SetLabelCapAlignment(c.alignment);
        Engine->ClearRecord();
        TGuiManager::DrawRecordCaption(*Canvas, r, 5, 6, TRect {0, 0, kDefaultScreenWidth, kDefaultScreenHeight});
        ASSERT_FALSE(Engine->Quads.empty());
        const test::TQuadView first = test::ViewOf(Engine->Quads.front());
        // A glyph quad starts one pixel up and left of the pen.
        EXPECT_EQ(first.Dest.Left + 1, c.left);
        EXPECT_EQ(first.Dest.Top + 1, 6 + 20 + 1 + (30 - h) / 2);
    }

    r.SetCaption("");
    Engine->ClearRecord();
    TGuiManager::DrawRecordCaption(*Canvas, r, 5, 6, TRect {0, 0, kDefaultScreenWidth, kDefaultScreenHeight});
    EXPECT_TRUE(Engine->Quads.empty());
}

} // namespace
} // namespace uiforge
