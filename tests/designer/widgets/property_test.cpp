// The property codes and kind codes, the label dictionary, and every code with a base field read
// and written through its descriptor; the value objects' fields and side effects.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "designer/widgets/control_kinds.h"
#include "designer/widgets/property_codes.h"
#include "designer/widgets/widget_log.h"
#include "widget_harness.h"

namespace uiforge {
namespace {

// Returns the integer value of a property read, or INT64_MIN when the read found nothing or gave a
// string, so those cases fail any comparison with a real number.
int64_t I(const std::optional<TPropValue>& v)
{
    return v && std::holds_alternative<int64_t>(*v) ? std::get<int64_t>(*v) : INT64_MIN;
}

TEST(PropertyCodeTable, HoldsTheEightyFiveCodesOnceEachWithTheirLabels)
{
    // Eighty-five entries, each with a unique name equal to GUI plus the code in four zero-padded
    // digits: code 461 gives GUI0461.
    const auto codes = PropertyCodes();
    ASSERT_EQ(codes.size(), 85u);
    std::set<std::string_view> names;
    for (const TPropCodeInfo& c : codes) {
        EXPECT_TRUE(names.insert(c.Name).second) << c.Name;
        // Sixteen bytes hold GUI, four digits and the terminator, with room to spare.
        char expected[16];
        std::snprintf(expected, sizeof expected, "GUI%04d", static_cast<int>(c.Code));
        EXPECT_EQ(c.Name, expected);
    }
    EXPECT_TRUE(
        std::is_sorted(codes.begin(), codes.end(), [](const auto& a, const auto& b) { return a.Code < b.Code; }));
    // FindPropertyCode ignores case, as gui3015 finds GUI3015. A number that is not in the table,
    // such as 602, gives null.
    EXPECT_EQ(FindPropertyCode("gui3015")->Label, "绑定裸模");
    EXPECT_EQ(FindPropertyCode("GUI0461")->TypeName, "TPositonType");
    EXPECT_EQ(FindPropertyCode("GUI1129")->Label, "血条资源10");
    EXPECT_EQ(FindPropertyCode("GUI0602"), nullptr);
}

TEST(PropertyCodeTable, LabelDictionaryFollowsTheBuildOrder)
{
    const std::vector<std::string> lines = LabelDictionary();
    // at returns the index of a line and fails the test when the line is absent.
    const auto at = [&](const std::string& line) {
        const auto it = std::find(lines.begin(), lines.end(), line);
        EXPECT_NE(it, lines.end()) << line;
        return it - lines.begin();
    };
    EXPECT_EQ(lines.front(), "GUI0100=基本属性");
    // A value-object or enumeration group follows the code that uses it: the TBaseVal group comes
    // right after GUI0100.
    EXPECT_EQ(lines[1], "(TBaseVal)=基本属性");
    EXPECT_EQ(lines.back(), "tipDesc=底部备注");
    // Codes without a label have no line.
    for (const char* silent : {"GUI0600=", "GUI0601=", "GUI9000=", "GUI9001="}) {
        EXPECT_TRUE(
            std::none_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(silent); }));
    }
    // Groups sit after their codes: the TPositonType group after GUI0478, the text code after the
    // position values, and the font sizes between GUI0530 and GUI0550.
    EXPECT_LT(at("GUI0478=固定距离-下"), at("(TPositonType)=宽度类型"));
    EXPECT_LT(at("psright=固定像素-右"), at("GUI0500=文本"));
    EXPECT_LT(at("GUI0530=字体"), at("ftSize9=宋体9"));
    EXPECT_LT(at("ftSize12b=宋体12粗"), at("GUI0550=默认颜色"));
    // Adjacent pairs show the order is not by number: GUI1114 sits directly before GUI1112, and
    // GUI1113 directly before GUI1115.
    EXPECT_EQ(at("GUI1114=仅作底图显示") + 1, at("GUI1112=动画1跟随移动"));
    EXPECT_EQ(at("GUI1113=动画2跟随移动") + 1, at("GUI1115=默认血条特效"));
    EXPECT_EQ(at("GUI1200=宽度类型") + 1, at("(TWidthType)=宽度类型"));
    EXPECT_EQ(at("GUI1240=跟随聊天框移动") + 1, at("dpChatBotGrid=聊天框"));
    EXPECT_EQ(at("GUI3040=名称") + 1, at("tipNo=无"));
    // 81 labelled codes; the groups of the value objects and enumerations.
    EXPECT_EQ(lines.size(), 81u + 5 + 12 + 7 + 15 + 4 + 3 + 3 + 4 + 4 + 17);
}

