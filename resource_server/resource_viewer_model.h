#pragma once
// The resource list viewer without its window: the four lists the loader works from, and the state
// of every listed JPK package tried with its password. It saves nothing and changes no list.
#include "resource_server/game_lib.h"

#include <filesystem>
#include <string>
#include <vector>

namespace microdepot {

struct TJpkRow {
    int Number = 0; // counted from 0
    std::string Path; // as listed
    std::string Password;
    std::string Status; // "正常", "密码错误" or "文件不存在"
    bool Ok() const;
};

class TResourceViewerModel {
public:
    // Relative listed paths are taken from `baseDir`.
    TResourceViewerModel(TResourceLists lists, std::filesystem::path baseDir);

    std::string SearchDir;
    std::string ResourcesDir;

    // Defaults for empty fields (the program's folder, "Resources"), then RefViewList.
    void Open(const std::filesystem::path& programDir);
    // Opens every listed package read-only to find its state, closing it again.
    void RefViewList();

    const std::vector<TJpkRow>& JpkRows() const { return rows_; }
    // The lists as the memos show them, one entry per line.
    std::string WzlText() const { return Join(lists_.Wzl); }
    std::string MapText() const { return Join(lists_.Map); }
    std::string WavText() const { return Join(lists_.Wav); }

    // The state of one package.
    static std::string JpkStatus(const std::string& path, const std::string& password,
                                 const std::filesystem::path& baseDir);

private:
    static std::string Join(const std::vector<std::string>& lines);

    TResourceLists lists_;
    std::filesystem::path baseDir_;
    std::vector<TJpkRow> rows_;
};

} // namespace microdepot
