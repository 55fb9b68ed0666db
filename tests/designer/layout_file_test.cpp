/*
 * Tests the layout file reader and writer against fixture files and against records built here.
 * The current form has a 312-byte header and the old form a 104-byte header, each followed by
 * whole 1828-byte records. Header and body are enciphered apart, so the helpers below can
 * decipher, patch and re-encipher either part alone. The tests cover reading both forms, writing a
 * file that must match the fixture byte for byte, round trips, and refusing broken, missing or
 * unreadable files with a status and reason. They also cover refusing to save without a pass
 * phrase or records, and the comma-text package list with its 200-byte cut.
 */
#include "designer/editor/layout_file.h"

#include "common/file_at_name.h"
#include "common/paths.h"
#include "common/rc4.h"
#include "common/system_error_words.h"
#include "common/text_codec.h"
#include "tests/fixtures/file_util.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace uiforge;
using common::Utf8ToGbk;

namespace {

// The values below are those of tests/fixtures/layout/make_layout_fixtures.py.
const std::string kPass = Utf8ToGbk("界面密码583");
// Fixtures are read from the source tree and never written. Every written file goes to a fresh
// temporary folder instead.
const fs::path kFixtures = fs::path(SUITE_SOURCE_DIR) / "tests" / "fixtures" / "layout";

// Joined by CommaText, these come to 225 bytes, because the entry with spaces gets quoted. The
// header keeps only the first 200, which is the size the first test expects.
const std::vector<std::string> kPackages = {
    "NewopUI=opui-secret-0123456789abcdef",  "NewUI1=first-secret-0123456789abcdef",
    "NewUI2=second-secret-0123456789abcdef", "NewUI3=third secret 0123456789abcdef",
    "NewUI4=fourth-secret-0123456789abcdef", "NewUI5=fifth-secret-0123456789abcdef",
};

// Each test gets its own fresh folder, so leftovers from one test cannot change another's
// directory counts or files.
fs::path TempDir(const std::string& name)
{
    return fixtures::FreshTempDir("layout-" + name);
}

// An unreadable or absent file reads as empty. A comparison then fails instead of throwing.
std::string ReadFile(const fs::path& p)
{
    return common::ReadWholeFile(p).value_or("");
}

// Parent, show name and caption are stored as GBK, so they pass through Utf8ToGbk. DParentName and
// Name are plain ASCII and are stored as given.
void SetCommon(TLayoutRecord& r, uint8_t kind, const char* parent, const char* show, const char* dparent,
               const char* name, const char* caption)
{
    r.SetControlKind(kind);
    r.SetParentName(Utf8ToGbk(parent));
    r.SetShowName(Utf8ToGbk(show));
    r.SetDParentName(dparent);
    r.SetName(name);
    r.SetCaption(Utf8ToGbk(caption));
}

void SetRect(TLayoutRecord& r, int32_t l, int32_t t, int32_t w, int32_t h)
{
    r.SetLeft(l);
    r.SetTop(t);
    r.SetWidth(w);
    r.SetHeight(h);
}

void SetColours(TLayoutRecord& r, int32_t c, int32_t enabled, int32_t move, int32_t down, int32_t back)
{
    r.SetDFColor(c);
    r.SetDFEnabledColor(enabled);
    r.SetDFMoveColor(move);
    r.SetDFDownColor(down);
    r.SetDFBackColor(back);
}

// Every field must equal record 0 of new_form.JUI, because WrittenFileEqualsTheIndependentFixture
// compares the written bytes with that file.
TLayoutRecord CentredWindow()
{
    TLayoutRecord r;
    SetCommon(r, ControlKinds::Window, "DBackground", "主窗口", "DBackground", "DMainWin", "");
    r.SetTag(7);
    r.SetImageLib(9);
    r.SetFaceIndex(120);
    SetRect(r, 100, 50, 400, 300);
    r.SetOffSetX(2);
    r.SetOffSetY(-2);
    r.SetFloating(true);
    r.SetGameVisible(true);
    SetColours(r, 0x00FFFFFF, 0x00808080, 0x0000FFFF, 0x000000FF, 0x00102030);
    r.SetIsCenter(true);
    r.SetOverSpread(true);
    r.SetLayer(0, {3, 4, 200, 8, -1, 1, 120, true, 23, 10});
    // Layer 1 is left empty, with -1 as its ImageIdx. The reader is checked for giving that back.
    r.SetLayer(1, {0, 0, -1, 0, 0, 0, 0, false, 0, 0});
    r.SetLayer(2, {-5, 6, 300, 2, 0, 0, 90, false, 16, 17});
    r.SetSizeGrid({11, 12, 13, 14, 0x00404040, 16, 17, 18, 19});
    return r;
}

// ParentName is the window's show name in GBK, while DParentName is the window's Name.
TLayoutRecord Button()
{
    TLayoutRecord r;
    SetCommon(r, ControlKinds::Button, "主窗口", "关闭按钮", "DMainWin", "DMainWinClose", "关闭");
    r.SetTag(-1);
    r.SetImageLib(2);
    r.SetFaceIndex(30);
    r.SetDownIndex(31);
    r.SetMoveIndex(32);
    r.SetEnaIndex(33);
    SetRect(r, 370, 8, 24, 24);
    r.SetOffSetX(-3);
    r.SetOffSetY(300);
    r.SetGameVisible(true);
    SetColours(r, 0x0000FF00, 0x00C0C0C0, 0x00FFFF00, 0x00FF0000, 0);
    r.SetShowCaption(true);
    r.SetCaptionOffsetX(5);
    r.SetItemTipSection(7);
    r.SetItemTipGap(-4);
    r.SetFontType(2);
    r.SetButtonCapAlignment(1);
    r.SetAdaptiveWidthFlag(true);
    r.SetItemTipAlignment(3);
    return r;
}

// Only three tab names are set. TabName(3) must then read back empty.
TLayoutRecord PageControl()
{
    TLayoutRecord r;
    SetCommon(r, ControlKinds::PageControl, "主窗口", "分页", "DMainWin", "DMainPages", "");
    SetRect(r, 10, 40, 380, 250);
    r.SetGameVisible(true);
    r.SetTabNameLeftForLeftTabs(6);
    r.SetTabNameTopForLeftTabs(7);
    r.SetTabNameLeftForTopTabs(8);
    r.SetTabNameTopForTopTabs(9);
    r.SetTabNameIncForTopTabs(60);
    r.SetTabNameIncForLeftTabs(22);
    r.SetTabIndex(2);
    r.SetTabCount(3);
    r.SetTabType(1);
    r.SetPanelX(12);
    r.SetPanelY(34);
    r.SetPanelWidth(356);
    r.SetPanelHeight(210);
    r.SetTabName(0, Utf8ToGbk("属性"));
    r.SetTabName(1, Utf8ToGbk("技能"));
    r.SetTabName(2, Utf8ToGbk("装备"));
    r.SetShowTabName(true);
    return r;
}

// This order (window, button, page control) is the fixture's record order. The body patches below
// count on the button starting at byte 1828.
std::vector<TLayoutRecord> FixtureRecords()
{
    return {CentredWindow(), Button(), PageControl()};
}

// Each call starts a new RC4 keystream. Enciphering a header and a body in two calls therefore
// builds a file in the same shape as one written by WriteLayoutFile.
std::string Encipher(std::string_view plain, std::string_view pass = kPass)
{
    return common::Rc4EncryptBuffer(pass, plain).value();
}

std::string Decipher(std::string_view cipher, std::string_view pass = kPass)
{
    return common::Rc4DecryptBuffer(pass, cipher).value();
}

} // namespace

