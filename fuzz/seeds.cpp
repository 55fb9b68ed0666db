/*
 * Builds the seed inputs of each fuzz target in the exact byte form that target reads, mostly with
 * the test fixtures' writers and the same keys the targets use. Seeds dispatches on the target
 * name; each name in TargetNames has a branch there, and any other name gets an empty list.
 * Several targets read a leading mode or piece byte, so their seeds are built with that byte
 * prepended. Some seeds depend on files or a script under SUITE_SOURCE_DIR and are left out when
 * those cannot be read or run. WriteWzlSeedLibrary and XlsSeeds write under ScratchFolder.
 */
#include "fuzz/seeds.h"

#include "common/base64.h"
#include "common/des_ecb.h"
#include "common/opt_info.h"
#include "common/paths.h"
#include "common/text6bit.h"
#include "common/text_codec.h"
#include "common/zlib_util.h"
#include "designer/editor/layout_file.h"
#include "fuzz/fuzz_input.h"
#include "launcher/configurator/launcher_config_rec.h"
#include "resource_server/request_token.h"
#include "common/block_ciphers.h"
#include "common/text_lines.h"
#include "launcher/configurator/game_list.h"
#include "launcher/configurator/maker_state.h"
#include "launcher/tables/sheet_frames.h"
#include "tests/fixtures/jpk_writer.h"
#include "tests/fixtures/skin_writer.h"
#include "tests/fixtures/wil_writer.h"
#include "tests/fixtures/wzl_writer.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#ifndef SUITE_SOURCE_DIR
#error "SUITE_SOURCE_DIR names the source tree (the layout fixture files live there)"
#endif

namespace fuzzing {
namespace {

// Four images that alternate BitMode 3 and 5: the last two are compressed, and image 1 is marked
// Empty. Each carries 16 bytes of one repeated letter.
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
    // This is set after the loop so that the list keeps four entries, one of them empty.
    lib.Images[1].Empty = true;
    return lib;
}

// Three 2x2 images, each with 16 pixel bytes, under the seed password. Image 1 is stored unzipped
// and the other two zipped. Seeds calls this with versions 1 and 2.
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
    // Each fixture file that cannot be read is skipped, so this list can hold anywhere from zero
    // to three seeds.
    for (const char* name : {"new_form.JUI", "old_form.JUI"})
        if (auto bytes =
                common::ReadWholeFile(std::filesystem::path(SUITE_SOURCE_DIR) / "tests/fixtures/layout" / name))
            seeds.push_back(*bytes);
    uiforge::TLayoutRecord window;
    window.SetName("DMainWin");
    window.SetCaption(common::Utf8ToGbk("主窗口"));
    const uiforge::TLayoutRecord records[] = {window, window};
    // Two identical records are encoded under the seed pass phrase. If encoding fails, no seed is
    // added.
    if (auto bytes = uiforge::EncodeLayoutFile(records, LayoutSeedPassPhrase(), "", 46000.5))
        seeds.push_back(*bytes);
    return seeds;
}

// The UTF-8 JSON is turned into GBK bytes, enciphered with DES-ECB under the default SDK key, and
// then Base64-encoded.
std::string OptSeed(std::string_view json)
{
    return common::Base64EncodeText(common::DesEcbEncrypt(common::Utf8ToGbk(json), common::kDefaultSdkParamKey));
}

// The index length goes in two low-byte-first bytes, followed by the index and then the data file.
// For example, a 600-byte index gives the bytes 0x58 and 0x02 in front.
std::string WzlInput()
{
    const fixtures::WzlBuilt built = fixtures::BuildWzl(SeedWzl());
    const std::size_t n = built.Wzx.size();
    return std::string {static_cast<char>(n & 0xFF), static_cast<char>(n >> 8)} + built.Wzx + built.Wzl;
}

// This is a two-byte, low-byte-first length followed by the bytes themselves, cut to at most
// 65535. For example, 300 bytes gives 0x2C, 0x01, then the 300 bytes.
std::string U16Part(std::string_view bytes)
{
    return std::string {static_cast<char>(bytes.size() & 0xFF), static_cast<char>((bytes.size() >> 8) & 0xFF)} +
           std::string(bytes.substr(0, 0xFFFF));
}

