// Writes a small sample game-client folder for MicroDepot, UiForge and tests: JPK and WZL libraries
// with pictures drawn by code, map and sound files, the four resource lists and a Config.ini, and
// the designer's library set with its working folder UiForge/.
//
//   make-sample-client DIR [--password TEXT]
//   make-sample-client DIR --designer-only
//
// The lists name the files by their full paths and Config.ini's SearchDir is DIR, so MicroDepot
// started in DIR serves everything under the keys \data\..., \map\..., \wav\....
// --designer-only writes again only what the designer draws from (the screens' pictures in
// Prguse.wzl and the designer's library set) and leaves MicroDepot's settings, its lists and every
// other file as they are: a newer tool draws the pictures of new screens, while the operator may
// have saved settings in the folder. Every file is written beside its name and renamed into place,
// so a MicroDepot serving the folder keeps reading whole libraries.
#include "common/atomic_file.h"
#include "common/byte_io.h"
#include "common/cipher_keys.h"
#include "common/program_options.h"
#include "common/text_lines.h"
#include "designer/editor/gui_manager.h"
#include "designer/editor/picture_needs.h"
#include "designer/render/default_palette.h"
#include "designer/screens/all_screens.h"
#include "designer/screens/scenes/scene_screens.h"
#include "designer/widgets/d_control.h"
#include "resource_server/server_constants.h"
#include "tests/fixtures/jpk_writer.h"
#include "tests/fixtures/picture_rows.h"
#include "tests/fixtures/wzl_writer.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using fixtures::Picture;
using fixtures::Rgba;

