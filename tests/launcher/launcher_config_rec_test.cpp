/*
 * Tests the fixed 1136-byte launcher configuration record. ToBytes must put every field at a set
 * offset, with length-prefixed GBK texts and zeroed reserved gaps, and FromBytes must read it
 * back. EveryFieldSet builds one record that the layout, round-trip and cipher tests share.
 * Further cases cover clipping texts at GBK character boundaries, flag bytes, the brand word and
 * CBC enciphering keyed by the UTF-16LE pass phrase.
 */
#include "common/block_ciphers.h"
#include "common/byte_io.h"
#include "common/cipher_keys.h"
#include "common/text_codec.h"
#include "launcher/configurator/launcher_config_rec.h"
#include "launcher/constants.h"

#include <gtest/gtest.h>

using namespace launchsmith;

namespace {

// Gives every field a nonzero value that differs from its neighbours, so a field written at the
// wrong offset or with the wrong width fails a check. Chinese texts exercise the GBK conversion.
TLauncherConfigRec EveryFieldSet()
{
    TLauncherConfigRec r;
    r.dwMagic = 0x00778899;
    r.nChannel = -2;
    r.nGameId = 1001;
    r.nExtension = 0x01020304;
    r.sModListUrl = "http://mod/list";
    r.sGameName = "热血岚岐";
    r.sSdkGameId = "gid";
    r.sSdkAgentId = "aid";
    r.sSdkHost = "host.example";
    r.sSdkPlaceId = "pid";
    r.sSdkPromoteId = "prid";
    r.sGameListUrl1 = "http://list/1";
    r.sModList1 = "m1";
    r.sCrossServer1 = "127.0.0.1:8408";
    r.sGameListUrl2 = "http://list/2";
    r.sModList2 = "m2";
    r.sCrossServer2 = "127.0.0.1:8409";
    r.sGameUIPack = "NewopUI.Jpk";
    r.sResourcesDir = "Resources";
    r.sWClientPass = "Pl7Tq_v2318";
    r.sAppKey = "appkey";
    r.btClientMaxCount = 3;
    r.nAppId = 77;
    r.ModuleFlags = {1, 0, 1, 1, 0, 0, 1, 5};
    r.wScreenMinWidth = 1024;
    r.wScreenMaxWidth = 1920;
    r.ExtraChecked = {0xC0, 0x01, 0x02, 0x03};
    r.sGateLoginKey = "salted==";
    r.sGuiPassword = "Kq3Zt.QWX";
    r.sClientExtendFlag = "583三端引擎推广标识";
    r.boWClientMode = true;
    r.nScreenMode = 3;
    r.boWindowMode = true;
    r.nUIVersion = 2;
    r.boOpenDoor = true;
    r.boDarkStartBtn = true;
    r.boSplashForm = true;
    // Eight distinct bytes, so a swapped byte order or a 32-bit write would show in the check of
    // the 64-bit read.
    r.nStartTime = 0x0102030405060708LL;
    r.Fun = {1, 1, 0, 1, 0, 1, 1, 0, 0, 0};
    r.Checked = {0xE7, 0xFF, 0x62, 0x51, 0xFC, 0x1E, 0x50, 0x00};
    r.nGroupColor = 65535;
    r.nListHotColor = 65280;
    r.nListDownColor = 255;
    r.nRandom = 0x12345678;
    r.nBrandWord = 0x12561789;
    // Pair i holds 1000*(i+1) and 100*(i+1), for example 3000 and 300 for i = 2, so each slot can
    // be told apart.
    for (int i = 0; i < kPartCount; ++i)
        r.PartTable[static_cast<std::size_t>(i)] = {1000u * (i + 1), 100u * (i + 1)};
    return r;
}

} // namespace

