/*
 * Builds WZL data files and their WZX index files with the writer fixture, opens them as TVel2Wzl
 * and checks what comes back: the header, the offset list and its hash, the client header, and the
 * record and bytes for each image slot. Every test opens through Open, which sets the file name
 * before Initialize. SetUp gives each test a fresh folder and TearDown removes it. The sample
 * library holds raw 16- and 8-bit pictures, an empty slot, a zero-area picture, a zlib-packed
 * picture and a record whose stored length disagrees with its picture. Later tests damage these
 * files by cutting them short and by overriding fields.
 */
#include "common/digests.h"
#include "common/zlib_util.h"
#include "common/vel2_wzl.h"
#include "tests/fixtures/concurrent_reads.h"
#include "tests/fixtures/file_util.h"
#include "tests/fixtures/picture_rows.h"
#include "tests/fixtures/wzl_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;
using common::ByteReader;
using common::TImageMode;
using common::TVel2Wzl;
using fixtures::WzlImage;
using fixtures::WzlLibrary;

namespace {

// An unpacked picture whose byte count is the row stride times the height. BitMode 5 is taken as
// 16 bits per pixel and any other mode as 8. The bytes follow i * 3 + bitMode, so each image
// differs and a shifted read shows. For 3x2 the tests below expect 16 bytes at 16 bits and 8 at 8
// bits.
WzlImage Raw(uint8_t bitMode, int16_t w, int16_t h)
{
    WzlImage img;
    img.BitMode = bitMode;
    img.Width = w;
    img.Height = h;
    const std::size_t size = static_cast<std::size_t>(common::RowStrideBytes(w, bitMode == 5 ? 16 : 8) * h);
    for (std::size_t i = 0; i < size; ++i)
        img.Data.push_back(static_cast<char>(i * 3 + bitMode));
    return img;
}

// 0: 16-bit 3x2 raw; 1: 8-bit 3x2 raw; 2: empty; 3: zero area; 4: packed picture; 5: a packed
// record that claims 1000 bytes.
WzlLibrary SampleLibrary()
{
    WzlLibrary lib;
    lib.i1 = 11;
    lib.i4 = -44;
    WzlImage rgb = Raw(5, 3, 2);
    rgb.Px = -8;
    rgb.Py = 9;
    rgb.unKnow1 = {7, 8, 9};
    WzlImage pal = Raw(3, 3, 2);
    WzlImage empty;
    empty.Empty = true;
    WzlImage flat = Raw(5, 4, 1);
    // The data still holds one row of four pixels, but with height zero the record is expected to
    // carry no bytes.
    flat.Height = 0;

    fixtures::Picture pic(10, 6, {20, 120, 220, 255});
    pic.FillCircle(5, 3, 2.5, {250, 250, 0, 255});
    WzlImage packed;
    packed.BitMode = 5;
    packed.Width = 10;
    packed.Height = 6;
    packed.Zip = true;
    packed.Data = fixtures::Rows565BottomUp(pic);

    WzlImage thousand;
    thousand.BitMode = 5;
    thousand.Width = 500;
    thousand.Height = 500;
    thousand.Stored = std::string(1000, 'z');
    // The picture is 500x500 but the stored length claims 1000 bytes, and the reader is expected
    // to serve those 1000 bytes rather than a size worked out from the picture.
    thousand.ZipSizeOverride = 1000;

    lib.Images = {rgb, pal, empty, flat, packed, thousand};
    return lib;
}

class WzlFiles : public ::testing::Test {
protected:
    void SetUp() override { dir = fixtures::FreshTempDir("wzl"); }
    void TearDown() override { fs::remove_all(dir); }

    // Initialize comes only after the file name is set, since on an unnamed object it throws, as
    // MissingFilesLeaveTheLibraryEmpty shows.
    std::unique_ptr<TVel2Wzl> Open(const fs::path& path)
    {
        auto lib = std::make_unique<TVel2Wzl>();
        lib->SetFileName(path.string());
        lib->SetWorkMode(true);
        lib->Initialize();
        return lib;
    }