namespace {

constexpr std::string_view kDefaultSamplePassword = "sample-wclient-pass";
constexpr std::string_view kIconsPassword = "sample-icons-pass";

constexpr Rgba kClear {0, 0, 0, 0};
constexpr Rgba kBlack {0, 0, 0, 255};
constexpr Rgba kWhite {255, 255, 255, 255};
constexpr Rgba kRed {220, 30, 40, 255};
constexpr Rgba kGold {240, 190, 40, 255};
constexpr Rgba kGreen {40, 160, 60, 255};
constexpr Rgba kBrown {120, 70, 30, 255};
constexpr Rgba kBlue {40, 90, 200, 255};
constexpr Rgba kGrey {150, 150, 150, 255};

Rgba Mix(Rgba a, Rgba b, double t)
{
    auto m = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

// --- Files -------------------------------------------------------------------------------

void CreateParent(const fs::path& path)
{
    if (path.has_parent_path())
        fs::create_directories(path.parent_path());
}

void SaveFile(const fs::path& path, std::string_view bytes)
{
    CreateParent(path);
    std::string error;
    if (!common::SaveFileAtomic(path, bytes, common::FileAccess::Normal, &error))
        throw std::runtime_error("cannot write " + path.string() + ": " + error);
}

void SaveJpk(const fs::path& path, const fixtures::JpkPackage& package)
{
    SaveFile(path, fixtures::BuildJpk(package).Bytes);
}

// The library and its index beside it (".wzx"), renamed into place together.
void SaveWzl(const fs::path& path, const fixtures::WzlLibrary& library)
{
    const fixtures::WzlBuilt built = fixtures::BuildWzl(library);
    fs::path wzx = path;
    wzx.replace_extension(".wzx");
    CreateParent(path);
    std::string error;
    if (!common::SaveFilesAtomic({{path, built.Wzl}, {wzx, built.Wzx}}, common::FileAccess::Normal, &error))
        throw std::runtime_error("cannot write " + path.string() + ": " + error);
}

// --- Pictures ----------------------------------------------------------------------------

Picture Button(int w, int h, const std::string& label, Rgba face)
{
    Picture p(w, h, face);
    p.FillRect(0, 0, w, 2, Mix(face, kWhite, 0.6));
    p.FillRect(0, 0, 2, h, Mix(face, kWhite, 0.6));
    p.FillRect(0, h - 2, w, 2, Mix(face, kBlack, 0.5));
    p.FillRect(w - 2, 0, 2, h, Mix(face, kBlack, 0.5));
    const int scale = h >= 28 ? 2 : 1;
    p.Text((w - Picture::TextWidth(label, scale)) / 2, (h - 7 * scale) / 2, label, scale, kWhite);
    return p;
}

Picture Heart(int w, int h, Rgba background)
{
    Picture p(w, h, background);
    const double r = w / 4.0;
    p.FillCircle(r, r + 1, r, kRed);
    p.FillCircle(3 * r, r + 1, r, kRed);
    p.FillTriangle(0.3, r + 2, w - 0.3, r + 2, w / 2.0, h - 1, kRed);
    p.FillCircle(r - 1, r - 1, r / 3, Mix(kRed, kWhite, 0.6));
    return p;
}

Picture Banner(int w, int h, const std::string& text)
{
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        p.FillRect(0, y, w, 1, Mix(kBlue, Rgba {10, 20, 60, 255}, double(y) / h));
    p.FillRect(0, 0, w, 1, kGold);
    p.FillRect(0, h - 1, w, 1, kGold);
    p.Text((w - Picture::TextWidth(text, 2)) / 2, (h - 14) / 2, text, 2, kGold);
    return p;
}

Picture Smiley(int size)
{
    Picture p(size, size, kClear);
    const double c = size / 2.0;
    p.FillCircle(c, c, c - 1, kGold);
    p.Ring(c, c, c - 2.5, c - 1, Mix(kGold, kBlack, 0.5));
    p.FillEllipse(c - size / 6.0, c - size / 8.0, size / 14.0, size / 9.0, kBlack);
    p.FillEllipse(c + size / 6.0, c - size / 8.0, size / 14.0, size / 9.0, kBlack);
    for (int i = 0; i <= 20; ++i) {
        const double a = 0.15 * M_PI + 0.7 * M_PI * i / 20;
        p.FillCircle(c + std::cos(a) * size / 4.0, c + std::sin(a) * size / 4.0, 1.3, kBlack);
    }
    return p;
}

Picture Sword(int w, int h)
{
    Picture p(w, h, kClear);
    const double cx = w / 2.0;
    p.FillTriangle(cx - 3, h * 0.62, cx + 3, h * 0.62, cx, 1, Rgba {210, 215, 225, 255});
    p.Line(cx, 4, cx, h * 0.6, 1, kWhite);
    p.FillRect(1, static_cast<int>(h * 0.62), w - 2, 3, kGold);
    p.FillRect(static_cast<int>(cx) - 2, static_cast<int>(h * 0.62) + 3, 4, h / 4, kBrown);
    p.FillCircle(cx, h - 3, 2.5, kGold);
    return p;
}

Picture Coin(int size)
{
    Picture p(size, size, kClear);
    const double c = size / 2.0;
    p.FillCircle(c, c, c - 0.5, Mix(kGold, kBrown, 0.35));
    p.FillCircle(c, c, c - 2.5, kGold);
    p.Text(static_cast<int>(c) - 2, static_cast<int>(c) - 3, "G", 1, Mix(kGold, kBrown, 0.6));
    return p;
}

Picture Potion(int w, int h)
{
    Picture p(w, h, kClear);
    const double cx = w / 2.0;
    p.FillRect(static_cast<int>(cx) - 2, 1, 5, 4, kBrown);
    p.FillRect(static_cast<int>(cx) - 2, 5, 5, h / 4, Rgba {200, 220, 235, 255});
    p.FillCircle(cx, h * 0.66, w / 2.0 - 0.5, Rgba {200, 220, 235, 255});
    p.FillCircle(cx, h * 0.68, w / 2.0 - 2.5, kRed);
    p.FillCircle(cx - 3, h * 0.6, 1.5, kWhite);
    return p;
}

Picture Tree(int w, int h)
{
    Picture p(w, h, kClear);
    p.FillRect(w / 2 - 3, h * 2 / 3, 6, h / 3, kBrown);
    p.FillTriangle(w / 2.0, 1, 1, h * 0.45, w - 1, h * 0.45, kGreen);
    p.FillTriangle(w / 2.0, h * 0.2, 1, h * 0.7, w - 1, h * 0.7, Mix(kGreen, kBlack, 0.2));
    return p;
}

Picture Shield(int w, int h, const std::string& text)
{
    Picture p(w, h, kClear);
    p.FillRect(2, 2, w - 4, h - 4, Rgba {40, 40, 70, 230});
    p.FillRect(2, 2, w - 4, 2, kGold);
    p.FillRect(2, h - 4, w - 4, 2, kGold);
    p.FillRect(2, 2, 2, h - 4, kGold);
    p.FillRect(w - 4, 2, 2, h - 4, kGold);
    p.Text((w - Picture::TextWidth(text, 3)) / 2, (h - 21) / 2, text, 3, kGold);
    return p;
}

Picture Star(int size)
{
    Picture p(size, size, kBlack);
    const double c = size / 2.0;
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double r = i % 2 == 0 ? c - 1 : c * 0.42;
        pts.emplace_back(c + r * std::cos(a), c + r * std::sin(a));
    }
    for (int i = 0; i < 10; ++i) {
        auto [x0, y0] = pts[i];
        auto [x1, y1] = pts[(i + 1) % 10];
        p.FillTriangle(c, c, x0, y0, x1, y1, kGold);
    }
    return p;
}

Picture Sun(int size)
{
    Picture p(size, size, kClear);
    const double c = size / 2.0;
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        p.Line(c + std::cos(a) * c * 0.55, c + std::sin(a) * c * 0.55, c + std::cos(a) * (c - 1),
               c + std::sin(a) * (c - 1), 2, kGold);
    }
    p.FillCircle(c, c, c * 0.45, Rgba {250, 210, 50, 255});
    return p;
}

