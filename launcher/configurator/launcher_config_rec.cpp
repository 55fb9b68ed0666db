#include "launcher/configurator/launcher_config_rec.h"

#include "common/block_ciphers.h"
#include "common/byte_io.h"
#include "common/text_codec.h"

namespace launchsmith {
namespace {

// Field offsets of the record.
enum Offset : std::size_t {
    oMagic = 0,
    oChannel = 4,
    oGameId = 8,
    oExtension = 12,
    oModListUrl = 16,
    oGameName = 117,
    oSdkGameId = 168,
    oSdkAgentId = 193,
    oSdkHost = 218,
    oSdkPlaceId = 269,
    oSdkPromoteId = 294,
    oGameListUrl1 = 319,
    oModList1 = 420,
    oCrossServer1 = 490,
    oGameListUrl2 = 520,
    oModList2 = 621,
    oCrossServer2 = 691,
    oGameUIPack = 721,
    oResourcesDir = 742,
    oWClientPass = 763,
    oAppKey = 784,
    oClientMaxCount = 826,
    oAppId = 832,
    oModuleFlags = 848,
    oScreenMinWidth = 856,
    oScreenMaxWidth = 858,
    oExtraChecked = 860,
    oGateLoginKey = 864,
    oGuiPassword = 965,
    oClientExtendFlag = 986,
    oWClientMode = 1007,
    oScreenMode = 1008,
    oWindowMode = 1012,
    oUIVersion = 1016,
    oOpenDoor = 1020,
    oDarkStartBtn = 1021,
    oSplashForm = 1022,
    oStartTime = 1024,
    oFun = 1036,
    oChecked = 1046,
    oGroupColor = 1056,
    oListHotColor = 1060,
    oListDownColor = 1064,
    oRandom = 1068,
    oBrandWord = 1072,
    oPartTable = 1076,
};

struct TextField {
    std::string TLauncherConfigRec::*member;
    std::size_t offset;
    std::size_t capacity;
};

using R = TLauncherConfigRec;
constexpr TextField kTextFields[] = {
    {&R::sModListUrl, oModListUrl, R::kModListUrlLen},
    {&R::sGameName, oGameName, R::kGameNameLen},
    {&R::sSdkGameId, oSdkGameId, R::kSdkIdLen},
    {&R::sSdkAgentId, oSdkAgentId, R::kSdkIdLen},
    {&R::sSdkHost, oSdkHost, R::kSdkHostLen},
    {&R::sSdkPlaceId, oSdkPlaceId, R::kSdkIdLen},
    {&R::sSdkPromoteId, oSdkPromoteId, R::kSdkIdLen},
    {&R::sGameListUrl1, oGameListUrl1, R::kGameListUrlLen},
    {&R::sModList1, oModList1, R::kModListLen},
    {&R::sCrossServer1, oCrossServer1, R::kCrossServerLen},
    {&R::sGameListUrl2, oGameListUrl2, R::kGameListUrlLen},
    {&R::sModList2, oModList2, R::kModListLen},
    {&R::sCrossServer2, oCrossServer2, R::kCrossServerLen},
    {&R::sGameUIPack, oGameUIPack, R::kShortTextLen},
    {&R::sResourcesDir, oResourcesDir, R::kShortTextLen},
    {&R::sWClientPass, oWClientPass, R::kShortTextLen},
    {&R::sAppKey, oAppKey, R::kAppKeyLen},
    {&R::sGateLoginKey, oGateLoginKey, R::kGateLoginKeyLen},
    {&R::sGuiPassword, oGuiPassword, R::kShortTextLen},
    {&R::sClientExtendFlag, oClientExtendFlag, R::kShortTextLen},
};

} // namespace

std::string FitRecordText(std::string_view utf8, std::size_t capacity)
{
    std::string gbk = common::Utf8ToGbk(utf8);
    if (gbk.size() <= capacity)
        return common::GbkToUtf8(gbk);
    return common::GbkToUtf8(std::string_view(gbk).substr(0, common::GbkPrefixLength(gbk, capacity)));
}

std::string TLauncherConfigRec::ToBytes() const
{
    common::ByteWriter w(kSize);
    w.U32At(oMagic, dwMagic);
    w.I32At(oChannel, nChannel);
    w.I32At(oGameId, nGameId);
    w.I32At(oExtension, nExtension);
    for (const TextField& f : kTextFields)
        w.ShortStringAt(f.offset, f.capacity, common::Utf8ToGbk(this->*f.member));
    w.U8At(oClientMaxCount, btClientMaxCount);
    w.I32At(oAppId, nAppId);
    w.BytesAt(oModuleFlags, ModuleFlags);
    w.U16At(oScreenMinWidth, wScreenMinWidth);
    w.U16At(oScreenMaxWidth, wScreenMaxWidth);
    w.BytesAt(oExtraChecked, ExtraChecked);
    w.BoolAt(oWClientMode, boWClientMode);
    w.U32At(oScreenMode, nScreenMode);
    w.BoolAt(oWindowMode, boWindowMode);
    w.I32At(oUIVersion, nUIVersion);
    w.BoolAt(oOpenDoor, boOpenDoor);
    w.BoolAt(oDarkStartBtn, boDarkStartBtn);
    w.BoolAt(oSplashForm, boSplashForm);
    w.I64At(oStartTime, nStartTime);
    w.BytesAt(oFun, Fun);
    w.BytesAt(oChecked, Checked);
    w.U32At(oGroupColor, nGroupColor);
    w.U32At(oListHotColor, nListHotColor);
    w.U32At(oListDownColor, nListDownColor);
    w.I32At(oRandom, nRandom);
    w.U32At(oBrandWord, nBrandWord);
    for (std::size_t i = 0; i < PartTable.size(); ++i) {
        w.U32At(oPartTable + 8 * i, PartTable[i].nEnd);
        w.U32At(oPartTable + 8 * i + 4, PartTable[i].nSize);
    }
    return w.ToString();
}

std::optional<TLauncherConfigRec> TLauncherConfigRec::FromBytes(std::string_view bytes)
{
    if (bytes.size() != kSize)
        return std::nullopt;
    common::ByteReader r(bytes);
    TLauncherConfigRec rec;
    rec.dwMagic = r.U32At(oMagic);
    rec.nChannel = r.I32At(oChannel);
    rec.nGameId = r.I32At(oGameId);
    rec.nExtension = r.I32At(oExtension);
    for (const TextField& f : kTextFields)
        rec.*f.member = common::GbkToUtf8(r.ShortStringAt(f.offset, f.capacity));
    rec.btClientMaxCount = r.U8At(oClientMaxCount);
    rec.nAppId = r.I32At(oAppId);
    r.CopyAt(oModuleFlags, rec.ModuleFlags);
    rec.wScreenMinWidth = r.U16At(oScreenMinWidth);
    rec.wScreenMaxWidth = r.U16At(oScreenMaxWidth);
    r.CopyAt(oExtraChecked, rec.ExtraChecked);
    rec.boWClientMode = r.BoolAt(oWClientMode);
    rec.nScreenMode = r.U32At(oScreenMode);
    rec.boWindowMode = r.BoolAt(oWindowMode);
    rec.nUIVersion = r.I32At(oUIVersion);
    rec.boOpenDoor = r.BoolAt(oOpenDoor);
    rec.boDarkStartBtn = r.BoolAt(oDarkStartBtn);
    rec.boSplashForm = r.BoolAt(oSplashForm);
    rec.nStartTime = r.I64At(oStartTime);
    r.CopyAt(oFun, rec.Fun);
    r.CopyAt(oChecked, rec.Checked);
    rec.nGroupColor = r.U32At(oGroupColor);
    rec.nListHotColor = r.U32At(oListHotColor);
    rec.nListDownColor = r.U32At(oListDownColor);
    rec.nRandom = r.I32At(oRandom);
    rec.nBrandWord = r.U32At(oBrandWord);
    for (std::size_t i = 0; i < rec.PartTable.size(); ++i) {
        rec.PartTable[i].nEnd = r.U32At(oPartTable + 8 * i);
        rec.PartTable[i].nSize = r.U32At(oPartTable + 8 * i + 4);
    }
    return rec;
}

std::uint32_t MakeBrandWord(std::int32_t nRandom, std::uint16_t brand)
{
    const auto u = static_cast<std::uint32_t>(nRandom);
    const std::uint32_t mask = (((u >> 24) & 0xFF) << 8) | ((u >> 8) & 0xFF);
    return (mask << 16) | ((brand ^ mask) & 0xFFFF);
}

void StampRandomAndBrand(TLauncherConfigRec& rec, std::int32_t nRandom, std::uint16_t brand)
{
    rec.nRandom = nRandom;
    rec.nBrandWord = MakeBrandWord(nRandom, brand);
}

std::string EncipherLauncherConfig(const TLauncherConfigRec& rec, std::string_view passPhrase)
{
    const std::string plain = rec.ToBytes();
    std::string out(plain.size(), '\0');
    common::MarsEncryptBuf(plain.data(), out.data(), plain.size(), common::Utf8ToUtf16Le(passPhrase));
    return out;
}

std::string DecipherLauncherConfigBytes(std::string_view cipherText, std::string_view passPhrase)
{
    std::string out(cipherText.size(), '\0');
    common::MarsDecryptBuf(cipherText.data(), out.data(), cipherText.size(), common::Utf8ToUtf16Le(passPhrase));
    return out;
}

} // namespace launchsmith