    fs::path dir;
};

} // namespace

TEST_F(WzlFiles, OpensAndHashesTheOffsets)
{
    fs::path path = dir / "Hum.wzl";
    fixtures::WzlBuilt built = fixtures::WriteWzl(path, SampleLibrary());
    auto lib = Open(path);
    EXPECT_TRUE(lib->Initized());
    EXPECT_EQ(lib->ImageMode(), TImageMode::Vel2Wzl);
    EXPECT_EQ(lib->ImageCount(), 6);
    EXPECT_EQ(lib->IndexList(), built.Offsets);
    // The hash covers the index file after its first 48 bytes, which is the offset table alone.
    EXPECT_EQ(lib->IndexesHash(), common::BufferMD5Hex(built.Wzx.substr(48)));
    EXPECT_EQ(lib->Header().i1, 11);
    EXPECT_EQ(lib->Header().i4, -44);
    EXPECT_EQ(fs::path(lib->IndexFileName()).filename(), "Hum.wzx");
}

TEST_F(WzlFiles, ClientHeaderCarriesTheWholeIndexFile)
{
    WzlLibrary lib;
    for (int i = 0; i < 100; ++i)
        lib.Images.push_back(Raw(5, 2, 2));
    fs::path path = dir / "hundred.wzl";
    fixtures::WzlBuilt built = fixtures::WriteWzl(path, lib);
    std::optional<std::string> header = Open(path)->GetWClientHeader();
    ASSERT_TRUE(header);
    // With 100 images the index file is 48 + 100 * 4 = 448 bytes, so the client header is 72 bytes
    // of its own followed by that whole file.
    ASSERT_EQ(header->size(), 72u + 448u);
    EXPECT_EQ(header->substr(0, 8), std::string("\x01\x00\x00\x00\xD0\x5B\x03\x00", 8));
    // After the fixed eight bytes come the first 64 bytes of the data file, which are its header.
    EXPECT_EQ(header->substr(8, 64), built.Wzl.substr(0, 64));
    EXPECT_EQ(header->substr(72), built.Wzx);

    // Read from disk at each request.
    auto open = Open(path);
    // Four bytes appended after opening show up as 452, so the index file is read again on each
    // request rather than kept from Initialize. Once the file is gone, the call yields nothing.
    fixtures::WriteBytes(dir / "hundred.wzx", built.Wzx + "tail");
    EXPECT_EQ(open->GetWClientHeader()->size(), 72u + 452u);
    fs::remove(dir / "hundred.wzx");
    EXPECT_FALSE(open->GetWClientHeader());
}

