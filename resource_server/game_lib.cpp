/*
 * Builds resource stores from the four resource lists and keeps one published for requests.
 * LoadGameLib walks the Jpk packages, then the Wzl libraries, then the map and sound files, which
 * it compresses with zlib. It adds each item to a TResourceStoreBuilder and reports through the
 * TLoadReport callbacks, checking for cancellation before each entry. TGameLib runs Execute on its
 * own thread: it waits for a request, loads without holding mutex_, and publishes under mutex_
 * only if generation_ has not moved. Clear and Stop raise generation_ and copy it into
 * cancelGeneration_, which the running load polls. Status labels go through labelMutex_ and
 * LabelShown, and the window pulls them with TakeLoadLabel.
 */
#include "resource_server/game_lib.h"

#include "common/jpk_lib.h"
#include "common/read_only_file.h"
#include "common/resource_lists.h"
#include "resource_server/open_game_lib.h"
#include "resource_server/server_config.h"
#include "resource_server/window_texts.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <stdexcept>
#include <system_error>
#include <unistd.h>
#include <zlib.h>

namespace fs = std::filesystem;

namespace microdepot {
namespace {

// zlib levels passed to deflateInit, one per kind of file.
constexpr int kMapLevel = 2;
constexpr int kWavLevel = 0; // stored: sounds are only wrapped
// 1 << 20 = 1048576 bytes read per pass.
constexpr std::size_t kReadChunk = 1 << 20;

// Listed files that are not on disk are skipped; the log gets one line per list that counts them.
class TMissingFiles {
public:
    explicit TMissingFiles(std::string_view listName) : listName_(listName) {}

    // Counts every non-empty path but keeps only the first one for the report line.
    void Add(const std::string& path)
    {
        if (path.empty()) // a blank line names no file
            return;
        // The post-increment sees 0 only for the first path, so first_ is set once.
        if (count_++ == 0)
            first_ = path;
    }
    void Report(const std::function<void(const std::string&)>& log) const
    {
        if (count_ == 0)
            return;
        // The message is filled in three steps, in this order: the list name, the count, then the
        // first missing path.
        std::string line = texts::Fill(texts::kLogListFilesMissing, "%s", listName_);
        line = texts::Fill(line, "%d", std::to_string(count_));
        log(texts::Fill(line, "%s", first_));
    }

private:
    std::string_view listName_;
    std::size_t count_ = 0;
    std::string first_;
};

// For a key whose Text is "X" with i = 3 and n = 10 this gives "X [3/10]"; i is zero-based, so the
// last entry shows [9/10].
std::string Progress(const TResourceKey& key, std::size_t i, std::size_t n)
{
    return key.Text + " [" + std::to_string(i) + "/" + std::to_string(n) + "]";
}

// The whole file as one zlib stream. No value when cancelled; throws when the file cannot be read.
std::optional<std::string> CompressFile(const fs::path& file, const std::string& listed, int level,
                                        const std::function<bool()>& cancelled)
{
    // Without blocking, and only a regular file: a pipe put in place of a listed file since the
    // list was checked must not hold the loader.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        throw std::runtime_error("Cannot open file \"" + listed + "\": " + std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw std::runtime_error("Cannot open file \"" + listed + "\": " + std::string(common::kNotARegularFile));
    }
    z_stream z {};
    if (deflateInit(&z, level) != Z_OK) {
        ::close(fd);
        throw std::runtime_error("deflateInit failed");
    }
    // From here on, every return and throw ends the stream and closes fd.
    struct Cleanup {
        z_stream* z;
        int fd;
        ~Cleanup()
        {
            deflateEnd(z);
            ::close(fd);
        }
    } cleanup {&z, fd};

