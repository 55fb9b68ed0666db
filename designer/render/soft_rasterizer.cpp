/*
 * Rasterizes quads, triangles and lines into a 32-bit frame buffer and blends each pixel into it.
 * DrawQuad sends quads whose edges and texture coordinates line up with the axes to
 * DrawAxisAligned, and splits every other quad into two triangles for DrawTriangle.
 * DrawAxisAligned first builds a texel map for each axis in the reused cols_ and rows_ members. It
 * then takes one of three paths: the scalar ReferencePixel loop, a fused AVX2 rectangle kernel, or
 * chunked fetch, shade and blend span kernels that work through buffer_. DrawLine cuts far-off
 * lines down, hands one-colour level or upright lines to DrawAxisAligned, and walks all other
 * lines cell by cell.
 */
#include "designer/render/soft_rasterizer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "designer/render/hge_utils.h"
#include "designer/render/span_kernels.h"

namespace uiforge {

namespace {

// floor and ceil for values held within +-1e9 (no library call on the hot path).
int64_t FloorOf(double v)
{
    // The clamp keeps the cast to int64_t in range. The cast rounds toward zero, so a negative
    // value with a fraction is lowered by one: -2.5 casts to -2, and -2.5 < -2 then gives -3.
    v = std::clamp(v, -1e9, 1e9);
    const int64_t i = static_cast<int64_t>(v);
    return v < static_cast<double>(i) ? i - 1 : i;
}

// First pixel whose centre is at or right of the edge (edges far off the frame are pulled in).
int64_t FirstCovered(double edge)
{
    // This equals ceil(edge - 0.5), the first index whose centre x + 0.5 is at or past the edge.
    // Edge 3.5 gives -floor(-3) = 3, so a centre exactly on the edge counts. Edge 3.6 gives
    // -floor(-3.1) = 4.
    return -FloorOf(0.5 - edge);
}

// Interpolates each of the four bytes on its own from a to b by t, rounding to nearest and
// clamping to 0..255. For example, t = 0.5 between channel values 0 and 255 gives lround(127.5) =
// 128.
uint32_t LerpColor(uint32_t a, uint32_t b, double t)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double ca = (a >> shift) & 0xFF;
        const double cb = (b >> shift) & 0xFF;
        const long v = std::lround(ca + (cb - ca) * t);
        out |= static_cast<uint32_t>(std::clamp<long>(v, 0, 255)) << shift;
    }
    return out;
}

