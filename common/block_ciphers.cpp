/*
 * Builds each supported block cipher from a key text and runs it in two modes: a byte-wise
 * cipher-feedback stream, and CBC whose last partial block is XORed with a keystream block.
 * KeyedCipher turns the key text into a digest-derived key, holds the encrypting and decrypting
 * transforms, and derives the initial vector by encrypting a zero block. Cfb8Stream keeps one
 * KeyedCipher and a sliding shift register across calls, while the CBC and text helpers build a
 * fresh KeyedCipher per call. Text forms wrap the stream in Base64 and the Rijndael forms in hex.
 */
#include "common/block_ciphers.h"

#include "common/base64.h"
#include "common/digests.h"

#include <cryptopp/aes.h>
#include <cryptopp/argnames.h>
#include <cryptopp/cast.h>
#include <cryptopp/des.h>
#include <cryptopp/mars.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace common {

namespace {

using CryptoPP::byte;

// Largest block size among the supported ciphers; the fixed buffers below are this size and use
// only the first BlockSize() bytes.
constexpr std::size_t kMaxBlock = 16;

// One keyed cipher in both directions, with the initial vector of its key.
class KeyedCipher {
public:
    KeyedCipher(CipherKind kind, std::string_view keyText)
    {
        switch (kind) {
        case CipherKind::Des: {
            const Sha1Digest d = Sha1OfBytes(keyText);
            // DES takes the first 8 of the 20 digest bytes.
            Make<CryptoPP::DES>(d.data(), 8);
            break;
        }
        case CipherKind::TripleDes: {
            const Sha1Digest d = Sha1OfBytes(keyText);
            std::array<byte, 24> key {};
            // Copies all 20 digest bytes; the last 4 key bytes stay zero.
            std::memcpy(key.data(), d.data(), d.size());
            Make<CryptoPP::DES_EDE3>(key.data(), key.size());
            CryptoPP::SecureWipeBuffer(key.data(), key.size());
            break;
        }
        case CipherKind::Mars: {
            // The checked key set-up refuses 160 bits; the key schedule itself takes any 4..14 words.
            const Sha1Digest d = Sha1OfBytes(keyText);
            auto enc = std::make_unique<CryptoPP::MARS::Encryption>();
            auto dec = std::make_unique<CryptoPP::MARS::Decryption>();
            enc->UncheckedSetKey(d.data(), static_cast<unsigned>(d.size()), CryptoPP::g_nullNameValuePairs);
            dec->UncheckedSetKey(d.data(), static_cast<unsigned>(d.size()), CryptoPP::g_nullNameValuePairs);
            enc_ = std::move(enc);
            dec_ = std::move(dec);
            break;
        }
        case CipherKind::Cast256: {
            const Sha1Digest d = Sha1OfBytes(keyText);
            Make<CryptoPP::CAST256>(d.data(), d.size());
            break;
        }
        case CipherKind::Rijndael: {
            // AES gets a 16-byte key, so the MD5 digest is used whole.
            const MD5Digest d = MD5OfString(keyText);
            Make<CryptoPP::AES>(d.data(), d.size());
            break;
        }
        }
        blockSize_ = enc_->BlockSize();
        const std::array<byte, kMaxBlock> zero {};
        // The initial vector is E(zero block), so it depends on the key alone and is the same for
        // every call with that key text.
        enc_->ProcessBlock(zero.data(), iv_.data());
    }

    std::size_t BlockSize() const { return blockSize_; }
    const byte* Iv() const { return iv_.data(); }
    void Encrypt(const byte* in, byte* out) const { enc_->ProcessBlock(in, out); }
    // out = D(in) xor x
    void DecryptXor(const byte* in, const byte* x, byte* out) const { dec_->ProcessAndXorBlock(in, x, out); }

private:
    template<class Cipher> void Make(const byte* key, std::size_t length)
    {
        enc_ = std::make_unique<typename Cipher::Encryption>(key, length);
        dec_ = std::make_unique<typename Cipher::Decryption>(key, length);
    }

    std::unique_ptr<CryptoPP::BlockTransformation> enc_;
    std::unique_ptr<CryptoPP::BlockTransformation> dec_;
    std::size_t blockSize_ = 0;
    std::array<byte, kMaxBlock> iv_ {};
};

} // namespace

