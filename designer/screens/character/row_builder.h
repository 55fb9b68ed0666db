#pragma once
// Small helpers for writing the character screens' control tables: a fluent row, texts made at
// run time (names and labels of rows built in a pattern), and presets that differ only by a number.
#include "designer/app/screen_table.h"

#include <string>
#include <string_view>

namespace uiforge::character {

// Keeps a text made at run time for as long as the program runs; tables hold views of it.
std::string_view Keep(std::string text);
// A text by a printf-style format with one integer.
std::string_view Format(const char* format, int value);

// Presets that set the control's Tag; n in -1 to 63.
TPreset TagPreset(int n);

struct R {
    TScreenRow row;
    R(std::string_view name, std::string_view cls, std::string_view parent, std::string_view show)
    {
        row.Name = name;
        row.Class = cls;
        row.Parent = parent;
        row.ShowName = show;
    }
    R& Img(TImageLib lib, int32_t face, int32_t move = -1, int32_t down = -1, int32_t ena = -1)
    {
        row.SetImage = true;
        row.ImageLib = lib;
        row.Face = face;
        row.Move = move;
        row.Down = down;
        row.Ena = ena;
        return *this;
    }
    R& At(int32_t l, int32_t t, int32_t w, int32_t h)
    {
        row.L = TCoord::Val(l);
        row.T = TCoord::Val(t);
        row.W = TCoord::Val(w);
        row.H = TCoord::Val(h);
        return *this;
    }
    R& Size(int32_t w, int32_t h)
    {
        row.W = TCoord::Val(w);
        row.H = TCoord::Val(h);
        return *this;
    }
    R& Cap(std::string_view caption)
    {
        row.Caption = caption;
        return *this;
    }
    R& Pre(TPreset preset)
    {
        row.Preset = preset;
        return *this;
    }
    R& Set(TPreset other)
    {
        row.Other = other;
        return *this;
    }
    operator TScreenRow() const { return row; } // NOLINT: rows are written as R(...)
};

} // namespace uiforge::character
