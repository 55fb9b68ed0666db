#pragma once
// Block-cipher compositions keyed by a key text (SHA-1 of its bytes; MD5 for Rijndael):
// CFB-8 text forms with Base64 (Mars/Des/Cast256/TripleDes EncryptText/DecryptText), Cfb8Stream that
// continues across calls, CBC with an unpadded tail (TripleDes/Rijndael/Mars EncryptBuf/DecryptBuf,
// DecryptBufferRijndael), the Rijndael hex forms. Every call keys its own cipher: thread-safe.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace common {

// Key from key text: the digest of the key text's bytes cut to the key size.
//   Des       SHA-1, first 8 bytes          block 8
//   TripleDes SHA-1, 20 bytes + 4 zero bytes (K1, K2, K3; E-D-E)   block 8
//   Mars      SHA-1, 20 bytes               block 16
//   Cast256   SHA-1, 20 bytes               block 16
//   Rijndael  MD5, 16 bytes (AES-128)       block 16
// The initial vector of every routine is the encryption of one all-zero block under that key.
enum class CipherKind { Des, TripleDes, Mars, Cast256, Rijndael };

// 8-bit cipher feedback from the initial vector; the state carries over from one call to the next,
// so a run of texts forms one continuous stream. Not shareable between threads.
class Cfb8Stream {
public:
    Cfb8Stream(CipherKind kind, std::string_view keyText);
    ~Cfb8Stream();
    Cfb8Stream(Cfb8Stream&&) noexcept;
    Cfb8Stream& operator=(Cfb8Stream&&) noexcept;

    // Back to the initial vector.
    void Reset();
    void Encrypt(const void* source, void* destination, std::size_t count);
    void Decrypt(const void* source, void* destination, std::size_t count);
    std::string Encrypt(std::string_view bytes);
    std::string Decrypt(std::string_view bytes);
    // Enciphers the bytes and writes them as one line of Base64.
    std::string EncryptText(std::string_view text);
    // Decodes Base64 and deciphers; bad Base64 gives an empty result, *ok false, and leaves the state as it was.
    std::string DecryptText(std::string_view base64, bool* ok = nullptr);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// CFB-8 text forms: a fresh stream per call; result in Base64 (one line) / decrypted bytes.
std::string EncryptTextCfb8(CipherKind kind, std::string_view text, std::string_view keyText);
std::string DecryptTextCfb8(CipherKind kind, std::string_view base64, std::string_view keyText, bool* ok = nullptr);

inline std::string MarsEncryptText(std::string_view text, std::string_view keyText)
{
    return EncryptTextCfb8(CipherKind::Mars, text, keyText);
}
inline std::string MarsDecryptText(std::string_view base64, std::string_view keyText, bool* ok = nullptr)
{
    return DecryptTextCfb8(CipherKind::Mars, base64, keyText, ok);
}
inline std::string DesEncryptText(std::string_view text, std::string_view keyText)
{
    return EncryptTextCfb8(CipherKind::Des, text, keyText);
}
inline std::string DesDecryptText(std::string_view base64, std::string_view keyText, bool* ok = nullptr)
{
    return DecryptTextCfb8(CipherKind::Des, base64, keyText, ok);
}
inline std::string Cast256EncryptText(std::string_view text, std::string_view keyText)
{
    return EncryptTextCfb8(CipherKind::Cast256, text, keyText);
}
inline std::string Cast256DecryptText(std::string_view base64, std::string_view keyText, bool* ok = nullptr)
{
    return DecryptTextCfb8(CipherKind::Cast256, base64, keyText, ok);
}
inline std::string TripleDesEncryptText(std::string_view text, std::string_view keyText)
{
    return EncryptTextCfb8(CipherKind::TripleDes, text, keyText);
}
inline std::string TripleDesDecryptText(std::string_view base64, std::string_view keyText, bool* ok = nullptr)
{
    return DecryptTextCfb8(CipherKind::TripleDes, base64, keyText, ok);
}

// CBC from the initial vector over `count` bytes; a final partial block of r bytes is XORed with the
// encryption of the current chaining value (in both directions). Output length = input length;
// source and destination may be the same buffer.
void CbcEncryptBuf(CipherKind kind, const void* source, void* destination, std::size_t count, std::string_view keyText);
void CbcDecryptBuf(CipherKind kind, const void* source, void* destination, std::size_t count, std::string_view keyText);

inline void TripleDesEncryptBuf(const void* s, void* d, std::size_t n, std::string_view k)
{
    CbcEncryptBuf(CipherKind::TripleDes, s, d, n, k);
}
inline void TripleDesDecryptBuf(const void* s, void* d, std::size_t n, std::string_view k)
{
    CbcDecryptBuf(CipherKind::TripleDes, s, d, n, k);
}
inline void RijndaelEncryptBuf(const void* s, void* d, std::size_t n, std::string_view k)
{
    CbcEncryptBuf(CipherKind::Rijndael, s, d, n, k);
}
inline void RijndaelDecryptBuf(const void* s, void* d, std::size_t n, std::string_view k)
{
    CbcDecryptBuf(CipherKind::Rijndael, s, d, n, k);
}
// MARS-CBC, e.g. of the launcher configuration record (the caller passes the key text's bytes,
// such as the UTF-16LE form of a pass phrase).
inline void MarsEncryptBuf(const void* s, void* d, std::size_t n, std::string_view k)
{
    CbcEncryptBuf(CipherKind::Mars, s, d, n, k);
}
inline void MarsDecryptBuf(const void* s, void* d, std::size_t n, std::string_view k)
{
    CbcDecryptBuf(CipherKind::Mars, s, d, n, k);
}
// As RijndaelDecryptBuf, but does nothing (destination untouched) when the key text is empty.
void DecryptBufferRijndael(const void* source, void* destination, std::size_t count, std::string_view keyText);

// RijndaelEncryptBuf of the text, two upper-case hex digits per byte.
std::string RijndaelEncryptHex(std::string_view text, std::string_view keyText);
// Reads pairs of hex digits (either case; a non-hex character counts as 0; an odd last digit is
// ignored) and deciphers them with RijndaelDecryptBuf.
std::string RijndaelDecryptHex(std::string_view hex, std::string_view keyText);

} // namespace common
