#pragma once
// Screens described as data: one row per control in build order, read by one builder. What a
// screen does beyond its table (painters, callbacks, computed corrections) is code in its class.
#include "designer/app/gui_manager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace uiforge {

// A position or size: keep the widget's default, a value, or a rule over the owner.
struct TCoord {
    enum class Kind { Keep, Value, Rule } kind = Kind::Keep;
    int32_t value = 0;
    int32_t (*rule)(const TDControl& owner) = nullptr;

    static TCoord Keep() { return {}; }
    static TCoord Val(int32_t v) { return {Kind::Value, v, nullptr}; }
    static TCoord By(int32_t (*r)(const TDControl&)) { return {Kind::Rule, 0, r}; }
    bool Set() const { return kind != Kind::Keep; }
    int32_t Resolve(const TDControl& owner) const { return kind == Kind::Rule ? rule(owner) : value; }
};

// A bundle of settings defined once and named by rows.
using TPreset = void (*)(TDControl& control);

struct TScreenRow {
    std::string_view Name;
    std::string_view Class; // a registered widget class
    std::string_view Parent; // empty: the screen's container
    std::string_view ShowName; // UTF-8
    bool SetImage = false; // false: the widget's image defaults stay
    TImageLib ImageLib = TImageLib::csNone;
    int32_t Face = -1, Move = -1, Down = -1, Ena = -1;
    TCoord L, T, W, H;
    std::string_view Caption; // UTF-8; empty keeps the widget's caption
    TPreset Preset = nullptr;
    TPreset Other = nullptr; // further settings, before registration
};

// Widget classes the builder can make, by class name.
class TWidgetClasses {
public:
    using TFactory = TDControl* (*)(TComponent* owner);
    static TWidgetClasses& Instance();
    void Add(std::string name, TFactory factory) { factories_[std::move(name)] = factory; }
    TFactory Find(std::string_view name) const;

private:
    TWidgetClasses();
    std::unordered_map<std::string, TFactory> factories_;
};

// A screen built from its table. Derived screens add behaviour in AfterBuild.
class TTableScreen : public TScreen {
public:
    TTableScreen(TDControl* container, std::vector<TScreenRow> rows) : TScreen(container), rows_(std::move(rows)) {}
    void BuildControls(TGuiManager& manager) override;

protected:
    // Settings made after registration (handlers, corrections of loaded values).
    virtual void AfterBuild(TGuiManager& /*manager*/) {}
    // A parent outside the screen (a second container) by Name; its children are top controls.
    virtual TDControl* OuterContainer(std::string_view /*name*/) const { return nullptr; }

private:
    std::vector<TScreenRow> rows_;
};

// Shared presets.
void PresetClose(TDControl& control);
void PresetGoldCaption(TDControl& control);
void PresetDialogButton(TDControl& control);

} // namespace uiforge
