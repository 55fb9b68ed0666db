#pragma once
// The designer's model of the game client's interface: builds every registered screen under one
// background control, gives each control its default and loaded layout record, keeps the control
// tree in step, and collects the live controls back into records for saving.
#include "designer/editor/layout_file.h"
#include "designer/editor/layout_record.h"
#include "designer/widgets/d_control.h"

#include <optional>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace uiforge {

class TGuiManager;
class TScreen;
class TDXDrawCanvas;
class TDWinManager;

// One node of the designer's control tree (the Qt view mirrors it).
struct TDesignTreeNode {
    std::string Text;
    TDControl* Control = nullptr;
    TDesignTreeNode* Parent = nullptr;
    std::vector<std::unique_ptr<TDesignTreeNode>> Children;
};

class TDesignTree {
public:
    TDesignTreeNode* InsertRoot(std::string text, TDControl* control); // first among the roots
    TDesignTreeNode* AddChild(TDesignTreeNode* parent, std::string text, TDControl* control);
    void Clear();
    // First node, depth first, whose control's Name equals the name (ASCII case ignored).
    TDesignTreeNode* FindByName(std::string_view name) const;
    TDesignTreeNode* FindByControl(const TDControl* control) const;
    const std::vector<std::unique_ptr<TDesignTreeNode>>& Roots() const { return roots_; }
    TDesignTreeNode* Selected = nullptr;

private:
    std::vector<std::unique_ptr<TDesignTreeNode>> roots_;
};

// A list of owned records with a hashed index of the first record of each Name.
class TRecordList {
public:
    void Add(std::unique_ptr<TLayoutRecord> record);
    const TLayoutRecord* Find(std::string_view name) const;
    void Clear();
    std::size_t Size() const { return records_.size(); }
    const TLayoutRecord& At(std::size_t i) const { return *records_[i]; }
    std::vector<TLayoutRecord> Copy() const;

private:
    std::vector<std::unique_ptr<TLayoutRecord>> records_;
    std::unordered_map<std::string, std::size_t> first_;
};

std::string AsciiLower(std::string_view text);
bool SameNameIgnoringAsciiCase(std::string_view a, std::string_view b);

// A screen as the manager sees it: built once under its container, frees its top controls.
class TScreen {
public:
    virtual ~TScreen();
    TScreen(const TScreen&) = delete;
    TScreen& operator=(const TScreen&) = delete;

    virtual void BuildControls(TGuiManager& manager) = 0;
    // Brings the page or tab that shows the control into view; nothing on most screens.
    virtual void SelectControl(TDControl* /*control*/) {}
    // A key pressed (`down`) or released in the designer's tree or preview; nothing on most screens.
    virtual void DesignKey(bool /*down*/, uint16_t /*key*/, TShiftState /*shift*/) {}
    // The top controls whose subtrees a save collects, in order (screens outside the fixed
    // collect order only).
    virtual std::vector<TDControl*> CollectRoots() const;

    TDControl* Container() const { return container_; }
    // The window manager the screen's controls belong to.
    TDWinManager& WinManager() const { return *container_->Manager(); }
    // A control of this screen by Name (ASCII case ignored), or none.
    TDControl* Control(std::string_view name) const;

protected:
    explicit TScreen(TDControl* container) : container_(container) {}
    // Remembers a control the screen made; top controls are freed with the screen when alive.
    void Keep(TDControl* control, bool top);

private:
    TDControl* container_;
    std::vector<TControlRef> tops_;
    std::unordered_map<std::string, TControlRef> byName_;
};

// Screens added by the screen code: class name, the grouping window it lives in (empty for the
// background) and a factory. Screens are built in registration order within their group's step.
struct TScreenEntry {
    std::string ClassName;
    std::string Group;
    std::function<std::unique_ptr<TScreen>(TDControl* container)> Create;
};
class TScreenRegistry {
public:
    void Add(TScreenEntry entry);
    const std::vector<TScreenEntry>& Entries() const { return entries_; }
    void Clear() { entries_.clear(); }

private:
    std::vector<TScreenEntry> entries_;
};

enum class TCollectStatus { Collected, NotBuilt, Failed };

struct TSaveOutcome {
    LayoutSaveStatus status = LayoutSaveStatus::WriteFailed;
    std::string message; // UTF-8, empty when saved
    std::string written; // the file's bytes now, when saved
};

class TGuiManager {
public:
    // `windowManager` shows the layout; without one the layout is built off-window, on a window
    // manager of its own that shows nothing.
    explicit TGuiManager(const TScreenRegistry& registry, TDWinManager* windowManager = nullptr);
    ~TGuiManager();
    TGuiManager(const TGuiManager&) = delete;
    TGuiManager& operator=(const TGuiManager&) = delete;

    // The registration of a freshly configured control: its record of defaults, then the
    // loaded record of its Name over it, a tree node and the designer hooks.
    void Register(TDControl* control);
    void AddDefaultRecord(std::unique_ptr<TLayoutRecord> record) { defaults_.Add(std::move(record)); }
    const TLayoutRecord* FindDefaultRecord(std::string_view name) const { return defaults_.Find(name); }
    const TLayoutRecord* FindLoadedRecord(std::string_view name) const { return loaded_.Find(name); }
    static void RecordFromControl(const TDControl& control, TLayoutRecord& record);
    bool ApplyRecord(TDControl* control, bool addToTree, bool defaultsOnly);
    // The kind part of applying a record (after the common part and the designer hooks): the
    // control's layout binding, then the bottom-bar slot of a centred bar part.
    void ApplyKindFields(TDControl& control, const TLayoutRecord& record);
    void RestoreDefaults(TDControl* window = nullptr);
    void HookControl(TDControl* control);

