/*
 * Tests common's ciphers with gtest against Crypto++ references and known answers. RC4 is checked
 * against an RFC 6229 key stream and its SHA-1 keying, and DES-ECB against a FIPS vector, its
 * padding and its lenient unpadding. The CFB-8 text forms and streams, the CBC buffer forms with
 * their short tail, the Rijndael hex form and the salted text envelope are also covered.
 * ReferenceEncryptor builds each cipher's key from the key text directly on Crypto++. The CFB and
 * CBC checks take as initial vector the encryption of an all-zero block and compare the helpers'
 * bytes with the reference.
 */
#include "common/ascii_case.h"
#include "common/base64.h"
#include "common/block_ciphers.h"
#include "common/des_ecb.h"
#include "common/digests.h"
#include "common/rc4.h"
#include "common/salted_text.h"

#include <cryptopp/aes.h>
#include <cryptopp/cast.h>
#include <cryptopp/des.h>
#include <cryptopp/mars.h>
#include <cryptopp/modes.h>

#include <gtest/gtest.h>

#include <array>
#include <memory>

using namespace common;
using CryptoPP::byte;

namespace {

// The lengths sit around the 8- and 16-byte block sizes (empty, one short, exact, one over), with
// 31 and 1136 for several blocks.
const std::size_t kLengths[] = {0, 1, 7, 8, 9, 15, 16, 17, 31, 1136};

// Gives deterministic bytes where seed shifts the pattern and i >> 3 changes it every 8 bytes. For
// seed 1, byte 0 is 11 and byte 8 is (296 + 11 + 1) & 0xFF = 52.
std::string Sample(std::size_t n, int seed = 1)
{
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 37 + seed * 11 + (i >> 3)) & 0xFF);
    return s;
}

// Gives lower-case hex, matching the known answers written below.
std::string Hex(std::string_view bytes)
{
    return BytesToHex(bytes.data(), bytes.size(), false);
}

// Reads two hex digits per byte and ignores a trailing odd digit; std::stoi throws on a pair it
// cannot read.
std::string Unhex(std::string_view hex)
{
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return out;
}

// Reference block encryption with the documented key derivation, built straight on Crypto++.
std::unique_ptr<CryptoPP::BlockCipher> ReferenceEncryptor(CipherKind kind, std::string_view keyText)
{
    const Sha1Digest sha = Sha1OfBytes(keyText);
    switch (kind) {
    // DES takes the first 8 of the 20 SHA-1 bytes.
    case CipherKind::Des: return std::make_unique<CryptoPP::DES::Encryption>(sha.data(), 8);
    case CipherKind::TripleDes: {
        std::array<byte, 24> key {};
        std::copy(sha.begin(), sha.end(), key.begin()); // K3 = bytes 16..19 and four zero bytes
        return std::make_unique<CryptoPP::DES_EDE3::Encryption>(key.data(), 24);
    }
    case CipherKind::Mars: {
        auto e = std::make_unique<CryptoPP::MARS::Encryption>();
        // MARS is keyed with all 20 digest bytes.
        e->UncheckedSetKey(sha.data(), 20, CryptoPP::g_nullNameValuePairs);
        return e;
    }
    // CAST-256 takes the whole 20-byte digest.
    case CipherKind::Cast256: return std::make_unique<CryptoPP::CAST256::Encryption>(sha.data(), 20);
    case CipherKind::Rijndael: {
        // Rijndael alone is keyed by MD5, 16 bytes, making it AES-128.
        const MD5Digest md5 = MD5OfString(keyText);
        return std::make_unique<CryptoPP::AES::Encryption>(md5.data(), 16);
    }
    }
    // Reached only for a kind outside the five cases above.
    return nullptr;
}

// block must be exactly one cipher block, since ProcessBlock reads and writes BlockSize bytes.
std::string EncryptBlock(const CryptoPP::BlockTransformation& e, std::string_view block)
{
    std::string out(block.size(), '\0');
    e.ProcessBlock(reinterpret_cast<const byte*>(block.data()), reinterpret_cast<byte*>(out.data()));
    return out;
}

