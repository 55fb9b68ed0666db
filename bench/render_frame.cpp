// One synthetic 1024 x 768 designer frame drawn by the software engine and, in the same run, by
// QPainter on a QImage: a full-screen background, 30 blended windows of 300 x 200, 3,000
// glyph-sized quads, translucent fills and frames. Prints both frame times and their ratio.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "designer/render/dx_canvas.h"
#include "designer/render/dx_texture.h"
#include "designer/render/hge_utils.h"
#include "designer/render/soft_engine.h"
#include "designer/render/span_kernels.h"

namespace {

using namespace uiforge;

// The frame matches the 1024 x 768 screen size, and both painters draw into a target of this size.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kWindows = 30;
constexpr int kGlyphs = 3000;
constexpr int kFills = 100;
constexpr int kGlyphW = 12;
constexpr int kGlyphH = 14;
// The widest vector loops the engine may take (--vector-level).
int vectorLevel = kWidestLoops;

// The frame's pictures as straight (not premultiplied) ARGB.
uint32_t BackgroundAt(int x, int y)
{
    // x * 255 / kWidth runs from 0 to 254 (x = 1023 gives 254), a red gradient across with green
    // down the frame; blue is fixed and alpha is opaque.
    return 0xFF000000u | ((x * 255 / kWidth) << 16) | ((y * 255 / kHeight) << 8) | 0x40;
}

uint32_t WindowAt(int x, int y)
{
    // The bounds 296 and 196 are the 300 x 200 window size less 4, so a 4-pixel border is opaque
    // and the inside, at alpha 0xC0, blends.
    const bool border = x < 4 || y < 4 || x >= 296 || y >= 196;
    const uint32_t alpha = border ? 0xFF : 0xC0;
    // Masking with 0xFF keeps each channel within its byte, so x * 7 wraps rather than spilling
    // into the next channel.
    return (alpha << 24) | (uint32_t((x * 7) & 0xFF) << 16) | (uint32_t((y * 5) & 0xFF) << 8) | 0x80;
}

// A 16 x 16 grid of glyph cells; pixels opaque or clear, as an atlas holds them.
uint32_t AtlasAt(int x, int y)
{
    // Cells are 12 x 14, so 16 cells across and down give a 192 x 224 atlas; cx and cy are
    // positions within a cell.
    const int cx = x % kGlyphW, cy = y % kGlyphH;
    // Ink stays inside a 2-pixel inset of each cell and forms diagonal stripes, shifted by one
    // step per column of cells through x / kGlyphW.
    const bool ink = ((cx + cy + x / kGlyphW) % 3 == 0) && cx > 1 && cx < 10 && cy > 1 && cy < 12;
    return ink ? 0xFFFFFFFFu : 0x00000000u;
}

struct TPlacement {
    int X, Y;
};

std::vector<TPlacement> WindowPlaces()
{
    std::vector<TPlacement> v;
    for (int i = 0; i < kWindows; ++i)
        v.push_back({(i * 97) % (kWidth - 300), (i * 53) % (kHeight - 200)});
    return v;
}

// Thirty lines of a hundred glyphs, ten pixels apart, as text lies on the screens.
std::vector<TPlacement> GlyphPlaces()
{
    std::vector<TPlacement> v;
    for (int i = 0; i < kGlyphs; ++i)
        v.push_back({8 + (i % 100) * 10, 4 + (i / 100) * 25});
    return v;
}

// ---- our engine ----------------------------------------------------------------------------

struct TEngineScene {
    TEngineScene() : engine(kWidth, kHeight), textures(&engine)
    {
        // The level has to be set before the first draw, and it comes from the command line
        // through vectorLevel.
        engine.SetVectorLevel(vectorLevel);
        // The canvas has to exist before Make runs, because every texture is created on
        // canvas.get().
        canvas = std::make_unique<TDXDrawCanvas>(textures, nullptr);
        background = Make(kWidth, kHeight, D3DFMT_A8R8G8B8, BackgroundAt);
        window = Make(300, 200, D3DFMT_A8R8G8B8, WindowAt);
        atlas = Make(kGlyphW * 16, kGlyphH * 16, D3DFMT_A4R4G4B4, AtlasAt);
    }
    ~TEngineScene()
    {
        background.reset();
        window.reset();
        atlas.reset();
        canvas.reset();
    }

