#pragma once
// UTF-8 texts of the Qt-free code to and from Qt strings.
#include <QString>
#include <string>
#include <string_view>

namespace common {

inline QString Q(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string U(const QString& text)
{
    return text.toUtf8().toStdString();
}

} // namespace common