// The shift register is kept in a window of twice the block size that slides one byte per step, so
// no per-byte shifting is needed; it is moved back to the start once the window is used up.
struct Cfb8Stream::Impl {
    Impl(CipherKind kind, std::string_view keyText) : cipher(kind, keyText) { Reset(); }

    void Reset()
    {
        std::memcpy(window.data(), cipher.Iv(), cipher.BlockSize());
        pos = 0;
    }

    template<bool Encrypting> void Run(const byte* in, byte* out, std::size_t count)
    {
        const std::size_t bs = cipher.BlockSize();
        std::array<byte, kMaxBlock> ks {};
        for (std::size_t i = 0; i < count; ++i) {
            cipher.Encrypt(window.data() + pos, ks.data());
            // The feedback byte is always the ciphertext: the freshly produced byte when
            // encrypting, the input byte when decrypting. Both directions therefore advance the
            // register identically.
            const byte c = Encrypting ? static_cast<byte>(in[i] ^ ks[0]) : in[i];
            // Only the first keystream byte is used per input byte, and the XOR is the same in
            // both directions.
            out[i] = static_cast<byte>(in[i] ^ ks[0]);
            // The register is window[pos, pos+bs). When it reaches the end of the 32-byte window,
            // its last bs-1 bytes move to the front. With bs 16 that happens at pos 16: bytes
            // 17..31 go to 0..14 and c lands at 15.
            if (pos + bs == window.size()) {
                std::memmove(window.data(), window.data() + pos + 1, bs - 1);
                pos = 0;
            } else {
                ++pos;
            }
            // The ciphertext byte becomes the newest register byte, so the register again holds
            // the last bs feedback bytes.
            window[pos + bs - 1] = c;
        }
    }

    KeyedCipher cipher;
    std::array<byte, 2 * kMaxBlock> window {};
    std::size_t pos = 0;
};

Cfb8Stream::Cfb8Stream(CipherKind kind, std::string_view keyText) : impl_(std::make_unique<Impl>(kind, keyText)) {}
Cfb8Stream::~Cfb8Stream() = default;
Cfb8Stream::Cfb8Stream(Cfb8Stream&&) noexcept = default;
Cfb8Stream& Cfb8Stream::operator=(Cfb8Stream&&) noexcept = default;

void Cfb8Stream::Reset()
{
    impl_->Reset();
}

void Cfb8Stream::Encrypt(const void* source, void* destination, std::size_t count)
{
    impl_->Run<true>(static_cast<const byte*>(source), static_cast<byte*>(destination), count);
}

void Cfb8Stream::Decrypt(const void* source, void* destination, std::size_t count)
{
    impl_->Run<false>(static_cast<const byte*>(source), static_cast<byte*>(destination), count);
}

std::string Cfb8Stream::Encrypt(std::string_view bytes)
{
    std::string out(bytes.size(), '\0');
    Encrypt(bytes.data(), out.data(), bytes.size());
    return out;
}

std::string Cfb8Stream::Decrypt(std::string_view bytes)
{
    std::string out(bytes.size(), '\0');
    Decrypt(bytes.data(), out.data(), bytes.size());
    return out;
}

std::string Cfb8Stream::EncryptText(std::string_view text)
{
    return Base64Encode(Encrypt(text));
}

std::string Cfb8Stream::DecryptText(std::string_view base64, bool* ok)
{
    bool decoded = false;
    std::string bytes = Base64Decode(base64, &decoded);
    if (ok)
        *ok = decoded;
    // Returns before touching the stream, so a bad Base64 input leaves the feedback state as it
    // was.
    if (!decoded)
        return {};
    Decrypt(bytes.data(), bytes.data(), bytes.size());
    return bytes;
}

std::string EncryptTextCfb8(CipherKind kind, std::string_view text, std::string_view keyText)
{
    // A temporary stream starts from the initial vector, so each call is independent of earlier
    // ones.
    return Cfb8Stream(kind, keyText).EncryptText(text);
}

std::string DecryptTextCfb8(CipherKind kind, std::string_view base64, std::string_view keyText, bool* ok)
{
    bool decoded = false;
    std::string bytes = Base64Decode(base64, &decoded);
    if (ok)
        *ok = decoded;
    if (!decoded)
        return {};
    Cfb8Stream(kind, keyText).Decrypt(bytes.data(), bytes.data(), bytes.size());
    return bytes;
}

