// The skin document without any window: the elements built from a skin, the design edits, saving
// and what a failed save reports.
#include "launcher/skin_editor/skin_document.h"

#include "launcher/skin_editor/png_picture.h"
#include "launcher/skin_editor/skin_tables.h"

#include "common/paths.h"
#include "common/text_codec.h"
#include "tests/fixtures/file_util.h"
#include "tests/fixtures/skin_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace fs = std::filesystem;

namespace launchsmith {
namespace {

class SkinDocumentTest : public ::testing::Test {
protected:
    void SetUp() override { dir = fixtures::FreshTempDir("skin_document"); }
    void TearDown() override { fs::remove_all(dir); }

    // An input box (not designed) before the background, a background whose record size differs
    // from its picture's, a ticked label marked disabled, a ticked login button whose record size
    // differs from its face's, and a second picture for the login's normal state.
    static fixtures::SkinFile SmallSkin()
    {
        fixtures::SkinFile f;
        f.Header(4, 7)
            .Record(lcInputBox_2, "input", "txt", 9, 9, 40, 20, 1, 1, 1)
            .Record(lcBack, common::Utf8ToGbk("背景"), "", 3, 4, 99, 99)
            .Record(lcLabelState, common::Utf8ToGbk("提示信息框"), "other", 1, 1, 50, 12, 1, 1, 1)
            .Record(lcButLogin, common::Utf8ToGbk("登录按钮"), "go", 5, 6, 7, 8, 0, 1, 1)
            .Entry(lcBack, 0, fixtures::TinyPng(20, 10))
            .Entry(lcButLogin, 0, fixtures::TinyPng(30, 12, 0xFF00FF00))
            .Entry(lcButLogin, 1, fixtures::TinyPng(31, 12))
            .Entry(lcButLogin, 2, fixtures::TinyPng(32, 12))
            .Entry(lcButLogin, 3, fixtures::TinyPng(9, 9))
            .Entry(lcButLogin, 0, fixtures::TinyPng(4, 4, 0xFF445566))
            .Entry(lcInputBox_2, 1, fixtures::TinyPng(5, 5, 0xFF778899));
        return f;
    }

    void Open(const fs::path& path)
    {
        std::string error;
        std::unique_ptr<TJSkin> skin = TSkinDocument::ReadSkin(path, DecodePngPicture, error);
        ASSERT_NE(skin, nullptr) << error;
        doc.ShowJSkin(std::move(skin));
    }
    void OpenSmallSkin()
    {
        fixtures::WriteBytes(dir / "small.JSkin", SmallSkin().Compressed());
        Open(dir / "small.JSkin");
    }
    int IdOf(std::uint8_t kind) const
    {
        for (int id = 0; id < doc.ElementCount(); ++id) {
            if (doc.Element(id).Rec.ComType == kind)
                return id;
        }
        return kNoElement;
    }

