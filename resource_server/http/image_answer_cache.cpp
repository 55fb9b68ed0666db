#include "resource_server/http/image_answer_cache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <optional>

#include "common/byte_io.h"
#include "common/image_records.h"
#include "common/kv_images.h"
#include "common/text_helpers.h"
#include "resource_server/http/read_epoch.h"

namespace microdepot {
namespace {

constexpr std::size_t kRecordBytes = common::TWImage::kSize;
constexpr std::size_t kChunkImages = 1024;

enum : std::uint8_t { kUnknown = 0, kFilling, kReady, kByStore };

// What tells one state of a file from a later one: the file itself, its size and its times.
struct FileIdentity {
    dev_t Dev = 0;
    ino_t Ino = 0;
    off_t Size = -1;
    timespec Modified {};
    timespec Changed {};

    static FileIdentity Of(const struct stat& st) { return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim}; }
    bool operator==(const FileIdentity& o) const
    {
        return Dev == o.Dev && Ino == o.Ino && Size == o.Size && Modified.tv_sec == o.Modified.tv_sec &&
               Modified.tv_nsec == o.Modified.tv_nsec && Changed.tv_sec == o.Changed.tv_sec &&
               Changed.tv_nsec == o.Changed.tv_nsec;
    }
};

std::optional<FileIdentity> IdentityOfPath(const std::string& path)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return FileIdentity::Of(st);
}

// Files a thread found unchanged in its present read epoch, by file serial: within one epoch a
// file is looked at once per thread, not at every request.
constexpr std::size_t kLookMemos = 64;
struct LookMemo {
    std::uint64_t Serial = 0;
    std::uint64_t Epoch = 0;
};
thread_local std::array<LookMemo, kLookMemos> tLooks;

bool LookedThisEpoch(std::uint64_t serial)
{
    const std::uint64_t epoch = TReadEpoch::Current();
    const LookMemo& memo = tLooks[serial % kLookMemos];
    return epoch != 0 && memo.Serial == serial && memo.Epoch == epoch;
}

void RememberLook(std::uint64_t serial)
{
    if (const std::uint64_t epoch = TReadEpoch::Current())
        tLooks[serial % kLookMemos] = {serial, epoch};
}

// Serials of the files looked at, unique for the life of the process: two per library (its data
// file and the index file its header is read from).
std::uint64_t NextSerialPair()
{
    static std::atomic<std::uint64_t> next {1};
    return next.fetch_add(2, std::memory_order_relaxed);
}

struct Entry {
    std::atomic<std::uint8_t> State {kUnknown};
    std::uint32_t Size = 0; // stored bytes after the record
    std::uint64_t Offset = 0; // of the stored bytes in the file
    std::array<char, kRecordBytes> Record {};
};

struct Chunk {
    std::array<Entry, kChunkImages> Entries;
};

} // namespace

struct TImageAnswerCache::Library {
    int Fd = -1;
    const char* Map = nullptr;
    std::uint64_t MapSize = 0;
    FileIdentity Identity; // of the file when it was mapped
    std::uint64_t Serial = NextSerialPair(); // the data file; Serial + 1 the header's index file
    std::atomic<bool> Changed {false};
    std::size_t ImageCount = 0;
    std::unique_ptr<std::atomic<Chunk*>[]> Chunks;
    std::size_t ChunkCount = 0;
    // The client header: JPK packages keep it in memory; a WZL library reads it from its index
    // file at each request, so it is kept only with the identity of that file.
    bool HeaderFromIndexFile = false;
    std::atomic<std::uint8_t> HeaderState {kUnknown};
    std::string Header;
    FileIdentity HeaderIdentity;

    ~Library()
    {
        for (std::size_t i = 0; i < ChunkCount; ++i)
            delete Chunks[i].load();
        if (Map)
            munmap(const_cast<char*>(Map), MapSize);
        if (Fd >= 0)
            ::close(Fd);
    }

