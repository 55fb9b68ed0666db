// Writes a resource set for the HTTP benchmark: JPK packages and WZL libraries with thousands of
// images of 200 B to 64 KB, map and sound files, the four list files; then loads the set, answers
// every URL of a request mix with the service's own handler and writes each answer as a file
// under the export folder (so a static file server holds byte-identical answers), and writes the
// URL list. With a fourth argument it also writes a mix of small answers only: single images
// whose answer is under 2 KB, library headers and index-table requests that are refused (the
// key has had its table already, so the answer is the fixed refusal).
//
//   microdepot-bench-set SET_DIR EXPORT_DIR URLS_FILE [SMALL_URLS_FILE]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "common/program_options.h"
#include "common/resource_lists.h"
#include "resource_server/game_lib.h"
#include "resource_server/http/http_counters.h"
#include "resource_server/http/index_throttle.h"
#include "resource_server/http/request_handler.h"
#include "resource_server/request_token.h"
#include "resource_server/server_config.h"
#include "resource_server/server_constants.h"
#include "tests/fixtures/file_util.h"
#include "tests/fixtures/jpk_writer.h"
#include "tests/fixtures/wzl_writer.h"

#include <CLI/CLI.hpp>

namespace fs = std::filesystem;
using namespace microdepot;

namespace {

// Three JPK packages plus three WZL libraries make six large libraries of 3000 images each, the
// ones the large mix draws from.
constexpr int kPackages = 3;
constexpr int kWzlLibraries = 3;
constexpr int kImagesPerLibrary = 3000;
constexpr int kMaps = 24;
constexpr int kSounds = 24;
// Draws may repeat, so the 6000 URLs hold duplicates; only distinct ones become answer files.
constexpr int kUrls = 6000;
constexpr int kSmallUrls = 3000;
// Small-mix answers must be strictly below this size; an answer of exactly 2048 bytes is redrawn.
constexpr std::size_t kSmallAnswerBytes = 2048;
// Number of distinct index-table keys the refused requests cycle through.
constexpr int kIndexKeys = 64;
constexpr int kSmallLibraries = 3;
constexpr int kImagesPerSmallLibrary = 16;
constexpr const char* kPackagePassword = "bench-package-pass";

// Fixed seed: with the same standard library, every run writes the same set, the same mix and the
// same answers.
std::mt19937_64 rng(20261213);

// Both bounds are inclusive: Uniform(1, 2) yields 1 or 2.
int Uniform(int lo, int hi)
{
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

// Image sizes spread evenly on a log scale: many small images, some large ones.
std::size_t ImageSize()
{
    // Exponent of a uniform log draw, so the median size is near sqrt(200 × 65536), about 3.6 KB;
    // the cast truncates, giving 200 to 65535 bytes.
    const double lo = std::log(200.0), hi = std::log(65536.0);
    return static_cast<std::size_t>(std::exp(std::uniform_real_distribution<double>(lo, hi)(rng)));
}

// One 64-bit draw per byte, keeping its low 8 bits; the result does not compress.
std::string RandomBytes(std::size_t n)
{
    std::string s(n, '\0');
    for (auto& c : s)
        c = static_cast<char>(rng());
    return s;
}

// Map-like content: runs of repeated tile bytes with some noise, so it compresses in part.
std::string MapBytes(std::size_t n)
{
    std::string s;
    s.reserve(n);
    while (s.size() < n) {
        // Tile values 0 to 23 in runs of 1 to 40 bytes, each run followed by one random byte; the
        // resize trims what the last run overshoots.
        const char tile = static_cast<char>(rng() % 24);
        s.append(static_cast<std::size_t>(Uniform(1, 40)), tile);
        s += static_cast<char>(rng());
    }
    s.resize(n);
    return s;
}

// Names a library as requests address it, Folder and File joined by '|' in the plain request text;
// Images bounds the image numbers drawn for it.
struct Library {
    std::string Folder; // as the client names it
    std::string File;
    int Images;
};

} // namespace

int main(int argc, char** argv)
{
    CLI::App app {"Writes the resource set of the HTTP benchmark, its answers as files and the URL list.",
                  "microdepot-bench-set"};
    std::string setArg, exportArg, urlsArg, smallUrlsArg;
    app.add_option("SET_DIR", setArg, "folder of the resource set (libraries, maps, sounds, lists)")->required();
    app.add_option("EXPORT_DIR", exportArg, "folder of the answers as files, for a static file server")->required();
    app.add_option("URLS_FILE", urlsArg, "file of the request URLs")->required();
    app.add_option("SMALL_URLS_FILE", smallUrlsArg, "file of the small-answer mix's URLs (optional)");
    // A status is returned when parsing means the program should stop (help shown or bad options).
    if (std::optional<int> status = common::ParseOptions(app, argc, argv))
        return *status;
    try {
        // Absolute paths, so the list entries made from them below are absolute too.
        const fs::path setDir = fs::absolute(setArg);
        const fs::path exportDir = fs::absolute(exportArg);
        fs::create_directories(setDir / "Data");
        // Collects the entries of the four lists; nothing is on disk until SaveAll.
        common::ResourceLists lists(setDir);
        std::vector<Library> libraries;

        for (int p = 0; p < kPackages; ++p) {
            fixtures::JpkPackage package;
            package.Password = kPackagePassword;
            for (int i = 0; i < kImagesPerLibrary; ++i) {
                fixtures::JpkImage image;
                image.Width = 32;
                image.Height = 32;
                image.Path = "bench\\" + std::to_string(p) + "\\" + std::to_string(i);
                image.Stored = RandomBytes(ImageSize());
                package.Images.push_back(std::move(image));
            }
            const std::string name = "Pack" + std::to_string(p) + ".jpk";
            fixtures::WriteJpk(setDir / "Data" / name, package);
            // The password is listed under the package's full path, so loading the set can open
            // the package.
            lists.JpkPassList.SetValue((setDir / "Data" / name).string(), kPackagePassword);
            // The request names use the client's folder and lower-case file name, not the names
            // written on disk.
            libraries.push_back({"data", "pack" + std::to_string(p) + ".jpk", kImagesPerLibrary});
        }
        for (int w = 0; w < kWzlLibraries; ++w) {
            fixtures::WzlLibrary library;
            for (int i = 0; i < kImagesPerLibrary; ++i) {
                fixtures::WzlImage image;
                image.Width = 32;
                image.Height = 32;
                image.Zip = true; // the stored length is then the one the index announces
                image.Stored = RandomBytes(ImageSize());
                library.Images.push_back(std::move(image));
            }
            const std::string name = "Lib" + std::to_string(w) + ".wzl";
            fixtures::WriteWzl(setDir / "Data" / name, library);
            lists.WzlFileList.push_back((setDir / "Data" / name).string());
            libraries.push_back({"data", "lib" + std::to_string(w) + ".wzl", kImagesPerLibrary});
        }
        for (int m = 0; m < kMaps; ++m) {
            const fs::path path = setDir / "Map" / (std::to_string(m) + ".map");
            // Maps of 20 000 to 300 000 bytes; sounds below get 10 000 to 200 000 random bytes.
            fixtures::WriteBytes(path, MapBytes(static_cast<std::size_t>(Uniform(20'000, 300'000))));
            lists.MapFileList.push_back(path.string());
        }
        for (int s = 0; s < kSounds; ++s) {
            const fs::path path = setDir / "Wav" / (std::to_string(s) + ".wav");
            fixtures::WriteBytes(path, RandomBytes(static_cast<std::size_t>(Uniform(10'000, 200'000))));
            lists.WavFileList.push_back(path.string());
        }
        // Small libraries, whose headers are small answers; their own random source leaves the
        // large mix as it was.
        std::vector<Library> smallLibraries;
        std::mt19937_64 smallRng(7);
        for (int w = 0; w < kSmallLibraries; ++w) {
            fixtures::WzlLibrary library;
            for (int i = 0; i < kImagesPerSmallLibrary; ++i) {
                fixtures::WzlImage image;
                image.Width = 16;
                image.Height = 16;
                image.Zip = true;
                // Sizes run from 100 to 1499 bytes, so a library of 16 such images has a short
                // header.
                std::string bytes(100 + smallRng() % 1400, '\0');
                for (auto& c : bytes)
                    c = static_cast<char>(smallRng());
                image.Stored = std::move(bytes);
                library.Images.push_back(std::move(image));
            }
            const std::string name = "Small" + std::to_string(w) + ".wzl";
            fixtures::WriteWzl(setDir / "Data" / name, library);
            lists.WzlFileList.push_back((setDir / "Data" / name).string());
            // Kept apart from libraries, so the large mix never asks for these small ones.
            smallLibraries.push_back({"data", "small" + std::to_string(w) + ".wzl", kImagesPerSmallLibrary});
        }
        std::string error;
        if (!lists.SaveAll(&error))
            throw std::runtime_error("cannot write the lists: " + error);
        // The server reads the set from its SearchDir: the set folder itself.
        TServerConfig config;
        config.SearchDir = setDir.string();
        if (!SaveServerConfig(setDir / std::string(kConfigFileName), config, &error))
            throw std::runtime_error("cannot write Config.ini: " + error);

        // Load the set as the server does (SearchDir = the set folder).
        TLoadReport report;
        // Load progress is discarded and the load is never cancelled.
        report.Log = [](const std::string&) {};
        report.Label = [](const std::string&) {};
        report.Cancelled = [] { return false; };
        const TResourceSnapshot store = LoadGameLib(ToResourceLists(lists), setDir.string(), setDir, report);

        // The request mix.
        const TRequestKey key = RequestKeyFromPassword(kDefaultWClientPass);
        // Request tokens are encoded with the key derived from the default micro-client password;
        // the handler below gets the same key, so it decodes them.
        const TRequestTokenCodec codec(key);
        // Builds "/wclientdat/<token>/<kind>.html"; the kind number picks the request type (1–2
        // images and headers, 3 maps, 4–5 sounds).
        auto url = [&](const std::string& plain, int kind) {
            return "/wclientdat/" + codec.Encode(plain) + "/" + std::to_string(kind) + ".html";
        };
        std::vector<std::string> urls;
        for (int n = 0; n < kUrls; ++n) {
            // 0–49 single image (50 %), 50–79 image list (30 %), 80–84 header (5 %), 85–92 map (8
            // %), 93–99 sound (7 %).
            const int pick = Uniform(0, 99);
            const Library& lib =
                libraries[static_cast<std::size_t>(Uniform(0, static_cast<int>(libraries.size()) - 1))];
            // For example "data|lib1.wzl|"; the image part follows.
            const std::string prefix = lib.Folder + "|" + lib.File + "|";
            if (pick < 50) { // one image
                urls.push_back(url(prefix + std::to_string(Uniform(0, lib.Images - 1)), Uniform(1, 2)));
            } else if (pick < 80) { // a list of 2 to 20 images
                std::string names;
                // A list reads like "data|lib1.wzl|17,2048,5"; numbers may repeat.
                const int count = Uniform(2, 20);
                for (int i = 0; i < count; ++i) {
                    if (i)
                        names += ',';
                    names += std::to_string(Uniform(0, lib.Images - 1));
                }
                urls.push_back(url(prefix + names, Uniform(1, 2)));
            } else if (pick < 85) { // a library header
                urls.push_back(url(prefix + "Header", 1));
            } else if (pick < 93) { // a map
                // Maps and sounds are named by their list number, e.g. "map|7.map".
                urls.push_back(url("map|" + std::to_string(Uniform(0, kMaps - 1)) + ".map", 3));
            } else { // a sound
                urls.push_back(url("wav|" + std::to_string(Uniform(0, kSounds - 1)) + ".wav", Uniform(4, 5)));
            }
        }

        // Answers as files.
        THttpCounters counters;
        TIndexThrottle throttle;
        TMcRequestHandler handler(key, counters, throttle, {});
        handler.SetStore(store);
        std::size_t exported = 0;
        std::uint64_t bytes = 0;
        for (const auto& u : urls) {
            McResponse response;
            // A GET from the loopback address with no headers, answered in full in memory.
            handler.Handle({"127.0.0.1", "GET", u, {}}, response);
            // A single failed request ends the run with status 1.
            if (response.Status != 200 || response.Body.Empty())
                throw std::runtime_error("no answer for " + u);
            // The file path is the URL path without its leading slash, so a static server rooted
            // at the export folder answers each URL with these same bytes.
            const fs::path file = exportDir / u.substr(1);
            // Repeated URLs, and files left by an earlier run in the same folder, are not
            // rewritten; exported and bytes count only files written now.
            if (fs::exists(file))
                continue;
            fixtures::WriteBytes(file, response.Body.Flatten());
            ++exported;
            bytes += response.Body.Size();
        }
        // The URL list keeps duplicates, in draw order.
        std::ofstream urlsOut(urlsArg, std::ios::binary);
        for (const auto& u : urls)
            urlsOut << u << "\n";
        if (!urlsOut)
            throw std::runtime_error("cannot write the URL list");

        if (!smallUrlsArg.empty()) {
            // Index-table keys: the first request of each is granted here, so that every later
            // one is refused for the next five minutes, by this handler and by the server alike.
            std::vector<std::string> indexUrls;
            for (int k = 0; k < kIndexKeys; ++k) {
                char key[33];
                // 32 hex digits per key: k = 0 gives "…0001" and k = 1 gives 7920, "…1ef0"; these
                // keys are not encoded by the codec.
                std::snprintf(key, sizeof key, "%032x", k * 7919 + 1);
                indexUrls.push_back("/wclientdat/" + std::string(key) + "/check-indexes");
            }
            // 80 % single images, 10 % headers, 10 % refused index-table requests.
            std::vector<std::string> small;
            // 2400 images, 300 headers and 300 refusals; the last quota takes the remainder, so
            // the three add up to kSmallUrls.
            const int quota[3] = {kSmallUrls * 8 / 10, kSmallUrls / 10, kSmallUrls - kSmallUrls * 9 / 10};
            // Shared by all three kinds and capped at 600 000 draws; if too many draws are 2 KB or
            // more, the mix ends shorter than kSmallUrls.
            int attempts = 0;
            std::size_t headerBytes = 0;
            for (int kind = 0; kind < 3; ++kind) {
                for (int taken = 0; taken < quota[kind] && ++attempts < 200 * kSmallUrls;) {
                    // Index-table URLs are added unchecked here; the loop below checks each key.
                    if (kind == 2) {
                        small.push_back(indexUrls[static_cast<std::size_t>(Uniform(0, kIndexKeys - 1))]);
                        ++taken;
                        continue;
                    }
                    // Single images come from the large libraries, headers from the small ones.
                    const auto& from = kind == 0 ? libraries : smallLibraries;
                    const Library& lib = from[static_cast<std::size_t>(Uniform(0, static_cast<int>(from.size()) - 1))];
                    const std::string u =
                        kind == 0 ? url(lib.Folder + "|" + lib.File + "|" + std::to_string(Uniform(0, lib.Images - 1)),
                                        Uniform(1, 2))
                                  : url(lib.Folder + "|" + lib.File + "|Header", 1);
                    McResponse response;
                    handler.Handle({"127.0.0.1", "GET", u, {}}, response);
                    if (response.Status != 200 || response.Body.Empty() || response.Body.Size() >= kSmallAnswerBytes)
                        continue;
                    const fs::path file = exportDir / u.substr(1);
                    if (!fs::exists(file))
                        fixtures::WriteBytes(file, response.Body.Flatten());
                    small.push_back(u);
                    ++taken;
                    // Only header answers are summed, for the average printed below.
                    headerBytes += kind == 1 ? response.Body.Size() : 0;
                }
            }
            // The kinds were appended in blocks; the shuffle interleaves them, using the main
            // random source.
            std::shuffle(small.begin(), small.end(), rng);
            for (const auto& u : indexUrls) {
                McResponse granted, refused;
                // The first request grants the key's table and the second must be refused; the
                // refusal body is the same for every key, so the one "refused" file is rewritten
                // each time.
                handler.Handle({"127.0.0.1", "GET", u, {}}, granted);
                handler.Handle({"127.0.0.1", "GET", u, {}}, refused);
                if (granted.Status != 200 || refused.Status != 403)
                    throw std::runtime_error("index-table request not granted once, then refused: " + u);
                fixtures::WriteBytes(exportDir / "refused", refused.Body.Flatten());
            }
            std::ofstream smallOut(smallUrlsArg, std::ios::binary);
            for (const auto& u : small)
                smallOut << u << "\n";
            if (!smallOut)
                throw std::runtime_error("cannot write the small URL list");
            // max guards the average against a zero header quota.
            std::cout << "small mix: " << small.size() << " URLs, every answer under " << kSmallAnswerBytes
                      << " bytes: 80 % single images, 10 % library headers (" << headerBytes / std::max(1, quota[1])
                      << " bytes on average), 10 % refused index-table requests of " << kIndexKeys << " keys\n";
        }

        std::cout << "resource set: " << kPackages << " JPK + " << kWzlLibraries << " WZL libraries of "
                  << kImagesPerLibrary << " images, " << kMaps << " maps, " << kSounds << " sounds; " << urls.size()
                  << " URLs, " << exported << " answers exported (" << bytes / exported << " bytes on average)\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "microdepot-bench-set: " << e.what() << "\n";
        return 1;
    }
}
