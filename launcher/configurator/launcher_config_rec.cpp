/*
 * Converts the launcher configuration record to and from its fixed 1136-byte form through one
 * field table, fits texts to their GBK capacity, derives the brand word from the random number,
 * and enciphers or deciphers the bytes. ToBytes and FromBytes both walk kFields, so moving an
 * offset there changes writing and reading alike. EncipherLauncherConfig serializes the record
 * first and then ciphers the whole buffer; DecipherLauncherConfigBytes gives plain bytes that
 * FromBytes turns back into a record.
 */
#include "launcher/configurator/launcher_config_rec.h"

#include "common/block_ciphers.h"
#include "common/record_fields.h"
#include "common/text_codec.h"

namespace launchsmith {
namespace {

using namespace common::fields;
using R = TLauncherConfigRec;

// Each part-table entry is two 4-byte integers: nEnd at the entry's start and nSize four bytes
// after it.
constexpr auto kPartEntryFields = Table(Int(&TPartEntry::nEnd, 0), Int(&TPartEntry::nSize, 4));

// The record's fields at their offsets; texts are GBK in the record, UTF-8 in memory.
// clang-format off
constexpr auto kFields = Table(
    Int(&R::dwMagic, 0),
    Int(&R::nChannel, 4),
    Int(&R::nGameId, 8),
    Int(&R::nExtension, 12),
    Utf8Text(&R::sModListUrl, 16, R::kModListUrlLen),
    Utf8Text(&R::sGameName, 117, R::kGameNameLen),
    Utf8Text(&R::sSdkGameId, 168, R::kSdkIdLen),
    Utf8Text(&R::sSdkAgentId, 193, R::kSdkIdLen),
    Utf8Text(&R::sSdkHost, 218, R::kSdkHostLen),
    Utf8Text(&R::sSdkPlaceId, 269, R::kSdkIdLen),
    Utf8Text(&R::sSdkPromoteId, 294, R::kSdkIdLen),
    Utf8Text(&R::sGameListUrl1, 319, R::kGameListUrlLen),
    Utf8Text(&R::sModList1, 420, R::kModListLen),
    Utf8Text(&R::sCrossServer1, 490, R::kCrossServerLen),
    Utf8Text(&R::sGameListUrl2, 520, R::kGameListUrlLen),
    Utf8Text(&R::sModList2, 621, R::kModListLen),
    Utf8Text(&R::sCrossServer2, 691, R::kCrossServerLen),
    Utf8Text(&R::sGameUIPack, 721, R::kShortTextLen),
    Utf8Text(&R::sResourcesDir, 742, R::kShortTextLen),
    Utf8Text(&R::sWClientPass, 763, R::kShortTextLen),
    Utf8Text(&R::sAppKey, 784, R::kAppKeyLen),
    Int(&R::btClientMaxCount, 826),
    Int(&R::nAppId, 832),
    Bytes(&R::ModuleFlags, 848),
    Int(&R::wScreenMinWidth, 856),
    Int(&R::wScreenMaxWidth, 858),
    Bytes(&R::ExtraChecked, 860),
    Utf8Text(&R::sGateLoginKey, 864, R::kGateLoginKeyLen),
    Utf8Text(&R::sGuiPassword, 965, R::kShortTextLen),
    Utf8Text(&R::sClientExtendFlag, 986, R::kShortTextLen),
    Bool(&R::boWClientMode, 1007),
    Int(&R::nScreenMode, 1008),
    Bool(&R::boWindowMode, 1012),
    Int(&R::nUIVersion, 1016),
    Bool(&R::boOpenDoor, 1020),
    Bool(&R::boDarkStartBtn, 1021),
    Bool(&R::boSplashForm, 1022),
    Int(&R::nStartTime, 1024),
    Bytes(&R::Fun, 1036),
    Bytes(&R::Checked, 1046),
    Int(&R::nGroupColor, 1056),
    Int(&R::nListHotColor, 1060),
    Int(&R::nListDownColor, 1064),
    Int(&R::nRandom, 1068),
    Int(&R::nBrandWord, 1072),
    Repeat(&R::PartTable, 1076, 8, kPartEntryFields));
// clang-format on
static_assert(kFields.End() <= R::kSize);

} // namespace

// Even a text that already fits goes through GBK and back, so the result is what the record can
// hold, not the input as given.
std::string FitRecordText(std::string_view utf8, std::size_t capacity)
{
    std::string gbk = common::Utf8ToGbk(utf8);
    if (gbk.size() <= capacity)
        return common::GbkToUtf8(gbk);
    // A longer text keeps only the GBK prefix that GbkPrefixLength allows for the capacity. For
    // example, a 22-byte GBK text in a 20-byte field keeps at most its first 20 bytes.
    return common::GbkToUtf8(std::string_view(gbk).substr(0, common::GbkPrefixLength(gbk, capacity)));
}

std::string TLauncherConfigRec::ToBytes() const
{
    // Fields are laid out at their kFields offsets in a buffer of kSize bytes.
    return kFields.ToBytes(*this, kSize);
}

std::optional<TLauncherConfigRec> TLauncherConfigRec::FromBytes(std::string_view bytes)
{
    // Any other length, even one byte short, gives nothing rather than a partial record.
    if (bytes.size() != kSize)
        return std::nullopt;
    return kFields.Read<TLauncherConfigRec>(common::ByteReader(bytes));
}

std::uint32_t MakeBrandWord(std::int32_t nRandom, std::uint16_t brand)
{
    const auto u = static_cast<std::uint32_t>(nRandom);
    // Example: nRandom 0x12345678 gives byte 3 = 0x12 and byte 1 = 0x56, so mask = 0x1256.
    const std::uint32_t mask = (((u >> 24) & 0xFF) << 8) | ((u >> 8) & 0xFF);
    // Continuing the example, brand 0x0001 gives a low half of 0x1257 and the word 0x12561257. The
    // low half xor the high half is 0x0001 again.
    return (mask << 16) | ((brand ^ mask) & 0xFFFF);
}

void StampRandomAndBrand(TLauncherConfigRec& rec, std::int32_t nRandom, std::uint16_t brand)
{
    // nRandom and nBrandWord are set together because the brand word is read back against the
    // nRandom stored beside it.
    rec.nRandom = nRandom;
    rec.nBrandWord = MakeBrandWord(nRandom, brand);
}

std::string EncipherLauncherConfig(const TLauncherConfigRec& rec, std::string_view passPhrase)
{
    const std::string plain = rec.ToBytes();
    std::string out(plain.size(), '\0');
    // The pass phrase is keyed as UTF-16LE here and in DecipherLauncherConfigBytes, so one UTF-8
    // phrase opens what it closed.
    common::MarsEncryptBuf(plain.data(), out.data(), plain.size(), common::Utf8ToUtf16Le(passPhrase));
    return out;
}

std::string DecipherLauncherConfigBytes(std::string_view cipherText, std::string_view passPhrase)
{
    // The output has the cipher text's length; FromBytes on the result accepts it only at 1136
    // bytes.
    std::string out(cipherText.size(), '\0');
    common::MarsDecryptBuf(cipherText.data(), out.data(), cipherText.size(), common::Utf8ToUtf16Le(passPhrase));
    return out;
}

} // namespace launchsmith