TEST(LayoutFile, NewFormFixtureReadsWithItsFields)
{
    // The record count of 3 and the 200-byte package list both come from the fixture's own header.
    const LayoutReadResult r = ReadLayoutFile(kFixtures / "new_form.JUI", kPass);
    ASSERT_EQ(r.status, LayoutReadStatus::Loaded);
    EXPECT_FALSE(r.oldHeader);
    EXPECT_EQ(r.header.Magic(), "583GUI");
    EXPECT_EQ(r.header.Version(), "2022061319");
    EXPECT_EQ(r.header.RecordCount(), 3);
    EXPECT_DOUBLE_EQ(r.header.SaveTime(), 45292.75);
    EXPECT_EQ(r.header.Stamp(), "PYWRITER");
    EXPECT_EQ(r.header.PackageList().size(), 200u);
    EXPECT_EQ(r.header.PackageList().substr(0, 37), "NewopUI=opui-secret-0123456789abcdef,");
    ASSERT_EQ(r.records.size(), 3u);

    const TLayoutRecord& w = r.records[0];
    EXPECT_EQ(w.ControlKind(), ControlKinds::Window);
    EXPECT_EQ(w.ParentName(), "DBackground");
    EXPECT_EQ(w.ShowName(), Utf8ToGbk("主窗口"));
    EXPECT_EQ(w.DParentName(), "DBackground");
    EXPECT_EQ(w.Name(), "DMainWin");
    EXPECT_EQ(w.Caption(), "");
    EXPECT_EQ(w.Tag(), 7);
    EXPECT_EQ(w.ImageLib(), 9);
    EXPECT_EQ(w.FaceIndex(), 120);
    EXPECT_EQ(w.Left(), 100);
    EXPECT_EQ(w.Top(), 50);
    EXPECT_EQ(w.Width(), 400);
    EXPECT_EQ(w.Height(), 300);
    EXPECT_EQ(w.OffSetX(), 2);
    EXPECT_EQ(w.OffSetY(), -2);
    EXPECT_TRUE(w.Floating());
    EXPECT_TRUE(w.GameVisible());
    EXPECT_EQ(w.DFColor(), 0x00FFFFFF);
    EXPECT_EQ(w.DFEnabledColor(), 0x00808080);
    EXPECT_EQ(w.DFMoveColor(), 0x0000FFFF);
    EXPECT_EQ(w.DFDownColor(), 0x000000FF);
    EXPECT_EQ(w.DFBackColor(), 0x00102030);
    EXPECT_TRUE(w.IsCenter());
    EXPECT_TRUE(w.OverSpread());
    // Whole layers are compared with operator==, so every member is checked, not only the image
    // index.
    EXPECT_EQ(w.Layer(0), (TLayoutImageLayer {3, 4, 200, 8, -1, 1, 120, true, 23, 10}));
    EXPECT_EQ(w.Layer(1).ImageIdx, -1);
    EXPECT_EQ(w.Layer(2), (TLayoutImageLayer {-5, 6, 300, 2, 0, 0, 90, false, 16, 17}));
    EXPECT_EQ(w.SizeGrid(), (TLayoutSizeGrid {11, 12, 13, 14, 0x00404040, 16, 17, 18, 19}));

    const TLayoutRecord& b = r.records[1];
    EXPECT_EQ(b.ControlKind(), ControlKinds::Button);
    EXPECT_EQ(b.ParentName(), Utf8ToGbk("主窗口"));
    EXPECT_EQ(b.ShowName(), Utf8ToGbk("关闭按钮"));
    EXPECT_EQ(b.Name(), "DMainWinClose");
    EXPECT_EQ(b.Caption(), Utf8ToGbk("关闭"));
    EXPECT_EQ(b.Tag(), -1);
    EXPECT_EQ(b.FaceIndex(), 30);
    EXPECT_EQ(b.DownIndex(), 31);
    EXPECT_EQ(b.MoveIndex(), 32);
    EXPECT_EQ(b.EnaIndex(), 33);
    EXPECT_EQ(b.OffSetX(), -3);
    EXPECT_EQ(b.OffSetY(), 300);
    EXPECT_FALSE(b.Floating());
    EXPECT_TRUE(b.ShowCaption());
    EXPECT_EQ(b.CaptionOffsetX(), 5);
    EXPECT_EQ(b.ItemTipSection(), 7);
    EXPECT_EQ(b.ItemTipGap(), -4);
    EXPECT_EQ(b.FontType(), 2);
    EXPECT_EQ(b.ButtonCapAlignment(), 1);
    EXPECT_TRUE(b.AdaptiveWidthFlag());
    EXPECT_EQ(b.ItemTipAlignment(), 3);
    EXPECT_FALSE(b.OverSpread());

    const TLayoutRecord& p = r.records[2];
    EXPECT_EQ(p.ControlKind(), ControlKinds::PageControl);
    EXPECT_EQ(p.Name(), "DMainPages");
    EXPECT_EQ(p.TabNameLeftForLeftTabs(), 6);
    EXPECT_EQ(p.TabNameTopForLeftTabs(), 7);
    EXPECT_EQ(p.TabNameLeftForTopTabs(), 8);
    EXPECT_EQ(p.TabNameTopForTopTabs(), 9);
    EXPECT_EQ(p.TabNameIncForTopTabs(), 60);
    EXPECT_EQ(p.TabNameIncForLeftTabs(), 22);
    EXPECT_EQ(p.TabIndex(), 2);
    EXPECT_EQ(p.TabCount(), 3);
    EXPECT_EQ(p.TabType(), 1);
    EXPECT_EQ(p.PanelX(), 12);
    EXPECT_EQ(p.PanelY(), 34);
    EXPECT_EQ(p.PanelWidth(), 356);
    EXPECT_EQ(p.PanelHeight(), 210);
    EXPECT_EQ(p.TabName(0), Utf8ToGbk("属性"));
    EXPECT_EQ(p.TabName(1), Utf8ToGbk("技能"));
    EXPECT_EQ(p.TabName(2), Utf8ToGbk("装备"));
    // Index 3 is past TabCount, and it reads as an empty name.
    EXPECT_EQ(p.TabName(3), "");
    EXPECT_TRUE(p.ShowTabName());
}

