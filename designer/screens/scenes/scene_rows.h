#pragma once
// Helpers for the tables of the scene screens: names with a resolution suffix, centring rules over
// the surface or the owner, and the few presets the scenes share.
#include "designer/screens/screen_rows.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace uiforge::scenes {

// "DLogIn" + "_13_1024": the text lives as long as the program, as table rows keep views of it.
inline std::string_view Suffixed(std::string_view base, std::string_view suffix)
{
    std::string name(base);
    name += suffix;
    return Keep(std::move(name));
}

// A row of a scene's dialog: its name and its parent (none when empty) carry the scene's suffix.
inline TScreenRow SuffixedRow(std::string_view suffix, std::string_view name, std::string_view cls,
                              std::string_view parent, std::string_view showName)
{
    TScreenRow row;
    row.Name = Suffixed(name, suffix);
    row.Class = cls;
    row.Parent = parent.empty() ? std::string_view() : Suffixed(parent, suffix);
    row.ShowName = showName;
    return row;
}

// (surface size - n) div 2; div truncates toward zero as in the client.
template<int32_t N> int32_t CentreOnScreenX(const TDControl& owner)
{
    return (owner.ScreenWidth() - N) / 2;
}
template<int32_t N> int32_t CentreOnScreenY(const TDControl& owner)
{
    return (owner.ScreenHeight() - N) / 2;
}
// (owner size - n) div 2.
template<int32_t N> int32_t CentreInOwnerX(const TDControl& owner)
{
    return (owner.Width - N) / 2;
}
template<int32_t N> int32_t CentreInOwnerY(const TDControl& owner)
{
    return (owner.Height - N) / 2;
}

// The row's control as its widget class; a table naming the wrong class is a build error.
template<class T> T& As(TDControl& control)
{
    auto* typed = dynamic_cast<T*>(&control);
    if (typed == nullptr)
        throw std::logic_error("screen row " + control.Name + " is not of the class its settings need");
    return *typed;
}

} // namespace uiforge::scenes
