#pragma once
// Module information of the SDK platform: the module-list document that describes the operator's
// game module (resource server, version, game type, engine generation, pages), parsed from JSON
// or from its look-alike-character form and kept for the rest of the run.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace launchsmith {

// The first module of the document.
struct TModDateItem {
    std::string id;
    std::string name;
    std::string logo; // "url" of "logo_mini"
    std::string srvlist;
    std::int32_t operid = 0;
    std::string winURL;
    std::string noticeURL;
    std::string homeURL;
    std::string helpURL;
    std::string UpgradeSetting; // enciphered
    std::string UpgradeEnvir;
    bool pcStatus = false;
    bool pcCocosStatus = false;
    std::string pcDefaultType;
    bool operator==(const TModDateItem&) const = default;
};

struct TSubModItem {
    std::string id;
    std::string name;
    std::string srvlist;
    std::int32_t operid = 0;
    std::int32_t platformId = 0;
    bool operator==(const TSubModItem&) const = default;
};

class TModinfo {
public:
    // Parses the document, given as the bytes that were fetched (UTF-8, its look-alike form or
    // GBK). True when a module was read; false for an empty or
    // unreadable text (nothing changes) and for a document without modules (the top-level values
    // are taken all the same).
    bool InitModinfo(std::string_view Source);
    bool FindItem(std::int32_t platformId) const;

    const std::string& Name() const { return ModeItemAray.name; }
    const std::string& WinUrl() const { return ModeItemAray.winURL; }
    const std::string& LogoUrl() const { return ModeItemAray.logo; }
    const std::string& UpgradeEnvir() const { return ModeItemAray.UpgradeEnvir; }
    bool PcStatus() const { return ModeItemAray.pcStatus; }
    bool PcCocosStatus() const { return ModeItemAray.pcCocosStatus; }
    const std::string& PcDefaultType() const { return ModeItemAray.pcDefaultType; }
    const std::string& NoticeUrl() const { return ModeItemAray.noticeURL; }
    const std::string& HomeUrl() const { return ModeItemAray.homeURL; }
    const std::string& HelpUrl() const { return ModeItemAray.helpURL; }
    bool IsEncrypt() const { return FisEncrypt; }
    bool NeedNP() const { return FneedNP; }
    bool NewEngine() const { return FnewEngine; }
    const std::string& NameNpConifg() const { return FnameNpConfig; }
    const std::string& ResVer() const { return FresVer; }
    std::int64_t Runtime() const { return Fruntime; }
    const std::string& ServerLstUrl() const { return ModeItemAray.srvlist; }
    void SetServerLstUrl(std::string value) { ModeItemAray.srvlist = std::move(value); }
    // The upgrade settings deciphered (CAST-256 under the list-marker key).
    std::string UpgradeSettings() const;
    // 5 "xxgame", 4 "lq25D", 2 "lq3", else 1 (exact comparison).
    int GameType() const;

    const std::string& ResURLPc() const { return FresURL_pc; }
    const std::string& ResURL() const { return FresURL; }
    const std::string& Refer() const { return Frefer; }
    const std::string& UrlSuffix() const { return Furlsuffix; }
    std::int32_t CurrVersion() const { return FcurrVersion; }
    std::int32_t ReviewVersion() const { return FreviewVersion; }
    const TModDateItem& Module() const { return ModeItemAray; }
    int SubModCount() const { return static_cast<int>(FSubModItems.size()); }
    // The sub-module at `Index`, or null outside 0..count-1.
    const TSubModItem* GetItem(int Index) const;

private:
    bool FisEncrypt = false;
    bool FneedNP = false;
    bool FnewEngine = false;
    std::string FnameNpConfig;
    std::string FgameType;
    std::string FresURL_pc;
    std::string FresURL;
    std::string FresVer;
    std::string Frefer;
    std::string Furlsuffix;
    std::int32_t FcurrVersion = 0;
    std::int32_t FreviewVersion = 0;
    std::int64_t Fruntime = 0;
    TModDateItem ModeItemAray;
    std::vector<std::unique_ptr<TSubModItem>> FSubModItems;
};

} // namespace launchsmith