// The module list document of the seeds (UTF-8), with Chinese text of both kinds.
const std::string kModuleDocument = R"({"resURL_pc":"http://res/pc","resVer":"1.0.7","currVersion":12,)"
                                    R"("runtime":1700000000123,"gameType":"lq3","customData":{"isEncrypt":1,)"
                                    R"("newEngineVersion":true},"modData":[{"id":"m1","name":"电信一区",)"
                                    R"("logo_mini":{"url":"http://logo"},"pcStatus":1,"subMod":[{"id":"s1",)"
                                    R"("name":"热血模块","platformId":101}]}]})";

// Nested far past the limit: once a stack overflow when the value was copied or written out.
std::string DeepJson(std::string_view head, std::size_t levels, std::string_view tail)
{
    // For example, DeepJson("{\"a\":", 200, ",\"b\":1}") puts 200 '[' characters and then 200 ']'
    // characters between the head and the tail.
    return std::string(head) + std::string(levels, '[') + std::string(levels, ']') + std::string(tail);
}

// The text is enciphered with CAST-256 under the seed list key and framed by '#' and '!'.
std::string ListFrame(std::string_view plainBytes)
{
    return "#" + common::Cast256EncryptText(plainBytes, kSeedListKey) + "!";
}

// A list-cache input: mode byte, then reads of at most 255 bytes each.
std::string ListCacheInput(std::uint8_t mode, std::string_view stream)
{
    std::string out(1, static_cast<char>(mode));
    while (!stream.empty()) {
        // A 300-byte stream becomes the mode byte, the byte 255 with 255 bytes, and then the byte
        // 45 with 45 bytes: 303 bytes in all.
        const std::size_t n = std::min<std::size_t>(stream.size(), 255);
        out += static_cast<char>(n);
        out += stream.substr(0, n);
        stream.remove_prefix(n);
    }
    return out;
}

// These are the default game list lines followed by a [Server] section holding one '|'-separated
// entry.
std::vector<std::string> GameListSeedLines()
{
    std::vector<std::string> lines = launchsmith::DefaultGameListLines();
    lines.push_back("[Server]");
    lines.push_back("1=电信区|热血一区|一区|127.0.0.1|7000");
    return lines;
}

std::vector<std::string> XlsSeeds()
{
    // Real workbooks from the table tests' writer (python3-xlwt); none when it is missing.
    const std::filesystem::path out = ScratchFolder() / "xls-seeds";
    // The script writes its workbooks into a scratch subfolder. Its output is discarded, and only
    // its exit status is checked.
    const std::string command = "/usr/bin/python3 '" + std::string(SUITE_SOURCE_DIR) +
                                "/tests/fixtures/make_table_workbooks.py' '" + out.string() + "' >/dev/null 2>&1";
    std::vector<std::string> seeds;
    // A failing command, for example when python3 or its module is absent, gives no seeds. The
    // replay then counts only the corpus folders.
    if (std::system(command.c_str()) != 0)
        return seeds;
    for (const char* name : {"cfg_att_score.xls", "cfg_buff.xls", "cfg_colour_style.xls"})
        if (auto bytes = common::ReadWholeFile(out / name))
            seeds.push_back(*bytes);
    // The error_code form makes a failed removal leave files behind instead of throwing.
    std::error_code ec;
    std::filesystem::remove_all(out, ec);
    return seeds;
}

// Streams of the workbook reader: a small sheet of every cell kind, a refusal, and a cut stream;
// the first byte is the size of the pieces they come in.
std::vector<std::string> SheetFrameSeeds()
{
    namespace f = launchsmith::sheet_frames;
    // This is one sheet with an integer cell, a text cell, a double cell and an empty text cell.
    // The refused stream is a failure frame with code -10 right after the magic.
    std::string sheet;
    f::AppendMagic(sheet);
    f::AppendSheet(sheet, 3, 4);
    f::AppendInteger(sheet, 0, 0, 7);
    f::AppendText(sheet, 0, 2, "音效1.wav");
    f::AppendDouble(sheet, 1, 1, 2.5);
    f::AppendText(sheet, 2, 3, "");
    f::AppendEnd(sheet, 4);
    std::string refused;
    f::AppendMagic(refused);
    f::AppendFailure(refused, -10);
    // The sheet_frames target uses the first byte plus one as the piece size. So 0xFF feeds
    // 256-byte pieces, 0x02 feeds 3-byte pieces, 0 feeds one byte at a time, and 0x05 feeds 6-byte
    // pieces of a sheet whose last 3 bytes are cut off.
    return {std::string(1, '\xFF') + sheet, std::string(1, '\x02') + sheet, std::string(1, '\0') + refused,
            std::string(1, '\x05') + sheet.substr(0, sheet.size() - 3)};
}