// b must be at least as long as a.
std::string Xor(std::string_view a, std::string_view b)
{
    std::string out(a.size(), '\0');
    for (std::size_t i = 0; i < a.size(); ++i)
        out[i] = static_cast<char>(a[i] ^ b[i]);
    return out;
}

const CipherKind kAllKinds[] = {CipherKind::Des, CipherKind::TripleDes, CipherKind::Mars, CipherKind::Cast256,
                                CipherKind::Rijndael};

} // namespace

TEST(Rc4, Rfc6229KeyStreamAndSha1Keying)
{
    // RC4 over 16 zero bytes returns the key stream itself, here the first 16 bytes RFC 6229 lists
    // for this 128-bit key.
    const std::string key = Unhex("0102030405060708090a0b0c0d0e0f10");
    EXPECT_EQ(Hex(Rc4Transform(key, std::string(16, '\0'))), "9ac7cc9a609d1ef7b2932899cde41b97");
    const Sha1Digest sha = Sha1OfBytes("package pass");
    const std::string data = Sample(300);
    const auto enc = Rc4EncryptBuffer("package pass", data);
    ASSERT_TRUE(enc.has_value());
    // The buffer form keys RC4 with the 20-byte SHA-1 of the pass text.
    EXPECT_EQ(*enc, Rc4Transform(std::string(sha.begin(), sha.end()), data));
    // An empty pass is refused both ways with nullopt.
    EXPECT_FALSE(Rc4EncryptBuffer("", data).has_value());
    EXPECT_FALSE(Rc4DecryptBuffer("", data).has_value());
    for (std::size_t n : kLengths) {
        const std::string plain = Sample(n);
        const auto c = Rc4EncryptBuffer("k", plain);
        ASSERT_TRUE(c.has_value());
        // As a stream cipher, RC4 keeps the length unchanged for every size.
        EXPECT_EQ(c->size(), n);
        EXPECT_EQ(Rc4DecryptBuffer("k", *c).value(), plain);
    }
    // A stream cipher started afresh: a prefix deciphers the same alone.
    EXPECT_EQ(Rc4DecryptBuffer("k", enc->substr(0, 104)).value(), Rc4DecryptBuffer("k", *enc)->substr(0, 104));
}

TEST(DesEcb, FipsKnownAnswerAndPadding)
{
    const std::string key = Unhex("0123456789abcdef");
    // The 24-byte text is three whole blocks, so the padding adds a fourth.
    const std::string c = DesEcbEncrypt("Now is the time for all ", key);
    ASSERT_EQ(c.size(), 32u); // 24 bytes and a whole padding block
    EXPECT_EQ(Hex(c.substr(0, 24)), "3fa40e8a984d48156a271787ab8883f9893d51ec4b563b53");
    // Padding is always at least one byte: 8 bytes become 16, 9 become 16 and 0 become 8.
    EXPECT_EQ(DesEcbEncrypt("12345678", "k").size(), 16u);
    EXPECT_EQ(DesEcbEncrypt("123456789", "k").size(), 16u);
    EXPECT_EQ(DesEcbEncrypt("", "k").size(), 8u);
    // Key text: first 8 bytes, shorter ones padded with zero bytes.
    EXPECT_EQ(DesEcbEncrypt("hello", "abc"), DesEcbEncrypt("hello", std::string("abc\0\0\0\0\0", 8)));
    // Key bytes past the eighth are ignored.
    EXPECT_EQ(DesEcbEncrypt("hello", "abcdefgh"), DesEcbEncrypt("hello", "abcdefghIGNORED"));
    EXPECT_EQ(DesEcbEncryptHex("hello", "abc"), ToUpperAscii(Hex(DesEcbEncrypt("hello", "abc"))));
    // A text ending in a zero byte throws DesEcbError with exactly this message.
    try {
        DesEcbEncrypt(std::string("ab\0", 3), "k");
        FAIL() << "no exception";
    } catch (const DesEcbError& e) {
        EXPECT_STREQ(e.what(), "Error: the last char is NULL char.");
    }
}

