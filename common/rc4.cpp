/*
 * Applies RC4 through Crypto++'s ARC4. A wrapper keys it with the SHA-1 digest of a key text.
 */
#include "common/rc4.h"

#include "common/digests.h"

#include <cryptopp/arc4.h>

#include <stdexcept>

namespace common {

std::string Rc4Transform(std::string_view key, std::string_view data)
{
    // A key outside 1 to 256 bytes throws instead of returning a result.
    if (key.empty() || key.size() > 256)
        throw std::invalid_argument("RC4 key must have 1 to 256 bytes");
    CryptoPP::Weak::ARC4 cipher(reinterpret_cast<const CryptoPP::byte*>(key.data()), key.size());
    std::string out(data.size(), '\0');
    // Empty data skips the cipher call and returns an empty string.
    if (!data.empty())
        cipher.ProcessData(reinterpret_cast<CryptoPP::byte*>(out.data()),
                           reinterpret_cast<const CryptoPP::byte*>(data.data()), data.size());
    return out; // the cipher's state lives in wiped blocks and goes with it
}

std::optional<std::string> Rc4EncryptBuffer(std::string_view keyText, std::string_view source)
{
    if (keyText.empty())
        return std::nullopt;
    // The digest is always 20 bytes, which lies inside the key range checked above, so this call
    // never throws for its length.
    const Sha1Digest key = Sha1OfBytes(keyText);
    return Rc4Transform(std::string_view(reinterpret_cast<const char*>(key.data()), key.size()), source);
}

} // namespace common
