/*
 * Builds and opens the seventeen image libraries: slots below kFirstWzlSlot are JPK packages named
 * by the settings' package list, and the rest are WZL libraries with fixed names.
 * CreateImageLibraries must run before InitImageLibraries. InitImageLibraries gives each library
 * the texture unit, a file name and a password, then calls OpenImageLibrary. OpenImageLibrary
 * rebuilds the path under the image library folder and looks it up in the password list, and it
 * may swap a WZL slot for a new JPK library. The per-slot password index and LibraryFileName feed
 * the missing-library reports of TLibraryImageSources.
 */
#include "designer/editor/image_library_set.h"

#include "designer/editor/library_image_source.h"

#include <filesystem>

#include "common/ascii_case.h"
#include "common/paths.h"
#include "designer/render/jpk_key_text.h"

namespace uiforge {

namespace {

// Element i names slot kFirstWzlSlot + i, so slot 6 reads Prguse.wzl and slot 16 reads ChrSel.wzl.
constexpr std::string_view kWzlFiles[kImageLibraryCount - kFirstWzlSlot] = {
    "Data\\Prguse.wzl",    "Data\\Prguse2.wzl", "Data\\Prguse3.wzl", "Data\\NewopUI.wzl",
    "Data\\UI_Common.wzl", "Data\\UI_n.wzl",    "Data\\UI1.wzl",     "Data\\UI2.wzl",
    "Data\\UI3.wzl",       "Data\\nselect.wzl", "Data\\ChrSel.wzl",
};

// The lower-case extension of a stored file name.
std::string ExtensionOf(std::string_view name)
{
    const std::string_view file = PathFileName(name);
    const std::size_t dot = file.rfind('.');
    // Only the file-name part is searched, so "Data\\UI1.WZL" gives ".wzl" and a name without a
    // dot gives an empty string.
    return dot == std::string_view::npos ? std::string() : common::ToLowerAscii(file.substr(dot));
}

// Everything from the last dot is replaced, or ext is appended when there is no dot: "Prguse.wzl"
// with ".jpk" gives "Prguse.jpk".
std::string WithExtension(std::string_view name, std::string_view ext)
{
    const std::size_t dot = name.rfind('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot)) + std::string(ext);
}

// Initialize, and once more when that fails and there is a file name.
void OpenWithRetry(TKVBaseImages& lib)
{
    if (!lib.Initialize() && !lib.FileName().empty())
        lib.Initialize();
}

} // namespace

std::string_view WzlSlotFileName(int slot)
{
    // JPK slots and out-of-range slots give an empty view.
    if (slot < kFirstWzlSlot || slot >= kImageLibraryCount)
        return {};
    return kWzlFiles[slot - kFirstWzlSlot];
}

TImageLibrarySet::TImageLibrarySet(const TDesignerSettings& settings, const TJpkPasswordList& passwords,
                                   TTickSource tick)
    : settings_(settings), passwords_(passwords), tick_(std::move(tick))
{
    // -1 marks a slot opened without a password list entry.
    passwordIndex_.fill(-1);
}

TImageLibrarySet::~TImageLibrarySet()
{
    FreeImageLibraries();
}

void TImageLibrarySet::CreateImageLibraries()
{
    // Any previous library in a slot is destroyed by the assignment. textures_ is null until
    // InitImageLibraries runs and again after FreeImageLibraries, and InitImageLibraries hands the
    // unit to each library in any case.
    for (int slot = 0; slot < kImageLibraryCount; ++slot)
        libraries_[std::size_t(slot)] =
            CreateKVImages(slot < kFirstWzlSlot ? kLibTypeJpk : kLibTypeWzl, textures_, tick_);
    // Fresh libraries have no password list entry yet.
    passwordIndex_.fill(-1);
}

void TImageLibrarySet::InitImageLibraries(TTextureUnit& textures)
{
    // Stored first so that a JPK library made inside OpenImageLibrary is created with this unit.
    textures_ = &textures;
    for (int slot = 0; slot < kImageLibraryCount; ++slot) {
        TKVBaseImages* lib = Library(slot);
        // Slots are empty before CreateImageLibraries and after FreeImageLibraries.
        if (lib == nullptr)
            continue;
        lib->SetTextures(textures_);
        if (slot < kFirstWzlSlot) {
            // JPK slot i takes entry i of the package list, stored under "Data\\".
            const TPackageEntry& entry = settings_.PackageList[std::size_t(slot)];
            lib->SetFileName("Data\\" + entry.Name);
            lib->SetPassword(entry.Password);
        } else {
            lib->SetFileName(std::string(WzlSlotFileName(slot)));
        }
        // Opening may replace this slot's library, so lib is not used after this call.
        OpenImageLibrary(slot);
    }
}

void TImageLibrarySet::OpenImageLibrary(int slot)
{
    TKVBaseImages* lib = Library(slot);
    if (lib == nullptr)
        return;
    const std::string fileName = lib->FileName();
    const std::string ext = ExtensionOf(fileName);
    // The last path component, e.g. "Prguse.wzl" from "Data\\Prguse.wzl".
    const std::string name(PathFileName(fileName));
    int32_t found = -1;
    std::string packagePath;

    // Both the extension and the library type must agree before a twin or a listed package is
    // looked for.
    if (ext == ".wzl" && lib->LibType() == kLibTypeWzl) {
        // The WZL twin: a listed package of the same name in the resources' data folder.
        const std::string candidate =
            settings_.ImageLibrary + "\\" + settings_.ResourcesDataPrefix + WithExtension(name, ".jpk");
        found = passwords_.IndexOf(candidate);
        if (found >= 0) {
            // The assignment destroys the WZL library, so lib must be fetched again before it is
            // used.
            libraries_[std::size_t(slot)] = CreateKVImages(kLibTypeJpk, textures_, tick_);
            lib = Library(slot);
            packagePath = candidate;
        }
    } else if (ext == ".jpk" && lib->LibType() == kLibTypeJpk) {
        // The stored name with its "Data\\" part is tried first, then the same name behind
        // ResourcesPrefix.
        std::string candidate = settings_.ImageLibrary + "\\" + fileName;
        found = passwords_.IndexOf(candidate);
        if (found < 0) {
            candidate = settings_.ImageLibrary + "\\" + settings_.ResourcesPrefix + fileName;
            found = passwords_.IndexOf(candidate);
        }
        if (found >= 0)
            packagePath = candidate;
    }

    // Written even when -1, so reopening a slot clears an index left from an earlier opening.
    passwordIndex_[std::size_t(slot)] = found;
    if (found >= 0) {
        lib->SetFileName(packagePath);
        lib->SetPassword(passwords_.Password(found));
        OpenWithRetry(*lib);
    } else if (lib->LibType() == kLibTypeWzl) {
        lib->SetFileName(settings_.ImageLibrary + "\\" + fileName);
        OpenWithRetry(*lib);
    }
    // A package not listed in JpkList.txt stays closed: it answers no pictures.
}

void TImageLibrarySet::FreeImageLibraries()
{
    // Each library is finalized before it is destroyed; empty slots are only reset.
    for (auto& lib : libraries_) {
        if (lib)
            lib->Finalize();
        lib.reset();
    }
    // Cleared so that a later CreateImageLibraries does not pass a unit that no longer exists.
    textures_ = nullptr;
}

std::string TImageLibrarySet::LibraryFileName(int slot) const
{
    // An opened library's stored name wins, which may be the full package path; otherwise the name
    // the slot would get before opening.
    if (TKVBaseImages* lib = Library(slot); lib != nullptr && !lib->FileName().empty())
        return lib->FileName();
    if (slot >= 0 && slot < kFirstWzlSlot)
        return "Data\\" + settings_.PackageList[std::size_t(slot)].Name;
    return std::string(WzlSlotFileName(slot));
}

TKVBaseImages* TImageLibrarySet::Library(int slot) const
{
    if (slot < 0 || slot >= kImageLibraryCount)
        return nullptr;
    return libraries_[std::size_t(slot)].get();
}

TKVBaseImages* TImageLibrarySet::Library(TImageLib lib) const
{
    const int value = static_cast<int>(lib);
    // Value 0 gives null; value n maps to slot n - 1, and Library(int) returns null for a value
    // past the last slot.
    return value == 0 ? nullptr : Library(value - 1);
}

int32_t TImageLibrarySet::PasswordIndex(int slot) const
{
    return slot < 0 || slot >= kImageLibraryCount ? -1 : passwordIndex_[std::size_t(slot)];
}

std::vector<TMissingLibraryReport> TLibraryImageSources::TakeMissingLibraryReports()
{
    std::vector<TMissingLibraryReport> out;
    for (int slot = 0; slot < kImageLibraryCount; ++slot) {
        const std::set<int32_t>& indexes = missing_.Indexes[std::size_t(slot)];
        // Each slot is reported at most once, and only once it has missing picture indexes.
        if (missing_.Reported[std::size_t(slot)] || indexes.empty())
            continue;
        missing_.Reported[std::size_t(slot)] = true;
        // A handful of numbers says enough; the count gives the rest.
        constexpr std::size_t kListed = 12;
        std::string list;
        std::size_t n = 0;
        for (int32_t index : indexes) {
            if (n++ == kListed) {
                list += " ...";
                break;
            }
            list += (list.empty() ? "" : ", ") + std::to_string(index);
        }
        // The stored name keeps its Windows separators; the user reads this platform's.
        const std::string path = common::NormaliseSeparators(set_.LibraryFileName(slot));
        // The report is named by the part after the last '/', while the message carries the whole
        // path.
        const std::size_t slash = path.rfind('/');
        out.push_back({slash == std::string::npos ? path : path.substr(slash + 1),
                       "图片库缺失或无法读取：" + path + "（当前界面有 " + std::to_string(indexes.size()) +
                           " 张图片无法绘制：" + list + "）"});
    }
    return out;
}

} // namespace uiforge
