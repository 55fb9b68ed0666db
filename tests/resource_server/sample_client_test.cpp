// The sample client folder that make-sample-client writes is one MicroDepot can load: settings,
// GBK CR LF lists naming existing files under SearchDir, packages whose listed passwords fit,
// libraries whose pictures are all answered.
#include "common/jpk_lib.h"
#include "common/paths.h"
#include "resource_server/server_config.h"
#include "common/vel2_wzl.h"
#include "tests/fixtures/file_util.h"
#include "tests/fixtures/jpk_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Splits only at CR LF, so a bare LF stays inside its line. An empty text gives no lines, and a
// last part without CR LF is reported as a failure and dropped.
std::vector<std::string> CrLfLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "line without CR LF";
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// An unreadable file fails the test and yields no lines, so the size checks that follow fail
// instead of reading past an empty list.
std::vector<std::string> ListLines(const fs::path& file)
{
    std::optional<std::string> bytes = common::ReadWholeFile(file);
    EXPECT_TRUE(bytes) << file;
    return bytes ? CrLfLines(*bytes) : std::vector<std::string> {};
}

} // namespace

TEST(SampleClient, ToolWritesAFolderMicroDepotCanLoad)
{
    const fs::path dir = fixtures::FreshTempDir("sample-client");
    // The tool is built with the suite; SUITE_BINARY_DIR is where the build put it.
    const std::string tool = std::string(SUITE_BINARY_DIR) + "/tools/make-sample-client";
    ASSERT_TRUE(fs::exists(tool));
    // The tool writes the whole folder; its normal output is discarded and only the exit status
    // counts.
    ASSERT_EQ(std::system((tool + " '" + dir.string() + "' --password 'test-pass' > /dev/null").c_str()), 0);

    microdepot::TServerConfig config;
    microdepot::LoadServerConfig(dir / "Config.ini", config);
    EXPECT_EQ(config.Port, 8800);
    EXPECT_EQ(config.Count, 1);
    EXPECT_EQ(config.MaxBandwidth, 100);
    // SearchDir is the canonical form of the folder, so the list paths checked below must start
    // with it exactly.
    EXPECT_EQ(config.SearchDir, fs::canonical(dir).string());
    EXPECT_EQ(config.WClientDir, "Resources");
    EXPECT_EQ(config.WClientPass, "test-pass");
    EXPECT_EQ(config.Title, "岚岐微端");
    struct stat st {};
    ASSERT_EQ(::stat((dir / "Config.ini").c_str(), &st), 0);
    // Masking with 0777 keeps only the permission bits, so the file must be readable and writable
    // by its owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat((dir / "JpkList.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the package passwords are private too";

    // Packages: every listed one opens with its listed password and answers every image.
    std::vector<std::string> jpk = ListLines(dir / "JpkList.txt");
    ASSERT_EQ(jpk.size(), 2u);
    for (const std::string& line : jpk) {
        SCOPED_TRACE(line);
        std::size_t bar = line.find('|');
        ASSERT_NE(bar, std::string::npos);
        const std::string path = line.substr(0, bar), password = line.substr(bar + 1);
        // rfind with start 0 succeeds only at position 0, so this checks that the path begins with
        // the Data folder.
        EXPECT_EQ(path.rfind(config.SearchDir + "/Data/", 0), 0u);
        EXPECT_TRUE(common::CheckJpkPassword(path, password));
        common::TJpkLib lib;
        lib.SetFileName(path);
        lib.SetPassWord(password);
        lib.SetWorkMode(true);
        lib.Initialize();
        ASSERT_TRUE(lib.Initized());
        ASSERT_GE(lib.ImageCount(), 3);
        // The JPK format version decides how the image data is decoded: 2 for Vel2Jpkv2, 1
        // otherwise.
        const int version = lib.ImageMode() == common::TImageMode::Vel2Jpkv2 ? 2 : 1;
        for (int i = 0; i < lib.ImageCount(); ++i) {
            auto image = lib.GetWClientImage(i);
            ASSERT_TRUE(image);
            const common::TJpkImageInfo& info = image->Record.JpkInfo;
            ASSERT_GT(image->Record.nSize, 0);
            auto pixels = fixtures::DecodeJpkImageData(version, password, info.Zip != 0, image->Buffer, 1 << 22);
            ASSERT_TRUE(pixels);
            // Expected size is the colour rows, row stride times height, plus an 8-bit alpha plane
            // of the same height when the image has alpha.
            const std::size_t rows =
                static_cast<std::size_t>(common::RowStrideBytes(info.nWidth, info.BitCount) * info.nHeight);
            const std::size_t alpha =
                info.HasAlpha() ? static_cast<std::size_t>(common::RowStrideBytes(info.nWidth, 8) * info.nHeight) : 0;
            EXPECT_EQ(pixels->size(), rows + alpha) << i;
        }
    }

    // WZL libraries: both open with their index; every slot is answered.
    std::vector<std::string> wzl = ListLines(dir / "WzlList.txt");
    ASSERT_EQ(wzl.size(), 2u);
    for (const std::string& path : wzl) {
        SCOPED_TRACE(path);
        common::TVel2Wzl lib;
        lib.SetFileName(path);
        lib.SetWorkMode(true);
        lib.Initialize();
        ASSERT_EQ(lib.ImageMode(), common::TImageMode::Vel2Wzl);
        // The index holds exactly one entry per image slot.
        ASSERT_EQ(lib.IndexList().size(), static_cast<std::size_t>(lib.ImageCount()));
        EXPECT_TRUE(lib.GetWClientHeader());
        int pictures = 0;
        for (int i = 0; i < lib.ImageCount(); ++i) {
            auto image = lib.GetWClientImage(i);
            ASSERT_TRUE(image);
            // Slots may be empty, with a size of 0; only slots with stored bytes count as
            // pictures.
            pictures += image->Record.nSize > 0;
        }
        EXPECT_GE(pictures, 3);
    }

    for (const char* list : {"MapList.txt", "WavList.txt"}) {
        std::vector<std::string> files = ListLines(dir / list);
        ASSERT_EQ(files.size(), 2u) << list;
        for (const std::string& path : files) {
            EXPECT_EQ(path.rfind(config.SearchDir + "/", 0), 0u);
            EXPECT_GT(fs::file_size(path), 1000u) << path;
        }
    }
    // A WAV file is a RIFF container, so the first sound must begin with those four bytes.
    EXPECT_EQ(common::ReadWholeFile(ListLines(dir / "WavList.txt")[0])->substr(0, 4), "RIFF");
    fs::remove_all(dir);
}