    std::unique_ptr<TDXImageTexture> Make(int w, int h, uint32_t format, uint32_t (*at)(int, int))
    {
        auto tex = std::make_unique<TDXImageTexture>(canvas.get());
        tex->SetSize(TPoint {w, h});
        tex->SetPatternSize(TPoint {w, h});
        tex->SetFormat(format);
        tex->SetActive(true);
        TLockInfo info;
        // Only mip level 0 is filled; if Lock fails, the texture is returned with its pixels
        // unset.
        if (tex->Lock(0, info)) {
            const int bytes = PixelFormatInfo(info.FormatIndex).Bytes;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x)
                    PackPixel(info.Bits + y * info.Pitch + x * bytes, info.FormatIndex, at(x, y));
            }
            tex->Unlock();
        }
        return tex;
    }

    void Draw(const std::vector<TPlacement>& windows, const std::vector<TPlacement>& glyphs)
    {
        engine.BeginScene();
        engine.Clear(0x00177CB0);
        canvas->Draw(0, 0, TRect {0, 0, kWidth, kHeight}, background.get(), false);
        for (const TPlacement& p : windows)
            canvas->Draw(p.X, p.Y, TRect {0, 0, 300, 200}, window.get(), true);
        for (int i = 0; i < kGlyphs; ++i) {
            // Glyphs cycle through the atlas's 256 cells: e.g. i = 300 gives cell 44, so sx = 12 *
            // 12 = 144 and sy = 2 * 14 = 28.
            const int cell = i % 256;
            const int sx = (cell % 16) * kGlyphW, sy = (cell / 16) * kGlyphH;
            canvas->DrawPart(atlas.get(), glyphs[i].X, glyphs[i].Y, sx, sy, sx + kGlyphW, sy + kGlyphH, 123, 0xFF30E0FF,
                             false, false);
        }
        for (int i = 0; i < kFills; ++i) {
            // Fill positions are bounded by the frame less 60 and 30, so every fill and its frame
            // stay inside the 1024 x 768 target.
            const int x = (i * 71) % (kWidth - 60), y = (i * 29) % (kHeight - 30);
            canvas->FillRectAlpha(TRect {x, y, x + 51, y + 21}, 0x00402010, 0x80);
            canvas->FrameRect(x, y, x + 50, y + 20, 0x0000FFFF);
        }
        engine.EndScene();
    }

    TSoftEngine engine;
    TTextureUnit textures;
    std::unique_ptr<TDXDrawCanvas> canvas;
    std::unique_ptr<TDXImageTexture> background, window, atlas;
};

// ---- QPainter ------------------------------------------------------------------------------

