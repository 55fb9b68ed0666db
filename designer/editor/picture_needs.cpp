/*
 * Walks the manager's default records and gathers every (library, picture index) they name, each
 * with the largest size any control draws it at. Need is the single place an entry is added. It
 * drops library values outside 1 to 17 and negative indexes, clamps sizes to 1 to 2048, and merges
 * repeated keys by keeping the larger width and the larger height separately.
 */
#include "designer/editor/picture_needs.h"

#include "designer/editor/gui_manager.h"
#include "designer/editor/layout_record.h"
#include "designer/widgets/control_kinds.h"

#include <algorithm>

namespace uiforge {

namespace {

void Need(TPictureNeeds& needs, int32_t lib, int32_t index, int32_t width, int32_t height)
{
    if (lib < 1 || lib > 17 || index < 0)
        return;
    width = std::clamp(width, 1, kMaxPictureSide);
    height = std::clamp(height, 1, kMaxPictureSide);
    // operator[] makes a zero entry the first time a key is seen, so the first request sets the
    // size and later ones can only grow it. For example, 40x10 then 20x30 leaves 40x30.
    TPictureSize& size = needs[{lib, index}];
    size.Width = std::max(size.Width, width);
    size.Height = std::max(size.Height, height);
}

void NeedLayer(TPictureNeeds& needs, const TLayoutImageLayer& layer, int32_t width, int32_t height)
{
    // A count of 0 or less still asks for the first frame, and counts above 64 are cut to 64.
    const int32_t frames = std::clamp(layer.ImageCount, 1, kMaxLayerFrames);
    if (layer.ImageIdx < 0)
        return;
    for (int32_t i = 0; i < frames; ++i)
        Need(needs, layer.ImageLib, layer.ImageIdx + i, width, height);
}

} // namespace

TPictureNeeds PicturesNamedBy(const TGuiManager& manager)
{
    TPictureNeeds needs;
    const TRecordList& records = manager.DefaultRecords();
    for (std::size_t i = 0; i < records.Size(); ++i) {
        const TLayoutRecord& r = records.At(i);
        const int32_t lib = r.ImageLib();
        const int32_t w = r.Width(), h = r.Height();
        // The four button states use the record's own library and size.
        for (int32_t index : {r.FaceIndex(), r.MoveIndex(), r.DownIndex(), r.EnaIndex()})
            Need(needs, lib, index, w, h);
        for (int layer = 0; layer < TLayoutRecord::kLayerCount; ++layer)
            if (r.Layer(layer).ImageLib != 0 && r.Layer(layer).ImageCount > 0)
                NeedLayer(needs, r.Layer(layer), w, h);
        const TLayoutSizeGrid g = r.SizeGrid();
        // CColor is not among the pieces. Each piece is asked for at 16 by 16 from the record's
        // library.
        for (int32_t index : {g.LImage, g.CImage, g.RImage, g.LCImage, g.RCImage, g.DLImage, g.DCImage, g.DRImage})
            Need(needs, lib, index, kGridPieceSize, kGridPieceSize);
        // Figure blocks are read only for character-preview records, and each block uses its own
        // ImageLib.
        if (r.ControlKind() == ControlKinds::SelChrInfo)
            for (int block = 0; block < TLayoutRecord::kChrBlockCount; ++block)
                if (r.ChrLayer(block).ImageLib != 0)
                    NeedLayer(needs, r.ChrLayer(block), w, h);
    }
    return needs;
}

} // namespace uiforge
