// Measures the reading rule of unmarked text files both ways and prints the rates as a Markdown
// table:
//  - GBK texts as the suite writes them ("K=<text>\r\n"), taken for UTF-8: every GB2312 character
//    and every character of code page 936 alone, random runs of two to four of them, and every
//    pair of frequent traditional characters and of all traditional characters of Big5's
//    frequent set;
//  - UTF-8 texts as Linux editors save them (common Chinese characters mixed with ASCII and with
//    each of a few frequent signs, or an emoji), taken for GBK, and whether an INI value and a list
//    line of each come back byte for byte through the suite's reader and writer.
//
//   encoding-rates [--samples N] [--seed S]
#include "common/ini_file.h"
#include "common/program_options.h"
#include "common/text_codec.h"
#include "common/text_lines.h"
#include "tests/fixtures/gb2312_texts.h"

#include <CLI/CLI.hpp>

#include <cctype>
#include <cstdio>
#include <iconv.h>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using common::TextEncoding;

bool ReadsAsGbk(const std::string& gbk)
{
    return common::DetectEncoding("K=" + gbk + "\r\n") == TextEncoding::Gbk;
}

// Every character of code page 936, as UTF-8.
std::vector<std::string> Cp936Characters()
{
    std::vector<std::string> out;
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead)
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            const std::string utf8 = common::GbkToUtf8(std::string_view(pair, 2));
            if (common::IsValidUtf8(utf8))
                out.push_back(utf8);
        }
    return out;
}

// Big5's frequent characters (0xA440..0xC67E) that GBK has and GB2312 lacks: every traditional
// form an operator may type, most of them rare.
std::vector<std::string> Big5TraditionalCharacters()
{
    const std::vector<std::string> gb2312 = fixtures::Gb2312Characters();
    const std::set<std::string> simplified(gb2312.begin(), gb2312.end());
    iconv_t cd = iconv_open("UTF-8", "BIG5");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    std::vector<std::string> out;
    for (unsigned code = 0xA440; code <= 0xC67E; ++code) {
        char in[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        char buffer[8];
        char* inPtr = in;
        char* outPtr = buffer;
        std::size_t inLeft = 2, outLeft = sizeof buffer;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0)
            continue;
        const std::string utf8(buffer, outPtr);
        if (!simplified.count(utf8) && common::Utf8ToGbk(utf8).size() == 2 &&
            common::GbkToUtf8(common::Utf8ToGbk(utf8)) == utf8)
            out.push_back(utf8);
    }
    iconv_close(cd);
    return out;
}

struct Rate {
    std::size_t misread = 0, total = 0;
    std::string first; // the first text misread
};

std::string Cell(const Rate& r)
{
    if (r.total == 0)
        return "–";
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%zu of %zu (%.4f%%)", r.misread, r.total,
                  100.0 * static_cast<double>(r.misread) / static_cast<double>(r.total));
    return buffer;
}

void Count(Rate& r, const std::string& utf8)
{
    ++r.total;
    if (!ReadsAsGbk(common::Utf8ToGbk(utf8))) {
        if (r.misread++ == 0)
            r.first = utf8;
    }
}

// Characters alone, then `samples` random runs of 2, 3 and 4 of them.
std::vector<Rate> GbkRates(const std::vector<std::string>& chars, std::size_t samples, std::mt19937& random)
{
    std::vector<Rate> rates(4);
    for (const std::string& c : chars)
        Count(rates[0], c);
    std::uniform_int_distribution<std::size_t> pick(0, chars.size() - 1);
    for (std::size_t length = 2; length <= 4; ++length)
        for (std::size_t i = 0; i < samples; ++i) {
            std::string text;
            for (std::size_t k = 0; k < length; ++k)
                text += chars[pick(random)];
            Count(rates[length - 1], text);
        }
    return rates;
}

struct Utf8Result {
    Rate asGbk; // taken for GBK
    std::size_t changed = 0; // INI value or list line not back byte for byte, or value read wrong
};

// A text as a Linux editor saves it: 1 to 10 common characters, ASCII runs, and `extra` once.
std::string LinuxEditorText(const std::vector<std::string>& common, const std::string& extra, std::mt19937& random)
{
    static const char* const kAscii[] = {"v2", "A 区", "GM", "2024", "-", "x", "(", ")", "9", "ok", "A区", ":"};
    std::uniform_int_distribution<std::size_t> pickChar(0, common.size() - 1);
    std::uniform_int_distribution<std::size_t> pickAscii(0, std::size(kAscii) - 1);
    std::uniform_int_distribution<int> count(1, 10), coin(0, 2);
    const int n = count(random);
    std::uniform_int_distribution<int> where(0, n);
    const int at = where(random);
    std::string text;
    for (int i = 0; i <= n; ++i) {
        if (i == at)
            text += extra;
        if (i == n)
            break;
        if (coin(random) == 0)
            text += kAscii[pickAscii(random)];
        text += common[pickChar(random)];
    }
    return text;
}