// A code added to the catalogue is listed and labelled with its neighbours, wherever its number
// falls; the catalogue as it is gives the same lines in the same order as before.
TEST(PropertyCodeTable, ACodeAddedToTheCatalogueIsListed)
{
    const auto codes = PropertyCodes();
    // LabelDictionary given the stock catalogue matches the version that takes no argument.
    EXPECT_EQ(LabelDictionary(codes), LabelDictionary());
    // The added numbers fall before the first code, inside the ranges, and after every code.
    const struct {
        TPropCode code;
        std::string_view name;
        const char* after; // the line the new one follows
    } added[] = {
        {TPropCode(50), "GUI0050", nullptr},
        {TPropCode(150), "GUI0150", "GUI0100=基本属性"},
        {TPropCode(1300), "GUI1300", "GUI1240=跟随聊天框移动"},
        {TPropCode(3050), "GUI3050", "GUI3040=名称"},
        {TPropCode(9500), "GUI9500", "GUI3040=名称"},
    };
    // Each added code is tried on its own copy of the catalogue, sorted again by code.
    for (const auto& a : added) {
        SCOPED_TRACE(a.name);
        std::vector<TPropCodeInfo> catalogue(codes.begin(), codes.end());
        // The fields in order are code, name, label and type name.
        catalogue.push_back({a.code, a.name, "新属性", "Boolean"});
        std::sort(catalogue.begin(), catalogue.end(), [](const auto& x, const auto& y) { return x.Code < y.Code; });
        const std::vector<std::string> lines = LabelDictionary(catalogue);
        const std::string line = std::string(a.name) + "=新属性";
        EXPECT_EQ(lines.size(), LabelDictionary().size() + 1);
        const auto at = std::find(lines.begin(), lines.end(), line);
        // The new line appears exactly once.
        EXPECT_EQ(std::count(at, lines.end(), line), 1);
        // GUI0050 comes before every code, so it has no line to follow. GUI0150 sits directly
        // after the GUI0100 line, ahead of the TBaseVal group that line carries, and GUI1300 after
        // GUI1240, ahead of its chat-box group. GUI9500 also follows GUI3040, because GUI9000 and
        // GUI9001 have no lines.
        if (a.after != nullptr && at != lines.end()) {
            EXPECT_EQ(*(at - 1), a.after);
        }
        // The inspected names gain the new code exactly once as well.
        const std::vector<std::string> names = InspectedNames(catalogue);
        EXPECT_EQ(std::count(names.begin(), names.end(), std::string(a.name)), 1);
        EXPECT_EQ(names.size(), InspectedNames().size() + 1);
    }
}

