#pragma once
// DES in ECB mode with PKCS#5 padding, keyed by the first 8 bytes of a key text (zero-padded):
// DesEcbEncrypt, DesEcbEncryptHex, DesEcbDecrypt, DesEcbTransform (raw blocks).
#include <stdexcept>
#include <string>
#include <string_view>

namespace common {

// Thrown by DesEcbEncrypt for a text whose last byte is 0.
class DesEcbError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Pads with p = 8 - (length mod 8) bytes of value p (a whole block of 8s for a length that is a
// multiple of 8) and enciphers every 8-byte block on its own.
// Throws DesEcbError("Error: the last char is NULL char.") when the text ends in byte 0.
std::string DesEcbEncrypt(std::string_view text, std::string_view keyText);
// DesEcbEncrypt's result as two upper-case hex digits per byte.
std::string DesEcbEncryptHex(std::string_view text, std::string_view keyText);
// Deciphers the whole 8-byte blocks (a trailing partial block is dropped) and removes the padding:
// exactly the PKCS#5 padding when the last block carries a well-formed one (last byte p in 1..8
// and the last p bytes all p), otherwise every trailing byte of value 0..8 (zero padding or none,
// as other DES tools write). *ok is false only when there is no whole block.
std::string DesEcbDecrypt(std::string_view cipherText, std::string_view keyText, bool* ok = nullptr);

// Raw DES-ECB over whole blocks (count must be a multiple of 8) with an 8-byte key.
void DesEcbTransform(bool encrypt, const void* key8, const void* source, void* destination, std::size_t count);

} // namespace common