TEST(DesEcb, DecryptRemovesPkcs5PaddingExactlyElseTrailingBytesUpToEight)
{
    for (std::size_t n : kLengths) {
        std::string plain = Sample(n, 3);
        // A trailing zero byte is changed to 'x', since Encrypt throws on it.
        if (!plain.empty() && plain.back() == '\0')
            plain.back() = 'x';
        bool ok = false;
        EXPECT_EQ(DesEcbDecrypt(DesEcbEncrypt(plain, "roundtabkeyqz"), "roundtabkeyqz", &ok), plain) << n;
        EXPECT_TRUE(ok);
    }
    // A text that itself ends in bytes 1..8 keeps them.
    const std::string tail = "value\x02\x01";
    EXPECT_EQ(DesEcbDecrypt(DesEcbEncrypt(tail, "k"), "k"), tail);
    // A trailing partial block is dropped.
    const std::string c = DesEcbEncrypt("abc", "k");
    EXPECT_EQ(DesEcbDecrypt(c + "xyz", "k"), "abc");

    // Plain blocks enciphered raw, as other tools write them, and what deciphering gives.
    struct Case {
        std::string plain;
        std::string expected;
    };
    const Case cases[] = {
        {std::string("abc\0\0\0\0\0", 8), "abc"}, // zero padding
        {"abcdefgh", "abcdefgh"}, // no padding at a block boundary
        {"abcdefgh\x08\x08\x08\x08\x08\x08\x08\x08", "abcdefgh"}, // a whole block of PKCS#5
        {"abcdefg\x09", "abcdefg\x09"}, // 9 is neither padding nor stripped
        {"abcde\x03\x02\x03", "abcde"}, // not PKCS#5: every trailing byte 0..8 goes
        {std::string("ab\x05\0\x01\0\0\0", 8), "ab"},
        {std::string(8, '\0'), ""},
    };
    // This is "k" padded with zeros to 8 bytes, the key DesEcbDecrypt derives from "k" (as the
    // padding check above shows), so the raw blocks decipher under it.
    const std::string key8("k\0\0\0\0\0\0\0", 8);
    for (const Case& t : cases) {
        std::string raw(t.plain.size(), '\0');
        // The blocks are enciphered with no padding added, so only the decrypt side's unpadding is
        // tested.
        DesEcbTransform(true, key8.data(), t.plain.data(), raw.data(), raw.size());
        bool ok = false;
        EXPECT_EQ(DesEcbDecrypt(raw, "k", &ok), t.expected) << t.plain;
        EXPECT_TRUE(ok);
    }
    bool ok = true;
    // Five bytes are less than one block, so the result is empty and the flag false.
    EXPECT_EQ(DesEcbDecrypt("short", "k", &ok), "");
    EXPECT_FALSE(ok);
}

