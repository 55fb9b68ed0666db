#pragma once
// The pictures the built screens ask the image libraries for: every (library, index) that a
// control's default record names, with the size it is drawn at. A sample client made from this
// list shows every screen whole.
#include <cstdint>
#include <map>
#include <utility>

namespace uiforge {

class TGuiManager;

struct TPictureSize {
    int32_t Width = 0;
    int32_t Height = 0;
    bool operator==(const TPictureSize&) const = default;
};

// Key: library value (1 to 17) and picture index. The size is the largest a control asks for.
using TPictureNeeds = std::map<std::pair<int32_t, int32_t>, TPictureSize>;

// Sizes of the pieces a nine-image frame is drawn from, and of animation frames of a layer.
inline constexpr int32_t kGridPieceSize = 16;
inline constexpr int32_t kMaxLayerFrames = 64;
inline constexpr int32_t kMaxPictureSide = 2048;

TPictureNeeds PicturesNamedBy(const TGuiManager& manager);

} // namespace uiforge
