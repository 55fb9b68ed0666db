/*
 * Exercises TJpkLib against package files that the fixtures write into a fresh temporary folder
 * for each test. Each test builds a JpkPackage and writes it with WriteJpk or BuildJpk. It then
 * opens the file through Open, which applies the name, password and work mode before Initialize.
 * Finally it checks the opened state, the header and index views, and the per-image records served
 * by GetWClientHeader and GetWClientImage. Versions 1 and 2 run side by side, alongside wrong
 * passwords, titles that decide the mode, corrupt indexes and offsets, life-cycle errors,
 * read-only files and concurrent reads.
 */
#include "common/cipher_keys.h"
#include "common/digests.h"
#include "common/jpk_lib.h"
#include "tests/fixtures/concurrent_reads.h"
#include "tests/fixtures/file_util.h"
#include "tests/fixtures/jpk_writer.h"
#include "tests/fixtures/picture_rows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace common;
using fixtures::JpkImage;
using fixtures::JpkPackage;

namespace {

// Every sample package is both written and opened with this password; the tests that need a
// mismatch pass other strings.
const std::string kPassword = "图库密码-1";

// A 6 by 5 picture on a fully transparent background with a filled circle, and pixel (0,0) at
// alpha 128, so the alpha plane is neither all opaque nor all clear.
fixtures::Picture Badge()
{
    fixtures::Picture p(6, 5, {0, 0, 0, 0});
    p.FillCircle(3, 2.5, 2.4, {200, 30, 30, 255});
    p.Set(0, 0, {1, 2, 3, 128});
    return p;
}

// Images: 0 a 32-bit picture with alpha, packed; 1 an empty slot; 2 zero width; 3 a 16-bit
// picture stored unpacked.
JpkPackage SamplePackage(int version)
{
    JpkPackage pkg;
    pkg.Version = version;
    pkg.Password = kPassword;
    fixtures::Picture badge = Badge();

    JpkImage a;
    a.BitCount = 32;
    a.Zip = true;
    a.Width = 6;
    a.Height = 5;
    a.Px = -3;
    a.Py = 7;
    a.Alpha = true;
    // The stored bytes are the 32-bit rows bottom-up followed by a separate alpha plane;
    // ImageRecordsForEveryKindOfSlot compares the deciphered, unpacked buffer against exactly this
    // concatenation.
    a.Pixels = fixtures::Rows32BottomUp(badge) + fixtures::AlphaPlaneBottomUp(badge);
    // Only version 2 uses the path: its index entry for this image holds a digest of it, which
    // Version2IndexNamesImagesByPathDigest looks up.
    a.Path = "\\res\\ui\\badge.png";

    JpkImage empty;
    empty.Empty = true;

    // Zero width with a height of 5 gives a zero-area image whose bytes are still stored, so its
    // info reports a positive size while the served record carries none.
    JpkImage flat;
    flat.Width = 0;
    flat.Height = 5;
    flat.Zip = false;
    flat.Pixels = "some stored bytes";

    JpkImage raw;
    raw.BitCount = 16;
    raw.Zip = false;
    raw.Width = 2;
    raw.Height = 2;
    // The explicit length keeps all 8 bytes, which is 2 by 2 pixels at 2 bytes each for 16 bits.
    raw.Pixels = std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8);

    // This order fixes the image indexes 0 to 3 that the tests below query.
    pkg.Images = {a, empty, flat, raw};
    return pkg;
}

class JpkFiles : public ::testing::Test {
protected:
    void SetUp() override { dir = fixtures::FreshTempDir("jpk"); }
    void TearDown() override { fs::remove_all(dir); }

    // Name, password and work mode must be set before Initialize, which reads the file with them.
    // In work mode ImgArr stays empty; with workMode false it holds one entry for each image.
    std::unique_ptr<TJpkLib> Open(const fs::path& path, const std::string& password, bool workMode = true)
    {
        auto lib = std::make_unique<TJpkLib>();
        lib->SetFileName(path.string());
        lib->SetPassWord(password);
        lib->SetWorkMode(workMode);
        lib->Initialize();
        return lib;
    }

    // Made fresh in SetUp and removed whole in TearDown, so fixed names such as "pack.jpk" never
    // carry over between tests.
    fs::path dir;
};

} // namespace

