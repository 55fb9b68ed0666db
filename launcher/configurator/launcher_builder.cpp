/*
 * Generates a launcher from the program folder's inputs and the configuration record. It checks
 * the inputs in a fixed order, rebuilds the patch archive and reads every part file. It then lays
 * the chosen parts end to end, recording each part's end offset and size in the record's part
 * table, and enciphers the record. Only after all that does it ask where to write, and it writes
 * the form's files atomically. The enciphered file list text, the choice of output form and the
 * output names are built by helpers that are also exported.
 */
#include "launcher/configurator/launcher_builder.h"

#include "common/atomic_file.h"
#include "common/base64.h"
#include "common/block_ciphers.h"
#include "common/paths.h"
#include "common/system_error_words.h"
#include "common/text_codec.h"
#include "common/zlib_util.h"
#include "launcher/configurator/resource_path.h"
#include "launcher/configurator/zip_folder.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <system_error>

namespace fs = std::filesystem;

namespace launchsmith {
namespace {

// Client data is copied to "<patch folder>/VelCache/<resourcesDir>_VelCache".
constexpr std::string_view kVelCacheFolder = "VelCache";
constexpr std::string_view kVelCacheSuffix = "_VelCache";
// What the output names add to the chosen name's stem, by form.
constexpr std::string_view kExeSuffix = ".exe", kDatSuffix = ".dat", kHeaderSuffix = "_LauncherHeader.txt",
                           kCoreSuffix = "_LauncherCore.dat";

// A name a generation gives one of its output files.
bool IsLauncherOutputName(const std::string& name)
{
    // Matching is by ending only. For example, "Game_LauncherCore.dat" matches both the ".dat" and
    // the "_LauncherCore.dat" suffixes; any match counts.
    return std::ranges::any_of(
        std::initializer_list<std::string_view> {kExeSuffix, kDatSuffix, kHeaderSuffix, kCoreSuffix},
        [&name](std::string_view suffix) { return name.ends_with(suffix); });
}

std::optional<fs::path> ExistingFile(const fs::path& base, std::string_view stored)
{
    // An empty stored name, or a name that resolves to a folder, counts as no file.
    if (stored.empty())
        return std::nullopt;
    auto found = common::FindExisting(base, stored);
    std::error_code ec;
    if (!found || fs::is_directory(*found, ec))
        return std::nullopt;
    return found;
}

TBuildResult Fail(TBuildStatus status, std::string message)
{
    // Only the status and message are set; Files stays empty.
    TBuildResult r;
    r.Status = status;
    r.Message = std::move(message);
    return r;
}

// A missing input: its message, the file looked for and how to get it.
std::string MissingInput(std::string_view message, const fs::path& base, std::string_view stored, std::string_view hint)
{
    std::string shown(stored);
    // Backslashes become slashes for display. For example, base "/x" and stored "ui\pack.zip" show
    // as "/x/ui/pack.zip".
    std::replace(shown.begin(), shown.end(), '\\', '/');
    return std::string(message) + "\r\n" + (base / shown).string() + "\r\n" + std::string(hint);
}

std::string FileUnreadable(const fs::path& file)
{
    return std::string(kMsgFileUnreadable) + file.string();
}

// The patch folder made ready and zipped into "patch.zip"; false with `error`.
bool BuildPatchArchive(const fs::path& programDir, std::string_view resourcesDir, std::string& error)
{
    std::error_code ec;
    fs::path patchDir;
    // An existing patch folder is reused. Otherwise one is created under its plain name; creating
    // a folder that already exists is not an error.
    if (auto found = common::FindExisting(programDir, kPatchFolderName); found && fs::is_directory(*found, ec))
        patchDir = *found;
    else
        patchDir = programDir / fs::path(std::string(kPatchFolderName));
    fs::create_directories(patchDir, ec);
    if (ec) {
        error = "无法创建 " + patchDir.string() + "：" + common::SystemErrorWords(ec);
        return false;
    }
    // A missing icon is skipped. Only a failed copy stops the build.
    if (auto icon = ExistingFile(programDir, kLauncherIconName)) {
        fs::copy_file(*icon, patchDir / std::string(kLauncherIconName), fs::copy_options::overwrite_existing, ec);
        if (ec) {
            error = "无法复制 " + icon->string() + "：" + common::SystemErrorWords(ec);
            return false;
        }
    }
    // Client data is optional, but when present it is copied recursively. If its target cannot be
    // created, the copy is skipped and that error is reported.
    if (auto data = common::FindExisting(programDir, kClientDataFolderName); data && fs::is_directory(*data, ec)) {
        fs::path target =
            patchDir / std::string(kVelCacheFolder) / (std::string(resourcesDir) + std::string(kVelCacheSuffix));
        fs::create_directories(target, ec);
        if (!ec)
            fs::copy(*data, target, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
        if (ec) {
            error = "无法复制到 " + target.string() + "：" + common::SystemErrorWords(ec);
            return false;
        }
    }
    // The folder's contents, not the folder itself, are zipped into the program folder's patch
    // archive.
    return ZipFolderContents(programDir / std::string(kPatchArchiveName), patchDir, &error);
}

} // namespace

std::string BuildFileListText(const common::ResourceLists& lists, std::string_view resourcesDir,
                              const std::array<std::string_view, 4>& passPhrases)
{
    const std::string res(resourcesDir);
    // Each section accepts the name under the resources folder or at the bare root. For example,
    // with res "Res", data accepts "\Res\data\" and "\data\".
    const std::vector<std::string> prefixes[4] = {
        JpkPrefixes(res),
        {"\\" + res + "\\data\\", "\\data\\"},
        {"\\" + res + "\\map\\", "\\map\\"},
        {"\\" + res + "\\wav\\", "\\wav\\"},
    };
    // Section 0 has no plain list; it reads the name and password pairs of JpkPassList.
    const std::vector<std::string>* plainLists[4] = {nullptr, &lists.WzlFileList, &lists.MapFileList,
                                                     &lists.WavFileList};

    std::string text;
    for (int s = 0; s < 4; ++s) {
        // One continuous cipher stream per section, keyed at its marker.
        common::Cfb8Stream cipher(common::CipherKind::Mars, passPhrases[s]);
        text += kFileListMarkers[s];
        text += "\r\n";
        auto addLine = [&](const std::string& fullName, const std::string* password) {
            // Names matching no prefix of their section are left out of the text.
            auto relative = RelativeResourceName(fullName, prefixes[s]);
            if (!relative)
                return;
            // The text is converted to GBK before it is enciphered. Because the stream continues
            // across a section's lines, a reader must decipher them in the same order. The
            // separator '|' and the line ends are written in clear.
            text += cipher.EncryptText(common::Utf8ToGbk(*relative));
            if (password) {
                text += '|';
                text += cipher.EncryptText(common::Utf8ToGbk(*password));
            }
            text += "\r\n";
        };
        if (s == 0) {
            for (const auto& [name, password] : lists.JpkPassList.Entries())
                addLine(name, &password);
        } else {
            for (const std::string& name : *plainLists[s])
                addLine(name, nullptr);
        }
    }
    return text;
}

TOutputForm OutputFormOf(const TLauncherConfigRec& rec, bool makeUpdate)
{
    // Only a switch of 0 ships the template inside the launcher; any other value is the white-list form.
    if (rec.Fun[kFunWhiteList] == 0)
        return TOutputForm::Exe;
    // The white-list forms ship the template separately (ExeAndDat) or not at all (UpdateFiles).
    return makeUpdate ? TOutputForm::UpdateFiles : TOutputForm::ExeAndDat;
}

std::vector<fs::path> OutputFiles(const fs::path& chosen, TOutputForm form)
{
    // Any extension is dropped first. For example, "C:/out/Game.exe" gives "C:/out/Game.exe" and
    // "C:/out/Game.dat", or "C:/out/Game_LauncherHeader.txt" and "C:/out/Game_LauncherCore.dat"
    // for update files.
    const std::string base = fs::path(chosen).replace_extension().string();
    switch (form) {
    case TOutputForm::Exe: return {base + std::string(kExeSuffix)};
    case TOutputForm::ExeAndDat: return {base + std::string(kExeSuffix), base + std::string(kDatSuffix)};
    case TOutputForm::UpdateFiles: return {base + std::string(kHeaderSuffix), base + std::string(kCoreSuffix)};
    }
    return {};
}

std::optional<std::string_view> LayoutPassPhraseRefusal(std::string_view passPhrase)
{
    // The limit counts GBK bytes, not UTF-8 bytes. For example, two Chinese characters take 6
    // bytes in UTF-8 but 4 in GBK. A phrase exactly at the limit passes.
    if (common::Utf8ToGbk(passPhrase).size() > TLauncherConfigRec::kShortTextLen)
        return kMsgGuiPasswordTooLong;
    return std::nullopt;
}

// `rec` is changed in place (random, brand, part table, pass phrase, magic), even when the build
// then fails or is cancelled.
TBuildResult BuildLauncher(const TBuildInputs& in, const common::ResourceLists& lists, TLauncherConfigRec& rec,
                           const TChooseOutputFile& chooseOutput)
{
    // The record's texts as the launcher will read them, cut to their fields.
    const std::string gameUiPack = FitRecordText(rec.sGameUIPack, TLauncherConfigRec::kShortTextLen);
    const std::string resourcesDir = FitRecordText(rec.sResourcesDir, TLauncherConfigRec::kShortTextLen);
    const std::string gameName = FitRecordText(rec.sGameName, TLauncherConfigRec::kGameNameLen);

    // 1. The inputs, in this order; the file checks hold whether or not the part is chosen.
    if (in.TemplateBytes.empty())
        return Fail(TBuildStatus::InputMissing, std::string(kMsgNoTemplate));
    if (in.KernelBytes.empty())
        return Fail(TBuildStatus::InputMissing, std::string(kMsgNoKernel));
    auto skinFile = ExistingFile(in.ProgramDir, in.SkinFileName);
    if (!skinFile)
        return Fail(TBuildStatus::InputMissing, MissingInput(kMsgNoSkin, in.ProgramDir, in.SkinFileName, kHintNoSkin));
    auto uiPackFile = ExistingFile(in.ProgramDir, gameUiPack);
    if (!uiPackFile) {
        // A folder of that name keeps any download from being saved under it: that is the advice.
        const bool taken = !gameUiPack.empty() && common::FindExisting(in.ProgramDir, gameUiPack).has_value();
        const std::string_view hint = taken ? (in.MakeNewLogin ? kHintUiPackIsFolderCocos : kHintUiPackIsFolder)
                                            : (in.MakeNewLogin ? kHintNoUiPackCocos : kHintNoUiPack);
        return Fail(TBuildStatus::InputMissing, MissingInput(kMsgNoUiPack, in.ProgramDir, gameUiPack, hint));
    }
    std::optional<fs::path> layoutFile;
    const bool knownEdition =
        rec.nUIVersion >= 0 && rec.nUIVersion < static_cast<std::int32_t>(kEditionLayoutFiles.size());
    if (knownEdition)
        layoutFile = ExistingFile(in.ProgramDir, kEditionLayoutFiles[static_cast<std::size_t>(rec.nUIVersion)]);
    // An nUIVersion outside the edition table gets the bare message, with no path or hint.
    if (!layoutFile)
        return Fail(TBuildStatus::InputMissing,
                    knownEdition ? MissingInput(kMsgNoLayout, in.ProgramDir,
                                                kEditionLayoutFiles[static_cast<std::size_t>(rec.nUIVersion)],
                                                in.MakeNewLogin ? kHintNoLayoutCocos : kHintNoLayout)
                                 : std::string(kMsgNoLayout));
    if (in.CheckedParts[kCheckLayout])
        if (auto refusal = LayoutPassPhraseRefusal(in.GuiPassword))
            return Fail(TBuildStatus::InputMissing, std::string(*refusal));

    // 2. The patch archive.
    std::string error;
    // The archive is written before any part is read. A later failure or cancel leaves it in
    // place.
    if (!BuildPatchArchive(in.ProgramDir, resourcesDir, error))
        return Fail(TBuildStatus::Failed, error);

    // 3. The file parts.
    const fs::path patchArchive = in.ProgramDir / std::string(kPatchArchiveName);
    auto patch = common::ReadWholeFile(patchArchive);
    auto skin = common::ReadWholeFile(*skinFile);
    auto uiPack = common::ReadWholeFile(*uiPackFile);
    auto layout = common::ReadWholeFile(*layoutFile);
    if (!patch)
        return Fail(TBuildStatus::Failed, FileUnreadable(patchArchive));
    if (!skin)
        return Fail(TBuildStatus::Failed, FileUnreadable(*skinFile));
    if (!uiPack)
        return Fail(TBuildStatus::Failed, FileUnreadable(*uiPackFile));
    if (!layout)
        return Fail(TBuildStatus::Failed, FileUnreadable(*layoutFile));

    // 4. Random number and brand word.
    StampRandomAndBrand(rec, in.Random, in.BrandNumber);

    // 5, 6. The payload in table order, with the part table.
    const TOutputForm form = OutputFormOf(rec, in.MakeUpdate);
    const bool whiteList = form != TOutputForm::Exe;
    std::string block;
    // The file list needs both its check box and the record's client mode.
    const bool withFileList = in.CheckedParts[kCheckFileRules] && rec.boWClientMode;
    if (withFileList)
        block =
            common::ZlibCompress(BuildFileListText(lists, resourcesDir, in.FileListPassPhrases), kFileListZlibLevel);

    const std::string_view parts[kPartCount] = {in.TemplateBytes, in.KernelBytes, *patch, *skin,
                                                *uiPack,          *layout,        block};
    const bool included[kPartCount] = {
        !whiteList,
        in.CheckedParts[kCheckKernel],
        in.CheckedParts[kCheckPatch],
        in.CheckedParts[kCheckSkin],
        in.CheckedParts[kCheckUiPack],
        in.CheckedParts[kCheckLayout],
        withFileList,
    };
    std::uint64_t total = 0;
    for (int i = 0; i < kPartCount; ++i)
        if (included[i])
            total += parts[i].size();
    // The sum is taken in 64 bits so that a payload too large for the table's 32-bit offsets is
    // caught here rather than wrapping.
    if (total > std::numeric_limits<std::uint32_t>::max())
        return Fail(TBuildStatus::Failed, std::string(kMsgPayloadTooLarge));

    std::string payload;
    payload.reserve(static_cast<std::size_t>(total) + TLauncherConfigRec::kSize);
    // Table entries for parts that are left out stay at {0, 0} from this reset.
    rec.PartTable = {};
    for (int i = 0; i < kPartCount; ++i) {
        if (!included[i])
            continue;
        payload.append(parts[i]);
        // Each entry is the part's end offset and its size. For example, a 1000-byte template and
        // a 500-byte kernel give {1000, 1000} and {1500, 500}.
        rec.PartTable[i] = {static_cast<std::uint32_t>(payload.size()), static_cast<std::uint32_t>(parts[i].size())};
    }
    if (!withFileList)
        rec.PartTable[kPartFileList] = {static_cast<std::uint32_t>(payload.size()), 0};
    // The layout pass phrase travels only with the layout file.
    rec.sGuiPassword =
        included[kPartLayout] ? FitRecordText(in.GuiPassword, TLauncherConfigRec::kShortTextLen) : std::string();

    // 7. Magic and encipherment.
    rec.dwMagic = TLauncherConfigRec::kMagic;
    // The record is enciphered only after every field is set; changes to `rec` after this line do
    // not reach the output.
    const std::string record = EncipherLauncherConfig(rec, in.RecordPassPhrase);

    // 8. The output file.
    std::optional<fs::path> chosen = chooseOutput ? chooseOutput(gameName, form) : std::nullopt;
    if (!chosen)
        return Fail(TBuildStatus::Cancelled, {});
    const std::vector<fs::path> names = OutputFiles(*chosen, form);

    // 9. The files of the mode.
    TBuildResult result;
    std::vector<std::pair<fs::path, std::string_view>> outputs;
    std::string header;
    // Exe puts payload and record in one file. ExeAndDat writes the template as the .exe and
    // payload plus record as the .dat. UpdateFiles writes the record in Base64 plus CRLF as the
    // header and the payload alone as the core. `outputs` holds views into these locals, which
    // live until the save.
    switch (form) {
    case TOutputForm::Exe:
        payload += record;
        outputs = {{names[0], payload}};
        result.Message = std::string(kMsgBuiltExe) + "\r" + names[0].string();
        break;
    case TOutputForm::ExeAndDat:
        payload += record;
        outputs = {{names[0], in.TemplateBytes}, {names[1], payload}};
        result.Message = std::string(kMsgBuiltExeAndDat) + "\r\n" + names[0].string() + "\r\n" + names[1].string();
        break;
    case TOutputForm::UpdateFiles:
        header = common::Base64Encode(record) + "\r\n";
        outputs = {{names[0], header}, {names[1], payload}};
        result.Message = std::string(kMsgBuiltUpdate) + "\r\n" + names[0].string() + "\r\n" + names[1].string();
        break;
    }
    // A generation killed between its renames in this folder, under whatever name, is completed
    // before anything is written here, and what killed generations left of their outputs goes.
    const fs::path outputDir = names[0].has_parent_path() ? names[0].parent_path() : fs::path(".");
    common::FinishPendingSavesIn(outputDir);
    common::RemoveStaleSaveTempsIn(outputDir, IsLauncherOutputName);
    if (!common::SaveFilesAtomic(outputs, common::FileAccess::Normal, &error))
        return Fail(TBuildStatus::Failed, error);
    result.Status = TBuildStatus::Built;
    // Files are listed only after every output has been saved.
    for (const auto& o : outputs)
        result.Files.push_back(o.first);
    return result;
}

} // namespace launchsmith