TEST(ControlKindTable, HoldsTheTwentyOneCodesAndCorrectsUnknownBytes)
{
    EXPECT_EQ(ControlKindTable().size(), 21u);
    std::vector<std::string> logged;
    // SetWidgetLogSink returns the sink it replaces. That sink is restored at the end, so later
    // tests do not write into this local vector.
    auto previous = SetWidgetLogSink([&](std::string_view line) { logged.emplace_back(line); });
    // Each of the eleven unknown kind bytes becomes 0 and logs one line. The known byte 29 passes
    // through without a line, so the count is 11.
    for (uint8_t unused : {8, 10, 12, 15, 16, 17, 19, 22, 27, 30, 255}) {
        EXPECT_FALSE(IsKnownControlKind(unused));
        EXPECT_EQ(CheckedControlKind(unused), 0);
    }
    EXPECT_EQ(CheckedControlKind(29), 29);
    EXPECT_EQ(logged.size(), 11u);
    // Other enumerated bytes from a layout file fall back the same way.
    EXPECT_EQ(CheckedEnum<TImageLib>(18, TImageLib::csNone, "image library"), TImageLib::csNone);
    EXPECT_EQ(CheckedEnum<TImageLib>(17, TImageLib::csNone, "image library"), TImageLib::Wzl_ChrSel);
    EXPECT_EQ(CheckedEnum<TDrawMode>(25, TDrawMode::HGE_fxNone, "draw mode"), TDrawMode::HGE_fxNone);
    EXPECT_EQ(CheckedEnum<TFontType>(3, TFontType::ftSize9, "font"), TFontType::ftSize9);
    EXPECT_EQ(CheckedEnum<TAlignment>(7, TAlignment::taCenter, "alignment"), TAlignment::taCenter);
    EXPECT_EQ(logged.size(), 15u);
    EXPECT_EQ(logged.back(), "unknown alignment value 7 replaced by taCenter");
    SetWidgetLogSink(previous);
}

// A class that publishes every code with a base descriptor, as the widget classes publish theirs.
class TAllCodes : public test::TTestWindow {
public:
    using TTestWindow::TTestWindow;
    // Built once: every descriptor BaseCodeDescriptor has for a catalogue code, in catalogue
    // order, placed in a table that chains to TDControl's.
    static const TPropertyTable& ClassProperties()
    {
        static const std::vector<TPropertyDescriptor> own = [] {
            std::vector<TPropertyDescriptor> v;
            for (const TPropCodeInfo& info : PropertyCodes()) {
                if (const TPropertyDescriptor* d = BaseCodeDescriptor(info.Code))
                    v.push_back(*d);
            }
            return v;
        }();
        static const TPropertyTable table("TAllCodes", &TDControl::ClassProperties(), own);
        return table;
    }
    // Overriding Properties makes SetProperty and GetProperty by name use this table.
    const TPropertyTable& Properties() const override { return ClassProperties(); }
};

class PropertyTest : public test::WidgetFixture {};