// Texel index of each pixel along one axis; false when nothing is covered. An unscaled span
// whose texels all lie on the surface is marked contiguous and gets no table.
bool MapAxis(double p0, double p1, double t0, double t1, int32_t texSize, int32_t limit, TAxisMap& map)
{
    // Non-finite edges give no span. Texture coordinates are checked only when a texture size is
    // given, because the untextured path never reads them.
    if (!std::isfinite(p0) || !std::isfinite(p1))
        return false;
    if (texSize != 0 && (!std::isfinite(t0) || !std::isfinite(t1)))
        return false;
    // The edges and texture coordinates are swapped together, so each coordinate stays with its
    // edge and a flipped quad maps the same texels. Its texel span then runs backwards, so it
    // misses both whole-pixel shortcuts below and takes the table.
    if (p0 > p1) {
        std::swap(p0, p1);
        std::swap(t0, t1);
    }
    const int32_t maxIndex = std::max(texSize - 1, 0);
    // base is the texel position, counted in texels, at the first edge.
    const double base = t0 * texSize;
    if (texSize == 0) {
        // Untextured: only the covered pixels matter.
        const int64_t a = std::max<int64_t>(FirstCovered(p0), 0), b = std::min<int64_t>(FirstCovered(p1), limit);
        if (a >= b)
            return false;
        map.First = static_cast<int32_t>(a);
        map.Count = static_cast<int32_t>(b - a);
        map.Contiguous = true;
        map.Start = 0;
        return true;
    }
    // Whole-pixel edges and an unscaled, unflipped texture span: pure integer work.
    if (std::fabs(p0) < 1e9 && std::fabs(p1) < 1e9 && std::fabs(base) < 1e9) {
        const int64_t ip0 = static_cast<int64_t>(p0), ip1 = static_cast<int64_t>(p1);
        const int64_t ibase = static_cast<int64_t>(base);
        // This path is taken only when both edges and base are whole numbers and the span covers
        // as many texels as pixels. Example: p0 = -3, p1 = 5, base = 10 on a 32-texel axis with t1
        // * 32 = 18, and a large limit. Pixels 0..4 are covered, and pixel 0 samples texel 10 + 0
        // - (-3) = 13. The general formula gives the same value: floor(10 + 3.5) = 13.
        if (double(ip0) == p0 && double(ip1) == p1 && double(ibase) == base && t1 * texSize - base == p1 - p0) {
            const int64_t a = std::max<int64_t>(ip0, 0), b = std::min<int64_t>(ip1, limit);
            if (a >= b)
                return false;
            const int64_t first = ibase + a - ip0;
            // The run must stay inside the surface. If it does not, the table below clamps each
            // index to the edge instead.
            if (first >= 0 && first + (b - a - 1) <= maxIndex) {
                map.First = static_cast<int32_t>(a);
                map.Count = static_cast<int32_t>(b - a);
                map.Contiguous = true;
                map.Start = static_cast<int32_t>(first);
                return true;
            }
        }
    }
    int64_t a = FirstCovered(p0);
    int64_t b = FirstCovered(p1);
    a = std::max<int64_t>(a, 0);
    b = std::min<int64_t>(b, limit);
    if (a >= b)
        return false;
    map.First = static_cast<int32_t>(a);
    map.Count = static_cast<int32_t>(b - a);
    // Unlike the integer path, p1 may have a fraction here. A span that ends part way into a pixel
    // still avoids the table, as long as its first edge and base are whole numbers.
    const bool whole = std::fabs(base) < 1e9 && std::fabs(p0) < 1e9 && base == double(FloorOf(base)) &&
                       p0 == double(FloorOf(p0)) && t1 * texSize - base == p1 - p0;
    if (whole) {
        // s = base + i + 0.5 - p0 falls on base + i - p0 exactly.
        const double first = base + static_cast<double>(a) - p0;
        const double last = first + static_cast<double>(b - a - 1);
        if (first >= 0 && last <= maxIndex) {
            map.Contiguous = true;
            map.Start = static_cast<int32_t>(first);
            return true;
        }
    }
    map.Contiguous = false;
    // The table holds one entry per covered pixel. A map that is reused keeps its vector capacity
    // from earlier calls.
    map.Table.resize(static_cast<size_t>(b - a));
    // p1 > p0 here, because equal edges give a == b and have already returned above, so the
    // divisor is a positive width. scale is texels per pixel, and it is negative for a flipped
    // texture.
    const double scale = (t1 - t0) / (p1 - p0) * texSize;
    for (int64_t i = a; i < b; ++i) {
        const double s = base + (static_cast<double>(i) + 0.5 - p0) * scale;
        // Each pixel samples at its centre and takes the nearest texel, clamped to the surface.
        // With base 0, p0 0 and scale 2, pixel 3 reads floor(3.5 * 2) = 7.
        map.Table[static_cast<size_t>(i - a)] = static_cast<int32_t>(std::clamp<int64_t>(FloorOf(s), 0, maxIndex));
    }
    // Clamped edges can still leave a run of consecutive texels.
    bool run = true;
    for (size_t i = 1; i < map.Table.size() && run; ++i)
        run = map.Table[i] == map.Table[0] + static_cast<int32_t>(i);
    map.Contiguous = run;
    // Start is set even when the run is not contiguous; in that case At reads the table instead.
    map.Start = map.Table[0];
    return true;
}

// floor(s) as a texel index; values off the surface (or not numbers, from texture coordinates that
// are not) only need to stay off it, since FetchTexel clamps to the edge.
int32_t TexelIndex(double s)
{
    // The negated test also sends NaN to 0, because every comparison with NaN is false.
    if (!(s >= 0))
        return 0;
    // The cap keeps the int32_t cast defined, and FetchTexel then clamps the index to the last
    // texel.
    return s >= 1e9 ? 1000000000 : static_cast<int32_t>(s);
}

double Edge(double ax, double ay, double bx, double by, double px, double py)
{
    // Twice the signed area of triangle a, b, p. Its sign says on which side of the line from a to
    // b the point p lies. For any point, the three values taken against a triangle's edges add up
    // to that triangle's own Edge value.
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// Tie rule for pixel centres exactly on an edge: of the two triangles that share an edge,
// exactly one takes it.
bool OwnsEdge(double dx, double dy)
{
    // After DrawTriangle fixes their winding, two triangles that share an edge walk it in opposite
    // directions. So dy changes sign between them, or dx does for a level edge, and exactly one of
    // the two passes this test.
    return dy > 0 || (dy == 0 && dx < 0);
}

} // namespace