    void SetupBackground();
    void BuildAllScreens();
    void FreeScreens();

    void SetLoadedRecords(std::vector<TLayoutRecord> records);
    void ClearLoadedRecords() { loaded_.Clear(); }
    const TRecordList& DefaultRecords() const { return defaults_; }
    const TRecordList& LoadedRecords() const { return loaded_; }

    // Collects the live controls into a fresh list; on any failure the loaded records stay.
    TCollectStatus CollectAllRecords();
    // Collects and writes the layout file; a failed collection writes nothing.
    TSaveOutcome SaveLayoutFile(const std::filesystem::path& path, std::string_view passPhraseGbk,
                                std::string_view packageListGbk);
    // A layout that has no file yet: the built screens' records become the loaded ones, as a read
    // would have made them, and the file is written from them; nothing counts as loaded when the
    // file could not be written (an empty pass phrase writes none).
    TSaveOutcome AdoptBuiltLayout(const std::filesystem::path& path, std::string_view passPhraseGbk,
                                  std::string_view packageListGbk);
    // Reads the file and keeps its records; the result tells the caller what to show.
    LayoutReadResult LoadLayoutFile(const std::filesystem::path& path, std::string_view passPhraseGbk);

    // Writes the loaded records as they stand (a pass phrase change); nothing when none is loaded.
    TSaveOutcome WriteLoadedRecords(const std::filesystem::path& path, std::string_view passPhraseGbk,
                                    std::string_view packageListGbk);
    // The login dialog window of the 1,024 x 768 login scene, or none while it is not built.
    TDControl* GetLoginDialogWindow() const;

    void SelectControlInTree(TDControl* sender);

    // Preview mode on (design false) remembers the chat box's height and place; off puts it back.
    void SetPreviewState(bool design);
    // A record's caption as a screen's preview shows it, at (x, y) plus the record's position; an
    // outlined caption is clipped to the surface `screen`.
    static void DrawRecordCaption(TDXDrawCanvas& canvas, const TLayoutRecord& record, int32_t x, int32_t y,
                                  const TRect& screen);

    // Bottom-bar parts laid out side by side: slot byte 1 to 4 takes that slot (replacing its
    // occupant), anything else the first free one (none when all four are taken).
    void PlaceInBottomSlot(TDControl* control, uint8_t slotByte);
    // 1 + the slot that holds the control, or 0.
    uint8_t BottomSlotNumber(const TDControl* control) const;
    TDControl* Background() const { return background_; }
    // The window manager the layout's controls belong to: the one that shows it, or its own.
    TDWinManager& WinManager() const { return windowManager_ != nullptr ? *windowManager_ : *ownWinManager_; }
    TDesignTree& Tree() { return tree_; }
    const std::vector<std::unique_ptr<TScreen>>& Screens() const { return screens_; }
    TScreen* Screen(std::string_view className) const;
    TDControl* GroupWindow(std::string_view name) const;
    bool Built() const { return built_; }
    bool Loaded() const { return loaded_flag_; }
    // Whether the operator changed the layout since it was last loaded or saved.
    bool Modified() const { return modified_; }
    void MarkModified() { modified_ = true; }
    TDControl* BottomSlot(int i) const { return bottomSlots_[i].Get(); }
    // The four places of the centred row of bottom parts, for the bottom bar's handlers.
    std::span<TControlRef, 4> BottomSlots() { return bottomSlots_; }

    // The image libraries the controls draw from, 1 to 17; set by the program.
    std::function<TImageSource*(int32_t)> ImageLibraries;
    // Called after a tree node was selected by a click on the preview.
    std::function<void(TDesignTreeNode*)> OnTreeSelect;
    // The modifier keys held now, as the host's input saw them (none: no modifier is held).
    std::function<TShiftState()> InputShift;
    // Passes a key of the designer's tree or preview to every screen.
    void DesignKey(bool down, uint16_t key, TShiftState shift);

private:
    // RecordFromControl plus what only the manager knows (the bottom-bar slot).
    void FillRecord(const TDControl& control, TLayoutRecord& record) const;
    void CollectTree(TDControl* control, std::vector<TLayoutRecord>& out) const;
    // A record of the root when asked, then `levels` levels of what it owns, depth first.
    void CollectLevels(TDControl* root, bool recordRoot, int levels, std::vector<TLayoutRecord>& out) const;
    void CollectFixedRoots(std::vector<TLayoutRecord>& out) const;
    static TSaveOutcome WriteRecords(const std::filesystem::path& path, const std::vector<TLayoutRecord>& records,
                                     std::string_view passPhraseGbk, std::string_view packageListGbk);

    const TScreenRegistry& registry_;
    TRecordList defaults_;
    TRecordList loaded_;
    // The window manager that paints the background window, or none and one of our own.
    TDWinManager* windowManager_ = nullptr;
    std::unique_ptr<TDWinManager> ownWinManager_;
    // Holds the background window for that manager from its first step (its surface is the
    // manager's).
    TControlOwner backgroundOwner_ {nullptr};
    TDControl* background_ = nullptr;
    std::vector<std::pair<std::string, TControlRef>> groups_;
    std::vector<std::unique_ptr<TScreen>> screens_;
    std::vector<std::string> screenClasses_;
    TDesignTree tree_;
    TControlRef bottomSlots_[4];
    bool built_ = false;
    bool loaded_flag_ = false;
    bool modified_ = false;
};

} // namespace uiforge
