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
#include "common/text_codec.h"
#include "resource_server/request_token.h"
#include "resource_server/server_config.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

int Usage()
{
    std::cerr << "usage: wclient-url [--config FILE] [--host HOST[:PORT]] KIND FOLDER FILE [IMAGES]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace microdepot;
    std::string configFile = "Config.ini";
    std::string host;
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if ((arg == "--config" || arg == "--host") && i + 1 < argc) {
            std::string value = argv[++i];
            if (arg == "--config")
                configFile = value;
            else
                host = value;
        } else if (arg.rfind("--", 0) == 0) {
            return Usage();
        } else {
            rest.push_back(arg);
        }
    }
    if (rest.size() < 3 || rest.size() > 4)
        return Usage();
    const std::string& kind = rest[0];
    if (kind.empty() || kind.find_first_not_of("0123456789") != std::string::npos)
        return Usage();
    bool images = kind == "1" || kind == "2";
    if (images != (rest.size() == 4))
        return Usage();

    TServerConfig config;
    LoadServerConfig(configFile, config);
    const std::string& password = config.WClientPass;
    if (host.empty())
        host = "127.0.0.1:" + std::to_string(config.Port);

    std::string plain = rest[1] + "|" + rest[2];
    if (images)
        plain += "|" + rest[3];
    std::string token = EncodeRequestToken(common::Utf8ToGbk(plain), RequestKeyFromPassword(password));
    std::cout << "http://" << host << "/wclientdat/" << token << "/" << kind << ".html\n";
    return 0;
}