Utf8Result Utf8Rate(const std::vector<std::string>& common, const std::string& extra, std::size_t samples,
                    std::mt19937& random)
{
    Utf8Result r;
    for (std::size_t i = 0; i < samples; ++i) {
        const std::string text = LinuxEditorText(common, extra, random);
        const std::string ini = "[Setup]\nClientExtendFlag=" + text + "\n";
        ++r.asGbk.total;
        if (common::DetectEncoding(ini) != TextEncoding::Utf8 && r.asGbk.misread++ == 0)
            r.asGbk.first = text;
        common::IniFile file = common::IniFile::FromBytes(ini);
        const std::string value = file.ReadString("Setup", "ClientExtendFlag", "");
        file.WriteString("Setup", "ClientExtendFlag", value);
        const std::string line = "D:\\" + text + "\\Data\\Prguse.wzl\r\n";
        const common::TextLines list = common::DecodeTextLines(line);
        if (value != text || file.ToBytes() != "[Setup]\r\nClientExtendFlag=" + text + "\r\n" ||
            common::JoinLines(list.lines, list.encoding) != line)
            ++r.changed;
    }
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App app {"Measures how often unmarked GBK and UTF-8 texts are read in the wrong encoding.", "encoding-rates"};
    std::size_t samples = 200000;
    unsigned seed = 44;
    app.add_option("--samples", samples, "random texts for each length and each sign")->capture_default_str();
    app.add_option("--seed", seed, "seed of the random texts")->capture_default_str();
    if (std::optional<int> status = common::ParseOptions(app, argc, argv))
        return *status;

    std::mt19937 random(seed);
    const std::vector<std::string> gb2312 = fixtures::Gb2312Characters();
    const std::vector<std::string> cp936 = Cp936Characters();
    const std::pair<const char*, std::vector<std::string>> traditionalSets[] = {
        {"frequent traditional characters", fixtures::FrequentTraditionalCharacters()},
        {"traditional characters of Big5's first level beyond GB2312", Big5TraditionalCharacters()}};

    std::printf("GBK texts taken for UTF-8 (K=<text>\\r\\n; %zu random texts a length)\n\n", samples);
    std::printf("| characters drawn from | 1 (every character) | 2 | 3 | 4 |\n|---|---|---|---|---|\n");
    const std::pair<const char*, const std::vector<std::string>*> sets[] = {{"GB2312", &gb2312},
                                                                            {"code page 936", &cp936}};
    std::vector<std::string> examples;
    for (const auto& [name, chars] : sets) {
        const std::vector<Rate> rates = GbkRates(*chars, samples, random);
        std::printf("| all of %s (%zu) | %s | %s | %s | %s |\n", name, chars->size(), Cell(rates[0]).c_str(),
                    Cell(rates[1]).c_str(), Cell(rates[2]).c_str(), Cell(rates[3]).c_str());
        for (std::size_t k = 0; k < rates.size(); ++k)
            if (!rates[k].first.empty())
                examples.push_back(std::string(name) + ", " + std::to_string(k + 1) + ": " + rates[k].first);
    }
    for (const auto& [name, traditional] : traditionalSets) {
        Rate pairs;
        for (const std::string& a : traditional)
            for (const std::string& b : traditional)
                Count(pairs, a + b);
        std::printf("| %zu %s, every pair | – | %s | – | – |\n", traditional.size(), name, Cell(pairs).c_str());
        if (!pairs.first.empty())
            examples.push_back(std::string(name) + ", pairs: " + pairs.first);
    }
    for (const std::string& e : examples)
        std::printf("\nfirst misread, %s", e.c_str());

    std::printf("\n\nUTF-8 texts of Linux editors taken for GBK (1 to 10 common characters with ASCII and the "
                "sign; %zu texts a sign)\n\n",
                samples);
    std::printf("| sign | taken for GBK | INI value or list line changed |\n|---|---|---|\n");
    const std::vector<std::string> common = fixtures::CommonChineseCharacters();
    for (const char* extra : {"·", "×", "¥", "°", "—", "é", "±", "😀", "❤️", "👍🏻"}) {
        const Utf8Result r = Utf8Rate(common, extra, samples, random);
        std::printf("| %s | %s | %zu |\n", extra, Cell(r.asGbk).c_str(), r.changed);
        if (!r.asGbk.first.empty())
            std::printf("\nfirst misread: %s\n\n", r.asGbk.first.c_str());
    }
    // The one ambiguity left: a single ideograph and a letter in UTF-8 that GBK reads as two
    // frequent traditional characters.
    Rate single, singleLetter;
    for (const std::string& c : common)
        for (int tail = 0x20; tail < 0x7F; ++tail) {
            const std::string text = "K=" + c + static_cast<char>(tail) + "\r\n";
            Rate& r = std::isalpha(tail) ? singleLetter : single;
            ++r.total;
            if (common::DetectEncoding(text) != TextEncoding::Utf8 && r.misread++ == 0)
                r.first = c + static_cast<char>(tail);
        }
    std::printf("\nA single common character followed by an ASCII letter, taken for GBK: %s (first: %s); "
                "followed by another printable ASCII character: %s\n",
                Cell(singleLetter).c_str(), singleLetter.first.c_str(), Cell(single).c_str());
    return 0;
}