TEST(Cfb8, TextFormsMatchReferenceAndRoundTrip)
{
    for (CipherKind kind : kAllKinds) {
        const auto e = ReferenceEncryptor(kind, "text key");
        const std::size_t bs = e->BlockSize();
        // The initial vector is the encryption of a zero block under the same key.
        const std::string iv = EncryptBlock(*e, std::string(bs, '\0'));
        // A feedback size of 1 byte makes this CFB-8.
        CryptoPP::CFB_Mode_ExternalCipher::Encryption ref(*e, reinterpret_cast<const byte*>(iv.data()), 1);
        for (std::size_t n : kLengths) {
            const std::string plain = Sample(n, static_cast<int>(kind));
            const std::string b64 = EncryptTextCfb8(kind, plain, "text key");
            bool ok = false;
            const std::string back = DecryptTextCfb8(kind, b64, "text key", &ok);
            EXPECT_TRUE(ok);
            EXPECT_EQ(back, plain) << static_cast<int>(kind) << "/" << n;
            std::string expect(n, '\0');
            // The reference restarts from the initial vector for each length, as each
            // EncryptTextCfb8 call does.
            ref.Resynchronize(reinterpret_cast<const byte*>(iv.data()));
            ref.ProcessData(reinterpret_cast<byte*>(expect.data()), reinterpret_cast<const byte*>(plain.data()), n);
            bool decoded = false;
            // The text form is the Base64 of the CFB-8 ciphertext.
            EXPECT_EQ(Base64Decode(b64, &decoded), expect) << static_cast<int>(kind) << "/" << n;
        }
    }
    // The named forms are the same routine per algorithm.
    EXPECT_EQ(MarsEncryptText("abc", "k"), EncryptTextCfb8(CipherKind::Mars, "abc", "k"));
    // A key with "%" and "~" is used as plain text, and non-ASCII text round-trips.
    EXPECT_EQ(Cast256DecryptText(Cast256EncryptText("módulo", ";%%%%Qlink~~~~"), ";%%%%Qlink~~~~"), "módulo");
    EXPECT_EQ(DesDecryptText(DesEncryptText("line", "list key"), "list key"), "line");
    EXPECT_EQ(TripleDesDecryptText(TripleDesEncryptText("pw", "kt"), "kt"), "pw");
    bool ok = true;
    // Text that is not Base64 gives an empty result and a false flag.
    EXPECT_EQ(MarsDecryptText("not*base64", "k", &ok), "");
    EXPECT_FALSE(ok);
}

TEST(Cfb8, MarsPinnedOutput)
{
    // Regression pins of MARS with the 160-bit key (5-word key schedule).
    EXPECT_EQ(MarsEncryptText("abc", "key"), "uqnr");
    EXPECT_EQ(MarsEncryptText("The quick brown fox jumps over the lazy dog", "Kq3Zt_PlayEntry"),
              "lZf5rTZbeP4+7ZpYgb3ESeysNOxTuEOc/mz7OIskDkTgE/m2D9yhh4mTrg==");
    std::string block(32, '\0');
    // Encrypts the 32 zero bytes in place.
    MarsEncryptBuf(block.data(), block.data(), block.size(), "key");
    EXPECT_EQ(Hex(block), "dbc4614dcc14a0cbf96c5706113ceebf9d8bc7402fbfeba01dada7009eb07d9e");
}

TEST(Cfb8, StreamContinuesAcrossCalls)
{
    const std::string text = Sample(100, 9);
    Cfb8Stream whole(CipherKind::Mars, "section pass");
    const std::string all = whole.Encrypt(text);
    Cfb8Stream parts(CipherKind::Mars, "section pass");
    const std::string a = parts.EncryptText(text.substr(0, 13));
    const std::string b = parts.EncryptText(text.substr(13));
    // The stream carries its state across calls, so the two pieces decode to the same bytes as one
    // call.
    EXPECT_EQ(Base64Decode(a) + Base64Decode(b), all);
    // MarsEncryptText starts again from the initial vector, so its output for the second piece
    // differs.
    EXPECT_NE(b, MarsEncryptText(text.substr(13), "section pass"));
    Cfb8Stream reader(CipherKind::Mars, "section pass");
    const std::string first = reader.DecryptText(a);
    EXPECT_EQ(first + reader.DecryptText(b), text);
    bool ok = true;
    // Input that is not Base64 returns empty with a false flag.
    EXPECT_EQ(reader.DecryptText("%%", &ok), "");
    EXPECT_FALSE(ok);
    // Reset returns to the start, so a deciphers alone again.
    reader.Reset();
    EXPECT_EQ(reader.DecryptText(a), text.substr(0, 13));
}

