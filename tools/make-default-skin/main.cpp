// Draws the launcher maker's default skin and the skin editor's placeholder picture, and writes
// them as "<out>/Default.JSkin" and "<out>/placeholder.png". Runs at build time; every picture is
// drawn here, so the output is the same on every run.
#include "launcher/skin_editor/jskin.h"
#include "launcher/skin_editor/png_picture.h"
#include "launcher/skin_editor/skin_tables.h"

#include "common/atomic_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using launchsmith::TCompInfo;

// Colour channels are meant to stay in 0..255: Mix does not clamp its result, so only Scale keeps
// a channel in range.
struct Rgb {
    int r, g, b;
};

// Blends each channel linearly and rounds: t = 0 gives `a`, t = 1 gives `b`. For example,
// {28,44,78} and {8,10,20} at t = 0.5 give {18,27,49}.
Rgb Mix(Rgb a, Rgb b, double t)
{
    return {static_cast<int>(std::lround(a.r + (b.r - a.r) * t)), static_cast<int>(std::lround(a.g + (b.g - a.g) * t)),
            static_cast<int>(std::lround(a.b + (b.b - a.b) * t))};
}

Rgb Scale(Rgb c, double f)
{
    // Multiplies each channel and clamps it to 0..255. For example, {170,60,50} times 1.6 gives
    // {255,96,80}, because 272 is clipped.
    auto s = [f](int v) { return std::clamp(static_cast<int>(std::lround(v * f)), 0, 255); };
    return {s(c.r), s(c.g), s(c.b)};
}

// A row-major buffer of packed ARGB pixels that starts fully transparent (all zero); the drawing
// calls paint opaque pixels over it, and Png encodes the buffer as it stands.
class Picture {
public:
    Picture(int width, int height) : width_(width), height_(height), pixels_(std::size_t(width) * height, 0) {}

    void Put(int x, int y, Rgb c, int alpha = 255)
    {
        // Points outside the picture are dropped, so shapes may run past the edges without harm.
        if (x < 0 || y < 0 || x >= width_ || y >= height_)
            return;
        // Packs alpha into the top byte, then red, green and blue; with the default alpha the
        // pixel is opaque.
        pixels_[std::size_t(y) * width_ + x] =
            (std::uint32_t(alpha) << 24) | (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | std::uint32_t(c.b);
    }
    // Vertical gradient over a rectangle.
    void Gradient(int x, int y, int w, int h, Rgb top, Rgb bottom)
    {
        for (int j = 0; j < h; ++j) {
            // The colour runs from `top` on the first row to `bottom` on the last; a one-row band
            // takes `top` alone and avoids dividing by zero.
            const Rgb c = Mix(top, bottom, h > 1 ? double(j) / (h - 1) : 0.0);
            for (int i = 0; i < w; ++i)
                Put(x + i, y + j, c);
        }
    }
    void Frame(int x, int y, int w, int h, Rgb c)
    {
        // Draws a one-pixel outline: the top and bottom rows first, then the left and right
        // columns.
        for (int i = 0; i < w; ++i) {
            Put(x + i, y, c);
            Put(x + i, y + h - 1, c);
        }
        for (int j = 0; j < h; ++j) {
            Put(x, y + j, c);
            Put(x + w - 1, y + j, c);
        }
    }
    // Rounded corners: the corner pixels outside a radius-r arc become transparent.
    void RoundCorners(int r)
    {
        // Tests the centre of each pixel in an r×r corner square against a circle centred on the
        // square's inner corner, and mirrors the result to all four corners. With r = 4, three
        // pixels per corner are cleared: (0,0), (1,0) and (0,1).
        for (int j = 0; j < r; ++j) {
            for (int i = 0; i < r; ++i) {
                const double dx = r - i - 0.5;
                const double dy = r - j - 0.5;
                if (dx * dx + dy * dy > double(r) * r) {
                    Clear(i, j);
                    Clear(width_ - 1 - i, j);
                    Clear(i, height_ - 1 - j);
                    Clear(width_ - 1 - i, height_ - 1 - j);
                }
            }
        }
    }
    void Line(int x0, int y0, int x1, int y1, Rgb c, int thickness)
    {
        // Steps once per pixel along the longer axis, and integer division places the other
        // coordinate. Equal ends give one point.
        const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int s = 0; s <= steps; ++s) {
            const int x = x0 + (steps ? (x1 - x0) * s / steps : 0);
            const int y = y0 + (steps ? (y1 - y0) * s / steps : 0);
            // Thickness grows rightwards and downwards from each point, so a 2-pixel line is two
            // pixels wide whatever its slope.
            for (int t = 0; t < thickness; ++t) {
                Put(x + t, y, c);
                Put(x, y + t, c);
            }
        }
    }
    std::string Png() const { return launchsmith::EncodePng(pixels_, width_, height_); }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    // Unlike Put, Clear writes without a bounds check; RoundCorners keeps its indices inside the
    // picture.
    void Clear(int x, int y) { pixels_[std::size_t(y) * width_ + x] = 0; }

    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
};

