#include "launcher/tables/sheet_frames.h"
#include "launcher/tables/xls_sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace launchsmith;
namespace f = launchsmith::sheet_frames;

namespace {

// Longer than most pieces: a frame that waits for many of them.
std::string LongText()
{
    std::string text;
    for (int i = 0; text.size() < 3000; ++i)
        text += "第" + std::to_string(i) + "行;";
    return text;
}

std::string SmallSheet()
{
    std::string s;
    f::AppendMagic(s);
    f::AppendSheet(s, 3, 4);
    f::AppendInteger(s, 0, 0, -7);
    f::AppendText(s, 0, 2, "音效1.wav");
    f::AppendDouble(s, 1, 1, 2.5);
    f::AppendText(s, 2, 0, LongText());
    f::AppendText(s, 2, 3, "");
    f::AppendEnd(s, 5);
    return s;
}

TSheetFrameReader::TStatus FeedInPieces(TSheetFrameReader& reader, std::string_view bytes, std::size_t piece)
{
    for (std::size_t at = 0; at < bytes.size(); at += piece)
        reader.Feed(bytes.substr(at, piece));
    return reader.Status();
}

} // namespace

// However the pipe cuts the stream, the sheet comes out the same: every cell where it was sent,
// empty cells everywhere else.
TEST(TableToolFrames, SheetArrivesWholeInPiecesOfAnySize)
{
    const std::string stream = SmallSheet();
    for (std::size_t piece : {std::size_t(1), std::size_t(2), std::size_t(7), std::size_t(1000), stream.size()}) {
        TSheetFrameReader reader;
        ASSERT_EQ(FeedInPieces(reader, stream, piece), TSheetFrameReader::TStatus::Done) << piece;
        EXPECT_EQ(reader.FailureCode(), 0);
        TXlsSheet sheet;
        sheet.Assign(reader.TakeSheet());
        EXPECT_EQ(sheet.Rows(), 3u);
        EXPECT_EQ(sheet.Columns(), 4u);
        EXPECT_EQ(sheet.Cell(0, 0).kind, TSheetCell::Kind::Integer);
        EXPECT_EQ(sheet.Cell(0, 0).nInteger, -7);
        EXPECT_EQ(sheet.Cell(0, 2).sText, "音效1.wav");
        EXPECT_EQ(sheet.Cell(1, 1).kind, TSheetCell::Kind::Double);
        EXPECT_EQ(sheet.Cell(1, 1).dValue, 2.5);
        EXPECT_EQ(sheet.Cell(2, 0).sText, LongText());
        EXPECT_EQ(sheet.Cell(2, 3).kind, TSheetCell::Kind::Text);
        EXPECT_EQ(sheet.Cell(2, 3).sText, "");
        EXPECT_EQ(sheet.Cell(0, 1).kind, TSheetCell::Kind::Empty);
        EXPECT_EQ(sheet.Cell(3, 0).kind, TSheetCell::Kind::Empty);
        EXPECT_EQ(sheet.Cell(0, 4).kind, TSheetCell::Kind::Empty);
    }
}

// A refusal carries FreeXL's code and no sheet.
TEST(TableToolFrames, RefusalCarriesTheCode)
{
    std::string s;
    f::AppendMagic(s);
    f::AppendFailure(s, -10);
    TSheetFrameReader reader;
    ASSERT_EQ(reader.Feed(s), TSheetFrameReader::TStatus::Done);
    EXPECT_EQ(reader.FailureCode(), -10);
    EXPECT_EQ(reader.TakeSheet().Cells.size(), 0u);
}

// Every break of the format or of the bounds is refused at once, before anything is kept; a
// stream cut short is still waiting (the caller counts that as a failure at the end of the pipe).
TEST(TableToolFrames, BrokenStreamsAreRefused)
{
    auto with = [](auto&& build) {
        std::string s;
        f::AppendMagic(s);
        build(s);
        return s;
    };
    struct Case {
        std::string name, stream;
        TSheetFrameReader::TStatus status = TSheetFrameReader::TStatus::Bad;
    };
    const Case cases[] {
        {"no magic", "XSF2"},
        {"cell before the sheet", with([](std::string& s) { f::AppendInteger(s, 0, 0, 1); })},
        {"row outside", with([](std::string& s) { f::AppendSheet(s, 2, 2), f::AppendInteger(s, 2, 0, 1); })},
        {"column outside", with([](std::string& s) { f::AppendSheet(s, 2, 2), f::AppendInteger(s, 0, 2, 1); })},
        {"same cell twice", with([](std::string& s) {
             f::AppendSheet(s, 2, 2), f::AppendInteger(s, 0, 1, 1), f::AppendInteger(s, 0, 1, 2);
         })},
        {"cells backwards", with([](std::string& s) {
             f::AppendSheet(s, 2, 2), f::AppendInteger(s, 1, 0, 1), f::AppendInteger(s, 0, 1, 2);
         })},
        {"sheet too large", with([](std::string& s) { f::AppendSheet(s, kMaxSheetRows + 1, 2); })},
        // A text longer than allowed is refused from its length alone, before its bytes come.
        {"text too long", with([](std::string& s) {
             f::AppendSheet(s, 1, 1);
             s += 'T';
             f::PutLe(s, 0, 4), f::PutLe(s, 0, 2), f::PutLe(s, kMaxCellTextBytes + 1, 4);
         })},
        {"count differs",
         with([](std::string& s) { f::AppendSheet(s, 1, 1), f::AppendInteger(s, 0, 0, 1), f::AppendEnd(s, 2); })},
        {"bytes after the end", with([](std::string& s) { f::AppendSheet(s, 1, 1), f::AppendEnd(s, 0), s += 'S'; })},
        {"second sheet", with([](std::string& s) { f::AppendSheet(s, 1, 1), f::AppendSheet(s, 1, 1); })},
        {"failure without code", with([](std::string& s) { f::AppendFailure(s, 0); })},
        {"unknown frame", with([](std::string& s) { s += 'Q'; })},
        {"cut short", SmallSheet().substr(0, SmallSheet().size() - 1), TSheetFrameReader::TStatus::NeedMore},
    };
    for (const Case& c : cases) {
        TSheetFrameReader reader;
        EXPECT_EQ(FeedInPieces(reader, c.stream, 3), c.status) << c.name;
        EXPECT_EQ(reader.TakeSheet().Cells.size(), 0u) << c.name;
    }
}
