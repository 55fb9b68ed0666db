/*
 * Builds, and answers requests from, a resource store that never changes after building.
 * MakeResourceKey turns listed paths into the keys under which the builder files libraries, maps
 * and sounds. Build writes the index table from JPK libraries in the order their keys were first
 * added, compresses it, and hands the store off as a shared snapshot, leaving the builder holding
 * a fresh store. Lookups are plain map finds by key. Image requests go through
 * AppendDataImageBuff, which reports a library that fails to read through NoteUnreadable, once per
 * store and under a mutex, because many request threads read one store.
 */
#include "resource_server/resource_store.h"

#include "common/ascii_case.h"
#include "common/kv_images.h"
#include "common/text_codec.h"
#include "common/text_helpers.h"
#include "common/zlib_util.h"

#include <algorithm>

namespace microdepot {
namespace {

constexpr int kIndexTableLevel = 4;

// Only these three library modes are answered by image requests; any other mode gets no image
// data.
bool IsServedKind(common::TImageMode m)
{
    return m == common::TImageMode::Vel2Wzl || m == common::TImageMode::Vel2Jpk || m == common::TImageMode::Vel2Jpkv2;
}

} // namespace

TResourceKey MakeResourceKey(std::string_view listedPath, std::string_view searchDir)
{
    std::string text;
    if (searchDir.empty()) {
        text = listedPath;
    } else {
        // Occurrences are found in the listed text, left to right, so removing one never
        // creates another.
        std::size_t i = 0;
        for (std::size_t at; (at = listedPath.find(searchDir, i)) != std::string_view::npos; i = at + searchDir.size())
            text.append(listedPath.substr(i, at - i));
        text.append(listedPath.substr(i));
    }
    // For example, listed path "Res/Data/Hum.WZL" with searchDir "Res/" becomes "Data/Hum.WZL" and
    // then "data\hum.wzl".
    for (char& c : text)
        c = c == '/' ? '\\' : common::AsciiLower(c);
    // Conversion to GBK comes after lower-casing, so only ASCII letters change case and every
    // other character is converted as it stands.
    TResourceKey key;
    key.Bytes = common::Utf8ToGbk(text);
    key.Text = std::move(text);
    return key;
}

bool TResourceStore::AppendDataImageBuff(std::string& out, std::string_view sFileName, std::string_view sImage) const
{
    const common::TKVImages* lib = GetLib(sFileName);
    if (!lib || !IsServedKind(lib->ImageMode()))
        return false;
    // The header name is checked before any number is parsed.
    if (IsHeaderImageName(sImage)) {
        std::optional<std::string> header = lib->GetWClientHeader();
        if (!header) {
            NoteUnreadable(*lib);
            return false;
        }
        out += *header;
        return true;
    }
    // A name that is not a decimal number gives -1 and fails the range check; so does "7" for a
    // library of 7 images.
    int64_t index = common::TextToInt64Def(sImage, -1);
    if (index < 0 || index >= lib->ImageCount())
        return false;
    std::optional<common::TWClientImage> image = lib->GetWClientImage(index);
    if (!image) {
        // The index said the image is there: the file no longer holds it.
        NoteUnreadable(*lib);
        return false;
    }
    // The answer is the image record's bytes followed by the stored image bytes.
    out += image->Record.ToBytes();
    out += image->Buffer;
    return true;
}

std::string TResourceStore::GetDataImageBuff(std::string_view sFileName, std::string_view sImage) const
{
    std::string out;
    // An empty result stands for no answer.
    AppendDataImageBuff(out, sFileName, sImage);
    return out;
}

const common::TKVImages* TResourceStore::GetLib(std::string_view sFileName) const
{
    auto it = libs_.find(sFileName);
    return it == libs_.end() ? nullptr : it->second.get();
}

const TMcBuffer* TResourceStore::GetMap(std::string_view sFileName) const
{
    auto it = maps_.find(sFileName);
    return it == maps_.end() ? nullptr : &it->second;
}

const TMcBuffer* TResourceStore::GetWav(std::string_view sFileName) const
{
    auto it = wavs_.find(sFileName);
    return it == wavs_.end() ? nullptr : &it->second;
}

std::string TResourceStore::GetMapBuff(std::string_view sFileName) const
{
    const TMcBuffer* b = GetMap(sFileName);
    // A missing key and an empty stored buffer both give an empty string.
    return b ? b->Buffer : std::string();
}

std::string TResourceStore::GetWavBuff(std::string_view sFileName) const
{
    const TMcBuffer* b = GetWav(sFileName);
    return b ? b->Buffer : std::string();
}

std::shared_ptr<const TResourceStore> TResourceStore::Empty()
{
    // Built once on first use and shared by every caller.
    static const std::shared_ptr<const TResourceStore> empty = TResourceStoreBuilder().Build();
    return empty;
}

TResourceStoreBuilder::TResourceStoreBuilder() : store_(std::make_unique<TResourceStore>()) {}

void TResourceStoreBuilder::AddLib(const std::string& key, std::shared_ptr<const common::TKVImages> lib, bool indexed)
{
    common::TImageMode mode = lib->ImageMode();
    // Only JPK kinds get an index line. A key added again keeps its first position but takes the
    // newer hash: keys A, B, A give lines A, B, with A's second hash.
    if (indexed && (mode == common::TImageMode::Vel2Jpk || mode == common::TImageMode::Vel2Jpkv2)) {
        const auto [at, added] = indexPlace_.try_emplace(key, indexes_.size());
        if (added)
            indexes_.emplace_back(key, lib->IndexesHash());
        else
            indexes_[at->second].second = lib->IndexesHash();
    }
    // The library always replaces an earlier one under the key, whether or not it is indexed.
    store_->libs_[key] = std::move(lib);
}

void TResourceStoreBuilder::AddMap(const std::string& key, TMcBuffer buffer)
{
    TMcBuffer& slot = store_->maps_[key];
    // Adds the new size and subtracts the size of the buffer being replaced, so each key counts
    // once. A new key's slot starts empty and subtracts 0.
    store_->loadedBytes_ += static_cast<int64_t>(buffer.Buffer.size()) - static_cast<int64_t>(slot.Buffer.size());
    slot = std::move(buffer);
}

void TResourceStoreBuilder::AddWav(const std::string& key, TMcBuffer buffer)
{
    TMcBuffer& slot = store_->wavs_[key];
    store_->loadedBytes_ += static_cast<int64_t>(buffer.Buffer.size()) - static_cast<int64_t>(slot.Buffer.size());
    slot = std::move(buffer);
}

void TResourceStore::NoteUnreadable(const common::TKVImages& lib) const
{
    // Without a report set, nothing is recorded.
    if (!unreadableReport_)
        return;
    {
        std::lock_guard lock(unreadableLock_);
        // The set is keyed by the library's address, and a library already in it returns without
        // reporting. The lock is released before the report runs, so the report never runs under
        // it.
        if (!unreadable_.insert(&lib).second)
            return;
    }
    unreadableReport_(lib.FileName());
}

void TResourceStoreBuilder::SetUnreadableReport(std::function<void(const std::string& fileName)> report)
{
    store_->unreadableReport_ = std::move(report);
}

TResourceSnapshot TResourceStoreBuilder::Build()
{
    for (const auto& [key, hash] : indexes_) {
        store_->indexesTables_ += key;
        store_->indexesTables_ += '|';
        store_->indexesTables_ += hash;
        store_->indexesTables_ += "\r\n";
    }
    // The compressed form is made once, when the store is built.
    store_->compressedIndexesTables_ = common::ZlibCompress(store_->indexesTables_, kIndexTableLevel);
    // The index lists are emptied and a new store is made, so the builder can fill another store
    // from scratch.
    indexes_.clear();
    indexPlace_.clear();
    TResourceSnapshot done(std::move(store_));
    store_ = std::make_unique<TResourceStore>();
    return done;
}

} // namespace microdepot
