#include "launcher/configurator/download_proof.h"

#include "common/ascii_case.h"

#include <algorithm>

#include <cryptopp/sha.h>

namespace launchsmith {

std::string Sha256Hex(std::string_view bytes)
{
    CryptoPP::SHA256 sha;
    std::string digest(CryptoPP::SHA256::DIGESTSIZE, '\0');
    sha.CalculateDigest(reinterpret_cast<CryptoPP::byte*>(digest.data()),
                        reinterpret_cast<const CryptoPP::byte*>(bytes.data()), bytes.size());
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(digest.size() * 2);
    for (unsigned char c : digest) {
        hex += kHex[c >> 4];
        hex += kHex[c & 15];
    }
    return hex;
}

bool IsPinnedDigest(std::string_view pinned, std::string_view digestHex)
{
    constexpr std::string_view kSeparators = " \t,;";
    while (!pinned.empty()) {
        const std::size_t start = pinned.find_first_not_of(kSeparators);
        if (start == std::string_view::npos)
            break;
        pinned.remove_prefix(start);
        const std::size_t end = std::min(pinned.find_first_of(kSeparators), pinned.size());
        if (common::EqualsNoCase(pinned.substr(0, end), digestHex))
            return true;
        pinned.remove_prefix(end);
    }
    return false;
}

TDownloadProof ProveDownload(bool verifiedTls, std::string_view body, std::string_view pinned)
{
    if (body.empty())
        return TDownloadProof::Unproven;
    if (verifiedTls)
        return TDownloadProof::VerifiedTls;
    if (IsPinnedDigest(pinned, Sha256Hex(body)))
        return TDownloadProof::PinnedDigest;
    return TDownloadProof::Unproven;
}

} // namespace launchsmith
