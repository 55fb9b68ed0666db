#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "resource_server/http/http_message.h"
#include "resource_server/resource_store.h"

namespace common {
class TKVImages;
}

namespace microdepot {

// Answers of image names without reading the library file for each request: the first request
// for an image takes the store's answer, keeps its 64-byte record and finds where the stored
// bytes lie in the library file; later requests get the record and a view of those bytes in a
// read-only mapping of the file, so the answer goes out with one gather write and no copy in
// user space.
//
// The mapping is of the very file the store reads (its descriptor, duplicated). Once that file
// changes on disk (size or times), the store answers every later request of the library, since
// its answers follow the file. A request thread that keeps a read epoch (see TReadEpoch) looks at
// a file once per epoch; any other thread looks at every request. Only the kernel reads the mapped bytes (while sending them): a
// file cut short during a send makes that send fail and the connection close, and never faults
// the process.
//
// One cache belongs to one store snapshot. Any number of threads may use it at once; it takes no
// lock. Where it cannot help (no mapping, bytes not found) the store answers as before.
class TImageAnswerCache {
    struct Library;

public:
    explicit TImageAnswerCache(TResourceSnapshot store);
    ~TImageAnswerCache();
    TImageAnswerCache(const TImageAnswerCache&) = delete;
    TImageAnswerCache& operator=(const TImageAnswerCache&) = delete;

    // One request's hold on a library: whether its file is unchanged is looked at once.
    struct THold {
        Library* Lib = nullptr;
        bool Fresh = false;
    };
    THold Hold(const common::TKVImages& lib);

    // Appends the answer of image `name` of the library `lib` (filed under `key`) to `body`:
    // exactly the bytes the store's AppendDataImageBuff gives.
    void Append(const common::TKVImages& lib, const std::string& key, std::string_view name, McBody& body);
    // The same for a library already held by this request.
    void Append(const THold& hold, const common::TKVImages& lib, const std::string& key, std::string_view name,
                McBody& body);

private:
    Library* LibraryOf(const common::TKVImages& lib);

    static constexpr std::size_t kLibrarySlots = 4096;
    TResourceSnapshot store_;
    std::array<std::atomic<const common::TKVImages*>, kLibrarySlots> keys_ {};
    std::array<std::atomic<Library*>, kLibrarySlots> libraries_ {};
};

} // namespace microdepot