TEST(LauncherConfigRec, EveryFieldAtItsOffset)
{
    const TLauncherConfigRec rec = EveryFieldSet();
    const std::string bytes = rec.ToBytes();
    // The layout below ends at 1132 with four reserved bytes, so the record is 1136 bytes.
    ASSERT_EQ(bytes.size(), 1136u);
    common::ByteReader r(bytes);
    // Each text takes one length byte plus cap bytes, so the next field starts at off+1+cap. For
    // example, 16+1+100 = 117 for the game name.
    auto text = [&](std::size_t off, std::size_t cap) { return common::GbkToUtf8(r.ShortStringAt(off, cap)); };

    EXPECT_EQ(r.U32At(0), 0x00778899u);
    EXPECT_EQ(r.I32At(4), -2);
    EXPECT_EQ(r.I32At(8), 1001);
    EXPECT_EQ(r.I32At(12), 0x01020304);
    EXPECT_EQ(text(16, 100), "http://mod/list");
    EXPECT_EQ(r.U8At(117), 8); // four GBK characters
    EXPECT_EQ(text(117, 50), "热血岚岐");
    EXPECT_EQ(text(168, 24), "gid");
    EXPECT_EQ(text(193, 24), "aid");
    EXPECT_EQ(text(218, 50), "host.example");
    EXPECT_EQ(text(269, 24), "pid");
    EXPECT_EQ(text(294, 24), "prid");
    EXPECT_EQ(text(319, 100), "http://list/1");
    EXPECT_EQ(text(420, 69), "m1");
    EXPECT_EQ(text(490, 29), "127.0.0.1:8408");
    EXPECT_EQ(text(520, 100), "http://list/2");
    EXPECT_EQ(text(621, 69), "m2");
    EXPECT_EQ(text(691, 29), "127.0.0.1:8409");
    EXPECT_EQ(text(721, 20), "NewopUI.Jpk");
    EXPECT_EQ(text(742, 20), "Resources");
    EXPECT_EQ(text(763, 20), "Pl7Tq_v2318");
    EXPECT_EQ(text(784, 41), "appkey");
    EXPECT_EQ(r.U8At(826), 3);
    EXPECT_EQ(r.I32At(832), 77);
    EXPECT_EQ(r.BytesAt(848, 8), std::string("\x01\x00\x01\x01\x00\x00\x01\x05", 8));
    EXPECT_EQ(r.U16At(856), 1024);
    EXPECT_EQ(r.U16At(858), 1920);
    EXPECT_EQ(r.BytesAt(860, 4), std::string("\xC0\x01\x02\x03", 4));
    EXPECT_EQ(text(864, 100), "salted==");
    EXPECT_EQ(text(965, 20), "Kq3Zt.QWX");
    EXPECT_EQ(text(986, 20), "583三端引擎推广标识");
    EXPECT_EQ(r.U8At(1007), 1);
    EXPECT_EQ(r.U32At(1008), 3u);
    EXPECT_EQ(r.U8At(1012), 1);
    EXPECT_EQ(r.I32At(1016), 2);
    EXPECT_EQ(r.U8At(1020), 1);
    EXPECT_EQ(r.U8At(1021), 1);
    EXPECT_EQ(r.U8At(1022), 1);
    EXPECT_EQ(r.I64At(1024), 0x0102030405060708LL);
    EXPECT_EQ(r.BytesAt(1036, 10), std::string("\x01\x01\x00\x01\x00\x01\x01\x00\x00\x00", 10));
    EXPECT_EQ(r.BytesAt(1046, 8), std::string("\xE7\xFF\x62\x51\xFC\x1E\x50\x00", 8));
    EXPECT_EQ(r.U32At(1056), 65535u);
    EXPECT_EQ(r.U32At(1060), 65280u);
    EXPECT_EQ(r.U32At(1064), 255u);
    EXPECT_EQ(r.I32At(1068), 0x12345678);
    EXPECT_EQ(r.U32At(1072), 0x12561789u);
    // The loop checks seven pairs of two 32-bit values from 1076, which ends at 1076 + 7*8 = 1132.
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(r.U32At(1076 + 8 * i), 1000u * (i + 1));
        EXPECT_EQ(r.U32At(1080 + 8 * i), 100u * (i + 1));
    }
    // Reserved bytes stay zero.
    for (auto [off, n] : {std::pair<std::size_t, std::size_t> {827, 5},
                          {836, 12},
                          {1013, 3},
                          {1023, 1},
                          {1032, 4},
                          {1054, 2},
                          {1132, 4}})
        EXPECT_EQ(r.BytesAt(off, n), std::string(n, '\0')) << off;
    // Failed stays false only while no read above has run past the end of the bytes.
    EXPECT_FALSE(r.Failed());

    auto back = TLauncherConfigRec::FromBytes(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, rec);
    // One byte short of 1136 must be refused, not read with shifted offsets.
    EXPECT_FALSE(TLauncherConfigRec::FromBytes(bytes.substr(1)));
}