// The background: a dark sky gradient with sunk panels where the server list, the notice box and
// the bottom bar lie.
std::string DrawBackground(const TCompInfo& back, std::span<const TCompInfo> comps)
{
    Picture p(back.Width, back.Height);
    // The sky fills the whole picture first. The next gradient then repaints the top 36 rows as a
    // lighter title band.
    p.Gradient(0, 0, p.Width(), p.Height(), {28, 44, 78}, {8, 10, 20});
    p.Gradient(0, 0, p.Width(), 36, {60, 78, 120}, {30, 40, 70});
    p.Frame(0, 0, p.Width(), p.Height(), {150, 130, 80});
    p.Frame(2, 2, p.Width() - 4, p.Height() - 4, {90, 78, 50});
    for (const TCompInfo& c : comps) {
        // Only list and notice components get a sunk panel, and its frame sits one pixel outside
        // the component's rectangle.
        if (c.ComType == launchsmith::lcGameList || c.ComType == launchsmith::lcWebNotic) {
            p.Gradient(c.Left, c.Top, c.Width, c.Height, {16, 20, 34}, {24, 30, 48});
            p.Frame(c.Left - 1, c.Top - 1, c.Width + 2, c.Height + 2, {120, 104, 66});
        }
    }
    // The bottom bar has a fixed place: from row 500, 150 rows high, with 20-pixel side margins.
    // Rows beyond the picture are dropped by Put.
    p.Gradient(20, 500, p.Width() - 40, 150, {40, 34, 24}, {20, 16, 10});
    p.Frame(20, 500, p.Width() - 40, 150, {150, 130, 80});
    return p.Png();
}

// One button face in one state: hover is lighter, pressed darker and shifted by a pixel.
std::string DrawButton(const TCompInfo& c, int state)
{
    static const Rgb kHues[] = {{0, 0, 0},      {90, 110, 150}, {170, 60, 50},  {200, 150, 40}, {60, 140, 90},
                                {60, 120, 170}, {130, 90, 160}, {50, 150, 150}, {170, 110, 60}};
    // The hue is chosen by component kind, and kinds of 9 or more fall back to entry 1.
    const Rgb hue = kHues[c.ComType < 9 ? c.ComType : 1];
    // State 0 is normal (factor 1.0), state 1 is hover (1.25) and state 2 is pressed (0.75).
    const double light = state == 1 ? 1.25 : state == 2 ? 0.75 : 1.0;
    const int shift = state == 2 ? 1 : 0;
    Picture p(c.Width, c.Height);
    // With hue {170,60,50} in state 0, the face runs from {221,78,65} at the top to {102,36,30} at
    // the bottom.
    p.Gradient(0, 0, c.Width, c.Height, Scale(hue, 1.3 * light), Scale(hue, 0.6 * light));
    // The dark outer edge ignores the state, while the inner highlight follows it.
    p.Frame(0, 0, c.Width, c.Height, Scale(hue, 0.35));
    p.Frame(1, 1, c.Width - 2, c.Height - 2, Scale(hue, 1.6 * light));
    const Rgb mark {235, 230, 215};
    const int w = c.Width;
    const int h = c.Height;
    if (c.ComType == launchsmith::lcButMin) {
        p.Line(7 + shift, h / 2 + 3 + shift, w - 9 + shift, h / 2 + 3 + shift, mark, 2);
    } else if (c.ComType == launchsmith::lcButClose) {
        p.Line(7 + shift, 7 + shift, w - 9 + shift, h - 9 + shift, mark, 2);
        p.Line(w - 9 + shift, 7 + shift, 7 + shift, h - 9 + shift, mark, 2);
    } else {
        // A plate in the middle of the face, where the launcher writes its caption.
        const int pw = w * 3 / 4;
        // The plate is three quarters of the face's width and at most a fifth of its height,
        // capped at 24 rows, and it is centred on the face.
        const int ph = std::min(h / 5, 24);
        p.Gradient((w - pw) / 2 + shift, (h - ph) / 2 + shift, pw, ph, Scale(hue, 0.45 * light),
                   Scale(hue, 0.3 * light));
        p.Frame((w - pw) / 2 + shift, (h - ph) / 2 + shift, pw, ph, Scale(mark, 0.8));
    }
    // The radius is at most 4 and at most a quarter of the width or height, so the four corner
    // squares never overlap and stay inside the picture.
    p.RoundCorners(std::min({4, w / 4, h / 4}));
    return p.Png();
}