TEST(Cbc, TailAgainstHandComputation)
{
    // TripleDes has 8-byte blocks; Rijndael and MARS have 16-byte blocks.
    for (CipherKind kind : {CipherKind::TripleDes, CipherKind::Rijndael, CipherKind::Mars}) {
        const auto e = ReferenceEncryptor(kind, "buffer key");
        const std::size_t bs = e->BlockSize();
        const std::string iv = EncryptBlock(*e, std::string(bs, '\0'));
        // With 8-byte blocks, 5 is a lone tail and 13 is one block plus 5. With 16-byte blocks,
        // both are tails shorter than a block.
        for (std::size_t n : {5u, 13u}) {
            const std::string plain = Sample(n, 4);
            std::string expect;
            if (n < bs) {
                // A text shorter than a block is XORed with the encryption of the initial vector.
                expect = Xor(plain, EncryptBlock(*e, iv).substr(0, n));
            } else {
                const std::string c1 = EncryptBlock(*e, Xor(plain.substr(0, bs), iv));
                // Example for TripleDes with n = 13: c1 = E(p[0..8) ^ iv), then the last 5 bytes
                // are p[8..13) ^ E(c1)[0..5).
                expect = c1 + Xor(plain.substr(bs), EncryptBlock(*e, c1).substr(0, n - bs));
            }
            std::string out(n, '\0');
            CbcEncryptBuf(kind, plain.data(), out.data(), n, "buffer key");
            EXPECT_EQ(Hex(out), Hex(expect)) << static_cast<int>(kind) << "/" << n;
            std::string back(n, '\0');
            CbcDecryptBuf(kind, out.data(), back.data(), n, "buffer key");
            EXPECT_EQ(back, plain);
        }
    }
}

TEST(Cbc, WholeBlocksAreStandardCbcAndRoundTrip)
{
    const MD5Digest md5 = MD5OfString("rk");
    // AES-128 keyed by the MD5 of the key text, as the Rijndael helper does.
    CryptoPP::AES::Encryption aes(md5.data(), 16);
    const std::string iv = EncryptBlock(aes, std::string(16, '\0'));
    CryptoPP::CBC_Mode<CryptoPP::AES>::Encryption ref(md5.data(), 16, reinterpret_cast<const byte*>(iv.data()));
    const std::string plain = Sample(64, 5);
    std::string expect(64, '\0');
    ref.ProcessData(reinterpret_cast<byte*>(expect.data()), reinterpret_cast<const byte*>(plain.data()), 64);
    std::string out(64, '\0');
    // 64 bytes are four whole blocks, so the output must equal Crypto++'s standard CBC with the
    // same key and initial vector.
    RijndaelEncryptBuf(plain.data(), out.data(), 64, "rk");
    EXPECT_EQ(out, expect);

    for (CipherKind kind : {CipherKind::TripleDes, CipherKind::Rijndael, CipherKind::Mars}) {
        for (std::size_t n : kLengths) {
            std::string buf = Sample(n, 6);
            const std::string plain2 = buf;
            // The same pointer serves as input and output, checking that in-place use round-trips.
            CbcEncryptBuf(kind, buf.data(), buf.data(), n, "in place");
            if (n >= 8) {
                EXPECT_NE(buf, plain2);
            }
            CbcDecryptBuf(kind, buf.data(), buf.data(), n, "in place");
            EXPECT_EQ(buf, plain2) << static_cast<int>(kind) << "/" << n;
        }
    }
    // Every call starts again from the initial vector.
    std::string first(16, '\0'), second(16, '\0');
    MarsEncryptBuf(plain.data(), first.data(), 16, "k");
    MarsEncryptBuf(plain.data(), second.data(), 16, "k");
    EXPECT_EQ(first, second);
}

TEST(Cbc, DecryptBufferRijndaelSkipsEmptyKey)
{
    const std::string plain = Sample(40, 7);
    std::string c(40, '\0');
    RijndaelEncryptBuf(plain.data(), c.data(), 40, "pass");
    std::string out(40, 'z');
    // An empty key leaves the output untouched, so the 'z' bytes remain.
    DecryptBufferRijndael(c.data(), out.data(), 40, "");
    EXPECT_EQ(out, std::string(40, 'z'));
    DecryptBufferRijndael(c.data(), out.data(), 40, "pass");
    EXPECT_EQ(out, plain);
}

