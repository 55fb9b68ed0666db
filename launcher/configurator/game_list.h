#pragma once
// The server list file ("GameList.txt"): the servers with their groups, the micro-client servers,
// the list settings and the patch files. Reading, writing, the default text, the SDK back-end text
// and the crypt tool that enciphers a list file line by line and back.
// In memory the texts are UTF-8; the file and every cipher work on its GBK form.
#include "common/text_codec.h"
#include "launcher/configurator/maker_state.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace launchsmith {

// One server of the list. Texts are cut so that their GBK form fits the given byte counts.
struct TServerItemRec {
    static constexpr std::size_t kGroupNameLen = 200, kTitleLen = 200, kNameLen = 40, kAddressLen = 40,
                                 kWClientUrlLen = 100, kExtraTextLen = 100;
    std::string GroupName;
    std::string Title;
    std::string Name;
    std::string Address;
    std::int32_t Port = 0;
    bool Expand = false;
    std::string WClientUrl;
    std::string ExtraText; // read and kept, never written: only the launcher reads it
    std::int32_t Extra1 = 0;
    std::int32_t Extra2 = 0;
    // The seven written fields as the file had them (empty for a server made in the editor). While
    // the entry still reads as they do, the writer takes its texts from them, so an unedited
    // server keeps its bytes even where the record's GBK texts cannot hold them.
    std::vector<std::string> FileFields;
    bool operator==(const TServerItemRec&) const = default;
};

// Fills the entry's fields, cutting each text to its capacity.
void SetServerTexts(TServerItemRec& rec, std::string_view group, std::string_view title, std::string_view name,
                    std::string_view addr, std::string_view wclientUrl, std::string_view extraText = {});

// One patch file of [Upgrade].
struct TUpdateInfo {
    std::uint8_t nType = 0; // 0 plain file, 1 the launcher or its configuration file, 2 zip archive
    std::string sDir;
    std::string sFileName;
    std::string sMd5;
    std::string sDownUrl;
    bool operator==(const TUpdateInfo&) const = default;
};

// The shared server list: group rows (text = group name, no entry) and server rows (text = title,
// the entry). A server row belongs to the nearest group row above it. The list is the one owner of
// the entries; the editor's tree only refers to them.
class TServerEntries {
public:
    struct Row {
        std::string Text;
        std::unique_ptr<TServerItemRec> Entry; // null for a group row
    };

    int Count() const { return static_cast<int>(rows_.size()); }
    const Row& operator[](int index) const { return rows_.at(static_cast<std::size_t>(index)); }
    void Clear() { rows_.clear(); }
    // True when some row (group or server) has this text, letters compared without regard to case.
    bool HasRowText(std::string_view text) const;
    void AddGroup(std::string_view groupName);
    // Appends a server row; the list takes the entry and answers where it now lives.
    TServerItemRec& AddServer(std::string_view title, std::unique_ptr<TServerItemRec> entry);
    // Frees the entry and removes its row; false when no row holds it.
    bool Release(const TServerItemRec* entry);

private:
    std::vector<Row> rows_;
};

// Everything a list file holds.
struct TGameList {
    TServerEntries Servers;
    std::vector<std::string> WClientRows; // "key=URL", in file order
    std::vector<TUpdateInfo> Patches;
    TGameListSettings Settings;
    // The encoding the file was read in; the editor writes the list back in it, so that a file
    // kept in UTF-8 (or misread as UTF-8) keeps its bytes. A new file is GBK.
    common::TextEncoding Encoding = common::TextEncoding::Gbk;
    // Lines that gave a server, a micro-client row, a patch or a known setting; none means the
    // text is no server list at all.
    int AcceptedLines = 0;
};

// The list key: the decoded form of the record's salted sGateLoginKey, as the ciphers take it.
std::string ListKeyText(const std::string& sGateLoginKey);

// Reads the lines of a list file. Lines after the marker line are DES-CFB-8 Base64 under
// `listKey`; lines that cannot be deciphered, lack fields or stand in no section are skipped.
// `readAs` is the encoding the lines were read in: under GBK (and for deciphered lines, which are
// GBK) fields are split on the byte "|", so that a stray lead byte cannot swallow a divider.
TGameList LoadGameList(const std::vector<std::string>& lines, std::string_view listKey,
                       common::TextEncoding readAs = common::TextEncoding::Utf8);

// Reads the list file (in the encoding DetectEncoding finds), writing the default text there
// first when the file does not exist. Nothing, with `error`, when it cannot be done. `seen`, when
// given, notes what the file held.
std::optional<TGameList> LoadGameListFile(const std::filesystem::path& path, std::string_view listKey,
                                          std::string* error = nullptr, TListFileSeen* seen = nullptr);

// A group of the editor's tree, as the writer walks it.
struct TListGroup {
    std::string Caption;
    std::vector<const TServerItemRec*> Servers;
};

// The lines that "保存列表" writes. Groups without servers are left out; the three extra server
// fields are never written; `wclientLines` are taken as they stand. A server that still reads as
// its file fields is written with the file's texts.
std::vector<std::string> BuildGameListLines(const std::vector<TListGroup>& groups,
                                            const std::vector<std::string>& wclientLines,
                                            const TGameListSettings& settings, const std::vector<TUpdateInfo>& patches);

// One patch line: "%d=%d\t%s\t%s\t%s\t%s".
std::string FormatPatchLine(int index, const TUpdateInfo& info);

// "[Setup]" followed by its key lines with their comments, as the writers put them.
std::vector<std::string> SetupSectionLines(const TGameListSettings& settings);

// The default [Setup] section with its comments, as the default list text holds it.
const std::vector<std::string>& DefaultSetupLines();

// The default list text (written when the list file is missing).
const std::vector<std::string>& DefaultGameListLines();

// The SDK back-end text: [WClient], [Setup] and [Upgrade] joined with CR LF, in GBK, enciphered
// with CAST-256 under the list-marker key. DecodeSdkBackendText shows the plain form again.
std::string BuildSdkBackendText(const std::vector<std::string>& wclientLines, const TGameListSettings& settings,
                                const std::vector<TUpdateInfo>& patches);
std::string DecodeSdkBackendText(std::string_view cipherText, bool* ok = nullptr);

// The crypt tool on the lines of a list file. Without a marker line every non-empty line is
// enciphered (Rijndael, hex) and the marker goes first; from a marker line on, lines are
// deciphered and the marker is dropped.
struct TListCryptResult {
    std::vector<std::string> Lines;
    bool Decrypted = false; // a marker line was met
};
TListCryptResult CryptGameListLines(const std::vector<std::string>& lines, std::string_view listKey);

// The crypt tool on a file: reads it, converts it, saves the result beside it under the
// "_加密.txt" or "_解密.txt" name. `nowMs` is a millisecond clock.
struct TListCryptFileResult {
    bool Ok = false;
    std::string Error; // why reading or saving failed
    std::filesystem::path OutPath;
    std::string LogLine; // the line for the log memo
    std::string_view Message; // the confirmation message
};
TListCryptFileResult CryptGameListFile(const std::filesystem::path& path, std::string_view listKey,
                                       const std::function<std::int64_t()>& nowMs);

} // namespace launchsmith