Picture Moon(int size)
{
    Picture p(size, size, kClear);
    const double c = size / 2.0;
    p.FillCircle(c, c, c - 2, Rgba {230, 230, 200, 255});
    p.FillCircle(c + c * 0.45, c - c * 0.25, c - 3, kClear);
    return p;
}

// --- Libraries ---------------------------------------------------------------------------

fixtures::WzlImage Wzl16(const Picture& p, bool zip, int16_t px, int16_t py)
{
    fixtures::WzlImage img;
    img.BitMode = 5;
    img.Width = static_cast<int16_t>(p.Width());
    img.Height = static_cast<int16_t>(p.Height());
    img.Px = px;
    img.Py = py;
    img.Zip = zip;
    img.Data = fixtures::Rows565BottomUp(p);
    return img;
}

fixtures::WzlImage WzlAlpha(const Picture& p, int16_t px, int16_t py)
{
    fixtures::WzlImage img = Wzl16(p, true, px, py);
    img.Data = fixtures::WzlAlphaForm(p);
    return img;
}

fixtures::WzlImage Wzl8(const Picture& p, bool zip)
{
    fixtures::WzlImage img;
    img.BitMode = 3;
    img.Width = static_cast<int16_t>(p.Width());
    img.Height = static_cast<int16_t>(p.Height());
    img.Zip = zip;
    img.Data = fixtures::Rows8BitBottomUp(p);
    return img;
}

fixtures::JpkImage Jpk32(const Picture& p, const std::string& path, bool alpha, bool zip)
{
    fixtures::JpkImage img;
    img.BitCount = 32;
    img.Zip = zip;
    img.Width = static_cast<int16_t>(p.Width());
    img.Height = static_cast<int16_t>(p.Height());
    img.Alpha = alpha;
    img.Pixels = fixtures::Rows32BottomUp(p) + (alpha ? fixtures::AlphaPlaneBottomUp(p) : std::string());
    img.Path = path;
    return img;
}

fixtures::JpkImage Jpk24(const Picture& p, const std::string& path)
{
    fixtures::JpkImage img = Jpk32(p, path, false, true);
    img.BitCount = 24;
    img.Pixels = fixtures::Rows24BottomUp(p);
    return img;
}

// The client's default palette, which the designer maps 8-bit pictures through.
const std::vector<Rgba>& ClientPalette()
{
    static const std::vector<Rgba> palette = [] {
        std::vector<Rgba> p;
        for (uint32_t c : uiforge::DefaultPalette())
            p.push_back(Rgba {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), 255});
        return p;
    }();
    return palette;
}

