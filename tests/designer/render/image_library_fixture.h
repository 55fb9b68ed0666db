#pragma once
// Engine, texture unit, a temporary folder, an injected clock and a captured image log for the
// tests of the image-library readers.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/block_ciphers.h"
#include "designer/render/hge_utils.h"
#include "designer/render/jpk_key_text.h"
#include "designer/render/kv_base_images.h"
#include "designer/render/soft_engine.h"
#include "tests/fixtures/file_util.h"

namespace uiforge::test {

class ImageLibraryFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Engine = std::make_unique<TSoftEngine>(64, 64);
        Textures.AttachTextureEngine(Engine.get());
        Dir = fixtures::FreshTempDir("image-libraries");
        SetImageLog([this](std::string_view line) { Log.emplace_back(line); });
    }
    void TearDown() override
    {
        SetImageLog(nullptr);
        Textures.DetachTextureEngine();
        Engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(Dir, ec);
    }

    TTickSource Clock()
    {
        return [this] { return Now; };
    }

    std::unique_ptr<TKVBaseImages> Open(uint8_t type, const std::filesystem::path& file, std::string password = {})
    {
        std::unique_ptr<TKVBaseImages> lib = CreateKVImages(type, &Textures, Clock());
        lib->SetFileName(file.string());
        lib->SetPassword(std::move(password));
        lib->Initialize();
        return lib;
    }

    // The stored form of a package password: enciphered under the key text of the file name.
    static std::string StoredPassword(const std::string& plain, const std::string& fileName)
    {
        return common::TripleDesEncryptText(plain, JpkKeyText(PackageNameCrc(fileName)));
    }

    // The stored value of one texture pixel (A1R5G5B5 word or A8R8G8B8 value) as on its surface.
    static uint32_t Raw(TDXTexture* tex, int x, int y)
    {
        TLockInfo info;
        if (tex == nullptr || !tex->Lock(kLockReadOnly, info))
            return 0xDEADBEEF;
        const int bytes = PixelFormatInfo(info.FormatIndex).Bytes;
        uint32_t v = 0;
        std::memcpy(&v, info.Bits + y * info.Pitch + x * bytes, static_cast<std::size_t>(bytes));
        tex->Unlock();
        return v;
    }

    std::unique_ptr<TSoftEngine> Engine;
    TTextureUnit Textures;
    std::filesystem::path Dir;
    uint32_t Now = 5000;
    std::vector<std::string> Log;
};

} // namespace uiforge::test