TEST_F(WzlFiles, ImageRecordsForEveryKindOfSlot)
{
    fs::path path = dir / "images.wzl";
    const WzlLibrary sample = SampleLibrary();
    fixtures::WzlBuilt built = fixtures::WriteWzl(path, sample);
    auto lib = Open(path);

    struct Case {
        int index;
        int32_t size;
        bool info;
    } cases[] = {
        {0, 16, true}, // rows of 8 bytes
        {1, 8, true}, // rows of 4 bytes
        {2, 0, false}, // empty slot
        {3, 0, true}, // zero area
        {4, -1, true}, // packed: its stored length
        {5, 1000, true}, // the stored length whatever the picture
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        auto got = lib->GetWClientImage(c.index);
        ASSERT_TRUE(got);
        const common::TWImage& rec = got->Record;
        EXPECT_EQ(rec.nType, 1);
        EXPECT_EQ(rec.nIndex, c.index);
        // A WZL slot gives no JPK information, so those 20 bytes stay zero.
        EXPECT_EQ(rec.JpkInfo.ToBytes(), std::string(20, '\0'));
        const uint32_t offset = built.Offsets[c.index];
        if (!c.info) {
            // An empty slot keeps only its type and index, in the first 8 of the record's 64
            // bytes.
            EXPECT_EQ(rec.ToBytes().substr(8), std::string(56, '\0'));
            EXPECT_TRUE(got->Buffer.empty());
            continue;
        }
        EXPECT_EQ(rec.nOffSet, offset);
        EXPECT_EQ(rec.WzlInfo.ToBytes(), built.Wzl.substr(offset, 16));
        // A size of -1 marks the packed case, where the expected length is the packed size that
        // the record's own image header gives.
        const int32_t size = c.size >= 0 ? c.size : static_cast<int32_t>(rec.WzlInfo.nZipSize);
        EXPECT_EQ(rec.nSize, size);
        // The buffer is the bytes that follow the 16-byte image header at the slot's offset.
        EXPECT_EQ(got->Buffer, built.Wzl.substr(offset + 16, static_cast<std::size_t>(size)));
    }
    EXPECT_EQ(lib->GetWClientImage(0)->Buffer, sample.Images[0].Data);
    EXPECT_EQ(lib->GetWClientImage(0)->Record.WzlInfo.wPx, -8);
    // Inflating the packed buffer with a 1 MiB limit gives back exactly the rows that were
    // written.
    EXPECT_EQ(common::ZlibInflate(lib->GetWClientImage(4)->Buffer, 1 << 20), sample.Images[4].Data);

    // 4294967296 would become 0 if cut to 32 bits, so a record for it would show the index being
    // narrowed. None of these values may yield a record.
    for (int64_t outside : {int64_t(6), int64_t(-1), int64_t(4294967296), INT64_MIN})
        EXPECT_FALSE(lib->GetWClientImage(outside)) << outside;
}

TEST_F(WzlFiles, MissingFilesLeaveTheLibraryEmpty)
{
    fs::path path = dir / "lone.wzl";
    fixtures::WzlBuilt built = fixtures::WriteWzl(path, SampleLibrary());
    fs::remove(dir / "lone.wzx");
    auto noIndex = Open(path);
    EXPECT_TRUE(noIndex->Initized());
    EXPECT_EQ(noIndex->ImageMode(), TImageMode::Vel2Wzl);
    // Without the index file the data file still opens as WZL, but with no offsets every image
    // lookup and the client header come back empty.
    EXPECT_TRUE(noIndex->IndexList().empty());
    EXPECT_FALSE(noIndex->GetWClientImage(0));
    EXPECT_FALSE(noIndex->GetWClientHeader());

    auto noData = Open(dir / "absent.wzl");
    EXPECT_TRUE(noData->Initized());
    // With no data file the reported mode is Vel2Wil, not Vel2Wzl.
    EXPECT_EQ(noData->ImageMode(), TImageMode::Vel2Wil);
    EXPECT_FALSE(noData->GetWClientHeader());
    EXPECT_FALSE(noData->GetWClientImage(0));

    TVel2Wzl unnamed;
    EXPECT_THROW(unnamed.Initialize(), std::runtime_error);
}

