// The skin file: record layout, loading (with broken files refused whole), writing and the two
// helpers that add pictures and records.
#include "launcher/skin_editor/jskin.h"
#include "launcher/skin_editor/skin_records.h"
#include "launcher/skin_editor/skin_tables.h"

#include "common/paths.h"
#include "common/text_codec.h"
#include "common/zlib_util.h"
#include "tests/fixtures/file_util.h"
#include "tests/fixtures/skin_writer.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace launchsmith {
namespace {

// FromMemory does not throw even on bytes that are no skin (see the broken-file cases); Initialize
// is where the reading and any refusal happen, so this helper runs both.
std::unique_ptr<TJSkin> Load(const fixtures::SkinFile& file)
{
    auto skin = TJSkin::FromMemory(file.Compressed());
    skin->Initialize();
    return skin;
}

// Writes one record and compares it byte for byte with the fixture's layout. Kind 27 is
// lcSelectGameBox_3, the name goes out in GBK, Top 0x01020304 has four different bytes so a wrong
// byte order shows, and Left -3 checks a negative coordinate. Reading the bytes back at offset 0
// must give the same record.
TEST(SkinRecordTest, RecordIsWrittenFieldByFieldAtItsOffsets)
{
    TCompInfo rec;
    rec.ComType = lcSelectGameBox_3;
    rec.sName = "登录按钮";
    rec.sText = "OK";
    rec.Left = -3;
    rec.Top = 0x01020304;
    rec.Width = 70;
    rec.Height = 132;
    rec.MyEna = true;
    rec.Checked = false;
    rec.Visible = true;
    common::ByteWriter w;
    WriteCompInfo(w, rec);
    const std::string b = w.ToString();
    // A record has a fixed size, so writing must neither add nor drop bytes.
    ASSERT_EQ(b.size(), TCompInfo::kSize);
    const std::string gbkName = common::Utf8ToGbk("登录按钮");
    fixtures::SkinFile expected;
    expected.Record(27, gbkName, "OK", -3, 0x01020304, 70, 132, 1, 0, 1);
    EXPECT_EQ(b, expected.Body());
    EXPECT_EQ(ReadCompInfo(common::ByteReader(b), 0), rec);
}

// The name field holds 30 bytes and the text 19, both counted in GBK: 31 name bytes become 30, 40
// become 30, and 20 text bytes become 19. In the last case, 29 ASCII bytes plus a two-byte GBK
// character would need 31, so the whole character goes rather than half of it; likewise 18 plus 2
// exceeds 19.
TEST(SkinRecordTest, TextsAreCutToTheirCapacityAtACharacterBoundary)
{
    struct Case {
        std::string name, text, wantName, wantText;
    };
    const Case cases[] = {
        {std::string(31, 'n'), std::string(20, 't'), std::string(30, 'n'), std::string(19, 't')},
        {std::string(40, 'n'), "", std::string(30, 'n'), ""},
        // 29 ASCII bytes and a two-byte character: the character would be split, so it is dropped.
        {std::string(29, 'n') + "按", std::string(18, 't') + "按", std::string(29, 'n'), std::string(18, 't')},
    };
    for (const Case& c : cases) {
        TCompInfo rec;
        rec.sName = c.name;
        rec.sText = c.text;
        common::ByteWriter w;
        WriteCompInfo(w, rec);
        const TCompInfo back = ReadCompInfo(common::ByteReader(w.ToString()), 0);
        EXPECT_EQ(back.sName, c.wantName);
        EXPECT_EQ(back.sText, c.wantText);
        // The bytes after the text stay zero.
        EXPECT_EQ(w.ToString().substr(2 + c.wantName.size(), 30 - c.wantName.size()),
                  std::string(30 - c.wantName.size(), '\0'));
    }
}

// Each of the three flags reads as true only for the byte 1, so 2 and 255 give false. The header's
// VerFlag of 12345 is kept as read rather than refused.
TEST(SkinRecordTest, FlagCountsOnlyWhenItIsOneAndAnyVerFlagIsAccepted)
{
    fixtures::SkinFile f;
    f.Header(1, 0, "583JSKIN", 12345).Record(lcButLogin, "a", "", 1, 2, 3, 4, 2, 1, 255);
    auto skin = Load(f);
    ASSERT_EQ(skin->CompCount(), 1);
    EXPECT_FALSE(skin->Comp(0).MyEna);
    EXPECT_TRUE(skin->Comp(0).Checked);
    EXPECT_FALSE(skin->Comp(0).Visible);
    EXPECT_EQ(skin->Header().VerFlag, 12345);
}

// Three records and three picture entries; two of the entries share kind lcButLogin and state 1.
TEST(SkinFileTest, LoadsRecordsAndPicturesWithTheirLookUps)
{
    const std::string red = fixtures::TinyPng(3, 2, 0xFFFF0000);
    const std::string blue = fixtures::TinyPng(5, 4, 0xFF0000FF);
    fixtures::SkinFile f;
    f.Header(3, 3)
        .Record(lcBack, "first", "", 0, 0, 946, 662)
        .Record(lcButLogin, "login", "go", 10, 20, 30, 40)
        .Record(lcBack, "second", "", 5, 5, 1, 1)
        .Entry(lcButLogin, 1, red)
        .Entry(lcButLogin, 1, blue)
        .Entry(lcBack, 0, blue);
    auto skin = Load(f);
    ASSERT_EQ(skin->CompCount(), 3);
    // GetBackInfo gives the first lcBack record, while IndexOfKind(lcBack) lands on the later one,
    // "second"; a kind with no record gives -1.
    ASSERT_NE(skin->GetBackInfo(), nullptr);
    EXPECT_EQ(skin->GetBackInfo()->sName, "first");
    EXPECT_EQ(skin->Comp(skin->IndexOfKind(lcBack)).sName, "second");
    EXPECT_EQ(skin->IndexOfKind(lcCheckBox), -1);
    EXPECT_EQ(skin->Comp(1).sText, "go");
    // Duplicate entries are all kept in ImageList; only the lookup picks between them.
    ASSERT_EQ(skin->ImageList().size(), 3u);
    // The first of two matching entries wins; a missing state has no picture.
    ASSERT_NE(skin->GetImage(lcButLogin, 1), nullptr);
    EXPECT_EQ(skin->GetImage(lcButLogin, 1)->Width(), 3);
    EXPECT_EQ(skin->GetImage(lcBack, 0)->Height(), 4);
    EXPECT_EQ(skin->GetImage(lcButLogin, 0), nullptr);
}

// Kind 45 has no name and entry kind 77 matches no record, yet both go back out unchanged: the
// inflated output must equal the fixture's body byte for byte.
TEST(SkinFileTest, WritingALoadedSkinReproducesItsBody)
{
    const std::string png = fixtures::TinyPng(2, 2);
    fixtures::SkinFile f;
    f.Header(2, 2)
        .Record(lcBack, common::Utf8ToGbk("背景"), "", 0, 0, 946, 662, 0, 0, 1)
        .Record(45, "odd kind", "cap", -5, 7, 9, 11, 1, 1, 0)
        .Entry(lcBack, 0, png)
        .Entry(77, 3, png);
    auto skin = Load(f);
    const fs::path dir = fixtures::FreshTempDir("jskin_roundtrip");
    skin->WriteImage(dir / "out.JSkin");
    const std::optional<std::string> written = common::ReadWholeFile(dir / "out.JSkin");
    ASSERT_TRUE(written);
    EXPECT_EQ(common::ZlibInflate(*written, 1 << 20), f.Body());
    EXPECT_EQ(skin->Comp(1).ComType, 45);
    // An unknown kind is listed by the lcUnknownN name that GetCompTypeName builds.
    EXPECT_EQ(skin->CompList()[1], "lcUnknown45");
    fs::remove_all(dir);
}

// With no records and no pictures the body is the header alone, TKVImageHeader::kSize bytes, and
// BuildBody reproduces it exactly.
TEST(SkinFileTest, EmptySkinHasA56ByteBody)
{
    fixtures::SkinFile f;
    f.Header(0, 0);
    auto skin = Load(f);
    EXPECT_EQ(skin->CompCount(), 0);
    EXPECT_EQ(skin->BuildBody(), f.Body());
    EXPECT_EQ(skin->BuildBody().size(), TKVImageHeader::kSize);
}

TEST(SkinFileTest, AnotherTitleLoadsNothingWithoutError)
{
    // Titles that are one byte short or long, differ in case or in a digit, or are empty: the file
    // is skipped rather than refused, and none of its records or pictures is taken.
    for (std::string_view title : {"583JSKI", "583JSKIN!", "583jSKIN", "584JSKIN", ""}) {
        fixtures::SkinFile f;
        f.Header(1, 1, title).Record(lcBack, "b", "", 0, 0, 1, 1).Entry(lcBack, 0, fixtures::TinyPng(1, 1));
        auto skin = Load(f);
        EXPECT_EQ(skin->CompCount(), 0) << title;
        EXPECT_TRUE(skin->ImageList().empty()) << title;
    }
}

// Every case must throw TSkinError from Initialize and leave no record, picture or back record
// behind, so a file that fails part way through loads nothing at all.
TEST(SkinFileTest, BrokenFilesAreRefusedWhole)
{
    const std::string png = fixtures::TinyPng(1, 1);
    struct Case {
        const char* what;
        std::string compressed;
    };
    // Builds a fixture file with the given steps and returns its compressed bytes.
    auto body = [&](auto build) {
        fixtures::SkinFile f;
        build(f);
        return f.Compressed();
    };
    // A valid file with one record and one picture; its first half makes the cut-stream case.
    const std::string good =
        body([&](fixtures::SkinFile& f) { f.Header(1, 1).Record(lcBack, "b", "", 0, 0, 1, 1).Entry(lcBack, 0, png); });
    const Case cases[] = {
        {"not zlib", "this is no skin file"},
        {"cut stream", good.substr(0, good.size() / 2)},
        {"title only", body([](fixtures::SkinFile& f) {
             // Only these 9 bytes are in the body, so the header stops right after the title.
             f.Raw(std::string("\x08"
                               "583JSKIN",
                               9));
         })},
        {"more records than bytes",
         body([&](fixtures::SkinFile& f) { f.Header(2, 0).Record(lcBack, "b", "", 0, 0, 1, 1); })},
        {"huge record count", body([&](fixtures::SkinFile& f) { f.Header(0x7FFFFFFF, 0); })},
        {"more entries than bytes", body([&](fixtures::SkinFile& f) {
             // The header claims two entries but the body holds one.
             f.Header(1, 2).Record(lcBack, "b", "", 0, 0, 1, 1).Entry(lcBack, 0, png);
         })},
        {"negative size", body([&](fixtures::SkinFile& f) {
             // Entry's fourth argument overrides the stored size: -1000 points before the data and
             // 0x7FFFFFF0 far past the end.
             f.Header(1, 1).Record(lcBack, "b", "", 0, 0, 1, 1).Entry(lcBack, 0, png, -1000);
         })},
        {"size past the end", body([&](fixtures::SkinFile& f) {
             f.Header(1, 1).Record(lcBack, "b", "", 0, 0, 1, 1).Entry(lcBack, 0, png, 0x7FFFFFF0);
         })},
        {"no picture", body([&](fixtures::SkinFile& f) {
             f.Header(1, 1).Record(lcBack, "b", "", 0, 0, 1, 1).Entry(lcBack, 0, "not a picture");
         })},
        {"empty picture",
         body([&](fixtures::SkinFile& f) { f.Header(1, 1).Record(lcBack, "b", "", 0, 0, 1, 1).Entry(lcBack, 0, ""); })},
    };
    for (const Case& c : cases) {
        auto skin = TJSkin::FromMemory(c.compressed);
        EXPECT_THROW(skin->Initialize(), TSkinError) << c.what;
        EXPECT_EQ(skin->CompCount(), 0) << c.what;
        EXPECT_TRUE(skin->ImageList().empty()) << c.what;
        EXPECT_EQ(skin->GetBackInfo(), nullptr) << c.what;
    }
}

// Negative counts in the header are taken as zero: nothing is read and nothing is thrown.
TEST(SkinFileTest, NegativeCountsReadNothing)
{
    fixtures::SkinFile f;
    f.Header(-1, -5);
    auto skin = Load(f);
    EXPECT_EQ(skin->CompCount(), 0);
    EXPECT_TRUE(skin->ImageList().empty());
}

// A path with nothing at it is a new, empty skin, but writing into a folder that does not exist
// throws.
TEST(SkinFileTest, MissingFileLoadsEmptyAndUnwritableFolderThrows)
{
    const fs::path dir = fixtures::FreshTempDir("jskin_missing");
    auto skin = TJSkin::FromFile(dir / "none.JSkin");
    EXPECT_NO_THROW(skin->Initialize());
    EXPECT_EQ(skin->GetBackInfo(), nullptr);
    // GetJSkin swaps only the last extension: My.skin.bak becomes My.skin.JSkin.
    EXPECT_EQ(TJSkin::FromFile(dir / "My.skin.bak")->GetJSkin(), "My.skin.JSkin");
    EXPECT_THROW(skin->WriteImage(dir / "no" / "folder" / "x.JSkin"), TSkinError);

    // Only a name with nothing at it is a new skin: a link to nothing or to a folder is named.
    fs::create_directory(dir / "share");
    fs::create_symlink(dir / "gone.JSkin", dir / "dangling.JSkin");
    fs::create_symlink(dir / "share", dir / "folder.JSkin");
    // Both links must be refused, must stay links, and must not be followed to create the file
    // they point at.
    for (const char* name : {"dangling.JSkin", "folder.JSkin"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(TJSkin::FromFile(dir / name)->Initialize(), TSkinError);
        EXPECT_TRUE(fs::is_symlink(dir / name));
    }
    EXPECT_FALSE(fs::exists(dir / "gone.JSkin"));
    fs::remove_all(dir);
}

// The loaded skin holds one picture, decoded into slot 0.
TEST(SkinFileTest, AddedPicturesAreFoundOnlyWhenLoaded)
{
    fixtures::SkinFile f;
    f.Header(0, 1).Entry(lcBack, 0, fixtures::TinyPng(4, 4));
    auto skin = Load(f);
    const TSkinPicturePtr picture = DecodePngPicture(fixtures::TinyPng(7, 3));

    // With false the picture is only stored: ImageList grows to 2, but GetImage finds nothing and
    // the header's ImageCount stays 1.
    AddSkinGraphic(*skin, lcButLogin, 0, picture, false);
    EXPECT_EQ(skin->ImageList().size(), 2u);
    EXPECT_EQ(skin->GetImage(lcButLogin, 0), nullptr);
    EXPECT_EQ(skin->Header().ImageCount, 1);

    // Stored, not decoded: the next loaded picture's index is past the decoded slots, so it is
    // only stored as well.
    AddSkinGraphic(*skin, lcButMin, 2, picture, true);
    EXPECT_EQ(skin->GetImage(lcButMin, 2), nullptr);

    // On a fresh copy the same call with true takes the slot right after the one decoded picture,
    // so it is decoded and counted: width 7 and ImageCount 2.
    auto fresh = Load(f);
    AddSkinGraphic(*fresh, lcButMin, 2, picture, true);
    ASSERT_NE(fresh->GetImage(lcButMin, 2), nullptr);
    EXPECT_EQ(fresh->GetImage(lcButMin, 2)->Width(), 7);
    EXPECT_EQ(fresh->Header().ImageCount, 2);

    // A null picture adds nothing, and AddImage refuses empty bytes with -1.
    AddSkinGraphic(*fresh, lcButMin, 3, nullptr, true);
    EXPECT_EQ(fresh->AddImage(lcButMin, 3, ""), -1);
    EXPECT_EQ(fresh->ImageList().size(), 2u);
}

TEST(SkinFileTest, AddSkinCompBuildsTheRecord)
{
    // A skin made from empty bytes and never initialised still takes records.
    auto skin = TJSkin::FromMemory("");
    // Of the three flags, the middle one lands in MyEna.
    AddSkinComp(*skin, "名", "", lcRadioClassic, 1, 2, 3, 4, true, false, true);
    ASSERT_EQ(skin->CompCount(), 1);
    const TCompInfo& r = skin->Comp(0);
    EXPECT_EQ(r.ComType, lcRadioClassic);
    EXPECT_EQ(r.sName, "名");
    EXPECT_TRUE(r.Visible);
    EXPECT_FALSE(r.MyEna);
    EXPECT_TRUE(r.Checked);
    EXPECT_EQ(skin->IndexOfKind(lcRadioClassic), 0);
}

// Known kinds map to their names, and 30 falls back to lcUnknown30. The design-kind cases sit on
// the edges of each run: 1 and 8, 16 and 18, 25 and 29 are buttons; 9 and 10 are progress bars; 11
// and 15, 22 and 24 are labels; 0, 19, 21, 30 and 255 are none.
TEST(SkinTypesTest, KindNamesAndDesignKinds)
{
    EXPECT_EQ(GetCompTypeName(27), "lcSelectGameBox_3");
    EXPECT_EQ(GetCompTypeName(0), "lcBack");
    EXPECT_EQ(GetCompTypeName(18), "lcButtonLogoutPassport");
    EXPECT_EQ(GetCompTypeName(30), "lcUnknown30");
    const std::pair<int, TDesignKind> cases[] = {
        {0, TDesignKind::None},        {1, TDesignKind::Button},       {8, TDesignKind::Button},
        {9, TDesignKind::ProgressBar}, {10, TDesignKind::ProgressBar}, {11, TDesignKind::Label},
        {15, TDesignKind::Label},      {16, TDesignKind::Button},      {18, TDesignKind::Button},
        {19, TDesignKind::None},       {21, TDesignKind::None},        {22, TDesignKind::Label},
        {24, TDesignKind::Label},      {25, TDesignKind::Button},      {29, TDesignKind::Button},
        {30, TDesignKind::None},       {255, TDesignKind::None},
    };
    for (auto [kind, want] : cases)
        EXPECT_EQ(DesignKindOf(static_cast<std::uint8_t>(kind)), want) << kind;
}

} // namespace
} // namespace launchsmith