    std::string out;
    std::string chunk(kReadChunk, '\0');
    std::size_t produced = 0;
    // A read of 0 bytes sets last; that pass feeds empty input with Z_FINISH so the stream is
    // ended.
    for (bool last = false; !last;) {
        if (cancelled && cancelled())
            return std::nullopt;
        ssize_t got = ::read(fd, chunk.data(), chunk.size());
        // An interrupted read is retried without feeding anything to deflate.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw std::runtime_error("Cannot read file \"" + listed + "\": " + std::strerror(errno));
        last = got == 0;
        z.next_in = reinterpret_cast<Bytef*>(chunk.data());
        z.avail_in = static_cast<uInt>(got);
        do {
            // out grows by room on each pass; the inner loop repeats while deflate used up all the
            // room, since more output may still be pending.
            std::size_t room = deflateBound(&z, z.avail_in) + 64;
            out.resize(produced + room);
            z.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
            z.avail_out = static_cast<uInt>(room);
            if (deflate(&z, last ? Z_FINISH : Z_NO_FLUSH) == Z_STREAM_ERROR)
                throw std::runtime_error("deflate failed");
            produced += room - z.avail_out;
        } while (z.avail_out == 0);
    }
    // Drops the unused slack left by the last resize.
    out.resize(produced);
    return out;
}

} // namespace

// Jpk entries are copied as path/password pairs; the other three lists are copied as they are.
TResourceLists ToResourceLists(const common::ResourceLists& lists)
{
    TResourceLists r;
    for (const auto& [path, password] : lists.JpkPassList.Entries())
        r.Jpk.emplace_back(path, password);
    r.Wzl = lists.WzlFileList;
    r.Map = lists.MapFileList;
    r.Wav = lists.WavFileList;
    return r;
}