// Every code whose field is the base control's: written through its descriptor, read back, and
// the field checked. A second value checks that writes are not stuck.
TEST_F(PropertyTest, EveryBaseCodeIsReadAndWrittenThroughItsDescriptor)
{
    struct TCase {
        TPropCode Code;
        TPropValue A, B;
        // Field reads the control's member directly, so a descriptor whose Get matches its Set but
        // misses the field still fails.
        std::function<TPropValue(TDControl&)> Field;
    };
    const auto i = [](int64_t v) { return TPropValue {v}; };
    // Several codes share a field. GUI0430, GUI0461 and GUI1121 write DownIndex; GUI0580 and
    // GUI0600 write DFEnabledColor; GUI0601 and GUI0609 write DFBackColor. GUI9000 and GUI9001
    // write the same grid images as GUI1122 and GUI1123. GUI0475 keeps a signed byte in Tag's low
    // byte, so -5 reads back as -5 through the int8_t cast.
    const std::vector<TCase> cases = {
        {TPropCode::GUI0400, i(7), i(17), [](TDControl& c) { return TPropValue {int64_t(c.ImageLib.Get())}; }},
        {TPropCode::GUI0410, i(0), i(1), [](TDControl& c) { return TPropValue {int64_t(c.FaceIndex)}; }},
        {TPropCode::GUI0420, i(5), i(-1), [](TDControl& c) { return TPropValue {int64_t(c.MoveIndex)}; }},
        {TPropCode::GUI0430, i(6), i(9), [](TDControl& c) { return TPropValue {int64_t(c.DownIndex)}; }},
        {TPropCode::GUI0440, i(7), i(8), [](TDControl& c) { return TPropValue {int64_t(c.EnaIndex)}; }},
        {TPropCode::GUI0450, i(-3), i(4), [](TDControl& c) { return TPropValue {int64_t(c.OffSetX)}; }},
        {TPropCode::GUI0460, i(2), i(-9), [](TDControl& c) { return TPropValue {int64_t(c.OffSetY)}; }},
        {TPropCode::GUI0461, i(2), i(1), [](TDControl& c) { return TPropValue {int64_t(c.DownIndex)}; }},
        {TPropCode::GUI0471, i(3), i(4), [](TDControl& c) { return TPropValue {int64_t(c.SliceL)}; }},
        {TPropCode::GUI0472, i(3), i(4), [](TDControl& c) { return TPropValue {int64_t(c.SliceT)}; }},
        {TPropCode::GUI0473, i(3), i(4), [](TDControl& c) { return TPropValue {int64_t(c.SliceR)}; }},
        {TPropCode::GUI0474, i(3), i(4), [](TDControl& c) { return TPropValue {int64_t(c.SliceB)}; }},
        {TPropCode::GUI0475, i(-5), i(100), [](TDControl& c) { return TPropValue {int64_t(int8_t(c.Tag))}; }},
        {TPropCode::GUI0476, i(-6), i(99), [](TDControl& c) { return TPropValue {int64_t(int8_t(c.Tag >> 16))}; }},
        {TPropCode::GUI0477, i(-7), i(98), [](TDControl& c) { return TPropValue {int64_t(int8_t(c.OffSetX))}; }},
        {TPropCode::GUI0478, i(-8), i(97), [](TDControl& c) { return TPropValue {int64_t(int8_t(c.OffSetY))}; }},
        {TPropCode::GUI0500, TPropValue {std::string("\xC4\xE3\xBA\xC3")}, TPropValue {std::string("ab")},
         [](TDControl& c) { return TPropValue {c.Caption}; }},
        {TPropCode::GUI0550, i(0x123456), i(1), [](TDControl& c) { return TPropValue {int64_t(c.DFColor)}; }},
        {TPropCode::GUI0560, i(0x123456), i(2), [](TDControl& c) { return TPropValue {int64_t(c.DFMoveColor)}; }},
        {TPropCode::GUI0570, i(0x123456), i(3), [](TDControl& c) { return TPropValue {int64_t(c.DFDownColor)}; }},
        {TPropCode::GUI0580, i(0x123456), i(4), [](TDControl& c) { return TPropValue {int64_t(c.DFEnabledColor)}; }},
        {TPropCode::GUI0600, i(0x654321), i(5), [](TDControl& c) { return TPropValue {int64_t(c.DFEnabledColor)}; }},
        {TPropCode::GUI0601, i(0x654321), i(6), [](TDControl& c) { return TPropValue {int64_t(c.DFBackColor)}; }},
        {TPropCode::GUI0609, i(0x654321), i(7), [](TDControl& c) { return TPropValue {int64_t(c.DFBackColor)}; }},
        {TPropCode::GUI1120, i(11), i(12), [](TDControl& c) { return TPropValue {int64_t(c.MoveIndex)}; }},
        {TPropCode::GUI1121, i(13), i(14), [](TDControl& c) { return TPropValue {int64_t(c.DownIndex)}; }},
        {TPropCode::GUI1122, i(21), i(1), [](TDControl& c) { return TPropValue {int64_t(c.SizeGrid->LImage)}; }},
        {TPropCode::GUI1123, i(22), i(1), [](TDControl& c) { return TPropValue {int64_t(c.SizeGrid->CImage)}; }},
        {TPropCode::GUI1124, i(23), i(1), [](TDControl& c) { return TPropValue {int64_t(c.SizeGrid->RImage)}; }},
        {TPropCode::GUI1125, i(24), i(1), [](TDControl& c) { return TPropValue {int64_t(c.SizeGrid->LCImage)}; }},
        {TPropCode::GUI1126, i(25), i(1), [](TDControl& c) { return TPropValue {int64_t(c.SizeGrid->RCImage)}; }},
        {TPropCode::GUI1127, i(26), i(1), [](TDControl& c) { return TPropValue {int64_t(c.SizeGrid->DLImage)}; }},
        {TPropCode::GUI1128, i(27), i(1), [](TDControl& c) { return TPropValue {int64_t(c.SizeGrid->DCImage)}; }},
        {TPropCode::GUI1129, i(28), i(1), [](TDControl& c) { return TPropValue {int64_t(c.SizeGrid->DRImage)}; }},
        {TPropCode::GUI3010, i(0), i(1), [](TDControl& c) { return TPropValue {int64_t(c.Floating)}; }},
        {TPropCode::GUI3011, i(1), i(0), [](TDControl& c) { return TPropValue {int64_t(c.OverSpread)}; }},
        {TPropCode::GUI3014, i(16), i(3), [](TDControl& c) { return TPropValue {int64_t(c.ItemTipSection.Get())}; }},
        {TPropCode::GUI3020, i(0), i(1), [](TDControl& c) { return TPropValue {int64_t(c.GameVisible)}; }},
        {TPropCode::GUI3030, i(0), i(1), [](TDControl& c) { return TPropValue {int64_t(c.Visible)}; }},
        {TPropCode::GUI9000, i(1), i(0), [](TDControl& c) { return TPropValue {int64_t(c.SizeGrid->LImage)}; }},
        {TPropCode::GUI9001, i(1), i(0), [](TDControl& c) { return TPropValue {int64_t(c.SizeGrid->CImage)}; }},
    };
    int covered = 0;
    for (const TCase& tc : cases) {
        const TPropertyDescriptor* d = BaseCodeDescriptor(tc.Code);
        // Every code in the list must have a base descriptor.
        ASSERT_NE(d, nullptr) << static_cast<int>(tc.Code);
        SCOPED_TRACE(std::string(d->Name));
        // Each code gets a fresh control, freed at the end, so values left by one code cannot
        // satisfy another code's check.
        TDControl* c = Make(nullptr, "c", 0, 0, 10, 10);
        c->ResolveImages(); // GUI0410 needs a resolved library
        // Two different values are written in turn: a setter that stored only the first value, or
        // nothing, fails on B.
        for (const TPropValue& v : {tc.A, tc.B}) {
            ASSERT_TRUE(d->Set(*c, v));
            EXPECT_EQ(d->Get(*c), v);
            EXPECT_EQ(tc.Field(*c), v);
        }
        FreeControl(c);
        ++covered;
    }
    // Every code that has a base descriptor is in the table above, plus the object codes.
    int withDescriptor = 0;
    for (const TPropCodeInfo& info : PropertyCodes())
        withDescriptor += BaseCodeDescriptor(info.Code) != nullptr;
    EXPECT_EQ(covered + 4, withDescriptor); // GUI0100, GUI0200, GUI0300 objects and GUI3040 below
}

