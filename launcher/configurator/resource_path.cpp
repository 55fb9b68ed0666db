#include "launcher/configurator/resource_path.h"

#include <algorithm>

namespace launchsmith {
namespace {

unsigned char LowerAscii(char c)
{
    unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u + 32) : u;
}

} // namespace

std::size_t FindNoCase(std::string_view text, std::string_view pattern)
{
    if (pattern.empty() || pattern.size() > text.size())
        return pattern.empty() ? 0 : std::string_view::npos;
    for (std::size_t i = 0; i + pattern.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < pattern.size() && LowerAscii(text[i + k]) == LowerAscii(pattern[k]))
            ++k;
        if (k == pattern.size())
            return i;
    }
    return std::string_view::npos;
}

std::string ToBackslashes(std::string_view path)
{
    std::string s(path);
    std::replace(s.begin(), s.end(), '/', '\\');
    return s;
}

std::string ResourceFolderOfPath(std::string_view path)
{
    std::string text = ToBackslashes(path);
    if (!text.empty() && text.back() == '\\')
        text.pop_back();
    std::vector<std::string> p;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\\', start);
        p.emplace_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    const std::size_t n = p.size();
    std::string result;
    if (n > 4 && p[n - 2] == "Data" && p[n - 1] != "NewopUI.pak")
        result = p[n - 3];
    if (n > 5 && (p[n - 2] == "Human" || p[n - 2] == "Weapon") && p[n - 3] == "Graphics")
        result = p[n - 4];
    return result;
}

std::optional<std::string> RelativeResourceName(std::string_view fullName, const std::vector<std::string>& prefixes)
{
    std::string name = ToBackslashes(fullName);
    for (const std::string& prefix : prefixes) {
        std::size_t at = FindNoCase(name, prefix);
        if (at != std::string::npos)
            return name.substr(at + 1);
    }
    return std::nullopt;
}

std::vector<std::string> JpkPrefixes(std::string_view res)
{
    std::string r(res);
    return {"\\" + r + "\\data\\", "\\" + r + "\\Graphics\\", "\\data\\"};
}

} // namespace launchsmith
