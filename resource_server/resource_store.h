#pragma once
// What the service hands out: the opened image libraries, the map and sound files (each held
// compressed) and the index table. A store never changes once built; the loader publishes a new
// one, and every request keeps the snapshot it started with until it ends.
#include "common/ascii_case.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace common {
class TKVImages;
}

namespace microdepot {

// Lower-case forms of a listed path, as the store files it. `Bytes` (GBK) is the key that
// requests name, compared byte for byte; `Text` (UTF-8) is how log lines show it.
struct TResourceKey {
    std::string Text;
    std::string Bytes;
};

// Key of a listed path: every occurrence of `searchDir` removed (case-sensitively), "/" turned
// into "\", ASCII letters lower-cased, the result held in GBK.
TResourceKey MakeResourceKey(std::string_view listedPath, std::string_view searchDir);

// True for the image name that asks for a library's header: "header" in any ASCII case.
inline bool IsHeaderImageName(std::string_view name)
{
    return common::EqualsNoCase(name, "header");
}

// One loaded map or sound file.
struct TMcBuffer {
    std::string Buffer; // the file compressed into a zlib stream
    std::string sFileName; // the path as listed (UTF-8)
};

class TResourceStore {
public:
    // Appends the answer of one image name of the library under `sFileName`: the client header
    // for "Header" in any letter case, the record and stored bytes of image i for a decimal
    // i with 0 <= i < image count. Returns false (appending nothing) when there is no answer.
    bool AppendDataImageBuff(std::string& out, std::string_view sFileName, std::string_view sImage) const;
    std::string GetDataImageBuff(std::string_view sFileName, std::string_view sImage) const;

    // The entries under a key, or null.
    const common::TKVImages* GetLib(std::string_view sFileName) const;
    const TMcBuffer* GetMap(std::string_view sFileName) const;
    const TMcBuffer* GetWav(std::string_view sFileName) const;
    // The stored bytes (a zlib stream) of the map or sound under a key; empty when there is none.
    std::string GetMapBuff(std::string_view sFileName) const;
    std::string GetWavBuff(std::string_view sFileName) const;

    // One line per JPK library in loading order: key, "|", index hash, CR LF (GBK bytes).
    const std::string& IndexesTables() const { return indexesTables_; }
    // The index table as a zlib stream (level 4), built once with the store.
    const std::string& CompressedIndexesTables() const { return compressedIndexesTables_; }

    // Sum of the stored sizes of all maps and sounds.
    int64_t LoadedBytes() const { return loadedBytes_; }
    std::size_t LibCount() const { return libs_.size(); }
    std::size_t MapCount() const { return maps_.size(); }
    std::size_t WavCount() const { return wavs_.size(); }

    // A store with nothing in it.
    static std::shared_ptr<const TResourceStore> Empty();

private:
    friend class TResourceStoreBuilder;

    // An image or header of a library that could not be read (the file was cut or changed while
    // served): the report hears of each library once per store.
    void NoteUnreadable(const common::TKVImages& lib) const;

    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view> {}(s); }
    };
    template<class T> using KeyMap = std::unordered_map<std::string, T, KeyHash, std::equal_to<>>;

    KeyMap<std::shared_ptr<const common::TKVImages>> libs_;
    KeyMap<TMcBuffer> maps_;
    KeyMap<TMcBuffer> wavs_;
    std::string indexesTables_;
    std::string compressedIndexesTables_;
    int64_t loadedBytes_ = 0;
    std::function<void(const std::string& fileName)> unreadableReport_;
    mutable std::mutex unreadableLock_;
    mutable std::unordered_set<const common::TKVImages*> unreadable_; // reported, under the lock
};

using TResourceSnapshot = std::shared_ptr<const TResourceStore>;

// Fills a store; the loader uses it, tests too. A later entry under a key replaces an earlier one.
class TResourceStoreBuilder {
public:
    TResourceStoreBuilder();
    // An opened library; a JPK package also gets (or keeps its place in) a line of the index
    // table unless `indexed` is false (entries of the WZL list never get one, whatever their
    // kind). Libraries are read from many request threads at once.
    void AddLib(const std::string& key, std::shared_ptr<const common::TKVImages> lib, bool indexed = true);
    void AddMap(const std::string& key, TMcBuffer buffer);
    void AddWav(const std::string& key, TMcBuffer buffer);
    // Told (on a request thread) the file name of a library that became unreadable, once.
    void SetUnreadableReport(std::function<void(const std::string& fileName)> report);
    int64_t LoadedBytes() const { return store_->loadedBytes_; }
    // Finishes the store (index table and its compressed form); the builder is empty afterwards.
    TResourceSnapshot Build();

private:
    std::unique_ptr<TResourceStore> store_;
    std::vector<std::pair<std::string, std::string>> indexes_; // key, hash, in loading order
    std::unordered_map<std::string, std::size_t> indexPlace_; // key -> its line of indexes_
};

} // namespace microdepot