TEST_F(PropertyTest, CodesWithSideEffects)
{
    // TAllCodes exposes every base code by name, so SetProperty and GetProperty reach them.
    TDControl* c = Make<TAllCodes>(nullptr, "c", 0, 0, 10, 10);
    // GUI3040 reads ShowName and ignores writes.
    Set(*c, TDControlFields::ShowName, "shown");
    // The write reports success but changes nothing, and the read ignores case.
    EXPECT_TRUE(SetProperty(*c, "GUI3040", std::string("other")));
    EXPECT_EQ(c->ShowName, "shown");
    EXPECT_EQ(GetProperty(*c, "gui3040"), TPropValue {std::string("shown")});
    // GUI0461 reads psper for anything but 1 and 2.
    Set(*c, TDControlFields::DownIndex, 5);
    // DownIndex 5 is neither 1 nor 2, so GUI0461 reads 0.
    EXPECT_EQ(I(GetProperty(*c, "GUI0461")), 0);
    EXPECT_FALSE(SetProperty(*c, "GUI0461", int64_t(3))); // no such position type
    // GUI0410 without a resolved library stores nothing; with one it sizes the control.
    EXPECT_TRUE(SetProperty(*c, "GUI0410", int64_t(0)));
    EXPECT_EQ(c->FaceIndex, -1);
    c->ResolveImages();
    EXPECT_TRUE(SetProperty(*c, "GUI0410", int64_t(0)));
    EXPECT_EQ(c->FaceIndex, 0);
    // With the library resolved, index 0 sizes the control to 40 by 30.
    EXPECT_EQ(c->Width, 40);
    EXPECT_EQ(c->Height, 30);
    // GUI0400 drops the resolved library.
    EXPECT_TRUE(SetProperty(*c, "GUI0400", int64_t(7)));
    EXPECT_EQ(c->Images, nullptr);
    EXPECT_FALSE(SetProperty(*c, "GUI0400", int64_t(18)));
    EXPECT_EQ(c->ImageLib, TImageLib::wzl_Prguse);
    // GUI0500 marks the caption changed; GUI0475 keeps the other bytes of Tag.
    EXPECT_TRUE(SetProperty(*c, "GUI0500", std::string("x")));
    EXPECT_TRUE(c->CaptionChanged);
    // Only the low byte changes: 0x11223344 with -1 becomes 0x112233FF.
    c->Tag = 0x11223344;
    EXPECT_TRUE(SetProperty(*c, "GUI0475", int64_t(-1)));
    EXPECT_EQ(c->Tag, 0x112233FF);
    // GUI3030 goes through the visibility setter.
    bool told = false;
    // OnVisible firing shows the write went through the visibility setter.
    c->OnVisible = [&](TDControl*, bool) { told = true; };
    EXPECT_TRUE(SetProperty(*c, "GUI3030", int64_t(0)));
    EXPECT_TRUE(told);
    // Wrong kinds are refused.
    EXPECT_FALSE(SetProperty(*c, "GUI0420", std::string("1")));
    EXPECT_FALSE(SetProperty(*c, "NoSuchProperty", int64_t(1)));
}

