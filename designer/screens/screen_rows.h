#pragma once
// Helpers every screen folder writes its control tables with: a row's bounds and pictures, a fluent
// row, and texts made at run time that rows keep views of.
#include "designer/editor/screen_table.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace uiforge {

// Keeps a text made at run time for as long as the program runs; equal texts share one copy.
std::string_view Keep(std::string text);

// A row's bounds in one call.
inline void Bounds(TScreenRow& row, TCoord l, TCoord t, TCoord w, TCoord h)
{
    row.L = l;
    row.T = t;
    row.W = w;
    row.H = h;
}
inline void Bounds(TScreenRow& row, int32_t l, int32_t t, int32_t w, int32_t h)
{
    Bounds(row, TCoord::Val(l), TCoord::Val(t), TCoord::Val(w), TCoord::Val(h));
}
inline void Image(TScreenRow& row, TImageLib lib, int32_t face, int32_t move = -1, int32_t down = -1, int32_t ena = -1)
{
    row.SetImage = true;
    row.ImageLib = lib;
    row.Face = face;
    row.Move = move;
    row.Down = down;
    row.Ena = ena;
}

// One row of a control table, written as a chain: TRow(name, class, parent, label).Box(...)...
class TRow {
public:
    TRow(std::string_view name, std::string_view cls, std::string_view parent, std::string_view showName)
    {
        row_.Name = name;
        row_.Class = cls;
        row_.Parent = parent;
        row_.ShowName = showName;
    }
    TRow& Image(TImageLib lib, int32_t face, int32_t move = -1, int32_t down = -1, int32_t ena = -1)
    {
        uiforge::Image(row_, lib, face, move, down, ena);
        return *this;
    }
    TRow& Box(int32_t l, int32_t t, int32_t w, int32_t h)
    {
        Bounds(row_, l, t, w, h);
        return *this;
    }
    TRow& Box(TCoord l, TCoord t, TCoord w, TCoord h)
    {
        Bounds(row_, l, t, w, h);
        return *this;
    }
    TRow& Size(int32_t w, int32_t h)
    {
        row_.W = TCoord::Val(w);
        row_.H = TCoord::Val(h);
        return *this;
    }
    TRow& Left(TCoord l)
    {
        row_.L = l;
        return *this;
    }
    TRow& Top(TCoord t)
    {
        row_.T = t;
        return *this;
    }
    TRow& Caption(std::string_view utf8)
    {
        row_.Caption = utf8;
        return *this;
    }
    TRow& Preset(TPreset preset)
    {
        row_.Preset = std::move(preset);
        return *this;
    }
    TRow& Other(TPreset settings)
    {
        row_.Other = std::move(settings);
        return *this;
    }
    operator TScreenRow() const { return row_; } // NOLINT: rows read as table entries

private:
    TScreenRow row_;
};

} // namespace uiforge