// Any bit count the designer decodes: 8 (palette indexes), 16 (R5G6B5), 24, 32; an alpha plane
// after the rows when `alpha`.
fixtures::JpkImage JpkBits(int bits, const Picture& p, const std::string& path, bool alpha, bool zip)
{
    fixtures::JpkImage img = Jpk32(p, path, false, zip);
    img.BitCount = static_cast<uint8_t>(bits);
    img.Alpha = alpha;
    img.Pixels = bits == 8    ? fixtures::Rows8BitBottomUp(p, ClientPalette())
                 : bits == 16 ? fixtures::Rows565BottomUp(p)
                 : bits == 24 ? fixtures::Rows24BottomUp(p)
                              : fixtures::Rows32BottomUp(p);
    if (alpha)
        img.Pixels += fixtures::AlphaPlaneBottomUp(p);
    return img;
}

// --- Designer library set ----------------------------------------------------------------

// Every picture the registered screens name, by library value: built headless at the preview's
// size, so a screen added later is covered without a list here.
uiforge::TPictureNeeds ScreenPictureNeeds()
{
    using namespace uiforge;
    TScreenRegistry registry;
    RegisterAllScreens(registry);
    TPictureNeeds needs;
    {
        TGuiManager manager(registry);
        manager.WinManager().SetScreenSize(1024, 768);
        manager.SetupBackground();
        manager.BuildAllScreens();
        needs = PicturesNamedBy(manager);
    }
    // Pictures that only the scenes' preview painters draw (level digits, belt numbers).
    for (const TPreviewPicture& p : ScenePreviewPictures())
        needs.try_emplace({int32_t(p.Library), p.Index}, TPictureSize {p.Width, p.Height});
    return needs;
}

// A picture of the size a screen draws it, told apart by colour and number (deterministic).
Picture ScreenPicture(int32_t lib, int32_t index, const uiforge::TPictureSize& size)
{
    const uint32_t h = uint32_t(lib) * 2654435761u ^ uint32_t(index) * 40503u;
    const Rgba face {uint8_t(60 + h % 140), uint8_t(60 + (h >> 8) % 140), uint8_t(60 + (h >> 16) % 140), 255};
    return Button(size.Width, size.Height, std::to_string(index), face);
}

// Puts each needed picture of `lib` at its index, growing the list with empty entries.
template<class Image, class Make>
void PlaceNeeds(std::vector<Image>& images, const uiforge::TPictureNeeds& needs, int32_t lib, Make make)
{
    for (const auto& [key, size] : needs) {
        if (key.first != lib)
            continue;
        const auto index = std::size_t(key.second);
        if (images.size() <= index) {
            Image empty;
            empty.Empty = true;
            images.resize(index + 1, empty);
        }
        images[index] = make(ScreenPicture(lib, key.second, size), key.second);
    }
}