TEST_F(PropertyTest, ValueObjectsReachTheirControlsFields)
{
    TDControl* c = Make<TAllCodes>(nullptr, "c", 50, 40, 20, 10);
    // With the anchor at x 1.0, SetLeft(100) puts the right edge at 100, so Left = 100 - 20 = 80.
    c->SetAnchorPointX(1.0); // anchored at its right edge
    c->SetLeft(100);
    ASSERT_EQ(c->Left, 80);
    // TBaseVal stores the drawing values as they are.
    EXPECT_TRUE(SetProperty(*c, "GUI0100.CWidth", int64_t(30)));
    EXPECT_EQ(c->Width, 30);
    EXPECT_EQ(c->Left, 80);
    // ALeft writes Left directly as 5 and leaves the anchor at 100.
    EXPECT_TRUE(SetProperty(*c, "GUI0100.ALeft", int64_t(5)));
    EXPECT_EQ(c->Left, 5);
    EXPECT_EQ(c->AnchorLeft(), 100);
    EXPECT_EQ(I(GetProperty(*c, "GUI0100.DHeight")), 10);
    // TLuaBaseVal goes through SetLuaX.
    EXPECT_TRUE(SetProperty(*c, "LuaBase.ALuaX", int64_t(60)));
    EXPECT_EQ(c->AnchorLeft(), 60);
    EXPECT_EQ(c->Left, 30);
    EXPECT_EQ(I(GetProperty(*c, "LuaBase.ALuaX")), 60);
    // The three layers, through TAniImage, and their prefixed aliases share one field.
    EXPECT_TRUE(SetProperty(*c, "GUI0200.ImageVal1.E_FaceIndex", int64_t(42)));
    EXPECT_EQ(c->ImageVal1->ImageIdx, 42);
    EXPECT_EQ(I(GetProperty(*c, "AniImage.ImageVal1.ImageIdx")), 42);
    // 24 is accepted as HGE_fxAnti; 25 is out of range and refused, leaving 24 in place.
    EXPECT_TRUE(SetProperty(*c, "GUI0200.ImageVal2.DrawMode", int64_t(24)));
    EXPECT_FALSE(SetProperty(*c, "GUI0200.ImageVal2.DrawMode", int64_t(25)));
    EXPECT_EQ(c->ImageVal2->DrawMode, TDrawMode::HGE_fxAnti);
    // TSizeGrid: defaults, aliases, and its ImageLib through the control's setter.
    EXPECT_EQ(I(GetProperty(*c, "GUI0300.A_LImage")), -1);
    EXPECT_EQ(I(GetProperty(*c, "GUI0300.I_CColor")), 0xFFFFFF);
    EXPECT_EQ(I(GetProperty(*c, "GUI0300.J_CCAlpha")), 255);
    EXPECT_TRUE(SetProperty(*c, "SizeGrid.H_LCImage", int64_t(9)));
    EXPECT_EQ(c->SizeGrid->LCImage, 9);
    c->ResolveImages();
    // The grid's ZA_ImageLib goes through the control's setter: ImageLib becomes Jpk_NewUI2 and
    // the resolved Images is dropped, as with GUI0400.
    EXPECT_TRUE(SetProperty(*c, "SizeGrid.ZA_ImageLib", int64_t(3)));
    EXPECT_EQ(c->ImageLib, TImageLib::Jpk_NewUI2);
    EXPECT_EQ(c->Images, nullptr);
    // BaseImage.CMoveImage and the Slice9 fields write the control's own MoveIndex, SliceFlag and
    // SliceR.
    EXPECT_TRUE(SetProperty(*c, "BaseImage.CMoveImage", int64_t(4)));
    EXPECT_EQ(c->MoveIndex, 4);
    EXPECT_TRUE(SetProperty(*c, "Slice9.ASliceFlag", int64_t(1)));
    EXPECT_TRUE(SetProperty(*c, "Slice9.BSliceR", int64_t(7)));
    EXPECT_TRUE(c->SliceFlag);
    EXPECT_EQ(c->SliceR, 7);
}