std::string DrawProgressBar(int width, int height)
{
    Picture p(width, height);
    p.Gradient(0, 0, width, height, {120, 220, 120}, {30, 120, 40});
    p.Frame(0, 0, width, height, {20, 60, 20});
    return p.Png();
}

// The placeholder that new buttons get in the editor: a grey plate with a cross.
std::string DrawPlaceholder()
{
    Picture p(launchsmith::kPlaceholderWidth, launchsmith::kPlaceholderHeight);
    p.Gradient(0, 0, p.Width(), p.Height(), {200, 200, 200}, {150, 150, 150});
    p.Frame(0, 0, p.Width(), p.Height(), {90, 90, 90});
    p.Line(1, 1, p.Width() - 2, p.Height() - 2, {120, 120, 120}, 1);
    p.Line(p.Width() - 2, 1, 1, p.Height() - 2, {120, 120, 120}, 1);
    return p.Png();
}

void Usage(std::FILE* to)
{
    std::fprintf(to, "usage: make-default-skin OUTPUT_FOLDER\n"
                     "\n"
                     "Draws the launcher maker's default skin and the skin editor's placeholder picture\n"
                     "and writes OUTPUT_FOLDER/Default.JSkin and OUTPUT_FOLDER/placeholder.png (the build\n"
                     "runs it; the output is the same on every run).\n");
}

} // namespace

int main(int argc, char** argv)
{
    // Help is given only when it is the sole argument.
    if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
        Usage(stdout);
        return 0;
    }
    // Never a folder named like an option.
    if (argc != 2 || argv[1][0] == '-') {
        Usage(stderr);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    try {
        std::filesystem::create_directories(out);
        // The first component sets the background picture's size, and every component is added to
        // the skin before any picture.
        const std::span<const TCompInfo> comps = launchsmith::DefaultSkinComps();
        auto skin = launchsmith::TJSkin::FromFile(out / "Default.JSkin");
        for (const TCompInfo& c : comps)
            skin->AddComp(c);

        // Pictures in their fixed order: background, four states of each button kind 1 to 8 (the
        // disabled state repeats the pressed one), then one shared picture for both progress bars.
        skin->AddImage(launchsmith::lcBack, 0, DrawBackground(comps[0], comps));
        for (std::uint8_t kind = launchsmith::lcButMin; kind <= launchsmith::lcButHome; ++kind) {
            // The first component of each button kind gives that kind's face size.
            const auto it =
                std::find_if(comps.begin(), comps.end(), [&](const TCompInfo& c) { return c.ComType == kind; });
            std::string pressed;
            for (int state = 0; state < 3; ++state) {
                const std::string png = DrawButton(*it, state);
                skin->AddImage(kind, static_cast<std::uint8_t>(state), png);
                if (state == 2)
                    pressed = png;
            }
            // Index 3 receives the pressed picture again.
            skin->AddImage(kind, 3, pressed);
        }
        // A single 216×17 picture serves both the minimum and the maximum bar.
        const std::string bar = DrawProgressBar(216, 17);
        skin->AddImage(launchsmith::lcProBarMin, 0, bar);
        skin->AddImage(launchsmith::lcProBarMax, 0, bar);

        skin->WriteImage(out / "Default.JSkin");
        std::string error;
        // The skin is written first; if the placeholder cannot be saved, the program reports the
        // error and exits with 1.
        if (!common::SaveFileAtomic(out / "placeholder.png", DrawPlaceholder(), common::FileAccess::Normal, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make-default-skin: %s\n", e.what());
        return 1;
    }
    return 0;
}
