/*
 * Enciphers and deciphers with DES in ECB mode through Crypto++, using PKCS#5 padding.
 * DesEcbEncrypt pads the text into a fresh buffer, builds the key with KeyOf and runs
 * DesEcbTransform in place on that buffer. DesEcbEncryptHex only hex-encodes that result.
 * DesEcbDecrypt deciphers the whole blocks into a new string and then strips either exact PKCS#5
 * padding or trailing bytes 0..8.
 */
#include "common/des_ecb.h"

#include "common/digests.h"

#include <cryptopp/des.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace common {

namespace {

// Copies at most 8 bytes of the key text and leaves the rest zero, so "abc" gives a,b,c,0,0,0,0,0
// and a 12-byte text loses its last 4 bytes.
std::array<CryptoPP::byte, 8> KeyOf(std::string_view keyText)
{
    std::array<CryptoPP::byte, 8> key {};
    std::memcpy(key.data(), keyText.data(), std::min<std::size_t>(keyText.size(), 8));
    return key;
}

} // namespace

void DesEcbTransform(bool encrypt, const void* key8, const void* source, void* destination, std::size_t count)
{
    // Checked before any block is written, so a bad count leaves the destination untouched.
    if (count % 8)
        throw std::invalid_argument("DES-ECB works on whole 8-byte blocks");
    const auto* key = static_cast<const CryptoPP::byte*>(key8);
    const auto* in = static_cast<const CryptoPP::byte*>(source);
    auto* out = static_cast<CryptoPP::byte*>(destination);
    if (encrypt) {
        // Each block is processed on its own with the same key; DesEcbEncrypt passes one buffer as
        // both source and destination.
        CryptoPP::DES::Encryption des(key, 8);
        for (std::size_t i = 0; i < count; i += 8)
            des.ProcessBlock(in + i, out + i);
    } else {
        CryptoPP::DES::Decryption des(key, 8);
        for (std::size_t i = 0; i < count; i += 8)
            des.ProcessBlock(in + i, out + i);
    }
}

std::string DesEcbEncrypt(std::string_view text, std::string_view keyText)
{
    if (!text.empty() && text.back() == '\0')
        throw DesEcbError("Error: the last char is NULL char.");
    // The pad is always 1..8 bytes: a 13-byte text gets 3 bytes of 3 (16 in all), a 16-byte text
    // gets 8 bytes of 8 (24), and an empty text becomes one block of eight 8s.
    const std::size_t pad = 8 - text.size() % 8;
    // The buffer starts out filled with the pad value, so copying the text over its front leaves
    // exactly the padding behind it.
    std::string block(text.size() + pad, static_cast<char>(pad));
    if (!text.empty())
        std::memcpy(block.data(), text.data(), text.size());
    const auto key = KeyOf(keyText);
    DesEcbTransform(true, key.data(), block.data(), block.data(), block.size());
    return block;
}

std::string DesEcbEncryptHex(std::string_view text, std::string_view keyText)
{
    const std::string bytes = DesEcbEncrypt(text, keyText);
    return BytesToHex(bytes.data(), bytes.size(), true);
}

std::string DesEcbDecrypt(std::string_view cipherText, std::string_view keyText, bool* ok)
{
    if (ok)
        *ok = false;
    // Rounds down to whole blocks: 13 bytes decipher 8, and 0..7 bytes return empty with *ok still
    // false.
    const std::size_t whole = cipherText.size() / 8 * 8;
    if (whole == 0)
        return {};
    std::string plain(whole, '\0');
    const auto key = KeyOf(keyText);
    DesEcbTransform(false, key.data(), cipherText.data(), plain.data(), whole);
    if (ok)
        *ok = true;

    // Well-formed PKCS#5 padding (what this suite writes) is removed exactly, so a text that
    // itself ends in bytes 1..8 keeps them.
    const auto pad = static_cast<unsigned char>(plain.back());
    // pad is at most 8 and whole is at least 8, so end() - pad stays inside the string; "abc"
    // deciphers to abc followed by five 5s and loses exactly those five.
    if (pad >= 1 && pad <= 8 &&
        std::all_of(plain.end() - pad, plain.end(), [pad](char c) { return static_cast<unsigned char>(c) == pad; })) {
        plain.erase(plain.size() - pad);
        return plain;
    }
    // Other DES tools pad with zeros or not at all: trailing bytes 0..8 are padding.
    while (!plain.empty() && static_cast<unsigned char>(plain.back()) <= 8)
        plain.pop_back();
    return plain;
}

} // namespace common