TEST(LayoutFile, OldFormFixtureHasItsBodyAfter104Bytes)
{
    // One whole record followed by 17 stray bytes: a valid file whose stray bytes are ignored.
    const LayoutReadResult r = ReadLayoutFile(kFixtures / "old_form.JUI", kPass);
    // The old header has no package list, so PackageList comes back empty.
    ASSERT_EQ(r.status, LayoutReadStatus::Loaded);
    EXPECT_TRUE(r.oldHeader);
    EXPECT_EQ(r.header.Version(), "2019033012");
    EXPECT_DOUBLE_EQ(r.header.SaveTime(), 43555.5);
    EXPECT_EQ(r.header.PackageList(), "");
    ASSERT_EQ(r.records.size(), 1u);
    const TLayoutRecord& l = r.records[0];
    EXPECT_EQ(l.ControlKind(), ControlKinds::Label);
    EXPECT_EQ(l.ShowName(), Utf8ToGbk("说明文字"));
    EXPECT_EQ(l.DParentName(), "");
    EXPECT_EQ(l.Name(), "DHintLabel");
    EXPECT_EQ(l.Caption(), Utf8ToGbk("欢迎来到游戏世界"));
    EXPECT_EQ(l.Tag(), 42);
    EXPECT_EQ(l.Top(), 700);
    EXPECT_EQ(l.OffSetY(), 2);
    EXPECT_EQ(l.DFColor(), 0x0000D7FF);
    EXPECT_EQ(l.FontType(), 1);
    EXPECT_EQ(l.LabelCapAlignment(), 2);
    EXPECT_TRUE(l.DrawBackRct());
    EXPECT_EQ(l.BackAlpha(), 128);
}

