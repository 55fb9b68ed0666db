/*
 * Holds the editable form of a skin. ShowJSkin turns the skin in the slot into a list of elements:
 * the background at index 0, then one element per designed record in skin order. Records and
 * pictures that no element shows are kept in the aside lists, and SaveJSkin clears the skin,
 * refills it from the elements and the aside lists, and writes the file. Every edit goes through
 * SetBounds or a setter that raises OnChanged. Modified compares the elements with a copy taken
 * when the skin was shown or last saved.
 */
#include "launcher/skin_editor/skin_document.h"

#include "launcher/skin_editor/editor_texts.h"
#include "launcher/skin_editor/skin_tables.h"

#include <algorithm>
#include <set>

namespace launchsmith {
namespace {

int ClampSide(int side)
{
    // Negative sides become 0 and anything above kMaxElementSide becomes kMaxElementSide; for
    // example, -5 gives 0.
    return std::clamp(side, 0, kMaxElementSide);
}

// The pictures a design kind shows, by state.
int PictureCount(TDesignKind kind)
{
    // This count decides how many picture states are read, kept as shown, and saved for an element
    // of this kind.
    switch (kind) {
    case TDesignKind::Button: return 4;
    case TDesignKind::ProgressBar:
    case TDesignKind::None: return 1;
    case TDesignKind::Label: return 0;
    }
    // Reached only for a value outside the listed kinds, which then shows no pictures.
    return 0;
}

} // namespace

bool TSkinElement::SameContent(const TSkinElement& other) const
{
    // The pictures are compared as shared pointers, so an identical picture decoded again still
    // counts as different. The pointer marks and OnSurface are ignored.
    return Rec == other.Rec && Kind == other.Kind && Pictures == other.Pictures;
}

// With a null slot, the document keeps the skin in its own ownSkin_.
TSkinDocument::TSkinDocument(std::unique_ptr<TJSkin>* slot, TSkinPicturePtr placeholder)
    : slot_(slot ? slot : &ownSkin_), placeholder_(std::move(placeholder))
{}

std::unique_ptr<TJSkin> TSkinDocument::ReadSkin(const std::filesystem::path& path, const TPictureDecoder& decoder,
                                                std::string& error)
{
    // Only a TSkinError from Initialize becomes a null result with a message. Anything FromFile
    // throws passes on to the caller.
    auto skin = TJSkin::FromFile(path, decoder);
    try {
        skin->Initialize();
    } catch (const TSkinError& e) {
        error = e.what();
        return nullptr;
    }
    return skin;
}

bool TSkinDocument::ShowJSkin(std::unique_ptr<TJSkin> skin)
{
    // The old elements and aside lists are dropped before the slot is replaced, so a refused skin
    // leaves nothing shown but still stays current.
    Clear();
    *slot_ = std::move(skin);
    TJSkin* current = Skin();
    // 1. Nothing to show without a background.
    if (!current || !current->GetBackInfo())
        return false;
    const TCompInfo back = *current->GetBackInfo();

    // 2. The background: its picture gives its size.
    const TSkinPicturePtr backPicture = current->GetImage(back.ComType, psNormal);
    // The background element keeps its record but takes its picture's size; with no picture it
    // starts at 0x0.
    TCompInfo backRec = back;
    backRec.Width = backPicture ? backPicture->Width() : 0;
    backRec.Height = backPicture ? backPicture->Height() : 0;
    AddElement(backRec, {backPicture});

    // 3. Elements that newer launchers know and this skin lacks; the ones it has get the table's name.
    for (const TCompInfo& row : NewerCompTable()) {
        // The added records are appended to the skin itself, so the loop in step 4 also gives them
        // elements. Step 3 must therefore run first.
        const int index = current->IndexOfKind(row.ComType);
        if (index < 0) {
            AddSkinComp(*current, row.sName, "", row.ComType, row.Left, row.Top, row.Width, row.Height, false, false,
                        false);
            if (DesignKindOf(row.ComType) == TDesignKind::Button) {
                for (std::uint8_t state = psNormal; state <= psDisabled; ++state)
                    AddSkinGraphic(*current, row.ComType, state, placeholder_, true);
            }
        } else {
            // The name from the table replaces whatever name the skin stored for this kind.
            current->Comp(index).sName = row.sName;
        }
    }

    // 4. One element per designed record. A face that sets the size wins over the record's size, as
    //    it does whenever it is drawn; an unticked element is never drawn and keeps the record's size.
    for (int i = 0; i < current->CompCount(); ++i) {
        TCompInfo rec = current->Comp(i);
        const TDesignKind kind = DesignKindOf(rec.ComType);
        // Skipped here because the background already has element 0, and records of no designed
        // kind are kept aside later.
        if (rec.ComType == lcBack || kind == TDesignKind::None)
            continue;
        std::array<TSkinPicturePtr, 4> pictures;
        for (int state = 0; state < PictureCount(kind); ++state)
            pictures[static_cast<std::size_t>(state)] =
                current->GetImage(rec.ComType, static_cast<std::uint8_t>(state));
        if (kind == TDesignKind::Label)
            rec.sText = rec.sName; // a label shows its name
        if (kind != TDesignKind::Button)
            rec.MyEna = false; // only a button can be disabled
        // Element ids follow the record order, so id i+1 is not always record i once records are
        // skipped.
        const int id = AddElement(rec, pictures);
        TSkinElement& element = Element(id);
        element.OnSurface = rec.Checked;
        if (rec.Checked)
            FitToFace(id);
    }
    // This runs after every element exists, so the aside lists cover exactly what step 4 left out.
    KeepAside();
    // The snapshot is taken last, so a skin that was just shown, including the records step 3
    // added, is not reported as modified.
    MarkSaved();
    return true;
}

int TSkinDocument::AddElement(const TCompInfo& rec, const std::array<TSkinPicturePtr, 4>& pictures)
{
    TSkinElement element;
    element.Rec = rec;
    element.Rec.Width = ClampSide(rec.Width);
    element.Rec.Height = ClampSide(rec.Height);
    // The first element is always the background and gets kind None, whatever its ComType.
    element.Kind = elements_.empty() ? TDesignKind::None : DesignKindOf(rec.ComType);
    element.Pictures = pictures;
    elements_.push_back(std::move(element));
    return ElementCount() - 1;
}

void TSkinDocument::KeepAside()
{
    // Records that got no element, and pictures that no element shows, are written back unchanged.
    TJSkin* skin = Skin();
    const TCompInfo* back = skin->GetBackInfo();
    // The keys are (ComType, picture state) pairs. The background shows only its normal state.
    std::set<std::pair<int, int>> shown;
    shown.insert({lcBack, psNormal});
    for (int i = 0; i < skin->CompCount(); ++i) {
        const TCompInfo& rec = skin->Comp(i);
        const TDesignKind kind = DesignKindOf(rec.ComType);
        // The background is told apart by address: only the very record GetBackInfo returns is
        // left out.
        if (kind == TDesignKind::None && &rec != back)
            asideRecords_.push_back(rec);
        // A label has a picture count of 0, so none of its pictures count as shown and all of them
        // are kept aside.
        for (int state = 0; kind != TDesignKind::None && state < PictureCount(kind); ++state)
            shown.insert({rec.ComType, state});
    }
    std::set<std::pair<int, int>> seen;
    for (const TImageBuffer& entry : skin->ImageList()) {
        const std::pair<int, int> key {entry.ComType, entry.nIndex};
        // Only the first picture for a key can belong to an element; any later duplicate is kept
        // aside, so saving writes it back after the designed pictures.
        const bool first = seen.insert(key).second;
        if (!first || !shown.contains(key))
            asidePictures_.push_back(entry);
    }
}

void TSkinDocument::Clear()
{
    // Nothing shown is nothing unsaved: the next skin starts clean, or nothing is shown at all.
    elements_.clear();
    // After Clear both vectors are empty, so Modified reports false.
    saved_.clear();
    selected_ = kNoElement;
    designSelection_.clear();
    asideRecords_.clear();
    asidePictures_.clear();
}

void TSkinDocument::MarkSaved()
{
    saved_ = elements_;
}

bool TSkinDocument::Modified() const
{
    // Different lengths compare unequal, so adding or losing an element counts as a change.
    return !std::equal(elements_.begin(), elements_.end(), saved_.begin(), saved_.end(),
                       [](const TSkinElement& a, const TSkinElement& b) { return a.SameContent(b); });
}

TSkinSaveResult TSkinDocument::SaveJSkin(const std::filesystem::path& path)
{
    TSkinSaveResult result;
    // 1. Nothing shown, nothing saved.
    TJSkin* skin = Skin();
    // The result keeps its default NothingShown status here.
    if (!Shown() || !skin)
        return result;
    // 2. The skin is rebuilt from the elements, the background first.
    skin->Clear();
    const TSkinElement& back = Element(kBackgroundElement);
    // The background is written under kBackgroundName with its element's place, size and
    // visibility.
    AddSkinComp(*skin, kBackgroundName, "", lcBack, back.Rec.Left, back.Rec.Top, back.Rec.Width, back.Rec.Height,
                back.Rec.Visible, false, false);
    AddSkinGraphic(*skin, lcBack, psNormal, back.Pictures[psNormal], false);
    // 3. Every designed element with its pictures.
    for (int id = kBackgroundElement + 1; id < ElementCount(); ++id) {
        const TSkinElement& e = Element(id);
        // The element's record is saved as edited, including a label's caption, which holds its
        // name.
        skin->AddComp(e.Rec);
        for (int state = 0; state < PictureCount(e.Kind); ++state) {
            AddSkinGraphic(*skin, e.Rec.ComType, static_cast<std::uint8_t>(state),
                           e.Pictures[static_cast<std::size_t>(state)], false);
        }
    }
    // 4. What no element shows goes back as it was loaded.
    for (const TCompInfo& rec : asideRecords_)
        skin->AddComp(rec);
    for (const TImageBuffer& entry : asidePictures_)
        skin->AddImage(entry.ComType, entry.nIndex, entry.Buffer);
    // 5. The file.
    try {
        skin->WriteImage(path);
    } catch (const TSkinError& e) {
        // MarkSaved is skipped, so the document still reports being modified after a failed write,
        // even though the skin in memory has already been rebuilt.
        result.Status = TSkinSaveResult::TStatus::Failed;
        result.Error = e.what();
        return result;
    }
    // The snapshot is taken only after the file has been written.
    MarkSaved();
    result.Status = TSkinSaveResult::TStatus::Saved;
    return result;
}

void TSkinDocument::Changed(int id)
{
    if (OnChanged)
        OnChanged(id);
}

// Place and size are stored as given apart from clamping the sides. This is the single point where
// geometry changes, and it raises OnChanged.
void TSkinDocument::SetBounds(int id, int left, int top, int width, int height)
{
    TCompInfo& rec = Element(id).Rec;
    rec.Left = left;
    rec.Top = top;
    rec.Width = ClampSide(width);
    rec.Height = ClampSide(height);
    Changed(id);
}

void TSkinDocument::MoveTo(int id, int left, int top)
{
    const TCompInfo& rec = Element(id).Rec;
    SetBounds(id, left, top, rec.Width, rec.Height);
}

void TSkinDocument::MoveBy(int id, int dx, int dy)
{
    const TCompInfo& rec = Element(id).Rec;
    MoveTo(id, rec.Left + dx, rec.Top + dy);
}

void TSkinDocument::SetText(int id, std::string text)
{
    Element(id).Rec.sText = std::move(text);
    Changed(id);
}

void TSkinDocument::SetVisible(int id, bool value)
{
    Element(id).Rec.Visible = value;
    Changed(id);
}

// Disabling swaps a button's face, so the size is fitted first. That may raise OnChanged once
// through SetBounds before the final call.
void TSkinDocument::SetMyEna(int id, bool value)
{
    Element(id).Rec.MyEna = value;
    FitToFace(id);
    Changed(id);
}

void TSkinDocument::SetChecked(int id, bool value)
{
    Element(id).Rec.Checked = value;
    Changed(id);
}

void TSkinDocument::SetTicked(int id, bool ticked)
{
    // The tick sets both the saved Checked flag and whether the element lies on the surface. The
    // size is fitted only when it is ticked.
    TSkinElement& e = Element(id);
    e.Rec.Checked = ticked;
    e.OnSurface = ticked;
    Changed(id);
    if (ticked)
        FitToFace(id);
}

void TSkinDocument::SetPicture(int id, int state, TSkinPicturePtr picture)
{
    TSkinElement& e = Element(id);
    // at() throws std::out_of_range for a state outside 0..3.
    e.Pictures.at(static_cast<std::size_t>(state)) = std::move(picture);
    // The background takes its picture's size only when it is drawn.
    if (e.Kind != TDesignKind::None)
        FitToFace(id);
    Changed(id);
}

TSkinPicturePtr TSkinDocument::Face(int id, bool& sizing) const
{
    const TSkinElement& e = Element(id);
    sizing = true;
    switch (e.Kind) {
    // A label has no face, and nothing sizes it.
    case TDesignKind::Label: sizing = false; return nullptr;
    case TDesignKind::None:
    case TDesignKind::ProgressBar: return e.Pictures[psNormal];
    case TDesignKind::Button: break;
    }
    // A disabled button uses its disabled picture, or its pressed picture when none is set, and
    // that face still sets the size.
    if (e.Rec.MyEna)
        return e.Pictures[psDisabled] ? e.Pictures[psDisabled] : e.Pictures[psDown];
    // The pressed and hover faces are shown without resizing, so the element keeps its size while
    // the pointer acts on it.
    sizing = false;
    if (e.boDown)
        return e.Pictures[psDown];
    if (e.boMove)
        return e.Pictures[psHover];
    sizing = true;
    return e.Pictures[psNormal];
}

void TSkinDocument::FitToFace(int id)
{
    bool sizing = false;
    const TSkinPicturePtr face = Face(id, sizing);
    // Nothing changes when the current face does not set the size or when the picture is missing.
    if (!sizing || !face)
        return;
    const TCompInfo& rec = Element(id).Rec;
    int width = face->Width();
    int height = face->Height();
    // The background only grows: an 800x600 picture on a 946x662 background keeps 946x662, while a
    // 1000x600 picture gives 1000x662.
    if (id == kBackgroundElement) {
        width = std::max(width, rec.Width);
        height = std::max(height, rec.Height);
    }
    // SetBounds, and so OnChanged, is called only when a side actually differs.
    if (width != rec.Width || height != rec.Height)
        SetBounds(id, rec.Left, rec.Top, width, height);
}

void TSkinDocument::Press(int id, int x, int y)
{
    // Every control's mark is cleared; the background keeps its own once set.
    for (int other = kBackgroundElement + 1; other < ElementCount(); ++other) {
        // The loop starts after the background, so once the background has been pressed it stays
        // marked while other elements are pressed.
        Element(other).boSelect = false;
        Changed(other);
    }
    TSkinElement& e = Element(id);
    // The press point in element coordinates is what DragTo measures the pointer against.
    e.SpotX = x;
    e.SpotY = y;
    e.boDown = true;
    e.boSelect = true;
    selected_ = id;
    Changed(id);
}

bool TSkinDocument::DragTo(int id, int x, int y)
{
    const TSkinElement& e = Element(id);
    // No move happens unless this element holds the press and the pointer has left the press
    // point.
    if (selected_ != id || !e.boDown || (x == e.SpotX && y == e.SpotY))
        return false;
    // The offset from the press point moves the element. With Spot 10,10 and Left 100, a pointer
    // at x=15 gives Left 105; at x=-200 the Left stops at kDragMinPos.
    MoveTo(id, std::max(kDragMinPos, e.Rec.Left + x - e.SpotX), std::max(kDragMinPos, e.Rec.Top + y - e.SpotY));
    return true;
}

void TSkinDocument::Release(int id)
{
    Element(id).boDown = false;
    Changed(id);
}

void TSkinDocument::Click(int id)
{
    // Press raises OnChanged for this element, and the line below raises it again once the marks
    // are cleared.
    Press(id, 0, 0);
    TSkinElement& e = Element(id);
    e.boDown = false;
    e.boMove = false;
    Changed(id);
}

void TSkinDocument::Hover(int id, bool inside)
{
    Element(id).boMove = inside;
    Changed(id);
}

int TSkinDocument::DesignIndexOf(int id) const
{
    const auto it = std::find(designSelection_.begin(), designSelection_.end(), id);
    return it == designSelection_.end() ? -1 : static_cast<int>(it - designSelection_.begin());
}

void TSkinDocument::AddDesignSelection(int id)
{
    // Duplicates are not checked, so adding an id twice makes ArrowKey act on it twice.
    designSelection_.push_back(id);
}

void TSkinDocument::RemoveDesignSelectionAt(int index)
{
    // An index outside the selection is ignored.
    if (index >= 0 && index < static_cast<int>(designSelection_.size()))
        designSelection_.erase(designSelection_.begin() + index);
}

void TSkinDocument::ArrowKey(TArrowKey key, bool move)
{
    // Right and Down grow the element when resizing, and Left and Up shrink it.
    const int dx = key == TArrowKey::Left ? -1 : key == TArrowKey::Right ? 1 : 0;
    const int dy = key == TArrowKey::Up ? -1 : key == TArrowKey::Down ? 1 : 0;
    for (int id : designSelection_) {
        const TCompInfo& rec = Element(id).Rec;
        if (move) {
            MoveBy(id, dx, dy);
        } else if (rec.Width + dx >= kMinDesignSide && rec.Height + dy >= kMinDesignSide) {
            SetBounds(id, rec.Left, rec.Top, rec.Width + dx, rec.Height + dy);
        }
    }
}

TSkinDocument::TTook TSkinDocument::ResizeFrom(int id, TGrabHandleDirect direct, int dx, int dy)
{
    // The edges each handle drags.
    struct TEdges {
        bool Left, Right, Top, Bottom;
    };
    // The table is indexed by TGrabHandleDirect, so its rows must follow that enum's order.
    static constexpr TEdges kEdges[] = {
        {true, false, true, false}, // fdLeftUp
        {false, false, true, false}, // fdUp
        {false, true, true, false}, // fdRightUp
        {false, true, false, false}, // fdRight
        {false, true, false, true}, // fdRightDown
        {false, false, false, true}, // fdDown
        {true, false, false, true}, // fdLeftDown
        {true, false, false, false}, // fdLeft
    };
    const TEdges& edges = kEdges[direct];
    TTook took;
    // This is a reference, so each later check sees the bounds the earlier SetBounds left.
    const TCompInfo& r = Element(id).Rec;
    // The side edge first, then the top or bottom one, each from where the other left the element.
    if (edges.Left && r.Width + dx >= kMinDesignSide) {
        // dx is the old place minus the new one. Dragging the left edge from x=50 to x=45 gives
        // dx=5, so Left goes from 50 to 45 and Width from 100 to 105, and the right edge stays
        // put.
        SetBounds(id, r.Left - dx, r.Top, r.Width + dx, r.Height);
        took.X = true;
    }
    if (edges.Right && r.Width - dx >= kMinDesignSide) {
        // Dragging the right edge from 150 to 155 gives dx=-5, so Width grows from 100 to 105.
        SetBounds(id, r.Left, r.Top, r.Width - dx, r.Height);
        took.X = true;
    }
    if (edges.Top && r.Height + dy >= kMinDesignSide) {
        SetBounds(id, r.Left, r.Top - dy, r.Width, r.Height + dy);
        took.Y = true;
    }
    if (edges.Bottom && r.Height - dy >= kMinDesignSide) {
        SetBounds(id, r.Left, r.Top, r.Width, r.Height - dy);
        took.Y = true;
    }
    return took;
}

} // namespace launchsmith