TEST_F(WzlFiles, TruncatedFilesNeverExposeUnreadBytes)
{
    const WzlLibrary sample = SampleLibrary();
    fs::path path = dir / "cut.wzl";

    // An index file that holds 2.5 of 6 offsets: the two whole ones, hashed as read.
    WzlLibrary shortIndex = sample;
    // 48 header bytes plus 10 hold two whole four-byte offsets and two bytes of a third.
    shortIndex.WzxTruncateTo = 48 + 10;
    fixtures::WzlBuilt built = fixtures::WriteWzl(path, shortIndex);
    auto lib = Open(path);
    EXPECT_EQ(lib->IndexList().size(), 2u);
    // Only the eight bytes of whole offsets are hashed, and LastError is set because of the
    // partial one.
    EXPECT_EQ(lib->IndexesHash(), common::BufferMD5Hex(built.Wzx.substr(48, 8)));
    EXPECT_FALSE(lib->LastError().empty());
    EXPECT_TRUE(lib->GetWClientImage(1));
    EXPECT_FALSE(lib->GetWClientImage(2));

    // A data file cut inside the last record: that record gives nothing, the others are served.
    built = fixtures::BuildWzl(sample);
    fixtures::WriteBytes(path, built.Wzl.substr(0, built.Wzl.size() - 1));
    fixtures::WriteBytes(dir / "cut.wzx", built.Wzx);
    lib = Open(path);
    // Removing the last byte cuts into the 1000-byte record of slot 5, which then gives nothing,
    // while slot 4 before it is still served.
    EXPECT_FALSE(lib->GetWClientImage(5));
    EXPECT_TRUE(lib->GetWClientImage(4));

    // Shorter than the header: nothing at all.
    fixtures::WriteBytes(path, built.Wzl.substr(0, 63));
    lib = Open(path);
    EXPECT_FALSE(lib->GetWClientHeader());
    EXPECT_FALSE(lib->GetWClientImage(0));

    // Offsets past the end, a negative row length and a huge header count.
    WzlLibrary odd = sample;
    odd.Images[0].OffsetOverride = 0x7FFFFFF0u;
    odd.Images[1].Width = -100;
    odd.Images[1].Height = 2;
    odd.Images[2].Empty = true;
    odd.Images[2].OffsetOverride = 0x90000000u; // bit 31: an empty slot
    odd.ImageCountOverride = 0x7FFFFFFF;
    fixtures::WriteWzl(path, odd);
    lib = Open(path);
    // The list still holds just the six offsets present in the index, whatever count the header
    // claims.
    EXPECT_EQ(lib->IndexList().size(), 6u);
    EXPECT_FALSE(lib->GetWClientImage(0));
    EXPECT_FALSE(lib->GetWClientImage(1));
    auto high = lib->GetWClientImage(2);
    ASSERT_TRUE(high);
    // The empty slot whose offset has bit 31 set is still served, with its offset reported as 0.
    EXPECT_EQ(high->Record.nOffSet, 0u);
    EXPECT_TRUE(lib->GetWClientImage(4));
}

TEST_F(WzlFiles, ReadOnlyFilesOpenAndStayReadOnly)
{
    fs::path path = dir / "ro.wzl";
    fixtures::WriteWzl(path, SampleLibrary());
    // Opening and reading must work on a file without write rights and must leave its mode bits
    // unchanged.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    auto lib = Open(path);
    EXPECT_TRUE(lib->GetWClientImage(0));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
}

TEST_F(WzlFiles, SixteenThreadsReadTheSameBytesAsOne)
{
    WzlLibrary sample;
    for (int i = 0; i < 80; ++i) {
        fixtures::Picture p(6 + i % 7, 3 + i % 4, {static_cast<uint8_t>(i * 3), 40, 90, 255});
        WzlImage img;
        img.BitMode = 5;
        img.Width = static_cast<int16_t>(p.Width());
        img.Height = static_cast<int16_t>(p.Height());
        // Every third image is left unpacked and every eleventh from 5 on (5, 16, 27, ...) is
        // empty, so the threads meet each kind of slot.
        img.Zip = i % 3 != 0;
        img.Data = fixtures::Rows565BottomUp(p);
        img.Empty = i % 11 == 5;
        sample.Images.push_back(img);
    }
    fs::path path = dir / "threads.wzl";
    fixtures::WriteWzl(path, sample);
    auto lib = Open(path);
    for (int i = 0; i < 80; ++i)
        ASSERT_TRUE(lib->GetWClientImage(i)) << i;
    // Each of the 16 counts is expected to be 0, meaning no thread read bytes that differ from a
    // single reader's.
    EXPECT_EQ(fixtures::ConcurrentReadMismatches(*lib, 80), std::vector<int>(16, 0));
}