TEST(LayoutFile, WrittenFileEqualsTheIndependentFixture)
{
    const fs::path dir = TempDir("equal");
    // This is the same package list the fixture was made with. The 200-byte cut must land on the
    // same bytes in both files.
    const std::string packageList = CommaText(kPackages);
    const std::vector<TLayoutRecord> records = FixtureRecords();
    const LayoutSaveResult saved = WriteLayoutFile(dir / "x.JUI", records, kPass, packageList);
    ASSERT_EQ(saved.status, LayoutSaveStatus::Saved) << saved.error;

    std::string written = ReadFile(dir / "x.JUI");
    std::string fixture = ReadFile(kFixtures / "new_form.JUI");
    // Sizes are checked first, so the zeroing loops below cannot index past the end of either
    // string.
    ASSERT_EQ(written.size(), fixture.size());
    // Save time and stamp differ by design; RC4 keeps every other byte in its place.
    for (std::size_t i = 72; i < 80; ++i)
        written[i] = fixture[i] = 0;
    // The second zeroed range is 20 bytes long, from 84 to 103. Bytes 80 to 83 between the two
    // ranges must still match.
    for (std::size_t i = 84; i < 104; ++i)
        written[i] = fixture[i] = 0;
    // This is a plain bool check, so a mismatch does not print two binary buffers.
    EXPECT_TRUE(written == fixture);
    fs::remove_all(dir);
}

