#pragma once
// The designer's seventeen image libraries by slot (6 JPK packages, 11 WZL libraries): made when
// the designer window is created, opened from the game client's folders at the render start
// (a WZL library gives way to its JPK twin when JpkList.txt lists one), freed at its end.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "designer/editor/designer_settings.h"
#include "designer/render/kv_base_images.h"
#include "designer/widgets/widget_types.h"

namespace uiforge {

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
    // Opens every slot; its pictures are decoded into `textures` (which outlives the set's
    // libraries or FreeImageLibraries runs first).
    void InitImageLibraries(TTextureUnit& textures);
    void OpenImageLibrary(int slot);
    void FreeImageLibraries();

    TKVBaseImages* Library(int slot) const;
    // The library of a TImageLib value; nil for csNone or a value out of range.
    TKVBaseImages* Library(TImageLib lib) const;
    // The file a slot reads (as stored), or would read when it is not set up.
    std::string LibraryFileName(int slot) const;
    // The JpkList.txt entry each slot was opened with (-1 when none).
    int32_t PasswordIndex(int slot) const;

private:
    const TDesignerSettings& settings_;
    const TJpkPasswordList& passwords_;
    TTickSource tick_;
    TTextureUnit* textures_ = nullptr;
    std::array<std::unique_ptr<TKVBaseImages>, kImageLibraryCount> libraries_;
    std::array<int32_t, kImageLibraryCount> passwordIndex_ {};
};

} // namespace uiforge