TEST_F(PropertyTest, TablesListTheBaseClassFirstAndFindNamesWithoutRegardToCase)
{
    std::vector<std::string_view> names;
    // ForEach lists the base class first, so Name and Tag lead, ahead of the control's codes.
    TDControl::ClassProperties().ForEach([&](const TPropertyDescriptor& d) { names.push_back(d.Name); });
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(names[0], "Name");
    EXPECT_EQ(names[1], "Tag");
    for (const char* code : {"GUI0100", "GUI3020", "GUI3030", "GUI3040"})
        EXPECT_NE(std::find(names.begin(), names.end(), code), names.end()) << code;
    // Find ignores case, and InheritsFrom follows the chain up to TComponent.
    EXPECT_NE(TDControl::ClassProperties().Find("gui0100"), nullptr);
    EXPECT_TRUE(TDControl::ClassProperties().InheritsFrom("TComponent"));
    // A widget class adds its codes through the shared descriptors.
    static const TPropertyDescriptor own[] = {CodeProperty(TPropCode::GUI0400), CodeProperty(TPropCode::GUI0410)};
    static const TPropertyTable button("TSample", &TDControl::ClassProperties(), own);
    EXPECT_EQ(button.Find("GUI0410")->SideEffect, "only with a resolved image library; sizes the control to the image");
    EXPECT_NE(button.Find("GUI3020"), nullptr);
}

} // namespace
} // namespace uiforge
