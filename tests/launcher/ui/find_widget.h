#pragma once
// Finding a window's widget by its object name, as the tests reach the configurator windows' controls.
#include <QObject>
#include <QString>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace clicks {

// The child of `root` of type T named `name`; a missing one fails the test with the name (an
// exception the test runner reports) instead of a null pointer that crashes it later.
template<class T> T* Find(const QObject& root, const char* name)
{
    T* found = root.findChild<T*>(QString::fromLatin1(name));
    if (!found) {
        const std::string what = std::string("no ") + T::staticMetaObject.className() + " named \"" + name + "\" in " +
                                 root.metaObject()->className();
        ADD_FAILURE() << what;
        throw std::runtime_error(what);
    }
    return found;
}

} // namespace clicks
