/*
 * Holds the catalogue of GUInnnn property codes, each with its enumerator, name, label and type
 * name, and answers lookups by code or by case-insensitive name. For the codes a plain control
 * serves itself, it builds once a map from code to property descriptor: object codes hand the
 * inspector a value object, the control's field codes come from TDControl::FieldCodeProperties,
 * and the rest are adapters over single bytes, nine-grid image numbers, the position type and the
 * shown name. The label dictionary and the inspected-name list walk one fixed order, expanding
 * each "#GUInnnn" item into a run of catalogue codes.
 */
#include "designer/widgets/property_codes.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>

#include "common/ascii_case.h"
#include "designer/widgets/d_control.h"
#include "designer/widgets/field_table.h"
#include "designer/widgets/val_unit.h"

namespace uiforge {

namespace {

using props::FromValue;

// Searched front to back by PropertyCodeInfo and FindPropertyCode, and walked in this order inside
// each dictionary run, so an entry's place here is its place within its run; entries with an empty
// label are left out of both dictionary outputs.
constexpr TPropCodeInfo kCodes[] = {
    {TPropCode::GUI0100, "GUI0100", "基本属性", "TBaseVal"},
    {TPropCode::GUI0200, "GUI0200", "动画属性", "TAniImage"},
    {TPropCode::GUI0201, "GUI0201", "男", "TAniImage_ChrInfo"},
    {TPropCode::GUI0202, "GUI0202", "女", "TAniImage1_ChrInfo"},
    {TPropCode::GUI0300, "GUI0300", "九宫格", "TSizeGrid"},
    {TPropCode::GUI0400, "GUI0400", "资源文件", "TImageLib"},
    {TPropCode::GUI0410, "GUI0410", "默认图片", "Integer"},
    {TPropCode::GUI0420, "GUI0420", "经过图片", "Integer"},
    {TPropCode::GUI0430, "GUI0430", "按下图片", "Integer"},
    {TPropCode::GUI0440, "GUI0440", "禁用图片", "Integer"},
    {TPropCode::GUI0450, "GUI0450", "图片偏移X", "Integer"},
    {TPropCode::GUI0460, "GUI0460", "图片偏移Y", "Integer"},
    {TPropCode::GUI0461, "GUI0461", "位置类型", "TPositonType"},
    {TPropCode::GUI0471, "GUI0471", "固定像素-左", "Integer"},
    {TPropCode::GUI0472, "GUI0472", "固定像素-上", "Integer"},
    {TPropCode::GUI0473, "GUI0473", "固定像素-右", "Integer"},
    {TPropCode::GUI0474, "GUI0474", "固定像素-下", "Integer"},
    {TPropCode::GUI0475, "GUI0475", "固定距离-左", "ShortInt"},
    {TPropCode::GUI0476, "GUI0476", "固定距离-上", "ShortInt"},
    {TPropCode::GUI0477, "GUI0477", "固定距离-右", "ShortInt"},
    {TPropCode::GUI0478, "GUI0478", "固定距离-下", "ShortInt"},
    {TPropCode::GUI0500, "GUI0500", "文本", "string"},
    {TPropCode::GUI0510, "GUI0510", "显示文本", "Boolean"},
    {TPropCode::GUI0520, "GUI0520", "显示方式", "TAlignment"},
    {TPropCode::GUI0530, "GUI0530", "字体", "TFontType"},
    {TPropCode::GUI0550, "GUI0550", "默认颜色", "TColor"},
    {TPropCode::GUI0560, "GUI0560", "移动颜色", "TColor"},
    {TPropCode::GUI0570, "GUI0570", "按下颜色", "TColor"},
    {TPropCode::GUI0580, "GUI0580", "禁用颜色", "TColor"},
    {TPropCode::GUI0590, "GUI0590", "边框颜色", "TColor"},
    {TPropCode::GUI0600, "GUI0600", "", "TColor"},
    {TPropCode::GUI0601, "GUI0601", "", "TColor"},
    {TPropCode::GUI0609, "GUI0609", "背景颜色", "TColor"},
    {TPropCode::GUI0610, "GUI0610", "绘制背景", "Boolean"},
    {TPropCode::GUI0620, "GUI0620", "背景透明度", "Byte"},
    {TPropCode::GUI0630, "GUI0630", "文本偏移X", "Integer"},
    {TPropCode::GUI0631, "GUI0631", "文本偏移Y", "Integer"},
    {TPropCode::GUI0700, "GUI0700", "列数", "Integer"},
    {TPropCode::GUI0710, "GUI0710", "行数", "Integer"},
    {TPropCode::GUI0720, "GUI0720", "列宽", "Integer"},
    {TPropCode::GUI0730, "GUI0730", "行高", "Integer"},
    {TPropCode::GUI0740, "GUI0740", "列偏移", "Integer"},
    {TPropCode::GUI0750, "GUI0750", "行偏移", "Integer"},
    {TPropCode::GUI0800, "GUI0800", "文本框透明", "Boolean"},
    {TPropCode::GUI0900, "GUI0900", "默认勾选", "Boolean"},
    {TPropCode::GUI1000, "GUI1000", "显示标签文本", "Boolean"},
    {TPropCode::GUI1001, "GUI1001", "标签文本_左", "Integer"},
    {TPropCode::GUI1002, "GUI1002", "标签文本_上", "Integer"},
    {TPropCode::GUI1003, "GUI1003", "标签文本_间距", "Integer"},
    {TPropCode::GUI1004, "GUI1004", "标签类型", "TTabType"},
    {TPropCode::GUI1100, "GUI1100", "动画1跟随HP", "Boolean"},
    {TPropCode::GUI1110, "GUI1110", "动画2跟随MP", "Boolean"},
    {TPropCode::GUI1111, "GUI1111", "水平绘制", "Boolean"},
    {TPropCode::GUI1112, "GUI1112", "动画1跟随移动", "Boolean"},
    {TPropCode::GUI1113, "GUI1113", "动画2跟随移动", "Boolean"},
    {TPropCode::GUI1114, "GUI1114", "仅作底图显示", "Boolean"},
    {TPropCode::GUI1115, "GUI1115", "默认血条特效", "Boolean"},
    {TPropCode::GUI1120, "GUI1120", "血条资源1", "Integer"},
    {TPropCode::GUI1121, "GUI1121", "血条资源2", "Integer"},
    {TPropCode::GUI1122, "GUI1122", "血条资源3", "Integer"},
    {TPropCode::GUI1123, "GUI1123", "血条资源4", "Integer"},
    {TPropCode::GUI1124, "GUI1124", "血条资源5", "Integer"},
    {TPropCode::GUI1125, "GUI1125", "血条资源6", "Integer"},
    {TPropCode::GUI1126, "GUI1126", "血条资源7", "Integer"},
    {TPropCode::GUI1127, "GUI1127", "血条资源8", "Integer"},
    {TPropCode::GUI1128, "GUI1128", "血条资源9", "Integer"},
    {TPropCode::GUI1129, "GUI1129", "血条资源10", "Integer"},
    {TPropCode::GUI1200, "GUI1200", "宽度类型", "TWidthType"},
    {TPropCode::GUI1201, "GUI1201", "上下拖动", "Boolean"},
    {TPropCode::GUI1210, "GUI1210", "底部距离固定", "Boolean"},
    {TPropCode::GUI1220, "GUI1220", "右侧距离固定", "Boolean"},
    {TPropCode::GUI1230, "GUI1230", "绑定父控件", "TDParentControl"},
    {TPropCode::GUI1240, "GUI1240", "跟随聊天框移动", "Boolean"},
    {TPropCode::GUI3000, "GUI3000", "居中", "Boolean"},
    {TPropCode::GUI3010, "GUI3010", "可移动", "Boolean"},
    {TPropCode::GUI3011, "GUI3011", "根据宽高缩放", "Boolean"},
    {TPropCode::GUI3012, "GUI3012", "自适应宽度", "Boolean"},
    {TPropCode::GUI3013, "GUI3013", "UI显示方式", "TAlignmentEX"},
    {TPropCode::GUI3014, "GUI3014", "绑定UI", "TGuiItemTip"},
    {TPropCode::GUI3015, "GUI3015", "绑定裸模", "Boolean"},
    {TPropCode::GUI3020, "GUI3020", "游戏可见", "Boolean"},
    {TPropCode::GUI3030, "GUI3030", "GUI可见", "Boolean"},
    {TPropCode::GUI3040, "GUI3040", "名称", "string"},
    {TPropCode::GUI9000, "GUI9000", "", "Boolean"},
    {TPropCode::GUI9001, "GUI9001", "", "Boolean"},
};

// Every host passed to the descriptors in this file is taken to be a TDControl; the static_cast
// checks nothing, so these descriptors must only be used on a control or a class derived from it.
TDControl& Ctl(TPropertyHost& h)
{
    return static_cast<TDControl&>(h);
}
const TDControl& Ctl(const TPropertyHost& h)
{
    return static_cast<const TDControl&>(h);
}

// Returns the raw pointer held by the control's member, which the inspector follows to show that
// value object's own properties; one instantiation per member yields a plain function pointer for
// the descriptor.
template<auto Member> TPropertyHost* ObjectOf(TPropertyHost& h)
{
    return (Ctl(h).*Member).Get().get();
}

// An Object descriptor has no getter or setter; its only accessor is `object`, and its other slots
// stay empty.
TPropertyDescriptor Object(std::string_view name, std::string_view type, std::string_view field,
                           TPropertyHost* (*object)(TPropertyHost&))
{
    return TPropertyDescriptor {name, TPropKind::Object, type, nullptr, field, {}, nullptr, nullptr, object};
}

// One byte of a 32-bit field, kept as a signed 8-bit value; the setter changes only that byte.
// `Field` reads the whole field and writes it back.
struct TTagField {
    static int32_t Get(const TDControl& c) { return c.Tag; }
    static void Set(TDControl& c, int32_t v) { c.Tag = v; }
};
// Presents a field-table row as the Get/Set pair GetByte and SetByte expect, reading and storing
// through the row rather than through a control member.
template<const auto& Row> struct TRowInt {
    static int32_t Get(const TDControl& c) { return Row.Read(c); }
    static void Set(TDControl& c, int32_t v) { Row.Store(c, v); }
};
// Shifts the byte down and keeps only its low eight bits, read as signed; e.g. Tag 0x00FE0003
// gives 3 at Shift 0 and, at Shift 16, 0xFE read as -2.
template<class Field, int Shift> TPropValue GetByte(const TPropertyHost& h)
{
    return int64_t(static_cast<int8_t>(static_cast<uint32_t>(Field::Get(Ctl(h))) >> Shift));
}
// Rejects any value FromValue refuses for int8_t and leaves the field untouched; otherwise
// replaces only the bits under the mask. E.g. Tag 0x00FE0003, Shift 16, value 5: mask 0x00FF0000,
// result 0x00050003; value -1 becomes 0xFF there, giving 0x00FF0003.
template<class Field, int Shift> bool SetByte(TPropertyHost& h, const TPropValue& v)
{
    int8_t b = 0;
    if (!FromValue(v, b))
        return false;
    const uint32_t mask = 0xFFu << Shift;
    const uint32_t old = static_cast<uint32_t>(Field::Get(Ctl(h)));
    Field::Set(Ctl(h), static_cast<int32_t>((old & ~mask) | (uint32_t(uint8_t(b)) << Shift)));
    return true;
}
// The kind is Integer with type ShortInt, matching the signed byte GetByte returns.
template<class Field, int Shift> TPropertyDescriptor ByteOf(std::string_view name, std::string_view field)
{
    return TPropertyDescriptor {name,
                                TPropKind::Integer,
                                "ShortInt",
                                nullptr,
                                field,
                                "changes only this byte of the field",
                                &GetByte<Field, Shift>,
                                &SetByte<Field, Shift>,
                                nullptr};
}

// A nine-grid image number kept as a flag: reads true when it is 1; writing stores 0 or 1.
template<int32_t TSizeGrid::*Member> TPropertyDescriptor GridFlag(std::string_view name, std::string_view field)
{
    // Both lambdas dereference SizeGrid, so the control must hold one whenever this descriptor is
    // read or written.
    return TPropertyDescriptor {
        name,
        TPropKind::Boolean,
        "Boolean",
        nullptr,
        field,
        "stores 0 or 1 in an image-number field",
        [](const TPropertyHost& h) -> TPropValue { return int64_t((*Ctl(h).SizeGrid).*Member == 1 ? 1 : 0); },
        [](TPropertyHost& h, const TPropValue& v) {
            // Any image number other than 1 reads false, so writing false back over a stored 5
            // stores 0 and the number is lost.
            bool b = false;
            if (!FromValue(v, b))
                return false;
            (*Ctl(h).SizeGrid).*Member = b ? 1 : 0;
            return true;
        },
        nullptr};
}

template<int32_t TSizeGrid::*Member> TPropertyDescriptor GridImage(std::string_view name, std::string_view field)
{
    return TPropertyDescriptor {
        name,
        TPropKind::Integer,
        "Integer",
        nullptr,
        field,
        {},
        [](const TPropertyHost& h) -> TPropValue { return int64_t((*Ctl(h).SizeGrid).*Member); },
        [](TPropertyHost& h, const TPropValue& v) {
            // The image number passes through unchanged both ways; a value FromValue refuses for
            // int32_t leaves the member as it was.
            int32_t x = 0;
            if (!FromValue(v, x))
                return false;
            (*Ctl(h).SizeGrid).*Member = x;
            return true;
        },
        nullptr};
}

// Ordered by code; BaseCodeDescriptor hands out pointers into this map, which stay valid because
// the map is built once and never changed afterwards.
struct TBaseCodes {
    std::map<TPropCode, TPropertyDescriptor> ByCode;
};

const TBaseCodes& BaseCodes()
{
    // Built on first use under the language's one-time initialisation of function statics, then
    // only read.
    static const TBaseCodes codes = [] {
        TBaseCodes c;
        // emplace keeps the first descriptor for a code and ignores later ones, so the order of
        // the adds decides which wins if a field code repeats one added here. Each field
        // descriptor's Name must be a catalogue name, since the FindPropertyCode result is
        // dereferenced without a check.
        auto add = [&](TPropCode code, TPropertyDescriptor d) { c.ByCode.emplace(code, d); };
        using C = TPropCode;
        add(C::GUI0100, Object("GUI0100", "TBaseVal", "BaseVal", &ObjectOf<&TDControl::BaseVal>));
        add(C::GUI0200, Object("GUI0200", "TAniImage", "AniImage", &ObjectOf<&TDControl::AniImage>));
        add(C::GUI0300, Object("GUI0300", "TSizeGrid", "SizeGrid", &ObjectOf<&TDControl::SizeGrid>));
        // The codes of the control's fields come with its fields.
        for (const TPropertyDescriptor& d : TDControl::FieldCodeProperties())
            add(FindPropertyCode(d.Name)->Code, d);
        add(C::GUI0461, TPropertyDescriptor {"GUI0461", TPropKind::Enum, "TPositonType", &EnumNamesOf<TPositonType>(),
                                             "DownIndex", "kept as the ordinal in DownIndex",
                                             [](const TPropertyHost& h) -> TPropValue {
                                                 // The position type lives in DownIndex as an
                                                 // ordinal; any value other than 1 or 2, e.g. 7,
                                                 // reads as 0.
                                                 const int32_t v = Ctl(h).DownIndex;
                                                 return int64_t(v == 1 || v == 2 ? v : 0);
                                             },
                                             [](TPropertyHost& h, const TPropValue& v) {
                                                 TPositonType p {};
                                                 if (!FromValue(v, p))
                                                     return false;
                                                 // Stores through the field table's Set for DownIndex
                                                 // rather than assigning the member, unlike the
                                                 // getter's direct read.
                                                 Set(Ctl(h), TDControlFields::DownIndex, static_cast<int32_t>(p));
                                                 return true;
                                             },
                                             nullptr});
        // GUI0475 and GUI0476 share Tag, using bits 0-7 and bits 16-23; bits 8-15 and 24-31 keep
        // their values on every write.
        add(C::GUI0475, ByteOf<TTagField, 0>("GUI0475", "Tag (low byte of the low half)"));
        add(C::GUI0476, ByteOf<TTagField, 16>("GUI0476", "Tag (low byte of the high half)"));
        // Only the low byte of OffSetX or OffSetY is read and written, so a stored 300 (0x12C)
        // reads as 44, and writing 10 gives 0x10A, that is 266.
        add(C::GUI0477, ByteOf<TRowInt<TDControlFields::OffSetX>, 0>("GUI0477", "OffSetX (low byte)"));
        add(C::GUI0478, ByteOf<TRowInt<TDControlFields::OffSetY>, 0>("GUI0478", "OffSetY (low byte)"));
        // Codes 1122 to 1129 edit eight nine-grid image numbers as plain integers.
        add(C::GUI1122, GridImage<&TSizeGrid::LImage>("GUI1122", "SizeGrid.LImage"));
        add(C::GUI1123, GridImage<&TSizeGrid::CImage>("GUI1123", "SizeGrid.CImage"));
        add(C::GUI1124, GridImage<&TSizeGrid::RImage>("GUI1124", "SizeGrid.RImage"));
        add(C::GUI1125, GridImage<&TSizeGrid::LCImage>("GUI1125", "SizeGrid.LCImage"));
        add(C::GUI1126, GridImage<&TSizeGrid::RCImage>("GUI1126", "SizeGrid.RCImage"));
        add(C::GUI1127, GridImage<&TSizeGrid::DLImage>("GUI1127", "SizeGrid.DLImage"));
        add(C::GUI1128, GridImage<&TSizeGrid::DCImage>("GUI1128", "SizeGrid.DCImage"));
        add(C::GUI1129, GridImage<&TSizeGrid::DRImage>("GUI1129", "SizeGrid.DRImage"));
        // Reading gives ShowName's current text; the setter accepts any string and reports success
        // without storing it, failing only for a non-string value.
        add(C::GUI3040,
            TPropertyDescriptor {
                "GUI3040", TPropKind::Text, "string", nullptr, "ShowName", "writing has no effect",
                [](const TPropertyHost& h) -> TPropValue { return Ctl(h).ShowName.Get(); },
                [](TPropertyHost&, const TPropValue& v) { return std::holds_alternative<std::string>(v); }, nullptr});
        // GUI9000 and GUI9001 edit the same LImage and CImage members as GUI1122 and GUI1123, as a
        // 0/1 flag instead of a number.
        add(C::GUI9000, GridFlag<&TSizeGrid::LImage>("GUI9000", "SizeGrid.LImage"));
        add(C::GUI9001, GridFlag<&TSizeGrid::CImage>("GUI9001", "SizeGrid.CImage"));
        return c;
    }();
    return codes;
}

} // namespace

// The span covers the whole static array, in catalogue order.
std::span<const TPropCodeInfo> PropertyCodes()
{
    return kCodes;
}

const TPropCodeInfo& PropertyCodeInfo(TPropCode code)
{
    // Linear scan; the first entry with the code is returned.
    for (const TPropCodeInfo& info : kCodes) {
        if (info.Code == code)
            return info;
    }
    std::abort(); // every enumerator is in the catalogue
}

const TPropCodeInfo* FindPropertyCode(std::string_view name)
{
    // Case-insensitive, so "gui0461" finds GUI0461; an unknown name gives null rather than
    // aborting.
    for (const TPropCodeInfo& info : kCodes) {
        if (common::EqualsNoCase(info.Name, name))
            return &info;
    }
    return nullptr;
}

const TPropertyDescriptor* BaseCodeDescriptor(TPropCode code)
{
    // Null for any code the base map has no descriptor for; a returned pointer stays valid for the
    // rest of the program because the map is a function static.
    const auto& map = BaseCodes().ByCode;
    const auto it = map.find(code);
    return it == map.end() ? nullptr : &it->second;
}

const TPropertyDescriptor& CodeProperty(TPropCode code)
{
    // The same lookup as BaseCodeDescriptor, but a missing code ends the program instead of
    // returning null.
    const TPropertyDescriptor* d = BaseCodeDescriptor(code);
    if (d == nullptr)
        std::abort(); // a class published a code whose descriptor it must define itself
    return *d;
}

namespace {

// The number of a "#GUInnnn" item.
int AnchorNumber(std::string_view item)
{
    // Skips the four characters "#GUI" and parses the rest with atoi, e.g. "#GUI0461" gives 461;
    // the item must be at least four characters long for substr.
    return std::atoi(std::string(item.substr(4)).c_str());
}

// The dictionary's items in the order the inspector builds them: `code` for each catalogue code,
// `line` for each other line.
template<class Code, class Line>
void ForEachDictionaryItem(std::span<const TPropCodeInfo> catalogue, Code&& code, Line&& line)
{
    // Code lines come from the catalogue: "#GUInnnn" stands for that code and the catalogue's codes
    // after it up to the next code named here (so a code added to the catalogue is listed beside
    // its neighbours); "." marks a property of a value object.
    static constexpr std::string_view kOrder[] = {"#GUI0100",
                                                  "(TBaseVal)=基本属性",
                                                  ".ALEFT=X",
                                                  ".BTOP=Y",
                                                  ".CWidth=宽",
                                                  ".DHeight=高",
                                                  "#GUI0200",
                                                  "(TAniImage)=动画属性",
                                                  ".ImageVal=动画1",
                                                  ".ImageVal1=动画2",
                                                  ".ImageVal2=动画3",
                                                  "(TImageVal)=动画设置",
                                                  ".D_ImageLib=资源文件",
                                                  ".E_FaceIndex=起始编号",
                                                  ".F_ImageCount=播放数量",
                                                  ".G_OffSetX=图片偏移X",
                                                  ".H_OffSetY=图片偏移Y",
                                                  ".I_ImageTime=帧间隔",
                                                  ".J_Blend=增强渲染",
                                                  "#GUI0201",
                                                  "#GUI0202",
                                                  "(TAniImage_ChrInfo)=角色动画",
                                                  "(TAniImage1_ChrInfo)=角色动画",
                                                  ".ImageVal1_ChrInfo=角色动画",
                                                  ".ImageVal2_ChrInfo=武器动画",
                                                  ".ImageVal3_ChrInfo=激活 石化",
                                                  ".ImageVal4_ChrInfo=激活光柱",
                                                  ".boPlayStone=播放石化",
                                                  "#GUI0300",
                                                  "(TSizeGrid)=九宫格",
                                                  ".A_LImage=左上图片",
                                                  ".B_CImage=上中图片",
                                                  ".C_RImage=右上图片",
                                                  ".D_RCImage=右中图片",
                                                  ".E_DRImage=右下图片",
                                                  ".F_DCImage=中下图片",
                                                  ".G_DLImage=左下图片",
                                                  ".H_LCImage=左中图片",
                                                  ".I_CColor=背景色",
                                                  ".J_CCAlpha=透明度",
                                                  ".K_CCTop=上延申",
                                                  ".L_CCBottom=下延申",
                                                  ".M_CCLeft=左延申",
                                                  ".N_CCRight=右延申",
                                                  "#GUI0400",
                                                  "(TPositonType)=宽度类型",
                                                  "psper=百分比",
                                                  "psleft=固定像素-左",
                                                  "psright=固定像素-右",
                                                  "#GUI0500",
                                                  "ftSize9=宋体9",
                                                  "ftSize9b=宋体9粗",
                                                  "ftSize12b=宋体12粗",
                                                  "#GUI0550",
                                                  "#GUI0700",
                                                  "(TTabType)=标签类型",
                                                  "tpTop=上侧",
                                                  "tpLeft=左侧",
                                                  "#GUI1100",
                                                  "#GUI1110",
                                                  "#GUI1111",
                                                  "#GUI1114",
                                                  "#GUI1112",
                                                  "#GUI1113",
                                                  "#GUI1115",
                                                  "#GUI1120",
                                                  "#GUI1200",
                                                  "(TWidthType)=宽度类型",
                                                  "wfix=固定",
                                                  "wAdaptive=自适应",
                                                  "wfill=填充",
                                                  "#GUI1201",
                                                  "dpChatBotGrid=聊天框",
                                                  "dpLPanl=底部左侧UI",
                                                  "dpRPanl=底部右侧UI",
                                                  "dpBottom=主界面",
                                                  "#GUI3000",
                                                  "tipNo=无",
                                                  "tipName=物品名",
                                                  "tipBind=已绑定",
                                                  "tipTDesc=顶部备注",
                                                  "tipBG=背景框",
                                                  "tipStar=星级",
                                                  "tipBar=刀魂",
                                                  "tipBase=基础属性",
                                                  "tipNeed=佩戴需求",
                                                  "tipElement=元素属性",
                                                  "tipSocket=镶嵌宝石",
                                                  "tipDiy1=自定义属性",
                                                  "tipDiy2=新自定义属性",
                                                  "tipCountDown=限时装备",
                                                  "tipInsure=投保信息",
                                                  "tipSource=物品来源",
                                                  "tipDesc=底部备注"};
    // The named codes by number: each one's run ends where the next begins; the lowest also takes
    // any code below it.
    static const std::vector<int> kAnchors = [] {
        // Sorted so upper_bound can find the next anchor above any one; kOrder itself is not
        // sorted, as "#GUI1114" comes before "#GUI1112".
        std::vector<int> anchors;
        for (std::string_view item : kOrder)
            if (item.starts_with('#'))
                anchors.push_back(AnchorNumber(item));
        std::sort(anchors.begin(), anchors.end());
        return anchors;
    }();
    // Items are handled in kOrder's order; only "#" items touch the catalogue.
    for (std::string_view item : kOrder) {
        if (!item.starts_with('#')) {
            line(item);
            continue;
        }
        const int from = AnchorNumber(item);
        // E.g. with sorted anchors ..., 1112, 1113, 1114, 1115, ...: "#GUI1114" runs up to 1115,
        // so it emits only code 1114, yet in its kOrder slot before 1112; "#GUI0400" runs up to
        // 500, emitting 0400 through 0478.
        const auto next = std::upper_bound(kAnchors.begin(), kAnchors.end(), from);
        // The highest anchor, 3000, has no upper end, so its run also takes 3010 to 3040 and 9000,
        // 9001.
        const int to = next == kAnchors.end() ? std::numeric_limits<int>::max() : *next;
        // Within a run, codes come in the order of the passed catalogue.
        for (const TPropCodeInfo& info : catalogue) {
            // Compares the enumerator's integer value against the anchor numbers, so runs line up
            // only while each enumerator's value equals the digits in its name.
            const int n = static_cast<int>(info.Code);
            // The lowest anchor also collects codes below it, so a code under 100 would be listed
            // in the first run.
            if ((n >= from || from == kAnchors.front()) && n < to)
                code(info);
        }
    }
}

} // namespace

// Code items become "Name=Label", skipping codes with an empty label such as GUI0600; other items
// are copied with a leading "." removed, so ".ALEFT=X" gives "ALEFT=X" while a "(TBaseVal)=" type
// header stays whole.
std::vector<std::string> LabelDictionary(std::span<const TPropCodeInfo> catalogue)
{
    std::vector<std::string> lines;
    ForEachDictionaryItem(
        catalogue,
        [&](const TPropCodeInfo& info) {
            if (!info.Label.empty())
                lines.push_back(std::string(info.Name) + "=" + std::string(info.Label));
        },
        [&](std::string_view item) { lines.emplace_back(item.starts_with('.') ? item.substr(1) : item); });
    return lines;
}

// Lists labelled code names plus the property names of "." items, leaving out type headers and
// enumeration values. The name is the text between the dot and the first "=": for ".ALEFT=X", find
// gives 6, so substr(1, 5) is "ALEFT".
std::vector<std::string> InspectedNames(std::span<const TPropCodeInfo> catalogue)
{
    std::vector<std::string> names;
    const auto code = [&](const TPropCodeInfo& info) {
        if (!info.Label.empty())
            names.emplace_back(info.Name);
    };
    ForEachDictionaryItem(catalogue, code, [&](std::string_view item) {
        if (item.starts_with('.'))
            names.emplace_back(item.substr(1, item.find('=') - 1));
    });
    return names;
}

} // namespace uiforge
