#pragma once
// A widget made under its object name: the name it is found by, given once where it is made.
#include <QString>

#include <utility>

namespace launchsmith {

template<class W, class... Args> W* MakeNamed(const char* name, Args&&... args)
{
    auto* widget = new W(std::forward<Args>(args)...);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace launchsmith