// The designer's six package slots (Data\NewopUI.jpk, Data\NewUI1..5.jpk) and its WZL slot files,
// with pictures in every layout the designer decodes, plus the designer's working folder
// UiForge/ with GUI_Config.ini (ImageLibrary = DIR) and the JpkList.txt that unlocks the packages.
// MicroDepot's lists do not name these files.
void WriteDesignerLibrarySet(const fs::path& dir, const fs::path& data, const uiforge::TPictureNeeds& needs)
{
    const char* packages[] = {"NewopUI", "NewUI1", "NewUI2", "NewUI3", "NewUI4", "NewUI5"};
    const char* labels[] = {"NEWOPUI", "NEWUI1", "NEWUI2", "NEWUI3", "NEWUI4", "NEWUI5"};
    std::vector<std::string> jpkList;
    for (int slot = 0; slot < 6; ++slot) {
        fixtures::JpkPackage pkg;
        pkg.Version = slot % 2 == 0 ? 2 : 1;
        pkg.Password = "sample-ui-" + std::to_string(slot);
        const std::string res = std::string("\\res\\ui") + std::to_string(slot) + "\\";
        pkg.Images = {
            JpkBits(32, Shield(129, 48, labels[slot]), res + "title.png", true, true), // odd width, alpha
            JpkBits(32, Button(64, 24, "OK", kBlue), res + "ok.png", false, true),
            JpkBits(24, Heart(33, 28, kBlack), res + "heart.png", slot % 3 == 0, true),
            JpkBits(16, Banner(91, 30, "NEW"), res + "banner.png", false, slot != 2),
            JpkBits(16, Smiley(31), res + "smile.png", true, true),
            JpkBits(8, Button(57, 22, "GO", kGreen), res + "go.png", false, true),
            JpkBits(8, Coin(23), res + "coin.png", true, slot != 4),
        };
        PlaceNeeds(pkg.Images, needs, slot + 1, [&](const Picture& p, int32_t index) {
            return JpkBits(32, p, res + "screen" + std::to_string(index) + ".png", false, true);
        });
        const fs::path file = data / (std::string(packages[slot]) + ".jpk");
        SaveJpk(file, pkg);
        jpkList.push_back(file.string() + "|" + pkg.Password);
    }

    const char* wzlSlots[] = {"Prguse2", "Prguse3", "NewopUI", "UI_Common", "UI_n",
                              "UI1",     "UI2",     "UI3",     "nselect",   "ChrSel"};
    for (std::size_t n = 0; n < std::size(wzlSlots); ++n) {
        const char* name = wzlSlots[n];
        fixtures::WzlLibrary lib;
        lib.Title = std::string("Sample ") + name;
        fixtures::WzlImage alphaOdd = WzlAlpha(Smiley(39), -19, -19);
        fixtures::WzlImage coin = Wzl8(Coin(23), true), potion = Wzl8(Potion(21, 28), false);
        coin.Data = fixtures::Rows8BitBottomUp(Coin(23), ClientPalette());
        potion.Data = fixtures::Rows8BitBottomUp(Potion(21, 28), ClientPalette());
        alphaOdd.Data = fixtures::WzlAlphaForm(Smiley(39), true);
        lib.Images = {
            Wzl16(Button(61, 24, "WZL", kGrey), false, 0, 0), // raw, odd width
            Wzl16(Banner(90, 30, "UI"), true, 0, 0),          WzlAlpha(Sword(24, 48), -12, -44), alphaOdd, coin, potion,
        };
        // Library values: 8 is Prguse2, the first of these files.
        PlaceNeeds(lib.Images, needs, int32_t(n) + 8, [](const Picture& p, int32_t) { return Wzl16(p, true, 0, 0); });
        SaveWzl(data / (std::string(name) + ".wzl"), lib);
    }

    const fs::path ui = dir / "UiForge";
    fs::create_directories(ui);
    std::string error;
    // Private to its owner: both files hold package passwords.
    if (!common::WriteTextLines(ui / "JpkList.txt", jpkList, common::TextEncoding::Gbk, common::FileAccess::Private,
                                &error))
        throw std::runtime_error("cannot write UiForge/JpkList.txt: " + error);
    std::vector<std::string> config = {"[Setup]", "ImageLibrary=" + dir.string(), "ResourcesDir=Resources"};
    if (!common::WriteTextLines(ui / "GUI_Config.ini", config, common::TextEncoding::Gbk, common::FileAccess::Private,
                                &error))
        throw std::runtime_error("cannot write UiForge/GUI_Config.ini: " + error);
}

// --- Maps and sounds ---------------------------------------------------------------------

// A sample map: "SAMPLEMAP" title field, width and height, then 12 bytes per cell (column by
// column): a floor tile number, a middle and an object image number, flags. The server serves
// map files as they are; nothing reads these fields.
std::string MapFile(int width, int height, int seed)
{
    common::ByteWriter w(52);
    w.ShortStringAt(0, 15, "SAMPLEMAP", false);
    w.U16At(16, static_cast<uint16_t>(width));
    w.U16At(18, static_cast<uint16_t>(height));
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) {
            const bool wall = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            w.U16(static_cast<uint16_t>((x / 2 + y / 2 + seed) % 40));
            w.U16(0);
            w.U16(static_cast<uint16_t>(wall ? 0x8000 | (seed + x) % 16 : 0));
            w.U8(0);
            w.U8(0);
            w.U8(wall ? 1 : 0);
            w.U8(0);
            w.U16(0);
        }
    return w.ToString();
}

