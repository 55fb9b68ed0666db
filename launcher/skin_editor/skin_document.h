#pragma once
// The skin being edited, apart from any window: one element for the background and one for each
// record the editor designs, the records and pictures it leaves alone, the selection, and the edits
// of plain and advanced design. The design controls draw the elements and forward input here;
// saving rebuilds the skin from the elements.
#include "launcher/skin_editor/jskin.h"
#include "launcher/skin_editor/skin_types.h"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace launchsmith {

// The background is element 0; the designed records follow in skin order.
inline constexpr int kBackgroundElement = 0;
inline constexpr int kNoElement = -1;
// Lower bound of a plain drag: an element never goes further left or up than this.
inline constexpr int kDragMinPos = -10;
// Resizing in advanced design never makes a side smaller than this.
inline constexpr int kMinDesignSide = 2;
// Sides are kept between 0 and the window system's largest widget side, as the controls show them.
inline constexpr int kMaxElementSide = 16777215;

// The eight grab handles around a selected element.
enum TGrabHandleDirect { fdLeftUp, fdUp, fdRightUp, fdRight, fdRightDown, fdDown, fdLeftDown, fdLeft };
enum class TArrowKey { Left, Up, Right, Down };

struct TSkinElement {
    TCompInfo Rec; // as it is saved: a label's caption is its name
    TDesignKind Kind = TDesignKind::None; // None for the background
    std::array<TSkinPicturePtr, 4> Pictures; // by picture state; the background and bars use state 0
    bool OnSurface = true; // ticked elements lie on the surface

    // The pointer's marks, never saved: selected, pressed, hovered, and where the press was.
    bool boSelect = false;
    bool boDown = false;
    bool boMove = false;
    int SpotX = 0;
    int SpotY = 0;

    // The same record and the very same pictures.
    bool SameContent(const TSkinElement& other) const;
};

// What a save did; `Error` tells why it failed.
struct TSkinSaveResult {
    enum class TStatus { NothingShown, Saved, Failed };
    TStatus Status = TStatus::NothingShown;
    std::string Error;
};

class TSkinDocument {
public:
    // `slot` holds the current skin (the caller's, or the document's own when none is given);
    // `placeholder` is the picture that buttons new to a skin get in every state.
    TSkinDocument(std::unique_ptr<TJSkin>* slot, TSkinPicturePtr placeholder);

    // Reads and checks a skin file; none, with the reason in `error`, when it is refused. A missing
    // file gives an empty skin.
    static std::unique_ptr<TJSkin> ReadSkin(const std::filesystem::path& path, const TPictureDecoder& decoder,
                                            std::string& error);

    // Makes `skin` current and builds its elements: the background, then one element for each
    // record the editor designs. Elements newer launchers know and the skin lacks are added to it
    // first (buttons with the placeholder). False, with nothing shown, when it has no background.
    bool ShowJSkin(std::unique_ptr<TJSkin> skin);
    // Drops the elements, the selection and what was kept aside; the current skin stays.
    void Clear();
    // Rebuilds the current skin from the elements and what was kept aside and writes it to `path`.
    TSkinSaveResult SaveJSkin(const std::filesystem::path& path);
    // The elements differ from what was shown or last saved.
    bool Modified() const;

    TJSkin* Skin() const { return slot_->get(); }
    bool Shown() const { return !elements_.empty(); }
    int ElementCount() const { return static_cast<int>(elements_.size()); }
    TSkinElement& Element(int id) { return elements_.at(static_cast<std::size_t>(id)); }
    const TSkinElement& Element(int id) const { return elements_.at(static_cast<std::size_t>(id)); }
    // Appends an element for `rec` with the record's place and size (a side below 0 taken as 0);
    // returns its id.
    int AddElement(const TCompInfo& rec, const std::array<TSkinPicturePtr, 4>& pictures = {});
    // Records the editor does not design, written back unchanged.
    const std::vector<TCompInfo>& AsideRecords() const { return asideRecords_; }

    // Raised after every change of an element, with its id.
    std::function<void(int id)> OnChanged;

    // ---- Edits of an element ----
    void SetBounds(int id, int left, int top, int width, int height);
    void MoveTo(int id, int left, int top);
    void MoveBy(int id, int dx, int dy);
    void SetText(int id, std::string text);
    void SetVisible(int id, bool value);
    // Disabling shows another face, which may give the element another size.
    void SetMyEna(int id, bool value);
    void SetChecked(int id, bool value);
    // A tick in the element list: ticked elements lie on the surface and take their face's size.
    void SetTicked(int id, bool ticked);
    // A picture for a state; a control takes the size of the face it then shows.
    void SetPicture(int id, int state, TSkinPicturePtr picture);
    // The picture the element shows now; `sizing` tells whether that face gives it its size. A
    // button shows its normal face, the pressed or hover face while pressed or hovered, and its
    // disabled face (or the pressed one) when disabled; only normal and disabled faces size it.
    TSkinPicturePtr Face(int id, bool& sizing) const;
    // Gives the element the size of its face where the face sets the size; the background only grows.
    void FitToFace(int id);

    // ---- Plain design: one selected element, dragged by the pointer ----
    int Selected() const { return selected_; }
    // A press at x,y (element coordinates): the element is selected alone and may be dragged.
    void Press(int id, int x, int y);
    // The pointer at x,y while pressed: the element follows, never beyond kDragMinPos. True when it moved.
    bool DragTo(int id, int x, int y);
    void Release(int id);
    // A press at 0,0 that is let go at once.
    void Click(int id);
    void Hover(int id, bool inside);

    // ---- Advanced design: a selection of several elements ----
    const std::vector<int>& DesignSelection() const { return designSelection_; }
    int DesignIndexOf(int id) const;
    void AddDesignSelection(int id);
    void RemoveDesignSelectionAt(int index);
    void ClearDesignSelection() { designSelection_.clear(); }
    // An arrow moves (`move`) or resizes every selected element by one pixel; a resize that would
    // leave a side below kMinDesignSide is refused for that element.
    void ArrowKey(TArrowKey key, bool move);
    // Drags a grab handle by dx,dy (the handle's old place minus its new one); each edge it moves
    // gives way only while the side stays at least kMinDesignSide. Says which axes took the step.
    struct TTook {
        bool X = false;
        bool Y = false;
    };
    TTook ResizeFrom(int id, TGrabHandleDirect direct, int dx, int dy);

private:
    void Changed(int id);
    void KeepAside();
    void MarkSaved();

    std::unique_ptr<TJSkin> ownSkin_;
    std::unique_ptr<TJSkin>* slot_;
    TSkinPicturePtr placeholder_;
    std::vector<TSkinElement> elements_;
    std::vector<TSkinElement> saved_; // the elements as shown or last saved
    int selected_ = kNoElement;
    std::vector<int> designSelection_; // in selection order
    // What the elements do not show, kept so that saving writes it back.
    std::vector<TCompInfo> asideRecords_;
    std::vector<TImageBuffer> asidePictures_;
};

} // namespace launchsmith