TEST(LauncherConfigRec, ZeroRecordAndLongTexts)
{
    // A default record writes as all zero bytes, so zero values, empty texts and false flags need
    // no special encoding.
    EXPECT_EQ(TLauncherConfigRec {}.ToBytes(), std::string(1136, '\0'));

    TLauncherConfigRec rec;
    rec.sGameName = std::string(60, 'x');
    rec.sGameUIPack = "一二三四五六七八九十一"; // 22 GBK bytes: cut before the 11th character
    const std::string bytes = rec.ToBytes();
    // A 60-character name is clipped to the 50-byte capacity, and its length byte says 50.
    EXPECT_EQ(static_cast<unsigned char>(bytes[117]), 50);
    EXPECT_EQ(bytes.substr(118, 50), std::string(50, 'x'));
    // Ten 2-byte characters fill the 20 bytes, and the 11th character is dropped whole rather than
    // split.
    EXPECT_EQ(static_cast<unsigned char>(bytes[721]), 20);
    EXPECT_EQ(FitRecordText("一二三四五六七八九十一", 20), "一二三四五六七八九十");
    // 'a' is one byte, and the next character would need two more, giving 3 bytes against a limit
    // of 2, so only 'a' is kept.
    EXPECT_EQ(FitRecordText("a一", 2), "a");

    // A flag byte counts only when it is 1.
    std::string raw(1136, '\0');
    // A value of 2 must read as false, and only the byte value 1 reads as true.
    raw[1007] = 2;
    raw[1012] = 1;
    auto r = TLauncherConfigRec::FromBytes(raw);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->boWClientMode);
    EXPECT_TRUE(r->boWindowMode);
}

TEST(LauncherConfigRec, BrandWord)
{
    // The expected values put a 16-bit mask taken from the random value in the high half, and the
    // brand XOR that mask in the low half. For 0x12345678 the mask is 0x1256, and a brand of 0
    // leaves the low half equal to the mask.
    EXPECT_EQ(MakeBrandWord(0x12345678, 0), 0x12561256u);
    EXPECT_EQ(MakeBrandWord(0x12345678, 0x0583), (0x1256u << 16) | (0x0583u ^ 0x1256u));
    // 0xFFFF XOR 0x7FFF gives the low half 0x8000.
    EXPECT_EQ(MakeBrandWord(0x7FFFFFFF, 0xFFFF), 0x7FFF8000u);
    // A random number with a zero mask gives the plain word 583, as the Cocos start-up writes it.
    EXPECT_EQ(MakeBrandWord(0x00FF00FF, kDefaultBrandNumber), 583u);

    // Two generations in one run: each word is computed from the brand, never from the last word.
    TLauncherConfigRec rec;
    for (std::int32_t random : {0x12345678, 1999999998, 0}) {
        StampRandomAndBrand(rec, random, kDefaultBrandNumber);
        EXPECT_EQ(rec.nRandom, random);
        // XOR of the two halves removes the mask and must give back the brand for every random
        // value, including 0.
        EXPECT_EQ((rec.nBrandWord & 0xFFFF) ^ (rec.nBrandWord >> 16), kDefaultBrandNumber);
    }
}

TEST(LauncherConfigRec, EncipheredRoundTrip)
{
    TLauncherConfigRec rec = EveryFieldSet();
    const std::string cipher = EncipherLauncherConfig(rec, common::kDefaultLauncherRecordPass);
    ASSERT_EQ(cipher.size(), 1136u);
    EXPECT_NE(cipher, rec.ToBytes());
    EXPECT_EQ(DecipherLauncherConfigBytes(cipher, common::kDefaultLauncherRecordPass), rec.ToBytes());
    // A pass phrase that differs in its last character must not decipher the record.
    EXPECT_NE(DecipherLauncherConfigBytes(cipher, "Kq3Zt_PlayEntrx"), rec.ToBytes());

    // MARS-CBC keyed by the UTF-16LE pass phrase, not by its single-byte form.
    std::string single(1136, '\0');
    const std::string plain = rec.ToBytes();
    common::MarsEncryptBuf(plain.data(), single.data(), plain.size(), "Kq3Zt_PlayEntry");
    EXPECT_NE(single, cipher);
    std::string wide(1136, '\0');
    common::MarsEncryptBuf(plain.data(), wide.data(), plain.size(),
                           std::string_view("K\0q\0003\0Z\0t\0_\0P\0l\0a\0y\0E\0n\0t\0r\0y\0", 30));
    EXPECT_EQ(wide, cipher);

    // CBC: a change in the first block changes every later block.
    TLauncherConfigRec other = rec;
    other.nChannel = 9;
    const std::string cipher2 = EncipherLauncherConfig(other, common::kDefaultLauncherRecordPass);
    // nChannel at offset 4 lies in the first 16-byte block, yet the last block at 1120 (1136 =
    // 71*16) must change too.
    EXPECT_NE(cipher2.substr(1120), cipher.substr(1120));
}
