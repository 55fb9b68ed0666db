/*
 * Loads and saves the working folder's four resource lists. JpkList.txt lines go through
 * ParseJpkListLine into JpkPassList, and each of the three path lists is read whole into the
 * vector that ResList picks for its kind number. Each load records the encoding the file was read
 * in, and the matching save writes the file back in that encoding. SaveAll joins all four texts
 * and passes them, with any extra files, to SaveFilesAtomic in a single call.
 */
#include "common/resource_lists.h"

#include "common/text_lines.h"
#include "common/token_split.h"

namespace common {

bool ParseJpkListLine(std::string_view line, std::string& path, std::string& password)
{
    // A ';' counts as a comment only in the first column, so a path that contains ';' later in the
    // line is still parsed.
    if (line.empty() || line.front() == ';')
        return false;
    static constexpr DividerSet kDividers("|\t");
    TokenCut first = SplitTokenView(line, kDividers);
    TokenCut second = SplitTokenView(first.rest, kDividers);
    // A line with a single token, such as a path with no divider, is rejected, and path and
    // password keep whatever they held from an earlier line.
    if (first.token.empty() || second.token.empty())
        return false;
    path = std::string(first.token);
    password = std::string(second.token);
    return true;
}

bool ResourceLists::LoadJpkListFile(std::string* error)
{
    std::string readError;
    std::optional<TextLines> file = ReadTextLines(folder_ / kJpkListFileName, &readError);
    if (!file) {
        if (error)
            *error = readError;
        // No lines and no error text means the file is absent. That counts as success, and
        // JpkPassList keeps its current entries because nothing here clears it.
        return readError.empty();
    }
    // Remembered so that SaveJpkListFile and SaveAll write the file back in the same encoding.
    jpkEncoding_ = file->encoding;
    std::string path, password;
    for (const std::string& line : file->lines)
        if (ParseJpkListLine(line, path, password))
            JpkPassList.SetValue(path, password);
    return true;
}

std::vector<std::string> ResourceLists::JpkListLines() const
{
    std::vector<std::string> lines;
    lines.reserve(JpkPassList.Count());
    for (const auto& [path, password] : JpkPassList.Entries())
        lines.push_back(path + "|" + password);
    return lines;
}

bool ResourceLists::SaveJpkListFile(std::string* error)
{
    return WriteTextLines(folder_ / kJpkListFileName, JpkListLines(), jpkEncoding_, FileAccess::Private, error);
}

std::vector<std::string>* ResourceLists::ResList(int kind)
{
    switch (kind) {
    case kResListWzl: return &WzlFileList;
    case kResListMap: return &MapFileList;
    case kResListWav: return &WavFileList;
    default: return nullptr;
    }
}

std::string_view ResourceLists::ResListFileName(int kind)
{
    switch (kind) {
    case kResListWzl: return kWzlListFileName;
    case kResListMap: return kMapListFileName;
    case kResListWav: return kWavListFileName;
    default: return {};
    }
}

bool ResourceLists::LoadResListFile(int kind, std::string* error)
{
    std::vector<std::string>* list = ResList(kind);
    if (!list)
        return true;
    // Cleared before reading, so a missing file leaves this kind empty instead of holding old
    // entries.
    list->clear();
    std::string readError;
    std::optional<TextLines> file = ReadTextLines(folder_ / ResListFileName(kind), &readError);
    if (!file) {
        if (error)
            *error = readError;
        return readError.empty();
    }
    // Indexing by kind stays inside the three-slot array because ResList has already rejected
    // every other number.
    resEncodings_[static_cast<std::size_t>(kind)] = file->encoding;
    *list = std::move(file->lines);
    return true;
}

bool ResourceLists::SaveResListFile(int kind, std::string* error)
{
    std::vector<std::string>* list = ResList(kind);
    if (!list)
        return true;
    return WriteTextLines(folder_ / ResListFileName(kind), *list, resEncodings_[static_cast<std::size_t>(kind)],
                          FileAccess::Normal, error);
}

bool ResourceLists::LoadAll(std::string* error)
{
    // The && chain stops at the first false, so later files are not loaded, and all four calls
    // share one error string.
    return LoadJpkListFile(error) && LoadResListFile(kResListWzl, error) && LoadResListFile(kResListMap, error) &&
           LoadResListFile(kResListWav, error);
}

bool ResourceLists::SaveAll(std::string* error, std::vector<FileToSave> alsoSave)
{
    const std::string jpk = JoinLines(JpkListLines(), jpkEncoding_);
    // The joined texts are held in jpk and res until SaveFilesAtomic returns; res is indexed by
    // the kind number, 0 to 2.
    std::array<std::string, 3> res;
    std::vector<FileToSave> files {{folder_ / kJpkListFileName, jpk, FileAccess::Private}};
    for (int kind : {kResListWzl, kResListMap, kResListWav}) {
        const auto k = static_cast<std::size_t>(kind);
        res[k] = JoinLines(*ResList(kind), resEncodings_[k]);
        files.push_back({folder_ / ResListFileName(kind), res[k], FileAccess::Normal});
    }
    files.insert(files.end(), alsoSave.begin(), alsoSave.end());
    return SaveFilesAtomic(files, error);
}

} // namespace common
