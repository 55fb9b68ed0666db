/*
 * Checks that SystemErrorWords turns errno values and std::error_code into fixed Chinese phrases,
 * and falls back to a phrase that carries the number. It also checks that a failed SaveFileAtomic,
 * ReadTextLines or IniFile::Load gives a message of the form action, path, full-width colon,
 * phrase, with none of the system's English.
 */
#include "common/system_error_words.h"

#include "common/atomic_file.h"
#include "common/ini_file.h"
#include "common/text_lines.h"
#include "tests/fixtures/file_util.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace common {
namespace {

namespace fs = std::filesystem;

// This looks only for ASCII letters. The bytes of multi-byte UTF-8 characters fall outside 'A' to
// 'z', so Chinese text gives false.
bool HasLatinLetter(std::string_view text)
{
    for (char c : text)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            return true;
    return false;
}

TEST(SystemErrorWords, CommonErrorsHaveChineseWords)
{
    struct Case {
        int code;
        std::string_view words;
    } cases[] = {
        {ENOENT, "文件或文件夹不存在"}, {EACCES, "没有访问权限"}, {EPERM, "没有操作权限"},
        {EISDIR, "该位置是一个文件夹"}, {ENOSPC, "磁盘空间已满"}, {EROFS, "文件系统为只读"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SystemErrorWords(c.code), c.words) << c.code;
    // An error_code is mapped by its value in the same way as a raw errno.
    EXPECT_EQ(SystemErrorWords(std::make_error_code(std::errc::no_space_on_device)), "磁盘空间已满");
    // An error without words of its own still reads Chinese and names its number.
    EXPECT_EQ(SystemErrorWords(EPROTO), "系统错误（错误码 " + std::to_string(EPROTO) + "）");
}

TEST(SystemErrorWords, AFailedSaveSaysWhyInChinese)
{
    const fs::path dir = fixtures::FreshTempDir("error-words");
    fs::create_directories(dir / "taken");
    std::string error;
    // The target path is a folder, so the save fails with the folder phrase after the path.
    EXPECT_FALSE(SaveFileAtomic(dir / "taken", "x", FileAccess::Normal, &error));
    EXPECT_EQ(error, "无法保存 " + (dir / "taken").string() + "：该位置是一个文件夹");

    // The parent folder does not exist, so the failure happens while creating the temporary file,
    // and the message names that folder.
    EXPECT_FALSE(SaveFileAtomic(dir / "gone" / "f.txt", "x", FileAccess::Normal, &error));
    EXPECT_EQ(error, "无法在 " + (dir / "gone").string() + " 中创建临时文件：文件或文件夹不存在");
    // Past the path, no word of the system's English.
    EXPECT_FALSE(HasLatinLetter(error.substr(error.find("中创建"))));
}

TEST(SystemErrorWords, AFailedReadSaysWhyInChinese)
{
    const fs::path dir = fixtures::FreshTempDir("error-words-read");
    const fs::path folder = dir / "WzlList.txt";
    fs::create_directories(folder);
    const std::string expected = "无法读取 " + folder.string() + "：该位置是一个文件夹";

    std::string error;
    // Both readers build the same message for the same failure.
    EXPECT_FALSE(ReadTextLines(folder, &error));
    EXPECT_EQ(error, expected);
    error.clear();
    IniFile ini;
    EXPECT_FALSE(ini.Load(folder, &error));
    EXPECT_EQ(error, expected);
}

} // namespace
} // namespace common
