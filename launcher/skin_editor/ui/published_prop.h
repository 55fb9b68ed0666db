#pragma once
// A property that a design object shows in the inspector: its name, type and accessors.
#include "launcher/skin_editor/ui/qt_skin_picture.h"

#include <functional>
#include <string>
#include <vector>

namespace launchsmith::skin {

struct TPublishedProp {
    enum class TType { Text, Bool, Int, Picture };
    TPublishedProp(std::string name, TType type) : Name(std::move(name)), Type(type) {}
    std::string Name;
    TType Type;
    std::function<QString()> GetText;
    std::function<void(const QString&)> SetText;
    std::function<bool()> GetBool;
    std::function<void(bool)> SetBool;
    std::function<int()> GetInt;
    std::function<void(int)> SetInt;
    std::function<TSkinPicturePtr()> GetPicture;
    std::function<void(TSkinPicturePtr)> SetPicture;
};

// Something the inspector can show: the surface or a design control.
class IPublished {
public:
    virtual ~IPublished() = default;
    virtual std::vector<TPublishedProp> PublishedProps() = 0;
};

} // namespace launchsmith::skin
