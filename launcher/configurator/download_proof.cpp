#include "launcher/configurator/download_proof.h"

#include "common/ascii_case.h"
#include "common/read_only_file.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <cryptopp/sha.h>

namespace launchsmith {
namespace {
constexpr std::string_view kSeparators = " \t,;"; // between pinned digests
} // namespace

namespace {
std::string Hex(const std::string& digest)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(digest.size() * 2);
    for (unsigned char c : digest) {
        hex += kHex[c >> 4];
        hex += kHex[c & 15];
    }
    return hex;
}
} // namespace

std::string Sha256Hex(std::string_view bytes)
{
    CryptoPP::SHA256 sha;
    std::string digest(CryptoPP::SHA256::DIGESTSIZE, '\0');
    sha.CalculateDigest(reinterpret_cast<CryptoPP::byte*>(digest.data()),
                        reinterpret_cast<const CryptoPP::byte*>(bytes.data()), bytes.size());
    return Hex(digest);
}

std::string Sha256HexOfFile(const std::filesystem::path& file)
{
    common::ReadOnlyFile in;
    if (!in.Open(file))
        return {};
    CryptoPP::SHA256 sha;
    std::vector<char> chunk(1 << 16);
    for (std::uint64_t at = 0; at < in.Size();) {
        const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), in.Size() - at));
        if (!in.ReadAt(at, count, chunk.data()))
            return {};
        sha.Update(reinterpret_cast<const CryptoPP::byte*>(chunk.data()), count);
        at += count;
    }
    std::string digest(CryptoPP::SHA256::DIGESTSIZE, '\0');
    sha.Final(reinterpret_cast<CryptoPP::byte*>(digest.data()));
    return Hex(digest);
}

bool IsPinnedDigest(std::string_view pinned, std::string_view digestHex)
{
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

bool HasPinnedDigest(std::string_view pinned)
{
    return pinned.find_first_not_of(kSeparators) != std::string_view::npos;
}

TDownloadProof ProveDownload(bool verifiedTls, std::string_view body, std::string_view pinned)
{
    return ProveDigest(verifiedTls, body.empty() ? std::string() : Sha256Hex(body), pinned);
}

TDownloadProof ProveDigest(bool verifiedTls, std::string_view sha256Hex, std::string_view pinned)
{
    if (sha256Hex.empty())
        return TDownloadProof::Unproven;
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
        return b == std::string_view::npos ? std::string_view() : s.substr(b, e - b + 1);
    };
    return "下载的" + std::string(part) + "与设置 " + std::string(key) +
           " 固定的摘要不符，已拒绝使用。固定的SHA-256：" + std::string(trimmed(pinned)) + "；下载的SHA-256：" +
           std::string(actual);
}

} // namespace launchsmith
