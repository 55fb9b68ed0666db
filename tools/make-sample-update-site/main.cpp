// make-sample-update-site FOLDER [--url ADDRESS]: writes a sample update server as static files, to
// be served by any static web server, so that a fresh LaunchSmith can generate a (sample) launcher.
#include "tests/fixtures/update_site_writer.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

namespace {

// Default serving address, used when no --url is given and shown in the usage text; PortOf gives
// "8000" for it.
constexpr const char* kDefaultUrl = "http://127.0.0.1:8000";

void Usage(std::FILE* out)
{
    std::fprintf(out,
                 "usage: make-sample-update-site FOLDER [--url ADDRESS]\n"
                 "\n"
                 "Writes a sample update server into FOLDER: the generator's version file\n"
                 "(client/BuildLogin/version.dat), a sample launcher template, a sample client kernel for\n"
                 "every edition (client/kernel/...), and the UI pack of each GUI edition (tools/GUI/...).\n"
                 "The template and the kernels are marked samples: text, not programs (the template\n"
                 "begins with \"MZ\", as the generator asks of every template). No designer program is\n"
                 "served.\n"
                 "\n"
                 "ADDRESS is where FOLDER will be served (default %s); the kernel lists name it.\n"
                 "Serve it with: python3 -m http.server 8000 --bind 127.0.0.1 --directory FOLDER\n"
                 "and put the same address into LaunchSmith's \"更新服务器：\" (then \"保存配置\").\n",
                 kDefaultUrl);
}

// The port of an http:// or https:// address (its default when none is given).
std::string PortOf(const std::string& url)
{
    const std::size_t hostStart = url.find("://") + 3;
    const std::size_t hostEnd = url.find('/', hostStart);
    const std::string host =
        url.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    // The last colon marks the port unless a ']' follows it: "[::1]" has its last colon inside the
    // brackets and gets the scheme default, while "[::1]:8080" gives "8080".
    const std::size_t colon = host.rfind(':');
    if (colon != std::string::npos && host.find(']', colon) == std::string::npos)
        return host.substr(colon + 1);
    return url.rfind("https://", 0) == 0 ? "443" : "80";
}

} // namespace

int main(int argc, char** argv)
{
    std::string folder;
    std::string url = kDefaultUrl;
    // Arguments are read left to right, so --help only wins if no earlier argument already ended
    // the program with status 2.
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            Usage(stdout);
            return 0;
        }
        if (!std::strcmp(argv[i], "--url")) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "make-sample-update-site: --url needs an address\n");
                return 2;
            }
            // The pre-increment consumes the address, so the loop goes on after it.
            url = argv[++i];
        } else if (argv[i][0] == '-' || !folder.empty()) {
            std::fprintf(stderr, "make-sample-update-site: unexpected argument '%s'\n\n", argv[i]);
            Usage(stderr);
            return 2;
        } else {
            folder = argv[i];
        }
    }
    if (folder.empty()) {
        Usage(stderr);
        return 2;
    }
    // The writer reports failures by exception; they end the program with status 1 and no summary.
    try {
        const fixtures::SampleUpdateSite site = fixtures::WriteSampleUpdateSite(folder, url);
        std::printf("Sample update site written to %s (%zu files), for the address %s\n", folder.c_str(),
                    site.Files.size(), site.BaseUrl.c_str());
        std::printf("  client/BuildLogin/version.dat   template %s and the kernel lists\n",
                    std::string(fixtures::kSampleVersion).c_str());
        std::printf("  client/kernel/*/%s/     one sample kernel per edition\n",
                    std::string(fixtures::kSampleKernelName).c_str());
        std::printf("  tools/GUI/*/version.dat         the UI pack (NewopUI-sample.Jpk) of each GUI edition\n");
        // The port is taken from the address the writer reports back, not from the --url argument
        // itself.
        std::printf("Serve it:  python3 -m http.server %s --directory %s\n", PortOf(site.BaseUrl).c_str(),
                    folder.c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make-sample-update-site: %s\n", e.what());
        return 1;
    }
}
