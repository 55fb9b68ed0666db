#pragma once
// The image libraries of the set as the controls ask for them: value n (1 to 17) answers from
// slot n - 1, looked up at every call since opening may put a JPK twin in a WZL slot's place.
#include <array>
#include <cstdint>
#include <utility>

#include "designer/app/image_library_set.h"
#include "designer/render/dx_texture.h"
#include "designer/widgets/image_source.h"

namespace uiforge {

class TLibraryImageSource : public TImageSource {
public:
    TLibraryImageSource(const TImageLibrarySet& set, int slot) : set_(set), slot_(slot) {}
    TDXTexture* GetCachedImage(int32_t index, int32_t& px, int32_t& py) override
    {
        TKVBaseImages* lib = set_.Library(slot_);
        return lib != nullptr ? lib->GetCachedImage(index, px, py) : nullptr;
    }

private:
    const TImageLibrarySet& set_;
    int slot_;
};

// One source per slot, for the layout manager's image-library hook.
class TLibraryImageSources {
public:
    explicit TLibraryImageSources(const TImageLibrarySet& set)
        : sources_ {Make(set, std::make_index_sequence<kImageLibraryCount>())}
    {}
    // Value n, 1 to 17; none for any other value.
    TImageSource* Source(int32_t n)
    {
        return n >= 1 && n <= kImageLibraryCount ? &sources_[std::size_t(n - 1)] : nullptr;
    }

private:
    template<std::size_t... I>
    static std::array<TLibraryImageSource, kImageLibraryCount> Make(const TImageLibrarySet& set,
                                                                    std::index_sequence<I...>)
    {
        return {TLibraryImageSource(set, int(I))...};
    }
    std::array<TLibraryImageSource, kImageLibraryCount> sources_;
};

} // namespace uiforge