// Index entries are 4 bytes in version 1 and 20 in version 2. IndexesHash is the MD5 hex of the
// raw index bytes, and Header().ToBytes() gives back the deciphered 80-byte header the writer
// built.
TEST_F(JpkFiles, BothVersionsOpenWithTheRightPassword)
{
    for (int version : {1, 2}) {
        SCOPED_TRACE(version);
        fs::path path = dir / ("pack" + std::to_string(version) + ".jpk");
        fixtures::JpkBuilt built = fixtures::WriteJpk(path, SamplePackage(version));
        auto lib = Open(path, kPassword);
        EXPECT_TRUE(lib->PasswordOk());
        EXPECT_TRUE(lib->Initized());
        EXPECT_TRUE(lib->LastError().empty()) << lib->LastError();
        EXPECT_EQ(lib->ImageMode(), version == 2 ? TImageMode::Vel2Jpkv2 : TImageMode::Vel2Jpk);
        EXPECT_EQ(lib->IndexLength(), version == 2 ? 20 : 4);
        EXPECT_EQ(lib->ImageCount(), 4);
        EXPECT_EQ(lib->IndexList(), built.Offsets);
        EXPECT_EQ(lib->IndexBytes(), built.IndexBytes);
        EXPECT_EQ(lib->IndexesHash(), BufferMD5Hex(built.IndexBytes));
        EXPECT_EQ(lib->Header().ToBytes(), built.HeaderPlain);
        EXPECT_TRUE(lib->ImgArr().empty()) << "no cache in work mode";
        // Reopening with workMode false fills ImgArr with four entries, counting the empty and
        // zero-area slots.
        EXPECT_EQ(Open(path, kPassword, false)->ImgArr().size(), 4u);
    }
}

TEST_F(JpkFiles, WrongPasswordLeavesTheLibraryClosedWithoutError)
{
    fs::path path = dir / "pack.jpk";
    fixtures::WriteJpk(path, SamplePackage(2));
    // The plain wrong text, the library's default password and the empty string must each leave
    // the library uninitialized, with no images, no header and no image served.
    for (const std::string& wrong : {std::string("wrong"), std::string(kDefaultJpkPassword), std::string()}) {
        auto lib = Open(path, wrong);
        EXPECT_FALSE(lib->PasswordOk());
        EXPECT_FALSE(lib->Initized());
        EXPECT_EQ(lib->ImageCount(), 0);
        EXPECT_FALSE(lib->GetWClientHeader());
        EXPECT_FALSE(lib->GetWClientImage(0));
    }
    // A fresh TJpkLib starts with kDefaultJpkPassword, which is why it is tried as a wrong
    // password above.
    EXPECT_EQ(TJpkLib().PassWord(), kDefaultJpkPassword);

    // An empty password deciphers nothing, so even a header stored without encipherment (the
    // writer leaves it plain for an empty password) does not open.
    JpkPackage plain = SamplePackage(2);
    plain.Password.clear();
    fs::path plainPath = dir / "plain.jpk";
    fixtures::WriteJpk(plainPath, plain);
    auto lib = Open(plainPath, "");
    EXPECT_FALSE(lib->PasswordOk());
    EXPECT_FALSE(lib->Initized());
    // CheckJpkPassword gives the same answer as Open on this file and also refuses the empty
    // password.
    EXPECT_FALSE(CheckJpkPassword(plainPath.string(), ""));
}