bool CoversTarget(const THGEQuad& q, int32_t width, int32_t height)
{
    const THGEVertex* v = q.v;
    // This is the same alignment test as in DrawQuad, texture coordinates included, so a quad that
    // passes would also be drawn by DrawAxisAligned.
    const bool axisAligned = v[0].y == v[1].y && v[3].y == v[2].y && v[0].x == v[3].x && v[1].x == v[2].x &&
                             v[0].tx == v[3].tx && v[1].tx == v[2].tx && v[0].ty == v[1].ty && v[3].ty == v[2].ty;
    if (!axisAligned)
        return false;
    for (float c : {v[0].x, v[1].x, v[0].y, v[3].y}) {
        if (!std::isfinite(c))
            return false;
    }
    const double left = std::min(v[0].x, v[1].x), right = std::max(v[0].x, v[1].x);
    const double top = std::min(v[0].y, v[3].y), bottom = std::max(v[0].y, v[3].y);
    // FirstCovered(right) is the first column not covered, so a value >= width means column width
    // - 1 is covered. For width 100, left 0 and right 100 give 0 and 100, and the test passes.
    return FirstCovered(left) <= 0 && FirstCovered(right) >= width && FirstCovered(top) <= 0 &&
           FirstCovered(bottom) >= height;
}

uint32_t FetchTexel(const TSurface* texture, int32_t x, int32_t y)
{
    if (texture == nullptr)
        return 0xFFFFFFFFu;
    // A format of zero bytes, or an empty surface, reads as opaque white, the same as no surface
    // at all.
    const int32_t bytes = PixelFormatInfo(texture->FormatIndex).Bytes;
    if (bytes == 0 || texture->Width <= 0 || texture->Height <= 0)
        return 0xFFFFFFFFu;
    x = std::clamp(x, 0, texture->Width - 1);
    y = std::clamp(y, 0, texture->Height - 1);
    // Pitch is in bytes per row. The clamped x and y keep the read inside the surface.
    return UnpackPixel(texture->Bits.data() + static_cast<size_t>(y) * texture->Pitch + x * bytes,
                       texture->FormatIndex);
}

void TSoftRasterizer::DrawQuad(const TRasterTarget& target, const TBlendState& state, const TSurface* texture,
                               const THGEQuad& q)
{
    const THGEVertex* v = q.v;
    // Vertices 0 to 1 and 3 to 2 form the two level edges, and 0 to 3 and 1 to 2 the two upright
    // ones. The texture coordinates must follow the same pattern, because the axis path maps tx by
    // x alone and ty by y alone.
    const bool axisAligned = v[0].y == v[1].y && v[3].y == v[2].y && v[0].x == v[3].x && v[1].x == v[2].x &&
                             v[0].tx == v[3].tx && v[1].tx == v[2].tx && v[0].ty == v[1].ty && v[3].ty == v[2].ty;
    if (axisAligned) {
        DrawAxisAligned(target, state, texture, q);
        return;
    }
    // Both triangles share the diagonal from vertex 0 to vertex 2. The edge tie rule in
    // DrawTriangle draws the pixel centres on that diagonal only once.
    DrawTriangle(target, state, texture, v[0], v[1], v[2]);
    DrawTriangle(target, state, texture, v[0], v[2], v[3]);
}

