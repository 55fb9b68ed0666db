#pragma once
// Whether a downloaded program may be trusted. The update server's own digest proves nothing (whoever
// can change the program on the way can change the digest with it); a download is proven only when
// it came over HTTPS with the server's certificate verified, or when its SHA-256 is one the operator
// pinned in Config.ini.
#include <string>
#include <string_view>

namespace launchsmith {

// Config.ini [Setup] keys of the pinned digests: one or more SHA-256 digests in hex (letter case
// free), separated by blanks, commas or semicolons. Read only; the maker never writes them.
inline constexpr std::string_view kPinnedDesignerKey = "UiForgeSha256";
inline constexpr std::string_view kPinnedTemplateKey = "BuildLoginSha256";
inline constexpr std::string_view kPinnedKernelKey = "BuildClientSha256";

enum class TDownloadProof {
    VerifiedTls, // HTTPS, certificate verified
    PinnedDigest, // its SHA-256 is pinned
    Unproven,
};

// Lower-case hex of the SHA-256 of the bytes.
std::string Sha256Hex(std::string_view bytes);

// True when `pinned` lists the digest (lower-case hex, as Sha256Hex gives it).
bool IsPinnedDigest(std::string_view pinned, std::string_view digestHex);

// The proof of a downloaded body: `verifiedTls` when it came over HTTPS with the certificate
// verified; `pinned` the operator's digests for it.
TDownloadProof ProveDownload(bool verifiedTls, std::string_view body, std::string_view pinned);

} // namespace launchsmith