TResourceSnapshot LoadGameLib(const TResourceLists& lists, std::string_view searchDir, const fs::path& baseDir,
                              const TLoadReport& report, bool* completed, TResourceSnapshot* partial)
{
    auto log = [&](const std::string& s) {
        if (report.Log)
            report.Log(s);
    };
    auto label = [&](const std::string& s) {
        if (report.Label)
            report.Label(s);
    };
    auto cancelled = [&] { return report.Cancelled && report.Cancelled(); };

    TResourceStoreBuilder store;
    // A library cut or replaced while served answers empty: the window names it once.
    store.SetUnreadableReport([log = report.Log](const std::string& fileName) {
        if (log)
            log(texts::Fill(texts::kLogLibraryUnreadable, "%s", fileName));
    });
    // Set false first, so every early return and every throw leaves it false.
    if (completed)
        *completed = false;
    // Copies the built store into *partial, so a caller still holds what was loaded when an
    // exception escapes.
    auto finish = [&] {
        TResourceSnapshot s = store.Build();
        if (partial)
            *partial = s;
        return s;
    };

    try {
        // A problem with the search folder is only logged; loading goes on.
        if (std::optional<std::string> problem = SearchDirProblem(searchDir, baseDir))
            log(*problem);
        TMissingFiles missingJpk(common::kJpkListFileName);
        log(texts::Fill(texts::kLoadJpk, "%d", std::to_string(lists.Jpk.size())));
        for (std::size_t i = 0; i < lists.Jpk.size(); ++i) {
            if (cancelled())
                return finish();
            const auto& [path, password] = lists.Jpk[i];
            if (!FindListedFile(baseDir, path)) {
                missingJpk.Add(path);
                continue;
            }
            TResourceKey key = MakeResourceKey(path, searchDir);
            // A package with no password is logged and skipped without being opened.
            if (password.empty()) {
                log(key.Text + std::string(texts::kJpkNoPassword));
                continue;
            }
            std::unique_ptr<common::TKVImages> lib = OpenGameLib(path, password, true, baseDir);
            if (!lib) {
                log(key.Text + std::string(texts::kJpkMissing));
                continue;
            }
            // The password and damage checks apply only when the opened library is a TJpkLib; any
            // other library goes straight to the store.
            auto* jpk = dynamic_cast<common::TJpkLib*>(lib.get());
            if (jpk && !jpk->PasswordOk()) {
                log(key.Text + std::string(texts::kJpkBadPassword));
                continue;
            }
            if (jpk && !lib->Initized()) {
                log(key.Text + std::string(texts::kJpkDamaged) + lib->LastError());
                continue;
            }
            store.AddLib(key.Bytes, std::move(lib));
            label(Progress(key, i, lists.Jpk.size()));
        }
        missingJpk.Report(log);

        TMissingFiles missingWzl(common::kWzlListFileName);
        log(texts::Fill(texts::kLoadWzl, "%d", std::to_string(lists.Wzl.size())));
        for (std::size_t i = 0; i < lists.Wzl.size(); ++i) {
            if (cancelled())
                return finish();
            const std::string& path = lists.Wzl[i];
            if (!FindListedFile(baseDir, path)) {
                missingWzl.Add(path);
                continue;
            }
            TResourceKey key = MakeResourceKey(path, searchDir);
            std::unique_ptr<common::TKVImages> lib = OpenGameLib(path, "", true, baseDir);
            if (!lib) {
                log(key.Text + std::string(texts::kWzlBad));
                continue;
            }
            store.AddLib(key.Bytes, std::move(lib), false);
            label(Progress(key, i, lists.Wzl.size()));
        }
        missingWzl.Report(log);
        log(std::string(texts::kDataLoaded));

        // Maps and sounds share one loop; the member pointer add selects AddMap or AddWav.
        struct Kind {
            const std::vector<std::string>& list;
            int level;
            std::string_view loading;
            std::string_view preparing;
            std::string_view done;
            void (TResourceStoreBuilder::*add)(const std::string&, TMcBuffer);
            std::string_view listName;
        } kinds[] = {
            {lists.Map, kMapLevel, texts::kLoadingMap, texts::kLoadMap, texts::kMapLoaded,
             &TResourceStoreBuilder::AddMap, common::kMapListFileName},
            {lists.Wav, kWavLevel, texts::kLoadingWav, texts::kLoadWav, texts::kWavLoaded,
             &TResourceStoreBuilder::AddWav, common::kWavListFileName},
        };
        for (const Kind& kind : kinds) {
            label(std::string(kind.loading));
            log(texts::Fill(kind.preparing, "%d", std::to_string(kind.list.size())));
            TMissingFiles missing(kind.listName);
            for (std::size_t i = 0; i < kind.list.size(); ++i) {
                if (cancelled())
                    return finish();
                const std::string& path = kind.list[i];
                std::optional<fs::path> file = FindListedFile(baseDir, path);
                if (!file) {
                    missing.Add(path);
                    continue;
                }
                TResourceKey key = MakeResourceKey(path, searchDir);
                std::error_code ec;
                // When the size cannot be read (ec set), the check is passed and CompressFile
                // reports the problem by throwing.
                std::uintmax_t size = fs::file_size(*file, ec);
                if (!ec && size > kMaxResourceFileBytes) {
                    log(key.Text + std::string(texts::kFileTooLarge));
                    continue;
                }
                // Gets report.Cancelled so that a large file can be abandoned between chunks; no
                // value means cancelled.
                std::optional<std::string> bytes = CompressFile(*file, path, kind.level, report.Cancelled);
                if (!bytes)
                    return finish();
                (store.*kind.add)(key.Bytes, TMcBuffer {std::move(*bytes), path});
                label(Progress(key, i, kind.list.size()));
            }
            missing.Report(log);
            log(std::string(kind.done));
        }
    } catch (...) {
        finish();
        throw;
    }
    if (completed)
        *completed = true;
    return finish();
}

// A Snapshot taken before the first load sees an empty store.
TGameLib::TGameLib(TOptions options) : options_(std::move(options))
{
    store_.Store(TResourceStore::Empty());
}

// Stop joins the thread before the members that Execute uses are destroyed.
TGameLib::~TGameLib()
{
    Stop();
}

// Creates the thread only once and never after Stop, so repeated calls do nothing.
void TGameLib::Start()
{
    std::lock_guard g(mutex_);
    if (!thread_.joinable() && !stopping_)
        thread_ = std::thread([this] { Execute(); });
}