// A mono 16-bit PCM RIFF/WAVE sound of the given notes (Hz), each `noteMs` long, fading out.
std::string WavFile(const std::vector<double>& notes, int noteMs)
{
    constexpr int kRate = 22050;
    const int perNote = kRate * noteMs / 1000;
    common::ByteWriter pcm;
    for (double f : notes)
        for (int i = 0; i < perNote; ++i) {
            const double t = double(i) / kRate;
            const double env = std::exp(-4.0 * i / perNote);
            pcm.I16(static_cast<int16_t>(std::lround(12000 * env * std::sin(2 * M_PI * f * t))));
        }
    common::ByteWriter w;
    w.Bytes("RIFF");
    w.U32(static_cast<uint32_t>(36 + pcm.Size()));
    w.Bytes("WAVEfmt ");
    w.U32(16);
    w.U16(1); // PCM
    w.U16(1); // mono
    w.U32(kRate);
    w.U32(kRate * 2);
    w.U16(2);
    w.U16(16);
    w.Bytes("data");
    w.U32(static_cast<uint32_t>(pcm.Size()));
    w.Bytes(pcm.ToString());
    return w.ToString();
}

// Prguse.wzl: a few pictures of every kind MicroDepot answers (16-bit raw, packed, with an alpha
// plane, an empty slot), and the designer's library value 7, so also the screens' pictures of it.
void WritePrguse(const fs::path& data, const uiforge::TPictureNeeds& needs)
{
    fixtures::WzlLibrary prguse;
    prguse.Title = "Sample WZL library";
    fixtures::WzlImage empty;
    empty.Empty = true;
    prguse.Images = {
        Wzl16(Button(60, 24, "OK", kGrey), false, 0, 0),
        empty,
        Wzl16(Heart(32, 28, kBlack), true, -16, -14),
        Wzl16(Banner(90, 30, "START"), true, 0, 0),
        WzlAlpha(Smiley(40), -20, -20),
        Wzl16(Sword(23, 48), false, -11, -44),
    };
    PlaceNeeds(prguse.Images, needs, 7, [](const Picture& p, int32_t) { return Wzl16(p, true, 0, 0); });
    SaveWzl(data / "Prguse.wzl", prguse);
}

