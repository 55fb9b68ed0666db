/*
 * Salted encoding puts the text under 3DES keyed by a salt made for each call, hides the salt
 * itself under 3DES with the key text, and wraps the whole envelope in MARS text encoding.
 * Decoding undoes these steps in reverse order.
 */
#include "common/salted_text.h"

#include "common/block_ciphers.h"

#include <cryptopp/osrng.h>

#include <stdexcept>

namespace common {

std::string MakeSalt()
{
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    CryptoPP::AutoSeededRandomPool rng;
    std::string salt(8, '\0');
    for (char& c : salt)
        c = kChars[rng.GenerateWord32(0, 61)];
    return salt;
}

std::string EncodeSaltedTextWithSalt(std::string_view text, std::string_view salt, std::string_view keyText)
{
    if (text.empty())
        return {};
    if (salt.size() != 8)
        throw std::invalid_argument("salt must have 8 characters");
    // Envelope layout: 4 bytes of the encrypted salt, then the text's 3DES bytes, then the other 4
    // salt bytes. A 5-byte text gives 13 bytes, with the body at bytes 4 to 8.
    std::string envelope(text.size() + 8, '\0');
    TripleDesEncryptBuf(text.data(), envelope.data() + 4, text.size(), salt);
    char s[8];
    TripleDesEncryptBuf(salt.data(), s, 8, keyText);
    std::copy(s, s + 4, envelope.begin());
    std::copy(s + 4, s + 8, envelope.end() - 4);
    return MarsEncryptText(envelope, keyText);
}

std::string EncodeSaltedText(std::string_view text, std::string_view keyText)
{
    if (text.empty())
        return {};
    return EncodeSaltedTextWithSalt(text, MakeSalt(), keyText);
}

std::string DecodeSaltedText(std::string_view text, std::string_view keyText, bool* ok)
{
    // Empty input reports ok as true; on every other path ok stays false until the final step.
    if (ok)
        *ok = text.empty();
    if (text.empty())
        return {};
    bool decoded = false;
    const std::string e = MarsDecryptText(text, keyText, &decoded);
    if (!decoded || e.size() < 8)
        return {};
    char s[8];
    std::copy(e.begin(), e.begin() + 4, s);
    std::copy(e.end() - 4, e.end(), s + 4);
    char salt[8];
    TripleDesDecryptBuf(s, salt, 8, keyText);
    std::string plain(e.size() - 8, '\0');
    TripleDesDecryptBuf(e.data() + 4, plain.data(), plain.size(), std::string_view(salt, 8));
    if (ok)
        *ok = true;
    return plain;
}

} // namespace common
