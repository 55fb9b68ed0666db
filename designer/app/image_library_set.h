#pragma once
// The designer's seventeen image libraries by slot (6 JPK packages, 11 WZL libraries): made when
// the designer window is created, opened from the game client's folders at the render start
// (a WZL library gives way to its JPK twin when JpkList.txt lists one), freed at its end.

#include <array>
#include <cstdint>
#include <memory>

#include "designer/app/designer_settings.h"
#include "designer/render/kv_base_images.h"

namespace uiforge {

// Library names of widgets and layout records (stored as a byte); slot n - 1 serves value n.
enum class TImageLib : uint8_t {
    csNone,
    Jpk_NewopUI,
    Jpk_NewUI1,
    Jpk_NewUI2,
    Jpk_NewUI3,
    Jpk_NewUI4,
    Jpk_NewUI5,
    wzl_Prguse,
    wzl_Prguse2,
    wzl_Prguse3,
    wzl_NewopUI,
    wzl_ui_common,
    wzl_ui_n,
    wzl_ui1,
    wzl_ui2,
    wzl_ui3,
    wzl_nselect,
    Wzl_ChrSel,
};

constexpr int kImageLibraryCount = 17;
constexpr int kFirstWzlSlot = 6;

// File name of a WZL slot before opening ("Data\Prguse.wzl" ...).
std::string_view WzlSlotFileName(int slot);

class TImageLibrarySet {
public:
    TImageLibrarySet(const TDesignerSettings& settings, const TJpkPasswordList& passwords,
                     TTickSource tick = MonotonicTick);
    ~TImageLibrarySet();
    TImageLibrarySet(const TImageLibrarySet&) = delete;
    TImageLibrarySet& operator=(const TImageLibrarySet&) = delete;

    void CreateImageLibraries();
    void InitImageLibraries();
    void OpenImageLibrary(int slot);
    void FreeImageLibraries();

    TKVBaseImages* Library(int slot) const;
    // The library of a TImageLib value; nil for csNone or a value out of range.
    TKVBaseImages* Library(TImageLib lib) const;
    // The JpkList.txt entry each slot was opened with (-1 when none).
    int32_t PasswordIndex(int slot) const;

private:
    const TDesignerSettings& settings_;
    const TJpkPasswordList& passwords_;
    TTickSource tick_;
    std::array<std::unique_ptr<TKVBaseImages>, kImageLibraryCount> libraries_;
    std::array<int32_t, kImageLibraryCount> passwordIndex_ {};
};

// The program's image libraries; nil until the program sets them up.
extern TImageLibrarySet* GImageLibraries;

} // namespace uiforge
