#pragma once
// The value objects through which a control shows groups of its settings as one expandable
// property in the inspector. Most read and write fields of their control; TImageVal and
// TSizeGrid carry data of their own. Each is created and freed by its control.

#include <array>
#include <cstdint>
#include <functional>
#include <utility>

#include "designer/render/hge_types.h"
#include "designer/widgets/field_row.h"
#include "designer/widgets/property_table.h"
#include "designer/widgets/widget_types.h"

namespace uiforge {

class TDControl;
class TDImage;

// Base of the value objects that act on their control.
class TControlVal : public TPropertyHost {
public:
    explicit TControlVal(TDControl* control) : control_(control) {}
    TDControl& Control() const { return *control_; }

private:
    TDControl* control_;
};

// GUI0100: the drawing rectangle. Its setters store the drawing values as they are, without
// moving the anchor position.
class TBaseVal : public TControlVal {
public:
    using TControlVal::TControlVal;
    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }
};

// One animation layer.
class TImageVal : public TPropertyHost {
public:
    explicit TImageVal(TDControl* control);
    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }

    int32_t ALeft = 0;
    int32_t BTop = 0;
    int32_t ImageIdx = 0; // first frame (-1 = layer off)
    int32_t ImageCount = 0;
    int32_t OffSetX = 0;
    int32_t OffSetY = 0;
    int32_t ImageTime = 0; // milliseconds per frame; negative: a step at every paint
    bool Blend = false;
    TDrawMode DrawMode = TDrawMode::HGE_Add;
    TImageLib ImageLib = TImageLib::csNone;

    // Frame counter and the tick of the last step.
    int32_t Frame = 0;
    uint32_t LastTick = 0;
};

namespace TImageValFields {
inline constexpr auto ALeft = FieldRow(&TImageVal::ALeft, "ALeft").Publish();
inline constexpr auto BTop = FieldRow(&TImageVal::BTop, "BTop").Publish();
inline constexpr auto ImageIdx = FieldRow(&TImageVal::ImageIdx, "ImageIdx").Publish();
inline constexpr auto ImageCount = FieldRow(&TImageVal::ImageCount, "ImageCount").Publish();
inline constexpr auto OffSetX = FieldRow(&TImageVal::OffSetX, "OffSetX").Publish();
inline constexpr auto OffSetY = FieldRow(&TImageVal::OffSetY, "OffSetY").Publish();
inline constexpr auto ImageTime = FieldRow(&TImageVal::ImageTime, "ImageTime").Publish();
inline constexpr auto Blend = FieldRow(&TImageVal::Blend, "Blend").Publish();
inline constexpr auto DrawMode = FieldRow(&TImageVal::DrawMode, "DrawMode").Publish();
inline constexpr auto ImageLib = FieldRow(&TImageVal::ImageLib, "ImageLib").Publish();
} // namespace TImageValFields

class TBaseImage : public TControlVal {
public:
    using TControlVal::TControlVal;
    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }
};

// GUI0200: the control's three layers.
class TAniImage : public TControlVal {
public:
    using TControlVal::TControlVal;
    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }
};

// GUI0300: the nine-image frame.
class TSizeGrid : public TControlVal {
public:
    using TControlVal::TControlVal;
    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }

    int32_t LImage = -1;
    int32_t CImage = -1;
    int32_t RImage = -1;
    int32_t LCImage = -1;
    uint32_t CColor = 0xFFFFFF;
    int32_t RCImage = -1;
    int32_t DLImage = -1;
    int32_t DCImage = -1;
    int32_t DRImage = -1;
    uint8_t CCAlpha = 255;
    uint8_t CCTop = 0;
    uint8_t CCBottom = 0;
    uint8_t CCLeft = 0;
    uint8_t CCRight = 0;
};