// The mode comes from the title text stored in the header, not from the version the writer used.
// ModeOfTitle must give the same answer directly from the text.
TEST_F(JpkFiles, TitleDecidesTheVersion)
{
    struct Case {
        std::string title;
        int writtenVersion;
        std::optional<TImageMode> mode;
    } cases[] = {
        {"My GameLib v2.0 beta", 2, TImageMode::Vel2Jpkv2},
        {"Old GameLib 1", 1, TImageMode::Vel2Jpk},
        {"GameLib v2.0", 1, TImageMode::Vel2Jpkv2}, // the title, not the writer, decides
        {"ImageLib", 2, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        JpkPackage pkg = SamplePackage(c.writtenVersion);
        pkg.Title = c.title;
        fs::path path = dir / "titled.jpk";
        fixtures::WriteJpk(path, pkg);
        auto lib = Open(path, kPassword);
        // PasswordOk holds exactly when the title yields a mode, so an unknown title reads the
        // same as a wrong password.
        EXPECT_EQ(lib->PasswordOk(), c.mode.has_value());
        if (c.mode) {
            EXPECT_EQ(lib->ImageMode(), *c.mode);
        }
        EXPECT_EQ(TJpkLib::ModeOfTitle(c.title), c.mode);
    }
}

// Layout: a mode marker at offset 0 (3 for version 1, 4 for version 2), a fixed 32-bit value at 4,
// the 80-byte deciphered header at 8, then the raw index. With three images, version 2 gives 88 +
// 3*20 = 148 bytes and version 1 gives 88 + 3*4 = 100.
TEST_F(JpkFiles, ClientHeaderIsModeMarkerHeaderAndRawIndex)
{
    for (int version : {1, 2}) {
        SCOPED_TRACE(version);
        JpkPackage pkg = SamplePackage(version);
        // With three images instead of four, the expected size depends on the image count, so a
        // header built from the wrong count fails the size check.
        pkg.Images.resize(3);
        fs::path path = dir / "three.jpk";
        fixtures::JpkBuilt built = fixtures::WriteJpk(path, pkg);
        auto lib = Open(path, kPassword);
        std::optional<std::string> header = lib->GetWClientHeader();
        ASSERT_TRUE(header);
        ASSERT_EQ(header->size(), 88u + 3 * (version == 2 ? 20 : 4));
        ByteReader r(*header);
        EXPECT_EQ(r.I32At(0), version == 2 ? 4 : 3);
        EXPECT_EQ(r.I32At(4), 220112);
        EXPECT_EQ(header->substr(8, 80), built.HeaderPlain);
        EXPECT_EQ(header->substr(88), built.IndexBytes);
    }
}

TEST_F(JpkFiles, ImageRecordsForEveryKindOfSlot)
{
    for (int version : {1, 2}) {
        SCOPED_TRACE(version);
        const JpkPackage pkg = SamplePackage(version);
        fs::path path = dir / "images.jpk";
        fixtures::JpkBuilt built = fixtures::WriteJpk(path, pkg);
        auto lib = Open(path, kPassword);
        // Every record's nType repeats the mode marker that leads the client header.
        const int32_t mode = version == 2 ? 4 : 3;

        // A picture: the info and the stored bytes, which decipher and unpack to the picture.
        auto good = lib->GetWClientImage(0);
        ASSERT_TRUE(good);
        EXPECT_EQ(good->Record.nType, mode);
        EXPECT_EQ(good->Record.nIndex, 0);
        EXPECT_EQ(good->Record.nOffSet, built.Offsets[0]);
        EXPECT_EQ(good->Record.JpkInfo.nWidth, 6);
        EXPECT_EQ(good->Record.JpkInfo.Px, -3);
        EXPECT_TRUE(good->Record.JpkInfo.HasAlpha());
        // For a stored picture, nSize equals the size in its info, and the buffer holds that many
        // bytes still enciphered and packed. DecodeJpkImageData undoes both, given the password
        // and the packed flag.
        EXPECT_EQ(good->Record.nSize, good->Record.JpkInfo.nSize);
        EXPECT_EQ(good->Buffer.size(), static_cast<std::size_t>(good->Record.nSize));
        EXPECT_EQ(fixtures::DecodeJpkImageData(version, kPassword, true, good->Buffer, 1 << 20), pkg.Images[0].Pixels);
        // The wire form is a 64-byte record followed by the buffer; its bytes 24 to 43 equal the
        // 20 bytes at the image's offset in the file.
        const std::string wire = good->ToBytes();
        EXPECT_EQ(wire.size(), 64 + good->Buffer.size());
        EXPECT_EQ(wire.substr(24, 20), built.Bytes.substr(built.Offsets[0], 20));

        // An empty slot: the record only.
        auto empty = lib->GetWClientImage(1);
        ASSERT_TRUE(empty);
        EXPECT_EQ(empty->Record.nIndex, 1);
        EXPECT_EQ(empty->Record.nType, mode);
        EXPECT_EQ(empty->Record.nOffSet, 0u);
        EXPECT_EQ(empty->Record.nSize, 0);
        EXPECT_TRUE(empty->Buffer.empty());
        EXPECT_EQ(empty->Record.JpkInfo.ToBytes(), std::string(20, '\0'));

        // Zero area: the info is carried, nothing is sent.
        auto flat = lib->GetWClientImage(2);
        ASSERT_TRUE(flat);
        EXPECT_EQ(flat->Record.nOffSet, built.Offsets[2]);
        EXPECT_EQ(flat->Record.JpkInfo.nHeight, 5);
        EXPECT_GT(flat->Record.JpkInfo.nSize, 0);
        EXPECT_EQ(flat->Record.nSize, 0);
        EXPECT_TRUE(flat->Buffer.empty());

        auto raw = lib->GetWClientImage(3);
        ASSERT_TRUE(raw);
        EXPECT_EQ(raw->Record.nSize, 8);
        EXPECT_EQ(fixtures::DecodeJpkImageData(version, kPassword, false, raw->Buffer, 64), pkg.Images[3].Pixels);

        // Indexes one past the end, negative, 2^32 (which would be 0 if cut to 32 bits) and
        // INT64_MIN must each give no record.
        for (int64_t outside : {int64_t(4), int64_t(-1), int64_t(1) << 32, INT64_MIN})
            EXPECT_FALSE(lib->GetWClientImage(outside)) << outside;
    }
}

// Version 2 index entries carry a digest of each image's path; OffsetOfImageKey takes that digest
// as upper-case hex and answers the image's offset, or nothing for an unknown key.
TEST_F(JpkFiles, Version2IndexNamesImagesByPathDigest)
{
    fs::path path = dir / "named.jpk";
    fixtures::JpkBuilt built = fixtures::WriteJpk(path, SamplePackage(2));
    auto lib = Open(path, kPassword);
    std::string digest = fixtures::JpkPathDigest("\\res\\ui\\badge.png");
    std::string upper = BytesToHex(digest.data(), digest.size(), true);
    EXPECT_EQ(lib->OffsetOfImageKey(upper), built.Offsets[0]);
    EXPECT_FALSE(lib->OffsetOfImageKey("00000000000000000000000000000000"));

    // Two entries with the same digest: the look-up answers the later one.
    JpkPackage twice = SamplePackage(2);
    // Image 3 is given image 0's path, so two index entries share one digest.
    twice.Images[3].Path = twice.Images[0].Path;
    fs::path twicePath = dir / "twice.jpk";
    fixtures::JpkBuilt builtTwice = fixtures::WriteJpk(twicePath, twice);
    // The two offsets differ, so the look-up below can tell which entry it answered.
    ASSERT_NE(builtTwice.Offsets[0], builtTwice.Offsets[3]);
    EXPECT_EQ(Open(twicePath, kPassword)->OffsetOfImageKey(upper), builtTwice.Offsets[3]);
}

TEST_F(JpkFiles, TruncatedAndCorruptPackagesNeverReadPastTheFile)
{
    const JpkPackage pkg = SamplePackage(2);
    const fixtures::JpkBuilt built = fixtures::BuildJpk(pkg);
    fs::path path = dir / "bad.jpk";

    // Shorter than the header.
    fixtures::WriteBytes(path, built.Bytes.substr(0, 79));
    auto shortHeader = Open(path, kPassword);
    EXPECT_FALSE(shortHeader->Initized());
    EXPECT_FALSE(shortHeader->PasswordOk());
    EXPECT_FALSE(shortHeader->GetWClientHeader());

    // Index cut short, and an index offset or count that point past the end.
    std::vector<JpkPackage> badIndex(3, pkg);
    // Case 0 cuts 7 bytes off the end, case 1 moves the index offset near 4 GiB, and case 2 claims
    // 0x7FFFFFFF entries, far more than the file can hold.
    badIndex[1].IndexOffsetOverride = 0xFFFFFFF0u;
    badIndex[2].ImageCountOverride = 0x7FFFFFFFu;
    for (std::size_t k = 0; k < badIndex.size(); ++k) {
        SCOPED_TRACE(k);
        std::string bytes = fixtures::BuildJpk(badIndex[k]).Bytes;
        if (k == 0)
            bytes.resize(bytes.size() - 7);
        fixtures::WriteBytes(path, bytes);
        auto lib = Open(path, kPassword);
        // The header deciphers, so the password is accepted, but the failed index read sets
        // LastError, leaves zero images and serves nothing.
        EXPECT_TRUE(lib->PasswordOk());
        EXPECT_FALSE(lib->Initized());
        EXPECT_FALSE(lib->LastError().empty());
        EXPECT_EQ(lib->ImageCount(), 0);
        EXPECT_FALSE(lib->GetWClientHeader());
        EXPECT_FALSE(lib->GetWClientImage(0));
    }

    // Image data or info past the end of the file, and a negative size: no record for that
    // image, the others are still served.
    JpkPackage bad = pkg;
    // Image 3's size runs 1 MiB past the end, image 0's size is negative, and a fifth image is
    // placed at an offset beyond the file. Only images 1 and 2 may still be served.
    bad.Images[3].SizeOverride = 1 << 20;
    bad.Images[0].SizeOverride = -4;
    JpkImage beyond;
    beyond.Empty = true;
    beyond.OffsetOverride = 0x7FFFFF00u;
    bad.Images.push_back(beyond);
    fixtures::WriteJpk(path, bad);
    auto lib = Open(path, kPassword);
    ASSERT_TRUE(lib->Initized());
    EXPECT_FALSE(lib->GetWClientImage(0));
    EXPECT_TRUE(lib->GetWClientImage(1));
    EXPECT_TRUE(lib->GetWClientImage(2));
    EXPECT_FALSE(lib->GetWClientImage(3));
    EXPECT_FALSE(lib->GetWClientImage(4));

    // An offset with bit 31 set counts as an empty slot.
    bad.Images[4].OffsetOverride = 0x80000010u;
    fixtures::WriteJpk(path, bad);
    auto high = Open(path, kPassword)->GetWClientImage(4);
    ASSERT_TRUE(high);
    EXPECT_EQ(high->Record.nOffSet, 0x80000010u);
    EXPECT_EQ(high->Record.nSize, 0);
}

TEST_F(JpkFiles, LifeCycle)
{
    fs::path path = dir / "life.jpk";
    fixtures::WriteJpk(path, SamplePackage(1));

    TJpkLib unnamed;
    // Without a file name, Initialize throws runtime_error with this exact text; the inner catch
    // checks the text and rethrows so EXPECT_THROW still sees the exception.
    EXPECT_THROW(
        {
            try {
                unnamed.Initialize();
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "FileName not assigned..");
                throw;
            }
        },
        std::runtime_error);

    // A missing file leaves the library closed but sets no error text, unlike a damaged index.
    auto missing = Open(dir / "absent.jpk", kPassword);
    EXPECT_FALSE(missing->Initized());
    EXPECT_FALSE(missing->PasswordOk());
    EXPECT_TRUE(missing->LastError().empty());

    // Stored paths may use "\" and another letter case.
    auto lib = Open(dir / "LIFE.JPK", kPassword);
    EXPECT_TRUE(lib->Initized());
    // Initialize on an open library closes it, and the next call opens it again.
    lib->Initialize();
    EXPECT_FALSE(lib->Initized()) << "a second Initialize closes the library";
    lib->Initialize();
    EXPECT_TRUE(lib->Initized());
}

