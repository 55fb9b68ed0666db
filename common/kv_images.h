#pragma once
// Base of the image libraries that hand stored image records to micro-clients (JPK packages,
// WZL libraries): the fields and life cycle every kind shares, and the lock each library owns.
#include "common/image_records.h"
#include "common/read_only_file.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// Identity of the lock every image library owns.
inline constexpr std::string_view kImageLibraryLockId = "TKVImages";
// Message of the error raised when a library is initialised without a file name.
inline constexpr std::string_view kFileNameNotAssigned = "FileName not assigned..";

// A named mutual-exclusion lock (BasicLockable, so std::lock_guard works with it).
class TMyLock {
public:
    explicit TMyLock(std::string strId) : m_id(std::move(strId)) {}
    TMyLock(const TMyLock&) = delete;
    TMyLock& operator=(const TMyLock&) = delete;

    void Enter() { m_crits.lock(); }
    void Leave() { m_crits.unlock(); }
    void lock() { Enter(); }
    void unlock() { Leave(); }
    const std::string& Id() const { return m_id; }

private:
    std::mutex m_crits;
    std::string m_id;
};

// One entry of a library's image cache.
struct TDXImage {
    int16_t npx = 0;
    int16_t npy = 0;
    std::unique_ptr<uint8_t[]> Buffer;
    int32_t nSize = 0;
};

// One image as a micro-client receives it: the 64-byte record, then Buffer (nSize bytes).
struct TWClientImage {
    TWImage Record;
    std::string Buffer;

    // The record's 64 bytes followed by the stored bytes.
    std::string ToBytes() const { return Record.ToBytes() + Buffer; }
};

class TKVImages {
public:
    TKVImages();
    virtual ~TKVImages();
    TKVImages(const TKVImages&) = delete;
    TKVImages& operator=(const TKVImages&) = delete;

    // Reads the index of the open library; false when it cannot be read whole.
    virtual bool LoadIndex() = 0;
    // Opens the library named by FileName() and loads its index. Errors of the file's contents
    // leave the library without images (see LastError()); it never reads past the real file.
    virtual void Initialize() {}
    // Frees the cache and closes the file.
    virtual void Finalize();
    void ClearCache();

    // The library's client header block; no value when the library has none to give.
    virtual std::optional<std::string> GetWClientHeader() const = 0;
    // The record and stored bytes of image `nIndex`; no value for a number outside the index
    // (negative ones included) or a record that the file does not hold whole.
    // Safe to call from many threads at once once Initialize has returned.
    virtual std::optional<TWClientImage> GetWClientImage(int64_t nIndex) const = 0;

    TImageMode ImageMode() const { return imageMode_; }
    const std::string& FileName() const { return FFileName; }
    void SetFileName(std::string fileName) { FFileName = std::move(fileName); }
    int32_t ImageCount() const { return FImageCount; }
    bool Initized() const { return FInitized; }
    const std::string& IndexFileName() const { return indexFileName_; }
    // 32 lower-case hex digits: MD5 of the raw index bytes.
    const std::string& IndexesHash() const { return indexesHash_; }
    bool WorkMode() const { return workMode_; }
    void SetWorkMode(bool on) { workMode_ = on; }
    const std::vector<uint32_t>& IndexList() const { return m_IndexList; }
    const std::vector<TDXImage>& ImgArr() const { return imgArr_; }
    // Why the last Initialize left the library without images; empty when it did not.
    const std::string& LastError() const { return lastError_; }
    TMyLock& Lock() { return lock_; }
    // Descriptor of the open library file that the image reads use (-1 when none is open).
    int FileHandle() const { return m_FileStream.NativeHandle(); }

protected:
    // The library file as it exists on disk (stored paths may use "\" and any letter case).
    static std::optional<std::filesystem::path> FindFile(std::string_view storedPath);
    // Creates ImageCount zeroed cache entries, except in work mode.
    void CreateCache();

    TImageMode imageMode_ = TImageMode::Vel2Wil;
    TMyLock lock_ {std::string(kImageLibraryLockId)};
    std::string FFileName;
    int32_t FImageCount = 0;
    bool FInitized = false;
    std::string indexFileName_;
    std::string indexesHash_;
    std::vector<TDXImage> imgArr_;
    bool workMode_ = false;
    std::vector<uint32_t> m_IndexList;
    ReadOnlyFile m_FileStream;
    std::string lastError_;
};

} // namespace common