    fs::path dir;
    TSkinDocument doc {nullptr, DecodePngPicture(fixtures::TinyPng(kPlaceholderWidth, kPlaceholderHeight))};
};

TEST_F(SkinDocumentTest, ElementsFollowTheSkinAndASavedSkinSavesToTheSameBytes)
{
    OpenSmallSkin();
    ASSERT_EQ(doc.ElementCount(), 1 + 2 + 11);
    EXPECT_FALSE(doc.Modified());
    const TCompInfo& back = doc.Element(kBackgroundElement).Rec;
    EXPECT_EQ(back.ComType, lcBack);
    EXPECT_EQ((std::array {back.Left, back.Top, back.Width, back.Height}), (std::array {3, 4, 20, 10}));
    const TSkinElement& login = doc.Element(IdOf(lcButLogin));
    EXPECT_EQ(login.Kind, TDesignKind::Button);
    EXPECT_EQ((std::array {login.Rec.Width, login.Rec.Height}), (std::array {30, 12})); // ticked: its face's size
    EXPECT_EQ(login.Pictures[psDisabled]->Width(), 9);
    const TCompInfo& label = doc.Element(IdOf(lcLabelState)).Rec;
    EXPECT_EQ(label.sText, "提示信息框"); // a label shows its name
    EXPECT_FALSE(label.MyEna); // and is never disabled
    const TSkinElement& newer = doc.Element(IdOf(lcSelectGameBox_5));
    EXPECT_FALSE(newer.OnSurface);
    EXPECT_EQ(newer.Rec.Width, 0); // unticked: the record's size
    EXPECT_EQ(newer.Pictures[psHover]->Width(), kPlaceholderWidth);
    ASSERT_EQ(doc.AsideRecords().size(), 1u);
    EXPECT_EQ(doc.AsideRecords()[0].sText, "txt");

    ASSERT_EQ(doc.SaveJSkin(dir / "a.JSkin").Status, TSkinSaveResult::TStatus::Saved);
    Open(dir / "a.JSkin");
    ASSERT_EQ(doc.SaveJSkin(dir / "b.JSkin").Status, TSkinSaveResult::TStatus::Saved);
    const std::optional<std::string> a = common::ReadWholeFile(dir / "a.JSkin");
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(common::ReadWholeFile(dir / "b.JSkin"), a);
    // Every picture came back: the background, 4 login faces, 8 x 4 placeholders and the two aside.
    EXPECT_EQ(doc.Skin()->ImageList().size(), 1u + 4 + 32 + 2);
}

TEST_F(SkinDocumentTest, DesignEditsChangeTheElementsWithinTheirLimits)
{
    OpenSmallSkin();
    const int login = IdOf(lcButLogin);
    const int label = IdOf(lcLabelState);
    std::vector<int> changed;
    doc.OnChanged = [&changed](int id) { changed.push_back(id); };

    // A plain drag follows the pointer from the press, never beyond -10; an element that is not
    // selected does not move.
    doc.Press(login, 5, 5);
    EXPECT_EQ(doc.Selected(), login);
    EXPECT_TRUE(doc.DragTo(login, 7, 4));
    EXPECT_EQ((std::array {doc.Element(login).Rec.Left, doc.Element(login).Rec.Top}), (std::array {7, 5}));
    EXPECT_TRUE(doc.DragTo(login, -1000, -1000));
    EXPECT_EQ((std::array {doc.Element(login).Rec.Left, doc.Element(login).Rec.Top}), (std::array {-10, -10}));
    EXPECT_FALSE(doc.DragTo(label, 50, 50));
    EXPECT_TRUE(doc.Modified());
    EXPECT_NE(std::find(changed.begin(), changed.end(), login), changed.end());

    // A tick puts a newer button on the surface with its placeholder's size.
    const int newer = IdOf(lcButtonRegPassport);
    doc.SetTicked(newer, true);
    EXPECT_TRUE(doc.Element(newer).OnSurface);
    EXPECT_TRUE(doc.Element(newer).Rec.Checked);
    EXPECT_EQ(doc.Element(newer).Rec.Width, kPlaceholderWidth);

    // Advanced design: arrows move or resize, grab handles resize, no side below two pixels.
    doc.SetBounds(label, 0, 0, 2, 5);
    doc.AddDesignSelection(label);
    doc.ArrowKey(TArrowKey::Left, false);
    EXPECT_EQ(doc.Element(label).Rec.Width, 2);
    doc.ArrowKey(TArrowKey::Down, false);
    doc.ArrowKey(TArrowKey::Right, true);
    const TCompInfo& r = doc.Element(label).Rec;
    EXPECT_EQ((std::array {r.Left, r.Top, r.Width, r.Height}), (std::array {1, 0, 2, 6}));
    const TSkinDocument::TTook took = doc.ResizeFrom(label, fdLeftUp, 5, -100);
    EXPECT_TRUE(took.X);
    EXPECT_FALSE(took.Y);
    EXPECT_EQ((std::array {r.Left, r.Top, r.Width, r.Height}), (std::array {-4, 0, 7, 6}));
    doc.SetBounds(label, 0, 0, -5, kMaxElementSide + 1);
    EXPECT_EQ((std::array {r.Width, r.Height}), (std::array {0, kMaxElementSide}));

    // Saving makes the edits the new reference.
    ASSERT_EQ(doc.SaveJSkin(dir / "edited.JSkin").Status, TSkinSaveResult::TStatus::Saved);
    EXPECT_FALSE(doc.Modified());
}

TEST_F(SkinDocumentTest, FailedSaveSaysWhyAndLeavesTheFileAndTheChanges)
{
    OpenSmallSkin();
    doc.MoveBy(IdOf(lcButLogin), 1, 0);

    const TSkinSaveResult noFolder = doc.SaveJSkin(dir / "none" / "x.JSkin");
    EXPECT_EQ(noFolder.Status, TSkinSaveResult::TStatus::Failed);
    EXPECT_TRUE(noFolder.Error.starts_with(kMsgSkinWrite)) << noFolder.Error;
    EXPECT_TRUE(doc.Modified());

    const std::string before = *common::ReadWholeFile(dir / "small.JSkin");
    doc.Skin()->Compress = [](std::string_view) -> std::string { throw std::runtime_error("deflate failed"); };
    const TSkinSaveResult failed = doc.SaveJSkin(dir / "small.JSkin");
    EXPECT_EQ(failed.Status, TSkinSaveResult::TStatus::Failed);
    EXPECT_EQ(failed.Error, std::string(kMsgSkinWrite) + "：压缩失败");
    EXPECT_EQ(common::ReadWholeFile(dir / "small.JSkin"), before);
    EXPECT_TRUE(doc.Modified());

    // A skin without a background shows nothing and saves nothing.
    fixtures::SkinFile noBackground;
    noBackground.Header(1, 0).Record(lcButLogin, "b", "", 0, 0, 1, 1);
    fixtures::WriteBytes(dir / "empty.JSkin", noBackground.Compressed());
    Open(dir / "empty.JSkin");
    EXPECT_FALSE(doc.Shown());
    EXPECT_EQ(doc.SaveJSkin(dir / "nothing.JSkin").Status, TSkinSaveResult::TStatus::NothingShown);
    EXPECT_FALSE(fs::exists(dir / "nothing.JSkin"));
}

TEST(SkinDocumentReadTest, RefusedFileGivesTheReason)
{
    const fs::path dir = fixtures::FreshTempDir("skin_document_read");
    fixtures::WriteBytes(dir / "bad.JSkin", "no skin at all");
    std::string error;
    EXPECT_EQ(TSkinDocument::ReadSkin(dir / "bad.JSkin", DecodePngPicture, error), nullptr);
    EXPECT_EQ(error, kMsgSkinInflate);
    fs::remove_all(dir);
}

} // namespace
} // namespace launchsmith
