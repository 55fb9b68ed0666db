#include "fuzz/seeds.h"

#include "common/base64.h"
#include "common/des_ecb.h"
#include "common/opt_info.h"
#include "common/paths.h"
#include "common/text6bit.h"
#include "common/text_codec.h"
#include "common/zlib_util.h"
#include "designer/app/layout_file.h"
#include "fuzz/fuzz_input.h"
#include "launcher/configurator/launcher_config_rec.h"
#include "resource_server/request_token.h"
#include "tests/fixtures/jpk_writer.h"
#include "tests/fixtures/wil_writer.h"
#include "tests/fixtures/wzl_writer.h"

#ifndef SUITE_SOURCE_DIR
#error "SUITE_SOURCE_DIR names the source tree (the layout fixture files live there)"
#endif

namespace fuzzing {
namespace {

fixtures::WzlLibrary SeedWzl()
{
    fixtures::WzlLibrary lib;
    for (int i = 0; i < 4; ++i) {
        fixtures::WzlImage image;
        image.BitMode = i % 2 ? 5 : 3;
        image.Width = 3;
        image.Height = 2;
        image.Zip = i >= 2;
        image.Data = std::string(16, static_cast<char>('a' + i));
        lib.Images.push_back(image);
    }
    lib.Images[1].Empty = true;
    return lib;
}

fixtures::JpkPackage SeedJpk(int version)
{
    fixtures::JpkPackage package;
    package.Version = version;
    package.Password = std::string(kSeedPassword);
    for (int i = 0; i < 3; ++i) {
        fixtures::JpkImage image;
        image.Width = 2;
        image.Height = 2;
        image.Zip = i != 1;
        image.Pixels = std::string(16, static_cast<char>(i * 40));
        image.Path = "\\ui\\" + std::to_string(i) + ".png";
        package.Images.push_back(image);
    }
    return package;
}

std::vector<std::string> LayoutSeeds()
{
    std::vector<std::string> seeds;
    for (const char* name : {"new_form.JUI", "old_form.JUI"})
        if (auto bytes =
                common::ReadWholeFile(std::filesystem::path(SUITE_SOURCE_DIR) / "tests/fixtures/layout" / name))
            seeds.push_back(*bytes);
    uiforge::TLayoutRecord window;
    window.SetName("DMainWin");
    window.SetCaption(common::Utf8ToGbk("主窗口"));
    const uiforge::TLayoutRecord records[] = {window, window};
    if (auto bytes = uiforge::EncodeLayoutFile(records, LayoutSeedPassPhrase(), "", 46000.5))
        seeds.push_back(*bytes);
    return seeds;
}

std::string OptSeed(std::string_view json)
{
    return common::Base64EncodeText(common::DesEcbEncrypt(common::Utf8ToGbk(json), common::kDefaultSdkParamKey));
}

} // namespace

const std::string& LayoutSeedPassPhrase()
{
    static const std::string pass = common::Utf8ToGbk("界面密码583");
    return pass;
}

const std::vector<std::string>& TargetNames()
{
    static const std::vector<std::string> names = {
        "base64",
        "gbk_codec",
        "ini",
        "jpk",
        "launcher_record",
        "layout",
        "opt_text",
        "request_handler",
        "request_token",
        "resource_lists",
        "text6bit",
        "wil",
        "wis",
        "wzl",
        "zlib",
    };
    return names;
}

std::filesystem::path WriteWzlSeedLibrary()
{
    const std::filesystem::path path = ScratchFolder() / "seed.wzl";
    fixtures::WriteWzl(path, SeedWzl());
    return path;
}

std::vector<std::string> Seeds(std::string_view target)
{
    if (target == "jpk")
        return {fixtures::BuildJpk(SeedJpk(1)).Bytes, fixtures::BuildJpk(SeedJpk(2)).Bytes};
    if (target == "wzl") {
        const fixtures::WzlBuilt built = fixtures::BuildWzl(SeedWzl());
        const std::size_t n = built.Wzx.size();
        return {std::string {static_cast<char>(n & 0xFF), static_cast<char>(n >> 8)} + built.Wzx + built.Wzl};
    }
    if (target == "wil") {
        std::vector<std::string> seeds;
        for (bool bit16 : {true, false}) {
            fixtures::WilLibrary lib;
            lib.Bit16 = bit16;
            lib.NewLayout = bit16;
            lib.IndexPrefix = bit16 ? "VelOf" : "";
            const int bytesPerPixel = bit16 ? 2 : 1;
            for (int i = 0; i < 3; ++i) {
                const uint16_t w = uint16_t(2 + i), h = 2;
                const std::size_t row = ((w * bytesPerPixel) + 3) / 4 * 4;
                lib.Images.push_back({w, h, int16_t(i), int16_t(-i), std::string(row * h, char(0x11 * (i + 1))), {}});
            }
            const fixtures::WilBuilt built = fixtures::BuildWil(lib);
            const std::size_t n = built.Wix.size();
            seeds.push_back(std::string {static_cast<char>(n & 0xFF), static_cast<char>(n >> 8)} + built.Wix +
                            built.Wil);
        }
        return seeds;
    }
    if (target == "wis") {
        std::vector<fixtures::WisImage> images = {
            {0, 3, 2, 1, 1, std::string(6, '\x05')},
            {1, 4, 2, 0, 0, std::string("\x04\x07\x00\x04\x01\x02\x03\x04", 8)},
            {2, 2, 2, -1, 2, std::string(8, '\x3C')},
        };
        return {fixtures::BuildWis(images).Bytes};
    }
    if (target == "layout")
        return LayoutSeeds();
    if (target == "ini")
        return {"; note\r\n[Setup]\r\nTitle=\xC8\xC8\xD1\xAA\r\nPort=8800\r\nCount=0x2\r\n[Other]\r\nA= 'q' \r\n",
                common::EncodeTextBytes("[Setup]\nTitle=热血\n", common::TextEncoding::Utf16LeBom),
                "[Setup]\nTitle=\xE7\x83\xAD\xE8\xA1\x80\n"};
    if (target == "resource_lists")
        return {"; packages\r\nD:\\Game\\Data\\UI.jpk|pass\r\nData\\Hum.jpk\tsecret\r\n",
                "192.168.1.1\r\n10.0.0.1-10.0.0.255\r\n::ffff:127.0.0.1\r\n",
                common::EncodeTextBytes("Map\\地图.map\r\n", common::TextEncoding::Utf16BeBom)};
    if (target == "opt_text")
        return {OptSeed(R"({"uid":7,"channel":3,"gamename":"热血","extraParams":{"a":[1,{"b":null}]}})"),
                std::string(1, '\1') + R"({"uid":"12","extraParams":{}})", std::string(1, '\0') + "@@@",
                // Nested far past the limit: once a stack overflow when written out again.
                std::string(1, '\1') + R"({"extraParams":{"a":)" + std::string(20000, '[') + std::string(20000, ']') +
                    "}}"};
    if (target == "launcher_record") {
        launchsmith::TLauncherConfigRec rec;
        rec.sGameName = "热血传奇";
        rec.sResourcesDir = "Resources";
        rec.nUIVersion = 2;
        rec.boWClientMode = true;
        return {rec.ToBytes(), launchsmith::TLauncherConfigRec {}.ToBytes()};
    }
    if (target == "request_token") {
        const auto key = microdepot::RequestKeyFromPassword("fuzz");
        return {microdepot::EncodeRequestToken("data|hum.wzl|0,1,Header", key), "G1a", ""};
    }
    if (target == "request_handler") {
        const auto key = microdepot::RequestKeyFromPassword("fuzz");
        return {std::string(1, '\0') + "/wclientdat/" + std::string(32, 'k') + "/check-indexes",
                std::string(1, '\0') + "/wclientdat/" + microdepot::EncodeRequestToken("data|hum.wzl|0,header", key) +
                    "/1.html",
                std::string(1, '\1') + "/wclientdat/" + microdepot::EncodeRequestToken("map|0.map", key) + "/3.html",
                std::string("\2\1") + "data|hum.wzl|0,1,2,3,Header",
                std::string("\2\3") + "map|0.map",
                std::string("\3\3PUT") + "/wclientdat/",
                std::string(1, '\x80') + "/wclientdat/x/1.html"};
    }
    if (target == "base64")
        return {"SGVsbG8=", "SGVsbG8\r\nsIQ==", "@@"};
    if (target == "zlib")
        return {std::string("\x00\x10", 2) + common::ZlibCompress(std::string(3000, 'z'), 9),
                std::string("\xFF\xFF", 2) + "plain bytes"};
    if (target == "text6bit")
        return {common::EncodeText6Bit("登录 text"), "<<<<", "ABC/"};
    if (target == "gbk_codec")
        return {"\xB5\xC7\xC2\xBC", "\xEF\xBB\xBF\xE7\x99\xBB", std::string("\xFF\xFE\x7B\x76", 4), "a\x80\xFF"};
    return {};
}

} // namespace fuzzing
