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
    PinMismatch, // digests are pinned and its SHA-256 is none of them: not what the operator chose
    Unproven,
};

// Lower-case hex of the SHA-256 of the bytes.
std::string Sha256Hex(std::string_view bytes);

// True when `pinned` lists the digest (lower-case hex, as Sha256Hex gives it).
bool IsPinnedDigest(std::string_view pinned, std::string_view digestHex);

// True when `pinned` lists at least one digest.
bool HasPinnedDigest(std::string_view pinned);

// The proof of a downloaded body: `verifiedTls` when it came over HTTPS with the certificate
// verified; `pinned` the operator's digests for it. A pin that does not match outweighs HTTPS: the
// operator pinned another program.
TDownloadProof ProveDownload(bool verifiedTls, std::string_view body, std::string_view pinned);
// The same for a body known by its SHA-256 (lower-case hex; "" for no body).
TDownloadProof ProveDigest(bool verifiedTls, std::string_view sha256Hex, std::string_view pinned);

// The refusal of a download whose digest is not the pinned one: the part, the Config.ini key, the
// pinned text and the download's SHA-256.
std::string PinMismatchText(std::string_view part, std::string_view key, std::string_view pinned,
                            std::string_view actual);

} // namespace launchsmith
