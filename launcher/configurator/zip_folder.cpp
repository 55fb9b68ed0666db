/*
 * Gathers the regular files under a folder, sorts them by entry name, and writes them into a new
 * ZIP archive through libzip. A folder with no files gets the fixed empty-archive record written
 * directly instead. Every failure goes through Fail, which fills `error` when one is given.
 */
#include "launcher/configurator/zip_folder.h"

#include "common/atomic_file.h"
#include "common/system_error_words.h"

#include <algorithm>
#include <system_error>
#include <vector>
#include <zip.h>

namespace fs = std::filesystem;

namespace launchsmith {
namespace {

// `error` may be null; always returns false so callers can write `return Fail(...)`.
bool Fail(std::string* error, std::string what)
{
    if (error)
        *error = std::move(what);
    return false;
}

// A libzip error in the user's words: the system error behind it, or the archive library's number.
std::string ZipErrorWords(const zip_error_t& ze)
{
    // Errors of type ZIP_ET_SYS carry a system code, which is described in system words; all
    // others show libzip's own number.
    if (zip_error_system_type(&ze) == ZIP_ET_SYS)
        return common::SystemErrorWords(zip_error_code_system(&ze));
    return "压缩包处理错误（错误码 " + std::to_string(zip_error_code_zip(&ze)) + "）";
}

// End-of-central-directory record of an archive without entries.
constexpr char kEmptyZip[22] = {'P', 'K', 5, 6};

} // namespace

bool ZipFolderContents(const fs::path& archive, const fs::path& folder, std::string* error)
{
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return Fail(error, folder.string() + " 不是文件夹");

    std::vector<std::pair<std::string, fs::path>> files; // entry name, file on disk
    // The error_code overloads turn an unreadable folder into a message rather than an exception.
    // ec is checked after construction, after each increment, and again after the loop.
    fs::recursive_directory_iterator it(folder, ec), end;
    if (ec)
        return Fail(error, "无法读取 " + folder.string() + "：" + common::SystemErrorWords(ec));
    for (; it != end; it.increment(ec)) {
        if (ec)
            return Fail(error, "无法读取 " + folder.string() + "：" + common::SystemErrorWords(ec));
        // Folders and other non-files get no entry, so empty subfolders do not appear in the
        // archive.
        if (!it->is_regular_file(ec))
            continue;
        // For example, folder/a/b.txt becomes the entry "a/b.txt".
        files.emplace_back(it->path().lexically_relative(folder).generic_string(), it->path());
    }
    if (ec)
        return Fail(error, "无法读取 " + folder.string() + "：" + common::SystemErrorWords(ec));
    // Sorting by entry name makes the archive's order independent of the order the directory
    // listing returned.
    std::sort(files.begin(), files.end());

    if (files.empty())
        return common::SaveFileAtomic(archive, std::string_view(kEmptyZip, sizeof kEmptyZip),
                                      common::FileAccess::Normal, error);

    int code = 0;
    // ZIP_TRUNCATE drops the entries of any existing archive of that name.
    zip_t* za = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, code);
        std::string msg = "无法创建 " + archive.string() + "：" + ZipErrorWords(ze);
        zip_error_fini(&ze);
        return Fail(error, msg);
    }
    for (const auto& [name, path] : files) {
        zip_source_t* src = zip_source_file(za, path.c_str(), 0, -1);
        zip_int64_t index = src ? zip_file_add(za, name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
        if (index < 0) {
            // A source that zip_file_add refused still belongs to the caller, so it is freed here.
            if (src)
                zip_source_free(src);
            std::string msg = "无法加入 " + path.string() + "：" + ZipErrorWords(*zip_get_error(za));
            zip_discard(za);
            return Fail(error, msg);
        }
        // Level 0 asks for Deflate's default level.
        zip_set_file_compression(za, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0);
    }
    // zip_close does the actual writing; on failure the handle stays open, so the message is built
    // from its error before zip_discard releases it.
    if (zip_close(za) != 0) {
        std::string msg = "无法写入 " + archive.string() + "：" + ZipErrorWords(*zip_get_error(za));
        zip_discard(za);
        return Fail(error, msg);
    }
    return true;
}

} // namespace launchsmith