void TSoftRasterizer::DrawAxisAligned(const TRasterTarget& target, const TBlendState& state, const TSurface* texture,
                                      const THGEQuad& q)
{
    const THGEVertex* v = q.v;
    // Without a texture the axes carry no texel positions (size 0).
    const int32_t texW = texture ? std::max(texture->Width, 1) : 0;
    const int32_t texH = texture ? std::max(texture->Height, 1) : 0;
    // An empty span on either axis draws nothing. cols_ and rows_ persist between calls, so their
    // tables reuse storage.
    if (!MapAxis(v[0].x, v[1].x, v[0].tx, v[1].tx, texW, target.Width, cols_))
        return;
    if (!MapAxis(v[0].y, v[3].y, v[0].ty, v[3].ty, texH, target.Height, rows_))
        return;
    const int32_t x0 = cols_.First, y0 = rows_.First;
    const int32_t width = cols_.Count, height = rows_.Count;

    const bool oneColor = v[0].col == v[1].col && v[0].col == v[2].col && v[0].col == v[3].col;
    const bool usable = texture == nullptr ||
                        (PixelFormatInfo(texture->FormatIndex).Bytes > 0 && texture->Width > 0 && texture->Height > 0);
    // The scalar path is taken in reference mode, for per-vertex colours (which the span kernels
    // cannot interpolate), and for textures the kernels cannot read.
    if (reference_ || !oneColor || !usable) {
        // Four colours blend bilinearly over the rectangle, at pixel centres.
        const double left = std::min(v[0].x, v[1].x), right = std::max(v[0].x, v[1].x);
        const double top = std::min(v[0].y, v[3].y), bottom = std::max(v[0].y, v[3].y);
        const bool flipX = v[0].x > v[1].x, flipY = v[0].y > v[3].y;
        for (int32_t j = 0; j < height; ++j) {
            uint32_t* dst = target.Pixels + static_cast<size_t>(y0 + j) * target.Stride + x0;
            // fy is the fraction of the way from the top edge to the pixel centre: with top 10 and
            // bottom 14, row 10 gives 0.5 / 4 = 0.125. A flipped quad measures from vertex 0's
            // side instead, so v[0].col stays at vertex 0.
            double fy = bottom > top ? (y0 + j + 0.5 - top) / (bottom - top) : 0.0;
            fy = std::clamp(flipY ? 1.0 - fy : fy, 0.0, 1.0);
            for (int32_t i = 0; i < width; ++i) {
                uint32_t color = v[0].col;
                if (!oneColor) {
                    double fx = right > left ? (x0 + i + 0.5 - left) / (right - left) : 0.0;
                    fx = std::clamp(flipX ? 1.0 - fx : fx, 0.0, 1.0);
                    // Interpolates along the edges from vertex 0 to 1 and from 3 to 2 by fx, then
                    // between those two results by fy.
                    color = LerpColor(LerpColor(v[0].col, v[1].col, fx), LerpColor(v[3].col, v[2].col, fx), fy);
                }
                dst[i] = ReferencePixel(state, FetchTexel(texture, cols_.At(i), rows_.At(j)), color, dst[i]);
            }
        }
        return;
    }

    const uint32_t color = v[0].col;
    const TTexelSource source = TexelSourceOf(texture);
    const bool contiguous = cols_.Contiguous;
    // A fused kernel exists only for some states and formats. A null result falls back to the span
    // loop below.
    if (const TFusedRow fused = SelectFusedRow(state, source, contiguous, color, wide_)) {
        TFusedRect rect;
        rect.Dest = target.Pixels + static_cast<size_t>(y0) * target.Stride + x0;
        rect.DestStride = target.Stride;
        rect.Bits = texture ? texture->Bits.data() : nullptr;
        rect.Pitch = texture ? texture->Pitch : 0;
        rect.RowTable = rows_.Contiguous ? nullptr : rows_.Table.data();
        rect.RowStart = rows_.Start;
        rect.Cols = contiguous ? nullptr : cols_.Table.data();
        rect.ColStart = cols_.Start;
        rect.Width = width;
        rect.Height = height;
        // Room counts the frame pixels from x0 to the right edge of the row. The kernel uses it to
        // decide when it may read and write whole eight-pixel groups past the rectangle and still
        // stay inside that row.
        rect.Room = target.Width - x0;
        rect.Lut = source.Lut;
        rect.Vertex = color;
        if (source.Kind == TFetchKind::Argb4444) {
            // The valid flag is needed because nibblesVertex_ starts at 0, which is a real colour,
            // before any table has been built.
            if (nibblesVertex_ != color || !nibblesValid_) {
                MakeModulatedNibbles(color, nibbles_);
                nibblesVertex_ = color;
                nibblesValid_ = true;
            }
            rect.Nibbles = nibbles_;
        }
        fused(rect);
        return;
    }
    const TShadeSpan shade = SelectShade(state, color, wide_);
    const TBlendSpan blend = SelectBlend(state, wide_);
    // Rows are processed in chunks of kSpanChunk pixels, so the scratch buffer stays that size for
    // any width.
    buffer_.resize(kSpanChunk);
    for (int32_t j = 0; j < height; ++j) {
        uint32_t* dst = target.Pixels + static_cast<size_t>(y0 + j) * target.Stride + x0;
        const uint8_t* row =
            texture ? texture->Bits.data() + static_cast<size_t>(rows_.At(j)) * texture->Pitch : nullptr;
        for (int32_t i = 0; i < width; i += kSpanChunk) {
            const int32_t n = std::min(kSpanChunk, width - i);
            const uint32_t* texels = FetchTexels(source, row, contiguous ? cols_.Start + i : 0,
                                                 contiguous ? nullptr : cols_.Table.data() + i, n, buffer_.data());
            if (shade != nullptr) {
                // FetchTexels can return a pointer straight into the texture row. Shading in place
                // there would change the texture, so the texels are copied into the buffer first.
                if (texels != buffer_.data()) {
                    std::copy(texels, texels + n, buffer_.data());
                    texels = buffer_.data();
                }
                shade(buffer_.data(), n, color);
            }
            // When no shading is needed, blend may read the texels directly from the surface.
            blend(dst + i, texels, n);
        }
    }
}