// What only MicroDepot reads: the other libraries, maps and sounds, the four resource lists and
// Config.ini.
void WriteMicroDepotPart(const fs::path& dir, const std::string& password)
{
    const fs::path data = dir / "Data", maps = dir / "Map", wavs = dir / "Wav";

    // 8-bit palette pictures.
    fixtures::WzlLibrary items;
    items.Title = "Sample WZL items";
    items.Images = {Wzl8(Coin(24), true), Wzl8(Potion(21, 28), false), Wzl8(Tree(32, 40), true)};
    SaveWzl(data / "Items.wzl", items);

    // JPK packages: version 2 named by resource paths, version 1 with its own password.
    fixtures::JpkPackage newUi;
    newUi.Version = 2;
    newUi.Password = std::string(common::kDefaultJpkPassword);
    newUi.Images = {
        Jpk32(Shield(128, 48, "SAMPLE"), "\\res\\ui\\logo.png", true, true),
        Jpk32(Button(64, 24, "OK", kBlue), "\\res\\ui\\btn_ok.png", true, true),
        Jpk24(Heart(32, 28, kBlack), "\\res\\ui\\heart.png"),
        Jpk32(Star(32), "\\res\\ui\\star.png", false, false),
    };
    SaveJpk(data / "NewUI.jpk", newUi);

    fixtures::JpkPackage icons;
    icons.Version = 1;
    icons.Password = std::string(kIconsPassword);
    icons.Images = {Jpk32(Sun(32), "", true, true), Jpk32(Moon(32), "", true, true), Jpk32(Coin(24), "", true, false)};
    SaveJpk(data / "Icons.jpk", icons);

    SaveFile(maps / "0.map", MapFile(40, 30, 0));
    SaveFile(maps / "3.map", MapFile(20, 20, 7));
    SaveFile(wavs / "click.wav", WavFile({1200}, 60));
    SaveFile(wavs / "chime.wav", WavFile({523.25, 659.25, 783.99}, 180));

    auto full = [](const fs::path& p) { return p.string(); };
    // GBK lines, each followed by CR LF.
    auto writeLines = [&](const char* name, const std::vector<std::string>& lines, common::FileAccess access) {
        std::string error;
        if (!common::WriteTextLines(dir / name, lines, common::TextEncoding::Gbk, access, &error))
            throw std::runtime_error(std::string("cannot write ") + name + ": " + error);
    };
    // Private to its owner, like Config.ini: it holds the package passwords.
    writeLines("JpkList.txt",
               {full(data / "NewUI.jpk") + "|" + newUi.Password, full(data / "Icons.jpk") + "|" + icons.Password},
               common::FileAccess::Private);
    writeLines("WzlList.txt", {full(data / "Prguse.wzl"), full(data / "Items.wzl")}, common::FileAccess::Normal);
    writeLines("MapList.txt", {full(maps / "0.map"), full(maps / "3.map")}, common::FileAccess::Normal);
    writeLines("WavList.txt", {full(wavs / "click.wav"), full(wavs / "chime.wav")}, common::FileAccess::Normal);
    // Private to its owner: it holds the micro-client password.
    writeLines("Config.ini",
               {
                   "[" + std::string(microdepot::kSetupSection) + "]",
                   "Title=" + std::string(microdepot::kDefaultTitle),
                   "Port=" + std::to_string(microdepot::kDefaultPort),
                   "Count=" + std::to_string(microdepot::kDefaultCount),
                   "MaxBandwidth=" + std::to_string(microdepot::kDefaultMaxBandwidth),
                   "SearchDir=" + dir.string(),
                   "WClientDir=" + std::string(microdepot::kDefaultWClientDir),
                   "WClientPass=" + password,
               },
               common::FileAccess::Private);
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App app {"Writes a small sample client folder (libraries, maps, sounds, resource lists, Config.ini).",
                  "make-sample-client"};
    std::string dirArg;
    std::string password(kDefaultSamplePassword);
    bool designerOnly = false;
    app.add_option("DIR", dirArg, "folder to write (created when missing)")->required();
    CLI::Option* passwordOption =
        app.add_option("--password", password, "micro-client password written into Config.ini")
            ->check([](const std::string& v) { return v.empty() ? std::string("must not be empty") : std::string(); });
    app.add_flag("--designer-only", designerOnly,
                 "write only what the designer draws from (Data/Prguse.wzl, the designer's library set, "
                 "UiForge/); Config.ini, the resource lists and the other files stay as they are")
        ->excludes(passwordOption);
    if (std::optional<int> status = common::ParseOptions(app, argc, argv))
        return *status;

    try {
        fs::create_directories(dirArg);
        const fs::path dir = fs::canonical(dirArg);
        const fs::path data = dir / "Data";
        const uiforge::TPictureNeeds needs = ScreenPictureNeeds();
        WritePrguse(data, needs);
        WriteDesignerLibrarySet(dir, data, needs);
        if (designerOnly) {
            std::printf(
                "Designer's part of the sample client written again in %s\n"
                "  Data/Prguse.wzl, Data/NewopUI.jpk, NewUI1..5.jpk, ten WZL slot files, UiForge/GUI_Config.ini\n"
                "    and UiForge/JpkList.txt (the other files, Config.ini and the lists among them, are kept)\n"
                "  %zu pictures named by the registered screens, each at its library and index\n",
                dir.c_str(), needs.size());
            return 0;
        }
        WriteMicroDepotPart(dir, password);

        std::printf("Sample client written to %s\n"
                    "  Data: Prguse.wzl (6 images), Items.wzl (3), NewUI.jpk (v2, 4), Icons.jpk (v1, 3)\n"
                    "  Map: 0.map, 3.map   Wav: click.wav, chime.wav\n"
                    "  Designer library set: Data/NewopUI.jpk, NewUI1..5.jpk and ten WZL slot files, opened\n"
                    "    by UiForge started in %s/UiForge (GUI_Config.ini, JpkList.txt)\n"
                    "  Config.ini: Port %d, SearchDir %s (the micro-client password is in the file)\n"
                    "  %zu pictures named by the registered screens, each at its library and index\n",
                    dir.c_str(), dir.c_str(), int(microdepot::kDefaultPort), dir.c_str(), needs.size());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make-sample-client: %s\n", e.what());
        return 1;
    }
}
