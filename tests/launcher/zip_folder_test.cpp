/*
 * Checks that ZipFolderContents packs the files under a folder into a zip archive, with names
 * relative to that folder, by reading the result back with libzip. ReadBack opens the archive with
 * consistency checks and reads each entry's data and compression method. It also scans the raw
 * bytes for each entry's local header to get the UTF-8 name flag. The first test covers nested
 * non-ASCII paths, empty folders left out and a second run replacing the archive. The second
 * covers the minimal empty archive and failure on a missing source folder.
 */
#include "common/paths.h"
#include "launcher/configurator/zip_folder.h"
#include "tests/fixtures/file_util.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <zip.h>

namespace fs = std::filesystem;

namespace {

// What ReadBack records for each entry: the inflated contents, the compression method reported by
// zip_stat, and bit 11 of the local header's general-purpose flags.
struct Entry {
    std::string data;
    zip_uint16_t method;
    bool utf8Flag;
};

// Reads every entry back with libzip; also reports the general-purpose UTF-8 flag from the raw bytes.
std::map<std::string, Entry> ReadBack(const fs::path& archive)
{
    std::map<std::string, Entry> out;
    int err = 0;
    // ZIP_CHECKCONS makes the open fail on an inconsistent archive, so a malformed result shows up
    // here with its libzip error code.
    zip_t* za = zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    EXPECT_NE(za, nullptr) << err;
    if (!za)
        return out;
    // The whole archive as bytes, scanned below for local file headers.
    const std::string raw = *common::ReadWholeFile(archive);
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        // ZIP_FL_ENC_RAW returns the name as stored, so it compares byte for byte with the name in
        // the local header.
        zip_stat_index(za, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &st);
        std::string data(st.size, '\0');
        zip_file_t* f = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
        EXPECT_EQ(zip_fread(f, data.data(), st.size), static_cast<zip_int64_t>(st.size));
        zip_fclose(f);
        // The local header of this entry: flags at offset 6.
        std::size_t at = 0;
        std::size_t pos = 0;
        bool flag = false;
        // Walks the local-header signatures in turn until one carries this entry's name; if none
        // matches, the flag stays false.
        while ((at = raw.find(std::string("PK\x03\x04", 4), pos)) != std::string::npos) {
            // The name length is a little-endian 16-bit field at offset 26, so bytes 0x05 0x00
            // give 5 for a.txt; the name itself starts at offset 30.
            const auto nameLen =
                static_cast<unsigned char>(raw[at + 26]) | (static_cast<unsigned char>(raw[at + 27]) << 8);
            if (raw.compare(at + 30, nameLen, st.name) == 0) {
                // Offset 7 is the high byte of the flags field at offset 6, so 0x08 there is bit
                // 11 (0x0800), the UTF-8 name flag.
                flag = (static_cast<unsigned char>(raw[at + 7]) & 0x08) != 0;
                break;
            }
            // Moves past this signature so find does not return it again.
            pos = at + 4;
        }
        out[st.name] = {data, st.comp_method, flag};
    }
    zip_close(za);
    return out;
}

} // namespace

TEST(ZipFolderContents, FolderWithSubfolderAndChineseName)
{
    fs::path d = fixtures::FreshTempDir("zip-tree");
    fixtures::WriteBytes(d / "patch" / "a.txt", std::string(5000, 'a'));
    fixtures::WriteBytes(d / "patch" / "VelCache" / "子目录" / "表格.json", "{\"x\":1}");
    fs::create_directories(d / "patch" / "empty");
    std::string error;
    ASSERT_TRUE(launchsmith::ZipFolderContents(d / "patch.zip", d / "patch", &error)) << error;

    auto entries = ReadBack(d / "patch.zip");
    // Only files become entries, named relative to patch; the empty folder and the directories
    // themselves add none.
    ASSERT_EQ(entries.size(), 2u);
    ASSERT_TRUE(entries.count("a.txt"));
    EXPECT_EQ(entries["a.txt"].data, std::string(5000, 'a'));
    EXPECT_EQ(entries["a.txt"].method, ZIP_CM_DEFLATE);
    // An ASCII name gets no UTF-8 flag, and the 5000 repeated bytes must be stored deflated.
    EXPECT_FALSE(entries["a.txt"].utf8Flag);
    const std::string chinese = "VelCache/子目录/表格.json";
    ASSERT_TRUE(entries.count(chinese));
    EXPECT_EQ(entries[chinese].data, "{\"x\":1}");
    // A name with non-ASCII bytes must carry the flag.
    EXPECT_TRUE(entries[chinese].utf8Flag);

    // A second run replaces the archive.
    fs::remove(d / "patch" / "a.txt");
    ASSERT_TRUE(launchsmith::ZipFolderContents(d / "patch.zip", d / "patch", &error)) << error;
    // Only the remaining file is listed, so the archive is rebuilt rather than appended to.
    EXPECT_EQ(ReadBack(d / "patch.zip").size(), 1u);
    fs::remove_all(d);
}

TEST(ZipFolderContents, EmptyFolderGivesTheEmptyArchiveAndMissingFolderFails)
{
    fs::path d = fixtures::FreshTempDir("zip-empty");
    // The source holds only an empty subfolder, which yields no entries.
    fs::create_directories(d / "patch" / "sub");
    ASSERT_TRUE(launchsmith::ZipFolderContents(d / "patch.zip", d / "patch"));
    // The archive must be exactly an end-of-central-directory record: its 4-byte signature
    // followed by 18 zero bytes, 22 bytes in all.
    EXPECT_EQ(common::ReadWholeFile(d / "patch.zip"), std::string("PK\x05\x06", 4) + std::string(18, '\0'));
    EXPECT_TRUE(ReadBack(d / "patch.zip").empty());

    std::string error;
    // A missing source folder fails, fills in an error message and leaves no archive behind.
    EXPECT_FALSE(launchsmith::ZipFolderContents(d / "x.zip", d / "missing", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(d / "x.zip"));
    fs::remove_all(d);
}