void TSoftRasterizer::DrawTriangle(const TRasterTarget& target, const TBlendState& state, const TSurface* texture,
                                   const THGEVertex& a, const THGEVertex& b0, const THGEVertex& c0)
{
    const THGEVertex* b = &b0;
    const THGEVertex* c = &c0;
    double area = Edge(a.x, a.y, b->x, b->y, c->x, c->y);
    if (area == 0 || !std::isfinite(area))
        return;
    // Swapping b and c makes the winding positive. Points inside then give three non-negative edge
    // values, whatever order the caller gave the vertices in.
    if (area < 0) {
        std::swap(b, c);
        area = -area;
    }
    const double minX = std::min({double(a.x), double(b->x), double(c->x)});
    const double maxX = std::max({double(a.x), double(b->x), double(c->x)});
    const double minY = std::min({double(a.y), double(b->y), double(c->y)});
    const double maxY = std::max({double(a.y), double(b->y), double(c->y)});
    const int64_t px0 = std::max<int64_t>(FirstCovered(minX), 0);
    // The scan goes one column and one row past the last centre the box can hold. The edge tests
    // below reject any pixel that lies outside.
    const int64_t px1 = std::min<int64_t>(FirstCovered(maxX) + 1, target.Width);
    const int64_t py0 = std::max<int64_t>(FirstCovered(minY), 0);
    const int64_t py1 = std::min<int64_t>(FirstCovered(maxY) + 1, target.Height);
    // Without a texture the size is 1; FetchTexel returns white in that case anyway.
    const int32_t texW = texture ? std::max(texture->Width, 1) : 1;
    const int32_t texH = texture ? std::max(texture->Height, 1) : 1;
    const bool ownBC = OwnsEdge(c->x - b->x, c->y - b->y);
    const bool ownCA = OwnsEdge(a.x - c->x, a.y - c->y);
    const bool ownAB = OwnsEdge(b->x - a.x, b->y - a.y);
    for (int64_t py = py0; py < py1; ++py) {
        uint32_t* dst = target.Pixels + static_cast<size_t>(py) * target.Stride;
        const double cy = static_cast<double>(py) + 0.5;
        for (int64_t px = px0; px < px1; ++px) {
            const double cx = static_cast<double>(px) + 0.5;
            const double w0 = Edge(b->x, b->y, c->x, c->y, cx, cy);
            const double w1 = Edge(c->x, c->y, a.x, a.y, cx, cy);
            const double w2 = Edge(a.x, a.y, b->x, b->y, cx, cy);
            if (w0 < 0 || w1 < 0 || w2 < 0)
                continue;
            // Centres that lie exactly on an edge are kept only for the edges this triangle owns.
            if ((w0 == 0 && !ownBC) || (w1 == 0 && !ownCA) || (w2 == 0 && !ownAB))
                continue;
            // l0 weights vertex a because w0 is measured against the opposite edge, b to c. The
            // three weights add up to 1.
            const double l0 = w0 / area, l1 = w1 / area, l2 = w2 / area;
            const double u = l0 * a.tx + l1 * b->tx + l2 * c->tx;
            const double t = l0 * a.ty + l1 * b->ty + l2 * c->ty;
            uint32_t color = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const double ch =
                    l0 * ((a.col >> shift) & 0xFF) + l1 * ((b->col >> shift) & 0xFF) + l2 * ((c->col >> shift) & 0xFF);
                color |= static_cast<uint32_t>(std::clamp<long>(std::lround(ch), 0, 255)) << shift;
            }
            // Texture coordinates are scaled by the surface size and floored to the nearest texel,
            // so u = 0.5 on a 64-texel surface reads column 32.
            const uint32_t texel = FetchTexel(texture, TexelIndex(u * texW), TexelIndex(t * texH));
            dst[px] = ReferencePixel(state, texel, color, dst[px]);
        }
    }
}

