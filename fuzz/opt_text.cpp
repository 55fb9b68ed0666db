// The SDK parameter file: the first byte chooses between the file text as it is and a text
// enciphered here, so that the JSON step behind Base64 and DES is reached.
#include "common/base64.h"
#include "common/des_ecb.h"
#include "common/opt_info.h"
#include "fuzz/fuzz_input.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzing::InputCursor in(data, size);
    const bool encipher = in.Byte() & 1;
    std::string text(in.Rest());
    if (encipher) {
        try {
            text = common::Base64EncodeText(common::DesEcbEncrypt(text, common::kDefaultSdkParamKey));
        } catch (const std::exception&) {
            return 0; // a plain text the cipher's padding cannot carry; no file holds it
        }
    }
    const common::OptJson r = common::DecodeOptText(text);
    if (r)
        (void)common::EncodeOptText(r.json);
    return 0;
}
