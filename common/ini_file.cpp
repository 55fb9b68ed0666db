/*
 * Loads, queries and edits INI text while keeping the bytes of every untouched line. FromBytes
 * detects the encoding, splits the body into lines, and files each line under the section opened
 * by the latest header; lines before the first header go to section 0. IndexSection then maps
 * lowercased names to their first section, and each key to its first line within a section.
 * Look-ups go through these maps, so ASCII case never matters and later duplicates are never read.
 * Writers mark changed or added lines dirty, and ToBytes re-encodes only those.
 */
#include "common/ini_file.h"

#include "common/ascii_case.h"
#include "common/file_at_name.h"
#include "common/read_only_file.h"
#include "common/system_error_words.h"

#include <cerrno>
#include <system_error>

namespace common {
namespace {

// Size cap of 64 MiB handed to ReadFileAtName.
constexpr std::uintmax_t kMaxIniBytes = 64u << 20;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Only one matching pair of single or double quotes is removed: 'a' gives a, while 'a" is kept
// whole.
std::string_view Unquote(std::string_view v)
{
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

bool IsWide(TextEncoding e)
{
    return e == TextEncoding::Utf16LeBom || e == TextEncoding::Utf16BeBom;
}

// The line end that ToBytes writes after every line, in the file's own code units, so wide files
// keep two bytes per character.
std::string LineEnd(TextEncoding e)
{
    if (e == TextEncoding::Utf16LeBom)
        return std::string("\r\0\n\0", 4);
    if (e == TextEncoding::Utf16BeBom)
        return std::string("\0\r\0\n", 4);
    return "\r\n";
}

// Splits the body (after the byte-order mark) into raw lines at CR LF, LF or CR.
std::vector<std::string> SplitRawLines(std::string_view body, TextEncoding e)
{
    std::vector<std::string> lines;
    const std::size_t unit = IsWide(e) ? 2 : 1;
    // Code units are decoded only to find CR and LF; the bytes of each line stay in the file's
    // encoding.
    auto codeAt = [&](std::size_t i) -> unsigned {
        if (unit == 1)
            return static_cast<unsigned char>(body[i]);
        auto a = static_cast<unsigned char>(body[i]), b = static_cast<unsigned char>(body[i + 1]);
        return e == TextEncoding::Utf16LeBom ? (a | (b << 8)) : ((a << 8) | b);
    };
    const std::size_t end = body.size() - body.size() % unit; // an odd last byte is not a unit
    std::size_t start = 0, i = 0;
    while (i < end) {
        unsigned c = codeAt(i);
        if (c == '\r' || c == '\n') {
            lines.emplace_back(body.substr(start, i - start));
            i += unit;
            // CR LF counts as one break, and a lone CR or LF also ends a line, so a, CR LF, b, CR,
            // c gives the lines a, b and c.
            if (c == '\r' && i < end && codeAt(i) == '\n')
                i += unit;
            start = i;
        } else {
            i += unit;
        }
    }
    // A last line without a break is kept. A body ending in a break adds no empty line after it,
    // and an empty body gives no lines.
    if (start < end)
        lines.emplace_back(body.substr(start, end - start));
    return lines;
}

// Turns each CR or LF into a space, so a written value can never split into further lines.
std::string OneLine(std::string_view v)
{
    std::string s(v);
    for (char& c : s)
        if (c == '\r' || c == '\n')
            c = ' ';
    return s;
}

} // namespace

IniFile::Line IniFile::ParseLine(std::string raw, std::string text)
{
    Line line;
    line.raw = std::move(raw);
    line.text = std::move(text);
    // Lines that are blank, headers or ';' comments are never keys.
    std::string_view t = Trim(line.text);
    if (t.empty() || t.front() == '[' || t.front() == ';')
        return line;
    std::size_t eq = t.find('=');
    if (eq == std::string_view::npos)
        return line;
    std::string_view key = Trim(t.substr(0, eq));
    // A line starting with '=' has no key and stays a plain line, which FromBytes then records as
    // unread.
    if (key.empty())
        return line;
    line.isKey = true;
    line.key = std::string(key);
    // Example: '  Port = 7000 ' gives key Port and value 7000; any quotes stay in the value until
    // Unquote.
    line.value = std::string(Trim(t.substr(eq + 1)));
    return line;
}

// Rebuilds one section's key map and lastKeyLine from its lines, then enters the section in the
// name map. FromBytes runs it for each section in order, so with duplicate names the first section
// keeps the name.
void IniFile::IndexSection(std::size_t s)
{
    Section& sec = sections_[s];
    sec.keyIndex.clear();
    sec.lastKeyLine = 0;
    for (std::size_t i = 0; i < sec.lines.size(); ++i) {
        if (!sec.lines[i].isKey)
            continue;
        sec.keyIndex.emplace(ToLowerAscii(sec.lines[i].key), i); // keeps the first
        // lastKeyLine ends as the position of the last key line, or 0 when there is none;
        // WriteString inserts new keys after it.
        sec.lastKeyLine = i;
    }
    // Section 0 holds the lines before the first header and can never be reached by name.
    if (s > 0)
        sectionIndex_.emplace(ToLowerAscii(sec.name), s);
}

IniFile IniFile::FromBytes(std::string_view bytes)
{
    IniFile ini;
    ini.encoding_ = DetectEncoding(bytes);
    // The byte-order mark is skipped here and written back by ToBytes, so it stays as it was.
    std::string_view body = bytes.substr(ByteOrderMark(ini.encoding_).size());
    int number = 0;
    for (std::string& raw : SplitRawLines(body, ini.encoding_)) {
        // One-based numbers of raw lines, as IniLoadProblem reports them.
        ++number;
        std::string text = DecodeText(raw, ini.encoding_);
        std::string_view t = Trim(text);
        // A header that lacks its "]" still starts the section named by the rest of the line: the
        // keys below it are read there, so it is no line that is ignored.
        const bool header = !t.empty() && t.front() == '[';
        if (header) {
            std::string_view inner = t.substr(1);
            inner = inner.substr(0, inner.find(']'));
            Section sec;
            sec.name = std::string(Trim(inner));
            ini.sections_.push_back(std::move(sec));
        }
        // Blank, comment and header lines are expected to be non-keys; any other line that is not
        // a key is recorded in unreadLines_.
        const bool note = t.empty() || t.front() == ';' || header;
        Line line = ParseLine(std::move(raw), std::move(text)); // `t` is gone from here on
        if (!line.isKey && !note)
            ini.unreadLines_.push_back(number);
        // Each line goes to the latest section, so a header line is the first line of its own
        // section.
        ini.sections_.back().lines.push_back(std::move(line));
    }
    for (std::size_t s = 0; s < ini.sections_.size(); ++s)
        ini.IndexSection(s);
    return ini;
}

std::string IniFile::ToBytes() const
{
    std::string out(ByteOrderMark(encoding_));
    const std::string eol = LineEnd(encoding_);
    for (const Section& sec : sections_) {
        for (const Line& line : sec.lines) {
            // Untouched lines keep their exact bytes; only the line ends become CR LF, and the
            // output always ends with one.
            out += line.dirty ? EncodeText(line.text, encoding_) : line.raw;
            out += eol;
        }
    }
    return out;
}

bool IniFile::Load(const std::filesystem::path& path, std::string* error)
{
    *this = IniFile();
    // Because of the reset just above, a failing load leaves an empty IniFile rather than the
    // previous contents.
    FileRead read = ReadFileAtName(path, kMaxIniBytes);
    // Nothing at the path is not an error: the result is an empty file and Load succeeds.
    if (read.Holds == NameHolds::Nothing)
        return true;
    if (read.Holds == NameHolds::Unusable) {
        // The reason is shown to the user, so it comes in the shared Chinese words.
        if (error)
            *error = "无法读取 " + path.string() + "：" + read.Why;
        return false;
    }
    *this = FromBytes(read.Bytes);
    return true;
}

bool IniFile::Save(const std::filesystem::path& path, FileAccess access, std::string* error) const
{
    // Serialises with ToBytes and hands the bytes, the access and the error slot to
    // SaveFileAtomic.
    return SaveFileAtomic(path, ToBytes(), access, error);
}

bool IniFile::SectionExists(std::string_view section) const
{
    return sectionIndex_.count(ToLowerAscii(section)) != 0;
}

const IniFile::Line* IniFile::FindKey(std::string_view section, std::string_view key) const
{
    // Section and key are both lowercased before lookup, so the case of ASCII letters never
    // matters.
    auto s = sectionIndex_.find(ToLowerAscii(section));
    if (s == sectionIndex_.end())
        return nullptr;
    const Section& sec = sections_[s->second];
    auto k = sec.keyIndex.find(ToLowerAscii(key));
    return k == sec.keyIndex.end() ? nullptr : &sec.lines[k->second];
}

bool IniFile::ValueExists(std::string_view section, std::string_view key) const
{
    return FindKey(section, key) != nullptr;
}

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const
{
    const Line* line = FindKey(section, key);
    if (!line)
        return std::nullopt;
    return std::string(Unquote(line->value));
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const
{
    std::optional<std::string> v = Value(section, key);
    return v ? *v : std::string(def);
}

int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, int32_t def) const
{
    std::optional<std::string> v = Value(section, key);
    if (!v)
        return def;
    // An unparsable value falls back to def, as if the key were absent.
    return ParseInteger(*v).value_or(def);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const
{
    // Any non-zero number reads as true; text such as true is not a number and gives def.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

std::optional<int32_t> IniFile::ParseInteger(std::string_view s)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    bool hex = false;
    if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // An empty string, or a sign or hex prefix with no digits after it, gives no value.
    if (i >= s.size())
        return std::nullopt;
    uint64_t v = 0;
    for (; i < s.size(); ++i) {
        char c = s[i];
        unsigned d;
        if (c >= '0' && c <= '9')
            d = static_cast<unsigned>(c - '0');
        else if (hex && c >= 'a' && c <= 'f')
            d = static_cast<unsigned>(c - 'a' + 10);
        else if (hex && c >= 'A' && c <= 'F')
            d = static_cast<unsigned>(c - 'A' + 10);
        else
            return std::nullopt;
        // The limit is checked after every digit, so v never exceeds 0xFFFFFFFF * 16 + 15 and
        // cannot wrap.
        v = v * (hex ? 16 : 10) + d;
        // Hexadecimal takes the full 32 bits (so "$FFFFFFFF" is -1); decimal must fit a signed value.
        uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
        if (v > limit)
            return std::nullopt;
    }
    uint32_t u = static_cast<uint32_t>(v);
    // Negation is done in unsigned arithmetic: -2147483648 stores 0x80000000, whose negation has
    // the same bits and reads back as the int32 minimum.
    if (negative)
        u = 0u - u;
    return static_cast<int32_t>(u);
}

std::vector<std::string> IniFile::SectionNames() const
{
    std::vector<std::string> names;
    for (std::size_t s = 1; s < sections_.size(); ++s) {
        // A later section with a name already in use is skipped, so each name is listed once,
        // spelled as in its first section.
        auto it = sectionIndex_.find(ToLowerAscii(sections_[s].name));
        if (it != sectionIndex_.end() && it->second == s)
            names.push_back(sections_[s].name);
    }
    return names;
}

std::vector<std::pair<std::string, std::string>> IniFile::SectionValues(std::string_view section) const
{
    std::vector<std::pair<std::string, std::string>> out;
    auto s = sectionIndex_.find(ToLowerAscii(section));
    if (s == sectionIndex_.end())
        return out;
    const Section& sec = sections_[s->second];
    for (std::size_t i = 0; i < sec.lines.size(); ++i) {
        const Line& line = sec.lines[i];
        if (!line.isKey)
            continue;
        // Only the first line of each key is returned, matching what Value reads.
        auto k = sec.keyIndex.find(ToLowerAscii(line.key));
        if (k != sec.keyIndex.end() && k->second == i)
            out.emplace_back(line.key, std::string(Unquote(line.value)));
    }
    return out;
}

IniFile::Section& IniFile::SectionForWrite(std::string_view section)
{
    // The name is trimmed before lookup and stored trimmed in a new header.
    std::string name(Trim(section));
    auto it = sectionIndex_.find(ToLowerAscii(name));
    if (it != sectionIndex_.end())
        return sections_[it->second];

    // A blank line between the last section and the new one, unless the file already ends in one.
    Section& last = sections_.back();
    // An empty last section gets no blank line either.
    if (!last.lines.empty() && !Trim(last.lines.back().text).empty()) {
        Line blank;
        blank.dirty = true;
        last.lines.push_back(std::move(blank));
    }
    Section sec;
    sec.name = name;
    Line header;
    header.text = "[" + name + "]";
    header.dirty = true;
    sec.lines.push_back(std::move(header));
    sections_.push_back(std::move(sec));
    // Registering the section at once means the next write to the same name finds it instead of
    // adding a second header.
    sectionIndex_.emplace(ToLowerAscii(name), sections_.size() - 1);
    return sections_.back();
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    std::string k(Trim(key));
    // Newlines in the value become spaces; the key is trimmed but keeps the case it was given.
    std::string v = OneLine(value);
    Section& sec = SectionForWrite(section);
    auto found = sec.keyIndex.find(ToLowerAscii(k));
    if (found != sec.keyIndex.end()) {
        Line& line = sec.lines[found->second];
        if (Unquote(line.value) == v)
            return; // unchanged: the line keeps its bytes
        // The line is rewritten with the key as first spelled in the file; quotes around the old
        // value are not kept.
        line.text = line.key + "=" + v;
        line.value = std::string(Trim(v));
        // Clearing raw while setting dirty makes ToBytes encode text instead of the old bytes.
        line.raw.clear();
        line.dirty = true;
        return;
    }
    Line line;
    line.text = k + "=" + v;
    line.dirty = true;
    line.isKey = true;
    line.key = k;
    line.value = std::string(Trim(v));
    // Example: a header at 0 and keys at 1 and 2 give position 3.
    std::size_t at = sec.lastKeyLine + 1; // after the last key, or right after the header
    if (sec.lines.empty())
        at = 0;
    sec.lines.insert(sec.lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
    // Only lines after the insertion point moved, and none of them is a key.
    sec.keyIndex.emplace(ToLowerAscii(k), at);
    // The new line is now the last key, so the next new key goes after it and keys stay in the
    // order written.
    sec.lastKeyLine = at;
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int64_t value)
{
    // A value that already reads as this number ("08", "$FF") is left as the operator wrote it.
    if (std::optional<std::string> old = Value(section, key); old && ParseInteger(*old) == value)
        return;
    // to_string writes plain decimal; a value outside the int32 range never equals the old parse,
    // so it is always written.
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value)
{
    // An old value with the same truth, such as 5 for true, is kept as written; a non-numeric old
    // value is replaced.
    if (std::optional<std::string> old = Value(section, key)) {
        const std::optional<int32_t> number = ParseInteger(*old);
        if (number && (*number != 0) == value)
            return;
    }
    WriteString(section, key, value ? "1" : "0");
}

std::optional<std::string> IniLoadProblem(const std::filesystem::path& file, const IniFile& ini, bool loaded,
                                          const std::string& error)
{
    constexpr std::size_t kMaxNamedLines = 10;
    // A failed load reports the load error together with a note that default settings are in use.
    if (!loaded)
        return error + "，已使用默认配置";
    const std::vector<int>& lines = ini.UnreadLines();
    if (lines.empty())
        return std::nullopt;
    std::string numbers;
    // At most ten line numbers are named; an ellipsis stands for the rest, and the total count
    // follows.
    for (std::size_t i = 0; i < lines.size() && i < kMaxNamedLines; ++i)
        numbers += (i ? "、" : "") + std::to_string(lines[i]);
    if (lines.size() > kMaxNamedLines)
        numbers += "…";
    return file.string() + " 第 " + numbers + " 行无法识别，已忽略（共 " + std::to_string(lines.size()) + " 行）";
}

} // namespace common
