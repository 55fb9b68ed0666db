#pragma once
// Screens described as data: one row per control in build order, read by one builder. What a
// screen does beyond its table (painters, callbacks, computed corrections) is code in its class.
#include "designer/editor/gui_manager.h"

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

// A bundle of settings defined once and named by rows; a twin screen's rows may capture its data.
using TPreset = std::function<void(TDControl& control)>;

struct TScreenRow {
    std::string_view Name {};
    std::string_view Class {}; // a registered widget class
    std::string_view Parent {}; // empty: the screen's container
    std::string_view ShowName {}; // UTF-8
    bool SetImage = false; // false: the widget's image defaults stay
    TImageLib ImageLib = TImageLib::csNone;
    int32_t Face = -1, Move = -1, Down = -1, Ena = -1;
    TCoord L {}, T {}, W {}, H {};
    std::string_view Caption {}; // UTF-8; empty keeps the widget's caption
    TPreset Preset = nullptr;
    TPreset Other = nullptr; // further settings, before registration
    // A control its owner made itself (a bottom window's panels, a scroll bar's buttons): the row
    // configures and registers that one instead of making a new control of its class.
    std::function<TDControl*(TDControl& owner)> Made {};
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
    // Makes the controls of a part this screen built (a scene's dialog) known by name here too.
    void Adopt(const TScreen& part);

private:
    // A parent outside the screen by Name: the background window ("DBackground") or the screen's
    // own container, for screens whose windows live in two places; their children are top controls.
    TDControl* OuterContainer(std::string_view name) const;

    std::vector<TScreenRow> rows_;
    TDControl* background_ = nullptr;
};

// Shared presets.
void PresetClose(TDControl& control);
void PresetGoldCaption(TDControl& control);
void PresetDialogButton(TDControl& control);

} // namespace uiforge
