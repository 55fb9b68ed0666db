#pragma once
// Reader of JPK packages for the designer: turns the stored (enciphered) package password into
// the pass string, opens the package through the shared JPK reader, and deciphers, unpacks and
// converts one picture on request into an A8R8G8B8 texture; version-2 packages also find
// pictures by resource path.

#include <array>
#include <string>
#include <string_view>

#include "common/jpk_lib.h"
#include "designer/render/kv_base_images.h"

namespace uiforge {

class TJpkImages : public TKVBaseImages {
public:
    using TKVBaseImages::TKVBaseImages;

    // Opens the file; with a password that deciphers the header to a package title, reads the
    // index. The result is whether the file opened, also when the password is empty or wrong.
    bool Initialize() override;
    void Finalize() override;
    int32_t IndexOfPath(std::string_view path) override;
    TDXImageTexture* GetImageByPath(std::string_view path, int32_t& value, int32_t& px, int32_t& py) override;

    bool PasswordOk() const { return FPasswordOk; }
    bool Version2() const { return FVersion2 == 1; }
    uint32_t NameCrc() const { return FNameCrc; }
    int32_t IndexRecordSize() const { return FIndexRecordSize; }

    // '\' in front, "\res" in front unless it starts so, '/' made '\'; then the lower-case hex
    // MD5 of those bytes.
    static std::string PathKey(std::string_view path);
    // One picture row (colour bytes of `bitCount`) to ARGB; `alpha` replaces the alpha bytes.
    static void ConvertRowToARGB(const uint8_t* row, uint32_t* dest, int32_t width, const uint8_t* alpha,
                                 int32_t bitCount);

protected:
    void LoadImage(int32_t index, uint32_t offset, TImageCacheEntry& entry) override;

    int32_t FIndexRecordSize = 4;
    uint32_t FNameCrc = 0;
    uint8_t FVersion2 = 0;
    bool FPasswordOk = false;
    common::TJpkHeader FHeader;

private:
    // Pass string of the package, deciphered from FPassword when needed and not kept.
    std::string PassString(bool* ok = nullptr) const;

    common::TJpkLib package_;
};

// ARGB lookup of 8-bit pictures (the default palette; index 0 transparent) and of 16-bit
// pictures (R5G6B5; 0 transparent).
const std::array<uint32_t, 256>& JpkLookup8();
const std::array<uint32_t, 65536>& JpkLookup16();

} // namespace uiforge