// This builds an uncompressed BMP with a 54-byte header and width*height*4 pixel bytes, then
// compresses it with zlib at level 9. For example, 28x14 gives 54 + 1568 = 1622 bytes before
// compression.
std::string GlyphSheetSeed(int width, int height, std::uint16_t bits)
{
    std::string bmp(54 + std::size_t(width) * height * 4, '\0');
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bmp[at + i] = static_cast<char>(v >> (8 * i));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    // BMP header fields are written low byte first: the file size, the pixel offset 54, the info
    // header size 40, the width, and the height.
    put32(2, static_cast<std::uint32_t>(bmp.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(-height)); // top-down rows
    bmp[26] = 1;
    // Only the low byte of bits goes into the bits-per-pixel field; the seeds pass 32 and 24.
    bmp[28] = static_cast<char>(bits);
    for (std::size_t i = 54; i < bmp.size(); i += 4)
        bmp[i + 2] = static_cast<char>(0xFF); // red background
    return common::ZlibCompress(bmp, 9);
}

} // namespace

// The GBK conversion runs once, on the first call, and every caller then shares the same string.
const std::string& LayoutSeedPassPhrase()
{
    static const std::string pass = common::Utf8ToGbk("界面密码583");
    return pass;
}

// The list is built once, and each name in it has its own branch in Seeds.
const std::vector<std::string>& TargetNames()
{
    static const std::vector<std::string> names = {
        "base64",
        "designer_wzl",
        "game_lib",
        "gbk_codec",
        "glyph_sheet",
        "http_transport",
        "ini",
        "jpk",
        "launcher_record",
        "layout",
        "list_cache",
        "memo_file",
        "module_list",
        "opt_text",
        "png_picture",
        "request_handler",
        "request_token",
        "resource_lists",
        "server_config",
        "server_list",
        "sheet_frames",
        "skin",
        "text6bit",
        "version_answers",
        "wil",
        "wis",
        "wzl",
        "xls_sheet",
        "zip_folder",
        "zlib",
    };
    return names;
}

std::filesystem::path WriteWzlSeedLibrary()
{
    // Each call writes the library again to the same scratch path and returns the data file's
    // path. The request_handler target opens it as its store's library.
    const std::filesystem::path path = ScratchFolder() / "seed.wzl";
    fixtures::WriteWzl(path, SeedWzl());
    return path;
}

