#pragma once
// The records of a skin: component kinds, the 72-byte component record, the 56-byte file header and
// the picture entries.
#include <cstdint>
#include <string>
#include <string_view>

namespace launchsmith {

// Launcher element kinds; the value is stored in skin files.
enum TComType : std::uint8_t {
    lcBack = 0,
    lcButMin = 1,
    lcButClose = 2,
    lcButLogin = 3,
    lcButAccount = 4,
    lcButPassWord = 5,
    lcButSption = 6,
    lcButService = 7,
    lcButHome = 8,
    lcProBarMin = 9,
    lcProBarMax = 10,
    lcLabelState = 11,
    lcComBox = 12,
    lcGameList = 13,
    lcWebNotic = 14,
    lcCheckBox = 15,
    lcButtonRegPassport = 16,
    lcButtonLoginPassport = 17,
    lcButtonLogoutPassport = 18,
    lcInputBox_1 = 19,
    lcInputBox_2 = 20,
    lcInputBox_3 = 21,
    lcGameListBox = 22,
    lcRadioClassic = 23,
    lcRadioSmooth = 24,
    lcSelectGameBox_1 = 25,
    lcSelectGameBox_2 = 26,
    lcSelectGameBox_3 = 27,
    lcSelectGameBox_4 = 28,
    lcSelectGameBox_5 = 29,
};
inline constexpr int kComTypeCount = 30;

// The identifier of a kind ("lcSelectGameBox_3" for 27); a value outside the enumeration gets
// "lcUnknown" followed by its decimal value.
std::string GetCompTypeName(std::uint8_t kind);

// What the editor makes of a record of a kind.
enum class TDesignKind { None, Button, ProgressBar, Label };
TDesignKind DesignKindOf(std::uint8_t kind);

// Picture states of an element.
enum TPictureState : std::uint8_t { psNormal = 0, psHover = 1, psDown = 2, psDisabled = 3 };

// One launcher element. Texts are UTF-8 here and GBK in the file.
struct TCompInfo {
    static constexpr std::size_t kSize = 72;
    static constexpr std::size_t kNameCapacity = 30;
    static constexpr std::size_t kTextCapacity = 19;

    std::uint8_t ComType = lcBack;
    std::string sName;
    std::string sText;
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    bool MyEna = false;
    bool Checked = false;
    bool Visible = false;

    bool operator==(const TCompInfo&) const = default;
};

// Head of the skin file's body.
struct TKVImageHeader {
    static constexpr std::size_t kSize = 56;
    static constexpr std::size_t kTitleCapacity = 43;

    std::string Title; // the title bytes (the length byte clamped to the capacity)
    std::int32_t VerFlag = 0;
    std::int32_t CompCount = 0;
    std::int32_t ImageCount = 0;
};

inline constexpr std::string_view kSkinTitle = "583JSKIN";
inline constexpr std::int32_t kSkinVerFlag = 0x0ED0FFC4;

// One picture of an element: a complete picture file (PNG, JPEG, BMP...).
struct TImageBuffer {
    static constexpr std::size_t kHeadSize = 8;

    std::uint8_t ComType = lcBack;
    std::uint8_t nIndex = psNormal;
    std::string Buffer;
    std::int32_t Size = 0;

    bool operator==(const TImageBuffer&) const = default;
};

} // namespace launchsmith