void TSoftRasterizer::DrawLine(const TRasterTarget& target, const TBlendState& state, uint32_t color1, uint32_t color2,
                               float x1, float y1, float x2, float y2)
{
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return;
    // A line reaching far beyond the frame is first cut to a box just around it.
    const double reach = 4.0 * (target.Width + target.Height + 2);
    if (std::fabs(x1) > reach || std::fabs(y1) > reach || std::fabs(x2) > reach || std::fabs(y2) > reach) {
        // The cut box is one pixel larger than the frame on every side. T0 and T1 are positions
        // along the segment. They give both the new ends and the colours at those ends, so the
        // gradient stays where it was on the full line.
        const auto cut = CutSegment(x1, y1, x2, y2, -1.0, -1.0, target.Width + 1.0, target.Height + 1.0);
        if (!cut)
            return;
        const double t0 = cut->T0, t1 = cut->T1;
        const double ddx = double(x2) - x1, ddy = double(y2) - y1;
        const uint32_t c1 = LerpColor(color1, color2, t0), c2 = LerpColor(color1, color2, t1);
        DrawLine(target, state, c1, c2, float(x1 + ddx * t0), float(y1 + ddy * t0), float(x1 + ddx * t1),
                 float(y1 + ddy * t1));
        return;
    }
    const int64_t cx1 = static_cast<int64_t>(std::floor(x1)), cy1 = static_cast<int64_t>(std::floor(y1));
    const int64_t cx2 = static_cast<int64_t>(std::floor(x2)), cy2 = static_cast<int64_t>(std::floor(y2));
    // Lines run between cells, each end in the cell of its floored coordinates. A line that starts
    // and ends in one cell has no steps and draws nothing, because the end cell is excluded.
    const int64_t dx = std::llabs(cx2 - cx1), dy = std::llabs(cy2 - cy1);
    const int64_t steps = std::max(dx, dy);
    if (steps == 0)
        return;
    if (color1 == color2 && (dx == 0 || dy == 0)) {
        // A level or upright line in one colour is a one-pixel-wide rectangle of the same cells.
        const int64_t left = dx == 0 ? cx1 : cx2 > cx1 ? cx1 : cx2 + 1;
        const int64_t top = dy == 0 ? cy1 : cy2 > cy1 ? cy1 : cy2 + 1;
        const int64_t right = dx == 0 ? cx1 + 1 : left + dx;
        const int64_t bottom = dy == 0 ? cy1 + 1 : top + dy;
        THGEQuad q;
        const float xs[4] = {float(left), float(right), float(right), float(left)};
        const float ys[4] = {float(top), float(top), float(bottom), float(bottom)};
        for (int k = 0; k < 4; ++k) {
            q.v[k].x = xs[k];
            q.v[k].y = ys[k];
            q.v[k].col = color1;
        }
        // With no texture and whole-number edges, DrawAxisAligned covers exactly these cells.
        DrawAxisAligned(target, state, nullptr, q);
        return;
    }
    const int64_t sx = cx2 > cx1 ? 1 : -1, sy = cy2 > cy1 ? 1 : -1;
    // Cells outside the frame are skipped, not walked: the walk is capped by the frame.
    int64_t x = cx1, y = cy1;
    // err starts at dx - dy. Each step moves along x, y or both, whichever keeps the walk closest
    // to the line.
    int64_t err = dx - dy;
    // The loop runs steps times. It plots the first cell and each cell up to the one before the
    // second end.
    for (int64_t i = 0; i < steps; ++i) {
        if (x >= 0 && y >= 0 && x < target.Width && y < target.Height) {
            uint32_t* p = target.Pixels + static_cast<size_t>(y) * target.Stride + x;
            // Cell i takes the colour at fraction i / steps, so the last cell drawn stops one step
            // short of color2.
            const uint32_t color = color1 == color2 ? color1 : LerpColor(color1, color2, double(i) / double(steps));
            *p = ReferencePixel(state, 0xFFFFFFFFu, color, *p);
        }
        const int64_t e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 < dx) {
            err += dx;
            y += sy;
        }
    }
}

} // namespace uiforge