TEST(LayoutFile, RoundTripKeepsRecordsInOrder)
{
    const fs::path dir = TempDir("roundtrip");
    std::vector<TLayoutRecord> records = FixtureRecords();
    TLayoutRecord slice;
    // A nine-slice window and a chat grid add kinds the fixture lacks, so their own fields are
    // round-tripped too.
    SetCommon(slice, ControlKinds::WindowSlice, "主窗口", "九宫格", "DMainWin", "DSlice", "");
    slice.SetSliceL(3);
    slice.SetSliceR(4);
    slice.SetSliceT(5);
    slice.SetSliceB(6);
    slice.SetHaveBGColor(true);
    slice.SetBackAlpha(200);
    records.push_back(slice);
    TLayoutRecord chat;
    SetCommon(chat, ControlKinds::ChatBotGrid, "主界面", "聊天框", "DBottom", "DBotGrid", "");
    chat.SetIsCenter(true);
    chat.SetBottomSlot(2);
    chat.SetAdaptiveWidth(77);
    chat.SetnFixBottom(-12);
    chat.SetCanMove(false);
    chat.SetCCLeft(250);
    records.push_back(chat);
    records.push_back(records[0]); // a repeated name stays a separate record

    // The save time is fixed and given explicitly, so it can be compared exactly after reading
    // back.
    const double when = LayoutSaveTimeFromLocal(2026, 12, 13, 8, 30, 0, 0);
    ASSERT_EQ(WriteLayoutFile(dir / "r.JUI", records, kPass, "a=1,b=2", when).status, LayoutSaveStatus::Saved);
    const LayoutReadResult r = ReadLayoutFile(dir / "r.JUI", kPass);
    ASSERT_EQ(r.status, LayoutReadStatus::Loaded);
    EXPECT_FALSE(r.oldHeader);
    // Whole records are compared in order, so a reordered or merged duplicate record fails here.
    EXPECT_EQ(r.records, records);
    EXPECT_EQ(r.header.RecordCount(), 6);
    EXPECT_DOUBLE_EQ(r.header.SaveTime(), when);
    // A written header carries kLayoutHeaderStamp, not the fixture's "PYWRITER".
    EXPECT_EQ(r.header.Stamp(), kLayoutHeaderStamp);
    EXPECT_EQ(r.header.PackageList(), "a=1,b=2");
    EXPECT_EQ(r.records[3].SliceR(), 4);
    EXPECT_EQ(r.records[4].AdaptiveWidth(), 77);
    EXPECT_FALSE(r.records[4].CanMove());

    // A 312-byte header deciphered only for its first 104 bytes still shows magic and version.
    const std::string file = ReadFile(dir / "r.JUI");
    // RC4 is a stream cipher, so deciphering just the first 104 bytes gives the first 104
    // plaintext bytes. A reader can check magic and version before it knows which header size
    // applies.
    const TLayoutFileHeader first = TLayoutFileHeader::FromBytes(Decipher(file.substr(0, 104)));
    EXPECT_TRUE(first.HasMagic());
    EXPECT_TRUE(first.HasCurrentVersion());
    fs::remove_all(dir);
}