// The frame's own fields; the chat frame keeps its centre fill in the layout record.
namespace TSizeGridFields {
inline constexpr auto LImage = FieldRow(&TSizeGrid::LImage, "LImage").Publish();
inline constexpr auto CImage = FieldRow(&TSizeGrid::CImage, "CImage").Publish();
inline constexpr auto RImage = FieldRow(&TSizeGrid::RImage, "RImage").Publish();
inline constexpr auto LCImage = FieldRow(&TSizeGrid::LCImage, "LCImage").Publish();
inline constexpr auto CColor = FieldRow(&TSizeGrid::CColor, "CColor").Color().Publish();
inline constexpr auto RCImage = FieldRow(&TSizeGrid::RCImage, "RCImage").Publish();
inline constexpr auto DLImage = FieldRow(&TSizeGrid::DLImage, "DLImage").Publish();
inline constexpr auto DCImage = FieldRow(&TSizeGrid::DCImage, "DCImage").Publish();
inline constexpr auto DRImage = FieldRow(&TSizeGrid::DRImage, "DRImage").Publish();
inline constexpr auto CCAlpha = FieldRow(&TSizeGrid::CCAlpha, "CCAlpha").At(LayoutSlots::CCAlpha).Publish();
inline constexpr auto CCTop = FieldRow(&TSizeGrid::CCTop, "CCTop").At(LayoutSlots::CCTop).Publish();
inline constexpr auto CCBottom = FieldRow(&TSizeGrid::CCBottom, "CCBottom").At(LayoutSlots::CCBottom).Publish();
inline constexpr auto CCLeft = FieldRow(&TSizeGrid::CCLeft, "CCLeft").At(LayoutSlots::CCLeft).Publish();
inline constexpr auto CCRight = FieldRow(&TSizeGrid::CCRight, "CCRight").At(LayoutSlots::CCRight).Publish();
} // namespace TSizeGridFields

class TSlice9 : public TControlVal {
public:
    using TControlVal::TControlVal;
    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }
};

// Bottom-up coordinates.
class TLuaBaseVal : public TControlVal {
public:
    using TControlVal::TControlVal;
    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }
};

// Base of the image widget's three setting groups.
class TImageWidgetVal : public TPropertyHost {
public:
    explicit TImageWidgetVal(TDImage* image) : image_(image) {}
    TDImage& Image() const { return *image_; }

private:
    TDImage* image_;
};

// The image widget's frame animation: first frame, frame count, milliseconds per frame, loop
// count, hide when done.
class TImgFrames : public TImageWidgetVal {
public:
    using TImageWidgetVal::TImageWidgetVal;
    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }
};

// Item display on the image widget: item image number and count share the animation's fields;
// five flag bits; the colour is the widget's Tag.
class TImgItemShow : public TImageWidgetVal {
public:
    using TImageWidgetVal::TImageWidgetVal;
    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }
};

// Art text on the image widget: the text, the character size (kept in the widget's Tag) and the
// first character of the art font.
class TImgArtText : public TImageWidgetVal {
public:
    using TImageWidgetVal::TImageWidgetVal;
    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }
};

// The stone-effect flag of a figure, read and written through the cell that keeps it.
struct TPlayStoneFlag {
    std::function<bool()> Get;
    std::function<void(bool)> Set;
};

// GUI0201: one figure of the character preview cell, four layers and the stone-effect flag,
// all owned by the cell.
class TAniImage_ChrInfo : public TPropertyHost {
public:
    TAniImage_ChrInfo(const std::array<TImageVal*, 4>& layers, TPlayStoneFlag playStone)
        : layers_(layers), playStone_(std::move(playStone))
    {}
    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }

    // Layer 1 to 4.
    TImageVal* Layer(int n) const { return layers_.at(static_cast<size_t>(n - 1)); }
    bool PlayStone() const { return playStone_.Get(); }
    void SetPlayStone(bool value) { playStone_.Set(value); }

private:
    std::array<TImageVal*, 4> layers_;
    TPlayStoneFlag playStone_;
};

// GUI0202: the other figure; the same properties under its own class name.
class TAniImage1_ChrInfo : public TAniImage_ChrInfo {
public:
    using TAniImage_ChrInfo::TAniImage_ChrInfo;
    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }
};

} // namespace uiforge