    // True while the mapped file is as it was when mapped; a change is final.
    bool Unchanged()
    {
        if (!Map || Changed.load(std::memory_order_relaxed))
            return false;
        if (LookedThisEpoch(Serial))
            return true;
        struct stat st {};
        if (::fstat(Fd, &st) == 0 && FileIdentity::Of(st) == Identity) {
            RememberLook(Serial);
            return true;
        }
        Changed.store(true, std::memory_order_relaxed);
        return false;
    }

    Entry* EntryOf(std::size_t index)
    {
        if (index >= ImageCount)
            return nullptr;
        std::atomic<Chunk*>& slot = Chunks[index / kChunkImages];
        Chunk* chunk = slot.load(std::memory_order_acquire);
        if (!chunk) {
            auto fresh = std::make_unique<Chunk>();
            if (slot.compare_exchange_strong(chunk, fresh.get(), std::memory_order_acq_rel)) {
                chunk = fresh.release();
            }
        }
        return &chunk->Entries[index % kChunkImages];
    }

    // True when the file holds `bytes` at `offset` (read through the descriptor, not the map).
    bool FileHolds(std::uint64_t offset, std::string_view bytes) const
    {
        if (offset > MapSize || bytes.size() > MapSize - offset)
            return false;
        std::string probe(bytes.size(), '\0');
        std::size_t done = 0;
        while (done < probe.size()) {
            const ssize_t n = ::pread(Fd, probe.data() + done, probe.size() - done, static_cast<off_t>(offset + done));
            if (n <= 0)
                return false;
            done += static_cast<std::size_t>(n);
        }
        return probe == bytes;
    }
};

TImageAnswerCache::TImageAnswerCache(TResourceSnapshot store) : store_(std::move(store)) {}

TImageAnswerCache::~TImageAnswerCache()
{
    for (auto& library : libraries_)
        delete library.load();
}