TEST(LayoutFile, BrokenFilesAreRefusedWithTheirCode)
{
    // The fixture's header and body are deciphered apart, because each was enciphered with its own
    // keystream. The cases below then patch the plaintext.
    const std::string header = Decipher(ReadFile(kFixtures / "new_form.JUI").substr(0, 312));
    const std::string body = Decipher(ReadFile(kFixtures / "new_form.JUI").substr(312));
    ASSERT_EQ(body.size(), 3 * 1828u);

    // This writes the record count little-endian into header bytes 64 to 67. For example, 4
    // becomes 04 00 00 00 and -1 becomes FF FF FF FF.
    auto withCount = [&](int32_t count) {
        std::string h = header;
        for (int i = 0; i < 4; ++i)
            h[64 + i] = static_cast<char>(static_cast<uint32_t>(count) >> (8 * i));
        return h;
    };
    // The header and body are re-enciphered apart, in the same way the writer lays out a file.
    auto file = [](const std::string& h, const std::string& b) { return Encipher(h) + Encipher(b); };
    std::string oldHeader = header.substr(0, 104);
    oldHeader[53] = '1'; // "1022061319": not the current version, so the header is 104 bytes

    std::string longName = body;
    // Byte 304 of the second record holds the Name length. A value of 200 is above the 100-byte
    // field size.
    longName[1828 + 304] = static_cast<char>(200); // the button's Name length byte

    const std::string good = file(header, body);
    struct Case {
        const char* what;
        std::string bytes;
        std::string pass;
        LayoutReadStatus expected;
        std::size_t records;
    };
    // A count the body cannot fill is refused. withCount(4) needs 4 × 1828 = 7312 body bytes, but
    // only 5484 are there. A smaller count loads just that many records and ignores the rest.
    const Case cases[] = {
        {"empty file", "", kPass, LayoutReadStatus::TooShort, 0},
        {"shorter than 104 bytes", good.substr(0, 103), kPass, LayoutReadStatus::TooShort, 0},
        {"new version cut inside its header", good.substr(0, 200), kPass, LayoutReadStatus::TooShort, 0},
        {"new header without body", good.substr(0, 312), kPass, LayoutReadStatus::TooShort, 0},
        {"wrong phrase", good, "wrong", LayoutReadStatus::WrongMagicOrPassword, 0},
        {"empty phrase", good, "", LayoutReadStatus::WrongMagicOrPassword, 0},
        {"foreign file", std::string(5000, 'x'), kPass, LayoutReadStatus::WrongMagicOrPassword, 0},
        {"count larger than the body", file(withCount(4), body), kPass, LayoutReadStatus::TooShort, 0},
        {"huge count", file(withCount(0x7FFFFFFF), body), kPass, LayoutReadStatus::TooShort, 0},
        {"negative count", file(withCount(-1), body), kPass, LayoutReadStatus::TooShort, 0},
        {"body with no whole record", file(withCount(1), body.substr(0, 1827)), kPass, LayoutReadStatus::TooShort, 0},
        {"old header with no whole record", Encipher(oldHeader) + Encipher(body.substr(0, 1000)), kPass,
         LayoutReadStatus::TooShort, 0},
        // Accepted:
        {"exactly one whole record", file(withCount(1), body.substr(0, 1828)), kPass, LayoutReadStatus::Loaded, 1},
        {"count smaller than the body", file(withCount(2), body), kPass, LayoutReadStatus::Loaded, 2},
        {"length byte above 100", file(header, longName), kPass, LayoutReadStatus::Loaded, 3},
    };
    // DecodeLayoutFile works on bytes in memory, so these cases need no files on disk.
    for (const Case& c : cases) {
        const LayoutReadResult r = DecodeLayoutFile(c.bytes, c.pass);
        EXPECT_EQ(r.status, c.expected) << c.what;
        EXPECT_EQ(r.records.size(), c.records) << c.what;
    }

    // The reader cuts the overlong Name to 100 bytes. The Caption after it still reads correctly,
    // so fields sit at fixed offsets and the clamp does not shift them.
    const LayoutReadResult clamped = DecodeLayoutFile(file(header, longName), kPass);
    ASSERT_EQ(clamped.records.size(), 3u);
    EXPECT_EQ(clamped.records[1].Name().size(), 100u);
    EXPECT_EQ(clamped.records[1].Caption(), Utf8ToGbk("关闭"));

    // The three refusals share one text and differ only in their code number. A missing file has
    // no message at all.
    EXPECT_EQ(LayoutReadMessage(LayoutReadStatus::Failed), "GUI文件错误或密码不正确！Code 1");
    EXPECT_EQ(LayoutReadMessage(LayoutReadStatus::WrongMagicOrPassword), "GUI文件错误或密码不正确！Code 2");
    EXPECT_EQ(LayoutReadMessage(LayoutReadStatus::TooShort), "GUI文件错误或密码不正确！Code 3");
    EXPECT_EQ(LayoutReadMessage(LayoutReadStatus::Missing), "");
}

