/*
 * Maps an errno value to fixed Chinese words by a linear search of a small constant table, and the
 * error_code overload simply forwards its value to the same search.
 */
#include "common/system_error_words.h"

#include <cerrno>

namespace common {
namespace {

struct Words {
    int code;
    std::string_view text;
};

constexpr Words kWords[] = {
    {ENOENT, "文件或文件夹不存在"},
    {EACCES, "没有访问权限"},
    {EPERM, "没有操作权限"},
    {EISDIR, "该位置是一个文件夹"},
    {ENOTDIR, "路径中的一部分不是文件夹"},
    {ENOSPC, "磁盘空间已满"},
    {EDQUOT, "磁盘配额已用完"},
    {EROFS, "文件系统为只读"},
    {EEXIST, "文件已存在"},
    {ENAMETOOLONG, "文件名过长"},
    {EMFILE, "打开的文件过多"},
    {ENFILE, "打开的文件过多"},
    {EIO, "磁盘读写错误"},
    {EBUSY, "文件正被占用"},
    {ETXTBSY, "文件正被占用"},
    {EXDEV, "不能跨磁盘移动文件"},
    {EFBIG, "文件过大"},
    {ELOOP, "路径中的链接过多"},
    {ENOMEM, "内存不足"},
};

} // namespace

std::string SystemErrorWords(int errnoValue)
{
    // The first match wins, so codes that share words, such as EMFILE and ENFILE, each need their
    // own entry.
    for (const Words& w : kWords)
        if (w.code == errnoValue)
            return std::string(w.text);
    // Zero, negative and unlisted codes all take this fallback: 42 gives "系统错误（错误码 42）".
    return "系统错误（错误码 " + std::to_string(errnoValue) + "）";
}

std::string SystemErrorWords(const std::error_code& ec)
{
    return SystemErrorWords(ec.value());
}

} // namespace common