TImageAnswerCache::Library* TImageAnswerCache::LibraryOf(const common::TKVImages& lib)
{
    const std::size_t start = std::hash<const void*> {}(&lib) % kLibrarySlots;
    for (std::size_t probe = 0; probe < kLibrarySlots; ++probe) {
        const std::size_t i = (start + probe) % kLibrarySlots;
        const common::TKVImages* key = keys_[i].load(std::memory_order_acquire);
        if (key == &lib)
            return libraries_[i].load(std::memory_order_acquire); // null while being set up
        if (key)
            continue;
        if (!keys_[i].compare_exchange_strong(key, &lib, std::memory_order_acq_rel)) {
            if (key == &lib)
                return libraries_[i].load(std::memory_order_acquire);
            continue;
        }
        // This thread set the slot up. The mapping is of the file the store reads, not of whatever
        // lies under its name now.
        auto library = std::make_unique<Library>();
        library->ImageCount = lib.ImageCount() > 0 ? static_cast<std::size_t>(lib.ImageCount()) : 0;
        library->HeaderFromIndexFile = lib.ImageMode() == common::TImageMode::Vel2Wzl;
        if (lib.FileHandle() >= 0)
            library->Fd = ::fcntl(lib.FileHandle(), F_DUPFD_CLOEXEC, 0);
        struct stat st {};
        if (library->Fd >= 0 && ::fstat(library->Fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
            library->MapSize = static_cast<std::uint64_t>(st.st_size);
            library->Identity = FileIdentity::Of(st);
            void* map = mmap(nullptr, library->MapSize, PROT_READ, MAP_SHARED, library->Fd, 0);
            if (map != MAP_FAILED)
                library->Map = static_cast<const char*>(map);
        }
        if (!library->Map)
            library->ImageCount = 0; // everything by the store
        library->ChunkCount = (library->ImageCount + kChunkImages - 1) / kChunkImages;
        library->Chunks = std::make_unique<std::atomic<Chunk*>[]>(library->ChunkCount);
        Library* raw = library.release();
        libraries_[i].store(raw, std::memory_order_release);
        return raw;
    }
    return nullptr; // table full: the store answers
}

TImageAnswerCache::THold TImageAnswerCache::Hold(const common::TKVImages& lib)
{
    THold hold;
    hold.Lib = LibraryOf(lib);
    hold.Fresh = hold.Lib && hold.Lib->Unchanged();
    return hold;
}

void TImageAnswerCache::Append(const common::TKVImages& lib, const std::string& keyText, std::string_view name,
                               McBody& body)
{
    Append(Hold(lib), lib, keyText, name, body);
}

void TImageAnswerCache::Append(const THold& hold, const common::TKVImages& lib, const std::string& keyText,
                               std::string_view name, McBody& body)
{
    auto byStore = [&] { body.AppendInto([&](std::string& out) { store_->AppendDataImageBuff(out, keyText, name); }); };
    Library* library = hold.Lib;
    if (!library)
        return byStore();

    if (IsHeaderImageName(name)) {
        // A WZL header is kept only while its index file is as it was when the header was read.
        std::optional<FileIdentity> now;
        if (library->HeaderFromIndexFile) {
            if (lib.IndexFileName().empty())
                return byStore();
            if (library->HeaderState.load(std::memory_order_acquire) == kReady && LookedThisEpoch(library->Serial + 1))
                return body.AppendView(library->Header);
            now = IdentityOfPath(lib.IndexFileName());
            if (!now)
                return byStore();
        }
        std::uint8_t state = library->HeaderState.load(std::memory_order_acquire);
        if (state == kUnknown && library->HeaderState.compare_exchange_strong(state, kFilling)) {
            const std::string header = store_->GetDataImageBuff(keyText, name);
            bool keep = !header.empty();
            if (keep && now) {
                const std::optional<FileIdentity> after = IdentityOfPath(lib.IndexFileName());
                keep = after && *after == *now;
                if (keep)
                    library->HeaderIdentity = *now;
            }
            if (keep)
                library->Header = header;
            library->HeaderState.store(keep ? kReady : kUnknown, std::memory_order_release);
            body.AppendCopy(header);
            return;
        }
        if (state != kReady || (now && !(*now == library->HeaderIdentity)))
            return byStore();
        if (now)
            RememberLook(library->Serial + 1);
        body.AppendView(library->Header);
        return;
    }

    const std::int64_t index = common::TextToInt64Def(name, -1);
    if (index < 0 || index >= lib.ImageCount())
        return; // no answer, as the store would give
    if (!hold.Fresh)
        return byStore();
    Entry* entry = library->EntryOf(static_cast<std::size_t>(index));
    if (!entry)
        return byStore();
    std::uint8_t state = entry->State.load(std::memory_order_acquire);
    if (state == kUnknown && entry->State.compare_exchange_strong(state, kFilling)) {
        // First request for this image: answer from the store and learn where its bytes lie. An
        // empty answer (a read that failed) is not kept: the next request asks the store again.
        const std::string answer = store_->GetDataImageBuff(keyText, name);
        std::uint8_t next = kByStore;
        if (answer.empty()) {
            next = kUnknown;
        } else if (answer.size() >= kRecordBytes && answer.size() - kRecordBytes <= UINT32_MAX) {
            const std::string_view stored(answer.data() + kRecordBytes, answer.size() - kRecordBytes);
            const common::TWImage record = common::TWImage::Read(common::ByteReader(answer.data(), kRecordBytes));
            std::memcpy(entry->Record.data(), answer.data(), kRecordBytes);
            entry->Size = static_cast<std::uint32_t>(stored.size());
            // The stored bytes follow the image's info block, whose size depends on the library kind.
            for (const std::uint64_t info :
                 {std::uint64_t(common::TWzlImageInfo::kSize), std::uint64_t(common::TJpkImageInfo::kSize)}) {
                const std::uint64_t offset = static_cast<std::uint64_t>(record.nOffSet) + info;
                if (stored.empty() || library->FileHolds(offset, stored)) {
                    entry->Offset = offset;
                    next = kReady;
                    break;
                }
            }
        }
        entry->State.store(next, std::memory_order_release);
        body.AppendCopy(answer);
        return;
    }
    if (state != kReady)
        return byStore();
    body.AppendCopy(std::string_view(entry->Record.data(), kRecordBytes));
    if (entry->Size)
        body.AppendFileView(std::string_view(library->Map + entry->Offset, entry->Size), library->Fd, entry->Offset);
}

} // namespace microdepot
