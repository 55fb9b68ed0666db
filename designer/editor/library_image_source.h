#pragma once
// The image libraries of the set as the controls ask for them: value n (1 to 17) answers from
// slot n - 1, looked up at every call since opening may put a JPK twin in a WZL slot's place.
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "designer/editor/image_library_set.h"
#include "designer/render/dx_texture.h"
#include "designer/widgets/image_source.h"

namespace uiforge {

// The pictures the controls asked of libraries that are not open, by slot, and which slots were
// reported already.
struct TMissingPictures {
    std::array<std::set<int32_t>, kImageLibraryCount> Indexes;
    std::array<bool, kImageLibraryCount> Reported {};
};

class TLibraryImageSource : public TImageSource {
public:
    TLibraryImageSource(const TImageLibrarySet& set, int slot, TMissingPictures* missing)
        : set_(set), slot_(slot), missing_(missing)
    {}
    TDXTexture* GetCachedImage(int32_t index, int32_t& px, int32_t& py) override
    {
        TKVBaseImages* lib = set_.Library(slot_);
        if (lib == nullptr || !lib->Opened()) {
            if (missing_ != nullptr && !missing_->Reported[std::size_t(slot_)])
                missing_->Indexes[std::size_t(slot_)].insert(index);
            return nullptr;
        }
        return lib->GetCachedImage(index, px, py);
    }

private:
    const TImageLibrarySet& set_;
    int slot_;
    TMissingPictures* missing_;
};

// A library that could not give the pictures asked of it (UTF-8).
struct TMissingLibraryReport {
    std::string FileName; // without its folder
    std::string Line; // the whole file path and the pictures that could not be drawn
};

// One source per slot, for the layout manager's image-library hook.
class TLibraryImageSources {
public:
    explicit TLibraryImageSources(const TImageLibrarySet& set)
        : set_(set), sources_ {Make(set, &missing_, std::make_index_sequence<kImageLibraryCount>())}
    {}
    TLibraryImageSources(const TLibraryImageSources&) = delete;
    TLibraryImageSources& operator=(const TLibraryImageSources&) = delete;

    // Value n, 1 to 17; none for any other value.
    TImageSource* Source(int32_t n)
    {
        return n >= 1 && n <= kImageLibraryCount ? &sources_[std::size_t(n - 1)] : nullptr;
    }

    // One report for each library that was asked for pictures while it is not open, once per
    // library. Empty when nothing is new.
    std::vector<TMissingLibraryReport> TakeMissingLibraryReports();

private:
    template<std::size_t... I>
    static std::array<TLibraryImageSource, kImageLibraryCount>
    Make(const TImageLibrarySet& set, TMissingPictures* missing, std::index_sequence<I...>)
    {
        return {TLibraryImageSource(set, int(I), missing)...};
    }
    const TImageLibrarySet& set_;
    TMissingPictures missing_;
    std::array<TLibraryImageSource, kImageLibraryCount> sources_;
};

} // namespace uiforge
