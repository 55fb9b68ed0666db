/*
 * Checks the request-token codec against ReferenceDecode, a byte-by-byte transform rebuilt from
 * the token_scheme constants. Each token byte is two hex digits; decoding subtracts kSubtrahend
 * and XORs two masks taken from key bytes. The tests cover short, odd-length and non-hex tokens, a
 * round trip of all 256 byte values under two keys, what another key does, and how
 * RequestKeyFromPassword derives the key from a password.
 */
#include "resource_server/request_token.h"
#include "resource_server/token_scheme.h"

#include "common/digests.h"

#include <gtest/gtest.h>

using namespace microdepot;

namespace {

// Gives a fixed 16-byte key for each seed, so every run sees the same keys. For seed 1, byte 1 is
// 37 + 91 + 13 = 141; larger sums wrap modulo 256 in the cast.
TRequestKey KeyFrom(uint8_t seed)
{
    TRequestKey k {};
    for (int i = 0; i < 16; ++i)
        k[i] = static_cast<uint8_t>(seed * 37 + i * 91 + (i * i) * 13);
    return k;
}

// The transform written out byte by byte, independent of the codec's tables.
uint8_t ReferenceDecode(uint8_t b, const TRequestKey& k)
{
    using namespace token_scheme;
    // Each mask depends only on the key, never on b. For one key the transform is therefore a
    // wrapping subtraction followed by XOR with a constant, which maps the 256 byte values one to
    // one.
    auto mask = [&](TMaskPositions m) { return static_cast<uint8_t>((k[m.a] ^ k[m.b]) ^ (k[m.c] & k[m.d])); };
    return static_cast<uint8_t>(static_cast<uint8_t>(b - kSubtrahend) ^ mask(kMaskQ) ^ mask(kMaskP));
}

std::string Bytes(std::initializer_list<int> v)
{
    std::string s;
    for (int b : v)
        s.push_back(static_cast<char>(b));
    return s;
}

} // namespace

TEST(RequestToken, SchemePositionsAreDistinctKeyBytes)
{
    using namespace token_scheme;
    // If two positions of one mask were equal, say a == b, then k[a] ^ k[b] would be 0 and that
    // mask would draw on fewer key bytes.
    int pos[] = {kMaskP.a, kMaskP.b, kMaskP.c, kMaskP.d, kMaskQ.a, kMaskQ.b, kMaskQ.c, kMaskQ.d};
    for (int i = 0; i < 8; ++i) {
        EXPECT_GE(pos[i], 0);
        EXPECT_LT(pos[i], 16);
        for (int j = i + 1; j < 8; ++j)
            EXPECT_NE(pos[i], pos[j]);
    }
}

TEST(RequestToken, DecodeTable)
{
    const TRequestKey key = KeyFrom(1);
    // Expected plain bytes come from the reference transform, so the table holds only hex inputs
    // and no key-dependent values.
    auto d = [&](int b) { return static_cast<int>(ReferenceDecode(static_cast<uint8_t>(b), key)); };
    struct Case {
        const char* token;
        std::string plain;
    } cases[] = {
        {"", ""},
        {"0", ""}, // a single digit is ignored
        {"00", Bytes({d(0x00)})},
        {"fF", Bytes({d(0xFF)})},
        {"Ff", Bytes({d(0xFF)})},
        {"a0B1c2D", Bytes({d(0xA0), d(0xB1), d(0xC2)})}, // 7 digits: 3 bytes, the seventh ignored
        {"A0b1C2", Bytes({d(0xA0), d(0xB1), d(0xC2)})},
        {"G1", Bytes({d(0x01)})}, // a non-digit counts as 0
        {"1G", Bytes({d(0x10)})},
        {"zz", Bytes({d(0x00)})},
        {"\xB5\xC7", Bytes({d(0x00)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        EXPECT_EQ(DecodeRequestToken(c.token, key), c.plain);
    }
}

TEST(RequestToken, EveryByteRoundTripsUnderTwoKeys)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    for (uint8_t seed : {uint8_t(1), uint8_t(200)}) {
        const TRequestKey key = KeyFrom(seed);
        TRequestTokenCodec codec(key);
        std::string token = codec.Encode(all);
        // 256 bytes give 512 digits, two per byte, and only upper-case hex digits appear.
        ASSERT_EQ(token.size(), 512u);
        EXPECT_EQ(token.find_first_not_of("0123456789ABCDEF"), std::string::npos);
        EXPECT_EQ(codec.Decode(token), all);
        // Each byte alone through the reference transform.
        for (int b = 0; b < 256; ++b) {
            // Parses each digit pair on its own, so a byte is checked apart from its neighbours.
            uint8_t tokenByte = static_cast<uint8_t>(std::stoi(token.substr(2 * b, 2), nullptr, 16));
            EXPECT_EQ(ReferenceDecode(tokenByte, key), b);
        }
    }
}

TEST(RequestToken, AnotherKeyGivesOtherText)
{
    const std::string plain = "Data|hum.wzl|0,1,2";
    std::string token = EncodeRequestToken(plain, KeyFrom(1));
    EXPECT_EQ(DecodeRequestToken(token, KeyFrom(1)), plain);
    EXPECT_NE(DecodeRequestToken(token, KeyFrom(200)), plain);
    // Seven digits hold three whole pairs, so only the first three plain characters come back.
    EXPECT_EQ(DecodeRequestToken(token.substr(0, 7), KeyFrom(1)), plain.substr(0, 3));
}

TEST(RequestToken, KeyIsTheDigestOfThePasswordsGbkBytes)
{
    // MD5("abc") and MD5 of the GBK bytes B5 C7 ("登").
    TRequestKey abc = RequestKeyFromPassword("abc");
    EXPECT_EQ(abc[0], 0x90);
    EXPECT_EQ(abc[15], 0x72);
    EXPECT_EQ(RequestKeyFromPassword("登"), common::MD5OfString("\xB5\xC7"));
}
