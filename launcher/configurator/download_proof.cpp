/*
 * Computes SHA-256 digests and decides whether a downloaded body is proven. When the operator's
 * pinned list holds any digest, that list alone decides, as a match or a mismatch; otherwise only
 * verified HTTPS proves a body. The pinned text is scanned in place as separator-delimited tokens,
 * with no parsing step or copy. ProveDownload hashes the body and hands the digest to ProveDigest,
 * so both entry points reach the same verdict.
 */
#include "launcher/configurator/download_proof.h"

#include "common/ascii_case.h"
#include "common/digests.h"

#include <algorithm>

#include <cryptopp/sha.h>

namespace launchsmith {
namespace {
constexpr std::string_view kSeparators = " \t,;"; // between pinned digests
} // namespace

std::string Sha256Hex(std::string_view bytes)
{
    CryptoPP::SHA256 sha;
    std::string digest(CryptoPP::SHA256::DIGESTSIZE, '\0');
    sha.CalculateDigest(reinterpret_cast<CryptoPP::byte*>(digest.data()),
                        reinterpret_cast<const CryptoPP::byte*>(bytes.data()), bytes.size());
    return common::BytesToHex(digest.data(), digest.size(), false);
}

bool IsPinnedDigest(std::string_view pinned, std::string_view digestHex)
{
    while (!pinned.empty()) {
        const std::size_t start = pinned.find_first_not_of(kSeparators);
        if (start == std::string_view::npos)
            break;
        pinned.remove_prefix(start);
        // The last token has no separator after it, so npos is clamped to the size. For "ab, cd":
        // first "ab" (end 2), then ", cd" skips two separators and "cd" runs to the end.
        const std::size_t end = std::min(pinned.find_first_of(kSeparators), pinned.size());
        if (common::EqualsNoCase(pinned.substr(0, end), digestHex))
            return true;
        pinned.remove_prefix(end);
    }
    return false;
}

bool HasPinnedDigest(std::string_view pinned)
{
    return pinned.find_first_not_of(kSeparators) != std::string_view::npos;
}

TDownloadProof ProveDownload(bool verifiedTls, std::string_view body, std::string_view pinned)
{
    // An empty body gets an empty digest, which ProveDigest treats as Unproven before it looks at
    // any pin.
    return ProveDigest(verifiedTls, body.empty() ? std::string() : Sha256Hex(body), pinned);
}

TDownloadProof ProveDigest(bool verifiedTls, std::string_view sha256Hex, std::string_view pinned)
{
    if (sha256Hex.empty())
        return TDownloadProof::Unproven;
    // Any pinned digest outweighs verified TLS: a mismatch is PinMismatch even over HTTPS.
    if (HasPinnedDigest(pinned))
        return IsPinnedDigest(pinned, sha256Hex) ? TDownloadProof::PinnedDigest : TDownloadProof::PinMismatch;
    return verifiedTls ? TDownloadProof::VerifiedTls : TDownloadProof::Unproven;
}

std::string PinMismatchText(std::string_view part, std::string_view key, std::string_view pinned,
                            std::string_view actual)
{
    auto trimmed = [](std::string_view s) {
        const std::size_t b = s.find_first_not_of(kSeparators);
        const std::size_t e = s.find_last_not_of(kSeparators);
        // Text of separators alone shows as empty.
        return b == std::string_view::npos ? std::string_view() : s.substr(b, e - b + 1);
    };
    return "下载的" + std::string(part) + "与设置 " + std::string(key) +
           " 固定的摘要不符，已拒绝使用。固定的SHA-256：" + std::string(trimmed(pinned)) + "；下载的SHA-256：" +
           std::string(actual);
}

} // namespace launchsmith
