// Prints the URL of one micro-client resource request, with the token enciphered by the
// request key of the micro-client password of a Config.ini (the password is never taken on the
// command line, where any user could read it from the process list).
//
//   wclient-url [--config FILE] [--host HOST[:PORT]] KIND FOLDER FILE [IMAGES]
//
// KIND 1 or 2: images of the library FOLDER\FILE, IMAGES a comma-separated list of image numbers
// or "Header"; 3: the map FOLDER\FILE; 4 or 5: the sound FOLDER\FILE. Names are as the store
// keys them: lower case, relative to the game client root (e.g. 1 data prguse.wzl 0,1,Header);
// they travel in GBK.
#include "common/program_options.h"
#include "common/text_codec.h"
#include "resource_server/request_token.h"
#include "resource_server/server_config.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    using namespace microdepot;
    CLI::App app {"Prints the URL of one micro-client resource request.", "wclient-url"};
    std::string configFile = "Config.ini";
    std::string host;
    std::string kind, folder, file, images;
    app.add_option("--config", configFile, "the server's Config.ini (its WClientPass keys the token)")
        ->capture_default_str();
    app.add_option("--host", host, "HOST[:PORT] of the URL (default: 127.0.0.1 and Config.ini's Port)");
    app.add_option("KIND", kind, "1 or 2 images, 3 a map, 4 or 5 a sound")->required()->check(CLI::Range(0, 999999));
    app.add_option("FOLDER", folder, "folder as the store keys it (e.g. data)")->required();
    app.add_option("FILE", file, "file as the store keys it (e.g. prguse.wzl)")->required();
    app.add_option("IMAGES", images, "kinds 1 and 2: image numbers or Header, comma-separated");
    if (std::optional<int> status = common::ParseOptions(app, argc, argv))
        return *status;
    const bool withImages = kind == "1" || kind == "2";
    if (withImages == images.empty()) {
        std::cerr << "wclient-url: IMAGES is " << (withImages ? "needed" : "only taken") << " for kinds 1 and 2\n";
        return 2;
    }
    // Without the file the token would silently be keyed by the built-in password.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(configFile, ec)) {
        std::cerr << "wclient-url: " << configFile << " does not exist\n";
        return 1;
    }
    TServerConfig config;
    for (const std::string& warning : LoadServerConfig(configFile, config))
        std::cerr << warning << "\n";
    if (host.empty())
        host = "127.0.0.1:" + std::to_string(config.Port);

    std::string plain = folder + "|" + file;
    if (withImages)
        plain += "|" + images;
    std::string token = EncodeRequestToken(common::Utf8ToGbk(plain), RequestKeyFromPassword(config.WClientPass));
    std::cout << "http://" << host << "/wclientdat/" << token << "/" << kind << ".html\n";
    return 0;
}