QImage MakeImage(int w, int h, uint32_t (*at)(int, int))
{
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(img.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = at(x, y);
    }
    // The image is built as straight ARGB, like the engine's source, then converted once to the
    // frame's premultiplied format, so the conversion stays outside the timed draws.
    return img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The atlas pre-tinted with the glyph colour: QPainter has no vertex colour to modulate with.
uint32_t TintedAtlasAt(int x, int y)
{
    // Clear atlas pixels stay 0 and ink pixels, all ones, take the mask's value.
    return AtlasAt(x, y) & 0xFF30E0FFu;
}

struct TQtScene {
    TQtScene()
        : frame(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied),
          background(MakeImage(kWidth, kHeight, BackgroundAt)),
          window(MakeImage(300, 200, WindowAt)),
          atlas(MakeImage(kGlyphW * 16, kGlyphH * 16, TintedAtlasAt))
    {}

    void Draw(const std::vector<TPlacement>& windows, const std::vector<TPlacement>& glyphs)
    {
        QPainter p(&frame);
        // Source mode copies without blending, for the clear and the full-screen background;
        // blending starts with SourceOver below.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(frame.rect(), QColor(0x17, 0x7C, 0xB0));
        p.drawImage(0, 0, background);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        for (const TPlacement& w : windows)
            p.drawImage(w.X, w.Y, window);
        for (int i = 0; i < kGlyphs; ++i) {
            const int cell = i % 256;
            p.drawImage(glyphs[i].X, glyphs[i].Y, atlas, (cell % 16) * kGlyphW, (cell / 16) * kGlyphH, kGlyphW,
                        kGlyphH);
        }
        const QColor fill(0x10, 0x20, 0x40, 0x80);
        p.setPen(QColor(0xFF, 0xFF, 0x00));
        for (int i = 0; i < kFills; ++i) {
            const int x = (i * 71) % (kWidth - 60), y = (i * 29) % (kHeight - 30);
            p.fillRect(x, y, 50, 20, fill);
            p.drawRect(x, y, 50, 20);
        }
        // The painter is ended inside Draw, so the frame is complete before the benchmark touches
        // its bits.
        p.end();
    }

    QImage frame, background, window, atlas;
};

void BM_SoftEngineFrame(benchmark::State& state)
{
    // Each scene is built outside the timed loop, so texture and image creation cost nothing in
    // the frame time.
    TEngineScene scene;
    const auto windows = WindowPlaces();
    const auto glyphs = GlyphPlaces();
    for (auto _ : state) {
        scene.Draw(windows, glyphs);
        benchmark::DoNotOptimize(scene.engine.FrameBuffer());
    }
}
BENCHMARK(BM_SoftEngineFrame)->Unit(benchmark::kMillisecond);

void BM_QPainterFrame(benchmark::State& state)
{
    TQtScene scene;
    const auto windows = WindowPlaces();
    const auto glyphs = GlyphPlaces();
    for (auto _ : state) {
        scene.Draw(windows, glyphs);
        benchmark::DoNotOptimize(scene.frame.constBits());
    }
}
BENCHMARK(BM_QPainterFrame)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration for the closing comparison.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            // GetAdjustedRealTime is in the benchmark's own unit, here milliseconds for both,
            // which the closing printf relies on; aggregate rows are skipped.
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                Times[r.run_name.function_name].push_back(r.GetAdjustedRealTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double Median(const std::string& name) const
    {
        auto it = Times.find(name);
        if (it == Times.end() || it->second.empty())
            return 0;
        std::vector<double> v = it->second;
        std::sort(v.begin(), v.end());
        // This takes the middle value of the sorted times, or the mean of the two middle ones when
        // the count is even.
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }
    std::map<std::string, std::vector<double>> Times;
};

} // namespace

int main(int argc, char** argv)
{
    // Repeated and interleaved, so that both painters meet the same load of a shared machine;
    // arguments given on the command line come later and win.
    std::vector<char*> args {argv[0]};
    std::string repetitions = "--benchmark_repetitions=7", interleave = "--benchmark_enable_random_interleaving=true";
    args.push_back(repetitions.data());
    args.push_back(interleave.data());
    // --vector-level=N (0 SSE2, 1 AVX2) caps the engine's loops, to compare the tiers.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // The flag is taken out before Initialize, which would otherwise reject it as
        // unrecognised; 15 is the length of "--vector-level=", and a non-number gives atoi's 0.
        if (arg.rfind("--vector-level=", 0) == 0) {
            vectorLevel = std::atoi(arg.c_str() + 15);
            continue;
        }
        args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.Median("BM_SoftEngineFrame");
    const double qt = reporter.Median("BM_QPainterFrame");
    // A ratio needs both medians, and a benchmark left out by a filter reports 0.
    if (ours > 0 && qt > 0) {
        std::printf("frame (median): engine %.3f ms, QPainter %.3f ms, engine/QPainter = %.2f\n", ours, qt, ours / qt);
    }
    benchmark::Shutdown();
    return 0;
}