TEST_F(JpkFiles, CheckJpkPasswordReadsOnly)
{
    for (int version : {1, 2}) {
        fs::path path = dir / ("check" + std::to_string(version) + ".jpk");
        fixtures::WriteJpk(path, SamplePackage(version));
        // Making the package read-only shows that neither the check nor Open needs write access,
        // and the mode check after it shows the file's mode is left as it was.
        ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
        EXPECT_TRUE(CheckJpkPassword(path.string(), kPassword)) << version;
        EXPECT_FALSE(CheckJpkPassword(path.string(), "nope")) << version;
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0444u) << "the file is never re-permissioned";
        EXPECT_TRUE(Open(path, kPassword)->Initized()) << "a read-only package opens";
    }
    // A missing file and a 7-byte file, shorter than any header, are both answered false rather
    // than raising an error.
    EXPECT_FALSE(CheckJpkPassword((dir / "absent.jpk").string(), kPassword));
    fixtures::WriteBytes(dir / "tiny.jpk", "GameLib");
    EXPECT_FALSE(CheckJpkPassword((dir / "tiny.jpk").string(), kPassword));
}

// The package holds 64 images, 8 to 12 pixels wide and 4 to 6 high. The even-numbered ones are
// packed, and every ninth from index 4 (4, 13, 22, ...) is empty.
TEST_F(JpkFiles, SixteenThreadsReadTheSameBytesAsOne)
{
    JpkPackage pkg;
    pkg.Version = 2;
    pkg.Password = kPassword;
    for (int i = 0; i < 64; ++i) {
        fixtures::Picture p(8 + i % 5, 4 + i % 3, {static_cast<uint8_t>(i * 4), 90, 200, 255});
        p.Text(0, 0, std::to_string(i % 10), 1, {255, 255, 255, 255});
        JpkImage img;
        img.Width = static_cast<int16_t>(p.Width());
        img.Height = static_cast<int16_t>(p.Height());
        img.Zip = i % 2 == 0;
        img.Pixels = fixtures::Rows32BottomUp(p);
        img.Empty = i % 9 == 4;
        pkg.Images.push_back(img);
    }
    fs::path path = dir / "threads.jpk";
    fixtures::WriteJpk(path, pkg);
    auto lib = Open(path, kPassword);
    ASSERT_TRUE(lib->Initized());

    // Each image is first checked to be served on one thread, so any mismatch below comes from the
    // concurrent reads alone.
    for (int i = 0; i < 64; ++i)
        ASSERT_TRUE(lib->GetWClientImage(i)) << i;
    // One mismatch count per thread is expected, sixteen zeros in all.
    EXPECT_EQ(fixtures::ConcurrentReadMismatches(*lib, 64), std::vector<int>(16, 0));
}