namespace {

void CbcEncrypt(const KeyedCipher& cipher, const byte* in, byte* out, std::size_t count)
{
    const std::size_t bs = cipher.BlockSize();
    std::array<byte, kMaxBlock> cv {};
    std::array<byte, kMaxBlock> block {};
    std::memcpy(cv.data(), cipher.Iv(), bs);
    std::size_t i = 0;
    // Each full block is XORed with the chaining value and encrypted into it, so cv always holds
    // the last ciphertext block.
    for (; i + bs <= count; i += bs) {
        for (std::size_t j = 0; j < bs; ++j)
            block[j] = static_cast<byte>(in[i + j] ^ cv[j]);
        cipher.Encrypt(block.data(), cv.data());
        std::memcpy(out + i, cv.data(), bs);
    }
    // A tail of r < bs bytes is XORed with E(cv) rather than encrypted. With count 20 and bs 16,
    // the 4 tail bytes use E of the first ciphertext block; with count below bs, they use E of the
    // initial vector.
    if (i < count) {
        cipher.Encrypt(cv.data(), block.data());
        for (std::size_t j = 0; i + j < count; ++j)
            out[i + j] = static_cast<byte>(in[i + j] ^ block[j]);
    }
}

void CbcDecrypt(const KeyedCipher& cipher, const byte* in, byte* out, std::size_t count)
{
    const std::size_t bs = cipher.BlockSize();
    std::array<byte, kMaxBlock> cv {};
    std::array<byte, kMaxBlock> next {};
    std::memcpy(cv.data(), cipher.Iv(), bs);
    std::size_t i = 0;
    for (; i + bs <= count; i += bs) {
        std::memcpy(next.data(), in + i, bs); // in and out may be one buffer
        cipher.DecryptXor(next.data(), cv.data(), out + i);
        // The chaining value must be the ciphertext, which out may already have overwritten; the
        // copy in next keeps it.
        cv = next;
    }
    if (i < count) {
        std::array<byte, kMaxBlock> ks {};
        // Same keystream as CbcEncrypt's tail, since cv is the last full ciphertext block in both
        // directions.
        cipher.Encrypt(cv.data(), ks.data());
        for (std::size_t j = 0; i + j < count; ++j)
            out[i + j] = static_cast<byte>(in[i + j] ^ ks[j]);
    }
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

} // namespace

void CbcEncryptBuf(CipherKind kind, const void* source, void* destination, std::size_t count, std::string_view keyText)
{
    const KeyedCipher cipher(kind, keyText);
    CbcEncrypt(cipher, static_cast<const byte*>(source), static_cast<byte*>(destination), count);
}

void CbcDecryptBuf(CipherKind kind, const void* source, void* destination, std::size_t count, std::string_view keyText)
{
    const KeyedCipher cipher(kind, keyText);
    CbcDecrypt(cipher, static_cast<const byte*>(source), static_cast<byte*>(destination), count);
}

void DecryptBufferRijndael(const void* source, void* destination, std::size_t count, std::string_view keyText)
{
    // An empty key text leaves destination untouched instead of keying from the digest of an empty
    // text.
    if (keyText.empty())
        return;
    RijndaelDecryptBuf(source, destination, count, keyText);
}

std::string RijndaelEncryptHex(std::string_view text, std::string_view keyText)
{
    std::string bytes(text.size(), '\0');
    RijndaelEncryptBuf(text.data(), bytes.data(), text.size(), keyText);
    return BytesToHex(bytes.data(), bytes.size(), true);
}

std::string RijndaelDecryptHex(std::string_view hex, std::string_view keyText)
{
    // Two digits per byte; integer division drops an odd final digit, so 5 digits give 2 bytes.
    std::string bytes(hex.size() / 2, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(HexDigit(hex[2 * i]) * 16 + HexDigit(hex[2 * i + 1]));
    // Deciphers in place; the result has the same length as the decoded bytes.
    RijndaelDecryptBuf(bytes.data(), bytes.data(), bytes.size(), keyText);
    return bytes;
}

} // namespace common
