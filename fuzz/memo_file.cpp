// Memo files: a text file loaded into the designer's memo (line ends CR LF, CR or LF; GBK text
// wrapped into visual lines), then written out and read back. Size cap: the fuzzer's -max_len;
// a memo holds what the file holds.
// fuzz-max-len: 16384
#include "designer/widgets/d_memo.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static uiforge::TComponent root(nullptr);
    static uiforge::TDMemo* memo = [] {
        auto* m = uiforge::CreateControl<uiforge::TDMemo>(&root);
        m->SetWidth(100);
        m->SetHeight(71);
        return m;
    }();
    const auto path = fuzzing::WriteScratch("memo.txt", std::string_view(reinterpret_cast<const char*>(data), size));
    memo->Lines().LoadFromFile(path.string());
    const std::string text = memo->Lines().GetText();
    const auto again = fuzzing::ScratchFolder() / "memo-again.txt";
    if (memo->Lines().SaveToFile(again.string())) {
        memo->Lines().LoadFromFile(again.string());
        (void)memo->Lines().Count();
    }
    (void)text;
    return 0;
}