// Only nothing at the name is a missing layout (which the designer then writes anew); anything else
// that cannot be read is a failed read with the reason, a link to nothing among them.
TEST(LayoutFile, MissingOversizedAndUnreadableFiles)
{
    // The folder holds one of each kind of unreadable name: oversized, a directory, a dangling
    // link and a link to a directory.
    const fs::path dir = TempDir("files");
    {
        std::ofstream(dir / "big.JUI").put('x');
    }
    fs::resize_file(dir / "big.JUI", kMaxLayoutFileBytes + 1); // sparse: refused without being read
    fs::create_directory(dir / "dir.JUI");
    // This link points at a name that never exists. Its reason is the library's own dangling-link
    // text, not a system error.
    fs::create_symlink(dir / "gone.JUI", dir / "dangling.JUI");
    // The link is followed, so it fails the same way as the directory itself does.
    fs::create_symlink(dir / "dir.JUI", dir / "to-dir.JUI");
    const struct {
        const char* name;
        LayoutReadStatus status;
        std::string why;
    } cases[] = {
        {"none.JUI", LayoutReadStatus::Missing, ""},
        {"big.JUI", LayoutReadStatus::Failed, common::SystemErrorWords(EFBIG)},
        {"dir.JUI", LayoutReadStatus::Failed, common::SystemErrorWords(EISDIR)},
        {"dangling.JUI", LayoutReadStatus::Failed, std::string(common::kDanglingLink)},
        {"to-dir.JUI", LayoutReadStatus::Failed, common::SystemErrorWords(EISDIR)},
    };
    // None of these cases may leave file bytes in the result, whatever the status.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LayoutReadResult r = ReadLayoutFile(dir / c.name, kPass);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.why, c.why);
        EXPECT_FALSE(r.fileBytes.has_value());
    }
    EXPECT_EQ(LayoutReadMessage(LayoutReadStatus::Missing), "");
    // Reading through the dangling link must not create the file it points at.
    EXPECT_FALSE(fs::exists(dir / "gone.JUI"));
    fs::remove_all(dir);
}