// Notifies after releasing the mutex; several requests made before the thread wakes merge into one
// load.
void TGameLib::RequestLoad()
{
    {
        std::lock_guard g(mutex_);
        loadRequested_ = true;
    }
    wake_.notify_all();
}

// Raising generation_ both cancels a running load and keeps its result from being published. For
// example, a load started at generation 4 sees 5 after Clear.
void TGameLib::Clear()
{
    std::lock_guard g(mutex_);
    loadRequested_ = false;
    cancelGeneration_.store(++generation_);
    store_.Store(TResourceStore::Empty());
    loaded_ = false;
    loadedBytes_ = 0;
}

// stopping_ is never cleared, so Start does nothing after Stop. The join happens outside mutex_
// because Execute needs the mutex to finish.
void TGameLib::Stop()
{
    {
        std::lock_guard g(mutex_);
        stopping_ = true;
        cancelGeneration_.store(++generation_);
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

TResourceSnapshot TGameLib::Snapshot() const
{
    return store_.Load();
}

// Only the latest label is kept; labels overwritten between calls are never returned.
std::optional<std::string> TGameLib::TakeLoadLabel()
{
    std::lock_guard g(labelMutex_);
    if (!newLabel_)
        return std::nullopt;
    newLabel_ = false;
    return label_;
}

void TGameLib::ShowLoadLabel(const std::string& msg)
{
    {
        std::lock_guard g(labelMutex_);
        label_ = msg;
        newLabel_ = true;
    }
    // Called outside labelMutex_, so LabelShown may call TakeLoadLabel without deadlocking on the
    // non-recursive mutex.
    if (options_.LabelShown)
        options_.LabelShown();
}

// Also returns true once stopping.
bool TGameLib::WaitIdle(std::chrono::milliseconds timeout)
{
    std::unique_lock lk(mutex_);
    return idle_.wait_for(lk, timeout, [this] { return stopping_ || (!loadRequested_ && !loading_); });
}

// Holds mutex_ except while loading and while showing the final label.
void TGameLib::Execute()
{
    std::unique_lock lk(mutex_);
    for (;;) {
        wake_.wait(lk, [this] { return stopping_ || loadRequested_; });
        if (stopping_)
            break;
        loadRequested_ = false;
        loading_ = true;
        const uint64_t generation = generation_;
        // A load starts from an empty store.
        store_.Store(TResourceStore::Empty());
        loaded_ = false;
        loadedBytes_ = 0;
        lk.unlock();

        TLoadReport report;
        report.Log = options_.Log;
        report.Label = [this](const std::string& s) { ShowLoadLabel(s); };
        // Reads cancelGeneration_ atomically because the load runs without mutex_.
        report.Cancelled = [this, generation] { return cancelGeneration_.load() != generation; };
        TResourceSnapshot result;
        bool completed = false;
        try {
            TResourceLists lists = options_.Lists ? options_.Lists() : TResourceLists {};
            std::string searchDir = options_.SearchDir ? options_.SearchDir() : std::string();
            // result is also passed as partial: after a throw it holds what was loaded and is
            // still published below, with loaded_ false.
            result = LoadGameLib(lists, searchDir, options_.BaseDir, report, &completed, &result);
        } catch (const std::exception& e) {
            if (options_.Log)
                options_.Log(std::string(texts::kLoaderException) + " " + e.what());
        } catch (...) {
            if (options_.Log)
                options_.Log(std::string(texts::kLoaderException));
        }

        lk.lock();
        // A load that was cancelled (by Clear or Stop) publishes nothing.
        if (generation == generation_ && result) {
            store_.Store(result);
            loadedBytes_ = result->LoadedBytes();
            loaded_ = completed;
        }
        loading_ = false;
        // The final label is shown only for a load that completed and was not cancelled.
        const bool finished = completed && generation == generation_;
        lk.unlock();
        if (finished)
            ShowLoadLabel(std::string(texts::kAllLoaded));
        // Wakes WaitIdle after each load; its predicate is checked again under the mutex.
        idle_.notify_all();
        lk.lock();
    }
    loading_ = false;
    idle_.notify_all();
}

} // namespace microdepot