std::vector<std::string> Seeds(std::string_view target)
{
    if (target == "jpk")
        return {fixtures::BuildJpk(SeedJpk(1)).Bytes, fixtures::BuildJpk(SeedJpk(2)).Bytes};
    // Both WZL targets read the same length-prefixed index-and-data form.
    if (target == "wzl" || target == "designer_wzl")
        return {WzlInput()};
    // Mode byte 0 is used with the UTF-8 document, the GBK document, an empty object and a
    // 200-level nest; 0x82 is used with the UTF-8 document.
    if (target == "module_list")
        return {std::string(1, '\0') + kModuleDocument, std::string(1, '\0') + common::Utf8ToGbk(kModuleDocument),
                std::string(1, '\x82') + kModuleDocument, std::string(1, '\0') + "{}",
                std::string(1, '\0') + DeepJson(R"({"a":)", 200, R"(,"b":1})")};
    if (target == "list_cache") {
        const std::string serverList = common::JoinLines(GameListSeedLines(), common::TextEncoding::Gbk);
        // The modes are 0 to 3. The frames come with leading noise, trailing fragments, short or
        // bad frames, and an enciphered server list or module list.
        return {ListCacheInput(0, "noise#200!" + ListFrame(serverList) + "#!#12"),
                ListCacheInput(1, ListFrame(kModuleDocument)), ListCacheInput(3, "#404!#200!"),
                ListCacheInput(2, "#20x!#QUJD!#@@@@@!"),
                // A module list in look-alike characters is valid UTF-8 bytes: they must pass unchanged.
                ListCacheInput(1, ListFrame(R"({"modData":[{"name":"ｗ１"}]})"))};
    }
    if (target == "server_list") {
        const std::vector<std::string> lines = GameListSeedLines();
        const std::string file = common::JoinLines(lines, common::TextEncoding::Gbk);
        const launchsmith::TListCryptResult enciphered = launchsmith::CryptGameListLines(lines, kSeedListKey);
        launchsmith::TGameListSettings settings;
        settings.sGameHomeUrl = "http://home";
        // The leading byte picks the server_list target's form. With 0 the seeds are the plain
        // file and the file with its lines enciphered, with 1 the SDK back-end text, and with 2
        // the file run through the crypt tool.
        return {std::string(1, '\0') + file,
                std::string(1, '\0') + common::JoinLines(enciphered.Lines, common::TextEncoding::Gbk),
                std::string(1, '\1') + launchsmith::BuildSdkBackendText({"[WClient]", "1=http://w"}, settings, {}),
                std::string(1, '\2') + file};
    }
    if (target == "version_answers") {
        const std::string answer = R"({"version":"3.1","build":"b/","resVer":"r/0123456789ABCDEF0123456789ABCDEF",)"
                                   R"("resUI":"ui/","white-list":[{"maketool":"v3.1","build":"b","resVer":"r"}]})";
        std::vector<std::string> seeds;
        // The same answer goes under six mode bytes. They are followed by a 300-level nest and an
        // array where an object is expected.
        for (char mode : {'\0', '\1', '\2', '\3', '\6', '\x0F'})
            seeds.push_back(std::string(1, mode) + answer);
        seeds.push_back(std::string(1, '\1') + DeepJson(R"({"version":)", 300, "}"));
        seeds.push_back(std::string(1, '\0') + "[1,2]");
        return seeds;
    }
    if (target == "skin") {
        const std::string png = fixtures::TinyPng(3, 2);
        fixtures::SkinFile skin;
        // This is a header with two records, one of them with GBK text, and one picture entry
        // holding a 3x2 PNG.
        skin.Header(2, 1)
            .Record(1, "Button1", common::Utf8ToGbk("开始"), 10, 20, 80, 24, 1, 0, 1)
            .Record(2, "Label1", "text", 1, 2, 3, 4)
            .Entry(1, 0, png);
        fixtures::SkinFile empty;
        empty.Header(0, 0);
        // The last seed is a short compressed text with no skin structure behind it.
        return {skin.Compressed(), empty.Compressed(), common::ZlibCompress("583JSKIN", 6)};
    }
    // png_picture reads the raw bytes, so these seeds have no mode byte.
    if (target == "png_picture")
        return {fixtures::TinyPng(3, 2), fixtures::TinyPng(1, 1, 0x80FF0000)};
    // This list can be empty; see XlsSeeds.
    if (target == "xls_sheet")
        return XlsSeeds();
    if (target == "sheet_frames")
        return SheetFrameSeeds();
    // The second seed is UTF-16LE with a byte-order mark, a port of 70000 (above the largest port,
    // 65535) and a zero count. The third has a key before any section and a line with no '='.
    if (target == "server_config")
        return {"[Setup]\r\nTitle=\xC8\xC8\xD1\xAA\r\nPort=8800\r\nCount=2\r\nMaxBandwidth=100\r\n"
                "SearchDir=D:\\Client\\\r\nWClientDir=wclient\r\nWClientPass=pass\r\n",
                common::EncodeTextBytes("[Setup]\nPort=70000\nCount=0\n", common::TextEncoding::Utf16LeBom),
                "Port=1\r\n[Other]\r\nx"};
    if (target == "game_lib") {
        // The second line names a package that is not in the input, with some other password.
        const std::string jpkList =
            "client\\Data\\A.jpk|" + std::string(kSeedPassword) + "\r\nclient\\Data\\none.jpk|x\r\n";
        const std::string wzlList = "client\\Data\\A.wzl\r\n";
        const std::string mapList = "client\\Map\\0.map\r\n";
        const fixtures::WzlBuilt wzl = fixtures::BuildWzl(SeedWzl());
        // Six length-prefixed parts come in this order: the package list, the WZL list, the map
        // list, the WZX index, the WZL data and the map bytes. After them comes a package. The
        // second seed leaves all five parts after the list empty.
        return {U16Part(jpkList) + U16Part(wzlList) + U16Part(mapList) + U16Part(wzl.Wzx) + U16Part(wzl.Wzl) +
                    U16Part(std::string(300, 'm')) + fixtures::BuildJpk(SeedJpk(2)).Bytes,
                U16Part(jpkList) + U16Part("") + U16Part("") + U16Part("") + U16Part("") + U16Part("") +
                    fixtures::BuildJpk(SeedJpk(1)).Bytes};
    }
    if (target == "zip_folder") {
        // Each entry is one byte with the name length (so names are at most 255 bytes), then the
        // name, then the length-prefixed contents.
        auto file = [](std::string_view name, std::string_view bytes) {
            return std::string(1, static_cast<char>(name.size())) + std::string(name) + U16Part(bytes);
        };
        // The last name is two bytes of incomplete UTF-8, and the second seed is a single empty
        // file.
        return {file("a.txt", "hello") + file(common::Utf8ToGbk("中文.txt"), std::string(2000, 'z')) +
                    file("\xE4\xB8", "broken UTF-8 name"),
                file("empty", "")};
    }
    // These are mixed CRLF, CR and LF endings, a GBK line with blank lines after it, and high
    // bytes with a NUL; the explicit length of 7 keeps the NUL and "end".
    if (target == "memo_file")
        return {"line one\r\nline two\rthree\nfour", common::Utf8ToGbk("中文的一行很长很长很长很长很长很长\r\n\r\n"),
                std::string("\x80\xFF\t\0end", 7)};
    if (target == "http_transport") {
        const std::string get = "GET /wclientdat/a/1.html HTTP/1.1\r\nHost: h\r\n\r\n";
        // The Content-Length of 16 covers exactly "/wclientdat/x/1.", so the GET appended after it
        // starts a second request.
        const std::string post = "POST /wclientdat HTTP/1.1\r\nHost: h\r\nContent-Length: 16\r\n\r\n/wclientdat/x/1.";
        std::vector<std::string> seeds;
        // Ten streams each go under three leading bytes (0, 1 and 7), which makes 30 seeds.
        for (const std::string& stream : {
                 get,
                 get + "GET /wclientdat/nf HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n",
                 post + get,
                 std::string("POST /wclientdat HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n"
                             "5\r\n/wcli\r\n0\r\n\r\n") +
                     get,
                 // Not plain chunked together with a length: refused, and the next request never read.
                 std::string("POST /wclientdat HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: xchunked\r\n"
                             "Content-Length: 3\r\n\r\nabc") +
                     get,
                 std::string("POST /wclientdat HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked, identity\r\n"
                             "Content-Length: 3\r\n\r\nabc") +
                     get,
                 std::string("GET /wclientdat HTTP/1.0\r\n\r\n"),
                 std::string("GET /wclientdat/a HTTP/1.1\r\nHost: h\r\nContent-Length: -1\r\n\r\n"),
                 std::string("GET /wclientdat/a HTTP/1.1\r\nHo"),
                 std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11),
             })
            for (char piece : {'\0', '\1', '\x07'})
                seeds.push_back(std::string(1, piece) + stream);
        return seeds;
    }
    // These are a 32-bit 28x14 sheet, a 24-bit 14x14 sheet, and a compressed two-byte stub that
    // holds only the BMP signature.
    if (target == "glyph_sheet")
        return {GlyphSheetSeed(28, 14, 32), GlyphSheetSeed(14, 14, 24), common::ZlibCompress("BM", 9)};
    if (target == "wil") {
        std::vector<std::string> seeds;
        for (bool bit16 : {true, false}) {
            fixtures::WilLibrary lib;
            lib.Bit16 = bit16;
            // The 16-bit library takes the new layout and the VelOf index prefix, and the 8-bit
            // one takes neither.
            lib.NewLayout = bit16;
            lib.IndexPrefix = bit16 ? "VelOf" : "";
            const int bytesPerPixel = bit16 ? 2 : 1;
            for (int i = 0; i < 3; ++i) {
                const uint16_t w = uint16_t(2 + i), h = 2;
                // Rows are padded to a multiple of 4 bytes. For example, w=3 at 2 bytes per pixel
                // gives (6+3)/4*4 = 8, and w=3 at 1 byte per pixel gives 4.
                const std::size_t row = ((w * bytesPerPixel) + 3) / 4 * 4;
                lib.Images.push_back({w, h, int16_t(i), int16_t(-i), std::string(row * h, char(0x11 * (i + 1))), {}});
            }
            const fixtures::WilBuilt built = fixtures::BuildWil(lib);
            const std::size_t n = built.Wix.size();
            // This uses the same two-byte index length prefix as WzlInput.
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
    // These cover a comment line, GBK bytes, a hex count, a quoted value with spaces, a UTF-16LE
    // text with a byte-order mark, and a text given as raw escaped bytes.
    if (target == "ini")
        return {"; note\r\n[Setup]\r\nTitle=\xC8\xC8\xD1\xAA\r\nPort=8800\r\nCount=0x2\r\n[Other]\r\nA= 'q' \r\n",
                common::EncodeTextBytes("[Setup]\nTitle=热血\n", common::TextEncoding::Utf16LeBom),
                "[Setup]\nTitle=\xE7\x83\xAD\xE8\xA1\x80\n"};
    // These are package list lines split by '|' and by a tab, single addresses with a range and an
    // IPv4-mapped IPv6 address, and a UTF-16BE file with a byte-order mark.
    if (target == "resource_lists")
        return {"; packages\r\nD:\\Game\\Data\\UI.jpk|pass\r\nData\\Hum.jpk\tsecret\r\n",
                "192.168.1.1\r\n10.0.0.1-10.0.0.255\r\n::ffff:127.0.0.1\r\n",
                common::EncodeTextBytes("Map\\地图.map\r\n", common::TextEncoding::Utf16BeBom)};
    // The first seed has no mode byte, so the target reads the first Base64 character as its mode.
    // Mode 1 with plain JSON sends the text through the encipher step, and mode 0 with "@@@" hands
    // a non-JSON text to the decoder as it is.
    if (target == "opt_text")
        return {OptSeed(R"({"uid":7,"channel":3,"gamename":"热血","extraParams":{"a":[1,{"b":null}]}})"),
                std::string(1, '\1') + R"({"uid":"12","extraParams":{}})", std::string(1, '\0') + "@@@",
                // Nested far past the limit: once a stack overflow when written out again.
                std::string(1, '\1') + R"({"extraParams":{"a":)" + std::string(20000, '[') + std::string(20000, ']') +
                    "}}"};
    // This is one filled record and one default record, each as its byte form.
    if (target == "launcher_record") {
        launchsmith::TLauncherConfigRec rec;
        rec.sGameName = "热血传奇";
        rec.sResourcesDir = "Resources";
        rec.nUIVersion = 2;
        rec.boWClientMode = true;
        return {rec.ToBytes(), launchsmith::TLauncherConfigRec {}.ToBytes()};
    }
    // These are a token that decodes to a resource path, a short text and an empty input.
    if (target == "request_token") {
        const auto key = microdepot::RequestKeyFromPassword("fuzz");
        return {microdepot::EncodeRequestToken("data|hum.wzl|0,1,Header", key), "G1a", ""};
    }
    if (target == "request_handler") {
        const auto key = microdepot::RequestKeyFromPassword("fuzz");
        // The request_handler target maps these as follows. Mode 0 is a raw GET target (with a
        // fake 32-character token first). Mode 1 is a POST body. For "\2\1" the mode is 2 and kind
        // 1, with the rest enciphered as the token. For "\3\3PUT" the mode is 3 and the method is
        // 3 bytes long. 0x80 is mode 0 again, but from the other peer address.
        return {std::string(1, '\0') + "/wclientdat/" + std::string(32, 'k') + "/check-indexes",
                std::string(1, '\0') + "/wclientdat/" + microdepot::EncodeRequestToken("data|hum.wzl|0,header", key) +
                    "/1.html",
                std::string(1, '\1') + "/wclientdat/" + microdepot::EncodeRequestToken("map|0.map", key) + "/3.html",
                std::string("\2\1") + "data|hum.wzl|0,1,2,3,Header",
                std::string("\2\3") + "map|0.map",
                std::string("\3\3PUT") + "/wclientdat/",
                std::string(1, '\x80') + "/wclientdat/x/1.html"};
    }
    // These are valid Base64, Base64 with a line break inside, and characters outside the
    // alphabet.
    if (target == "base64")
        return {"SGVsbG8=", "SGVsbG8\r\nsIQ==", "@@"};
    // Each seed has two leading bytes ahead of either zlib data for 3000 bytes or bytes that are
    // not compressed.
    if (target == "zlib")
        return {std::string("\x00\x10", 2) + common::ZlibCompress(std::string(3000, 'z'), 9),
                std::string("\xFF\xFF", 2) + "plain bytes"};
    // This is one encoded text and two short inputs that did not come from the encoder.
    if (target == "text6bit")
        return {common::EncodeText6Bit("登录 text"), "<<<<", "ABC/"};
    // These are GBK-style bytes, a UTF-8 text with a byte-order mark, a UTF-16LE text with a
    // byte-order mark, and lone high bytes after ASCII.
    if (target == "gbk_codec")
        return {"\xB5\xC7\xC2\xBC", "\xEF\xBB\xBF\xE7\x99\xBB", std::string("\xFF\xFE\x7B\x76", 4), "a\x80\xFF"};
    // A name with no branch gets no seeds, and replay_main then fails unless the corpus folders
    // supply inputs.
    return {};
}

} // namespace fuzzing