TEST(LayoutFile, SavingWithoutPhraseOrRecordsWritesNothing)
{
    const fs::path dir = TempDir("nosave");
    const fs::path path = dir / "keep.JUI";
    const std::vector<TLayoutRecord> records = FixtureRecords();
    // A valid file is saved first, so the refused saves below can be shown to leave it untouched.
    ASSERT_EQ(WriteLayoutFile(path, records, kPass, "").status, LayoutSaveStatus::Saved);
    const std::string before = ReadFile(path);
    // The modification time is kept, to show that the refused saves did not even rewrite identical
    // bytes.
    const auto stamp = fs::last_write_time(path);

    const LayoutSaveResult noPhrase = WriteLayoutFile(path, records, "", "");
    EXPECT_EQ(noPhrase.status, LayoutSaveStatus::NoPassPhrase);
    // A missing phrase is refused with no message, unlike a missing set of records.
    EXPECT_EQ(LayoutSaveMessage(noPhrase.status), "");
    // Encoding alone, without any file, also refuses an empty phrase.
    EXPECT_FALSE(EncodeLayoutFile(records, "", "", 0.0).has_value());

    const LayoutSaveResult none = WriteLayoutFile(path, {}, kPass, "");
    EXPECT_EQ(none.status, LayoutSaveStatus::NoRecords);
    EXPECT_EQ(LayoutSaveMessage(none.status), "GUI界面文件保存失败，没有找到原件信息！");

    // The earlier file keeps both its bytes and its modification time.
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(fs::last_write_time(path), stamp);
    // Only keep.JUI remains in the folder, so no refused save left a temporary file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1); // no temporary left
    EXPECT_EQ(WriteLayoutFile(dir / "fresh.JUI", records, "", "").status, LayoutSaveStatus::NoPassPhrase);
    EXPECT_FALSE(fs::exists(dir / "fresh.JUI"));

    // A folder that does not exist: the failure reaches the caller with a reason.
    const LayoutSaveResult failed = WriteLayoutFile(dir / "no" / "such.JUI", records, kPass, "");
    // A failed write must come back with a non-empty reason, not just a status.
    EXPECT_EQ(failed.status, LayoutSaveStatus::WriteFailed);
    EXPECT_FALSE(failed.error.empty());
    fs::remove_all(dir);
}

TEST(LayoutFile, PackageListCommaTextAndCut)
{
    // An entry is quoted when it holds a space, a comma or a quote, and a quote inside it is
    // doubled. An empty entry is quoted only when it is the sole entry. As the last of several, it
    // leaves just the trailing comma. GBK bytes are left unquoted.
    EXPECT_EQ(CommaText(std::vector<std::string> {"a=1", "b=2"}), "a=1,b=2");
    EXPECT_EQ(CommaText(std::vector<std::string> {"a b=1", "c,d", "e\"f", ""}), "\"a b=1\",\"c,d\",\"e\"\"f\",");
    EXPECT_EQ(CommaText(std::vector<std::string> {""}), "\"\"");
    EXPECT_EQ(CommaText(std::vector<std::string> {}), "");
    EXPECT_EQ(CommaText(std::vector<std::string> {Utf8ToGbk("界面=密码")}), Utf8ToGbk("界面=密码"));

    // The header keeps at most 200 bytes and never half a character.
    const std::string list = std::string(199, 'p') + Utf8ToGbk("界");
    // 199 'p' bytes plus the two-byte GBK character make 201 bytes. Cutting at 200 would split the
    // character, so the whole character is dropped and 199 bytes remain.
    EXPECT_EQ(TLayoutFileHeader::ForSave(1, 0.0, list).PackageList(), std::string(199, 'p'));
}
