#pragma once
// The sample client's designer libraries, written afresh by the sample-client tool into a folder
// of the test and opened as the designer opens them, for frames drawn with real pictures.
#include "designer/editor/designer_settings.h"
#include "designer/editor/image_library_set.h"
#include "designer/editor/library_image_source.h"
#include "tests/fixtures/file_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace uiforge::test {

class SampleLibraries {
public:
    SampleLibraries() = default;
    SampleLibraries(const SampleLibraries&) = delete;
    SampleLibraries& operator=(const SampleLibraries&) = delete;
    ~SampleLibraries() { Close(); }

    // Writes and opens the set, its pictures decoded into `textures`; a failure is reported
    // through the test's assertions.
    ::testing::AssertionResult Open(const std::string& folderName, TTextureUnit& textures)
    {
        namespace fs = std::filesystem;
        const fs::path tool = fs::path(SUITE_BINARY_DIR) / "tools" / "make-sample-client";
        if (!fs::exists(tool))
            return ::testing::AssertionFailure() << "missing " << tool;
        dir_ = fixtures::FreshTempDir(folderName);
        if (std::system((tool.string() + " " + dir_.string() + " > /dev/null").c_str()) != 0)
            return ::testing::AssertionFailure() << "the sample-client tool failed";
        LoadDesignerConfig(settings_, dir_ / "UiForge", nullptr);
        passwords_.Load(dir_ / "UiForge");
        libraries_ = std::make_unique<TImageLibrarySet>(settings_, passwords_);
        libraries_->CreateImageLibraries();
        libraries_->InitImageLibraries(textures);
        sources_ = std::make_unique<TLibraryImageSources>(*libraries_);
        return ::testing::AssertionSuccess();
    }
    // Value n of the layout manager's hook, 1 to 17.
    TImageSource* Source(int32_t n) { return sources_ ? sources_->Source(n) : nullptr; }
    void Close()
    {
        sources_.reset();
        libraries_.reset();
        if (!dir_.empty())
            std::filesystem::remove_all(dir_);
        dir_.clear();
    }

private:
    std::filesystem::path dir_;
    TDesignerSettings settings_;
    TJpkPasswordList passwords_;
    std::unique_ptr<TImageLibrarySet> libraries_;
    std::unique_ptr<TLibraryImageSources> sources_;
};

} // namespace uiforge::test
