#pragma once
// The four resource list files of the working folder that the launcher maker edits and the
// micro-client resource server reads:
//   JpkList.txt  lines "package path|password" (or a TAB in place of '|'); ';' starts a comment
//   WzlList.txt, MapList.txt, WavList.txt  one path per line
// Each file is read and written in the encoding it was found in (GBK unless a byte-order mark).
#include "common/atomic_file.h"
#include "common/name_value_list.h"
#include "common/text_codec.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace common {

inline constexpr std::string_view kJpkListFileName = "JpkList.txt";
inline constexpr std::string_view kWzlListFileName = "WzlList.txt";
inline constexpr std::string_view kMapListFileName = "MapList.txt";
inline constexpr std::string_view kWavListFileName = "WavList.txt";

// Kind numbers of LoadResListFile and SaveResListFile.
enum ResListKind : int { kResListWzl = 0, kResListMap = 1, kResListWav = 2 };

// One JpkList.txt line: the package path and password, or nothing for a comment, an empty line or
// a line where either token is empty.
bool ParseJpkListLine(std::string_view line, std::string& path, std::string& password);

class ResourceLists {
public:
    // `folder` is where the four files live (the working folder).
    explicit ResourceLists(std::filesystem::path folder = ".") : folder_(std::move(folder)) {}

    NameValueList JpkPassList; // package path = password
    std::vector<std::string> WzlFileList; // one path per entry
    std::vector<std::string> MapFileList;
    std::vector<std::string> WavFileList;

    const std::filesystem::path& Folder() const { return folder_; }
    void SetFolder(std::filesystem::path folder) { folder_ = std::move(folder); }

    // Reads JpkList.txt into JpkPassList (entries are set by name, so a later line for the same
    // path wins); a missing file leaves the list as it is. False only when the file exists but
    // cannot be read.
    bool LoadJpkListFile(std::string* error = nullptr);
    // Writes JpkPassList as "path|password" lines, also when it is empty (then the file is empty).
    // The file holds passwords: it is created owner-only.
    bool SaveJpkListFile(std::string* error = nullptr);

    // Empties the kind's list, then loads its file when it exists. Other kind numbers do nothing.
    bool LoadResListFile(int kind, std::string* error = nullptr);
    // Writes the kind's list, one entry per line; an empty list writes an empty file, so that
    // removing every entry sticks. Other kind numbers do nothing.
    bool SaveResListFile(int kind, std::string* error = nullptr);

    // All four files (JpkList.txt first, then WZL, map and sound lists); stops at the first failure.
    bool LoadAll(std::string* error = nullptr);
    // The four files, and `alsoSave` of the same folder, as one save: all new or all old.
    bool SaveAll(std::string* error = nullptr, std::vector<FileToSave> alsoSave = {});

    std::vector<std::string>* ResList(int kind);
    static std::string_view ResListFileName(int kind);

private:
    std::vector<std::string> JpkListLines() const;

    std::filesystem::path folder_;
    TextEncoding jpkEncoding_ = TextEncoding::Gbk;
    std::array<TextEncoding, 3> resEncodings_ {TextEncoding::Gbk, TextEncoding::Gbk, TextEncoding::Gbk};
};

} // namespace common