TEST(RijndaelHex, FormsAndLenientReading)
{
    for (std::size_t n : kLengths) {
        const std::string plain = Sample(n, 8);
        const std::string hex = RijndaelEncryptHex(plain, "list key");
        // Each byte becomes two hex digits, and only upper-case digits are written.
        EXPECT_EQ(hex.size(), 2 * n);
        EXPECT_EQ(hex.find_first_of("abcdef"), std::string::npos);
        EXPECT_EQ(RijndaelDecryptHex(hex, "list key"), plain);
        // Lower-case hex reads the same.
        EXPECT_EQ(RijndaelDecryptHex(ToLowerAscii(hex), "list key"), plain);
    }
    const std::string hex = RijndaelEncryptHex("[Setup]", "k");
    // A trailing odd digit is ignored.
    EXPECT_EQ(RijndaelDecryptHex(hex + "F", "k"), "[Setup]");
    // A non-hex character counts as 0: "AG" reads as 0xA0.
    const std::string a0("\xA0", 1);
    std::string expect(1, '\0');
    // The expected value is the one byte 0xA0 deciphered directly.
    RijndaelDecryptBuf(a0.data(), expect.data(), 1, "k");
    EXPECT_EQ(RijndaelDecryptHex("AG", "k"), expect);
    EXPECT_EQ(RijndaelDecryptHex("ag", "k"), expect);
}

TEST(SaltedText, DiffersEachTimeAndDecodes)
{
    const std::string key = "the list key 123";
    const std::string a = EncodeSaltedText(key);
    const std::string b = EncodeSaltedText(key);
    // A fresh salt each time makes two encodings of the same text differ, yet both decode.
    EXPECT_NE(a, b);
    EXPECT_EQ(DecodeSaltedText(a), key);
    EXPECT_EQ(DecodeSaltedText(b), key);
    // Empty text encodes and decodes to empty.
    EXPECT_EQ(EncodeSaltedText(""), "");
    EXPECT_EQ(DecodeSaltedText(""), "");
    for (std::size_t n : kLengths) {
        if (n == 0)
            continue;
        const std::string plain = Sample(n, 10);
        bool ok = false;
        // kDefaultSaltedTextKey is the key both sides use when none is given.
        EXPECT_EQ(DecodeSaltedText(EncodeSaltedText(plain), kDefaultSaltedTextKey, &ok), plain) << n;
        EXPECT_TRUE(ok);
    }
    // MakeSalt gives 8 alphanumeric characters.
    const std::string salt = MakeSalt();
    ASSERT_EQ(salt.size(), 8u);
    for (char ch : salt)
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(ch)));
}

TEST(SaltedText, EnvelopeLayout)
{
    const std::string text = "signkey";
    const std::string k0(kDefaultSaltedTextKey);
    const std::string r = EncodeSaltedTextWithSalt(text, "Ab3dEf9Z");
    // A fixed salt makes the output repeatable.
    EXPECT_EQ(r, EncodeSaltedTextWithSalt(text, "Ab3dEf9Z"));
    // The outer layer is MARS CFB-8 text under the default key.
    const std::string e = MarsDecryptText(r, k0);
    ASSERT_EQ(e.size(), text.size() + 8);
    std::string s(8, '\0'), body(text.size(), '\0');
    // The salt is enciphered under the default key, while the body below is enciphered under the
    // salt itself.
    TripleDesEncryptBuf("Ab3dEf9Z", s.data(), 8, k0);
    TripleDesEncryptBuf(text.data(), body.data(), text.size(), "Ab3dEf9Z");
    // The enciphered salt is split around the body, 4 bytes before and 4 after, so "signkey" (7
    // bytes) gives 15 bytes.
    EXPECT_EQ(e, s.substr(0, 4) + body + s.substr(4));
    bool ok = true;
    // An inner text of 5 bytes is shorter than the 8 salt bytes, so decoding fails.
    EXPECT_EQ(DecodeSaltedText(MarsEncryptText("short", k0), k0, &ok), "");
    EXPECT_FALSE(ok);
    // Text that is not Base64 fails with empty output and a false flag.
    EXPECT_EQ(DecodeSaltedText("@@@", k0, &ok), "");
    EXPECT_FALSE(ok);
}
