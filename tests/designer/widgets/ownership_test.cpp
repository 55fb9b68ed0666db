// Who owns and who only refers: a destroyed control leaves its parent's lists, the window
// manager, every global slot and every weak reference; a control freed by a handler of its own
// event is freed once that dispatch is over. Run under the address sanitizer, any reference left
// behind is a use after free.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "widget_harness.h"

namespace uiforge {
namespace {

// Adds nothing to the harness: Make, Manager, Root, PaintFrame and FreshManager all come from
// WidgetFixture.
class OwnershipTest : public test::WidgetFixture {};

TEST_F(OwnershipTest, EditFieldsJoinTheTabOrderWhenMadeThroughTheFactory)
{
    // A control joins the edit list because of its type, not its place: both children are in
    // Children in creation order, yet only the TTestEdit is in EditList.
    TDControl* panel = Make(nullptr, "panel", 0, 0, 100, 100);
    TDControl* edit = Make<test::TTestEdit>(panel, "edit", 0, 0, 50, 20);
    TDControl* other = Make(panel, "other", 0, 30, 50, 20);
    EXPECT_EQ(panel->Children, (std::vector<TDControl*> {edit, other}));
    EXPECT_EQ(panel->EditList(), std::vector<TDControl*> {edit});
}

// Each row puts the victim into one more place that refers to it, destroys it, and checks that
// the place no longer does.
TEST_F(OwnershipTest, DestroyedControlLeavesEveryListAndSlot)
{
    // Refer adds one extra reference to the victim. StillReferred returns true while that place
    // still names something, so every row expects false after the delete.
    struct TCase {
        const char* Name;
        std::function<void(TDControl* victim, TDControl* parent, TDWinManager& m)> Refer;
        std::function<bool(TDControl* parent, TDWinManager& m, TDControl* other)> StillReferred;
    };
    // The first row needs no Refer because Make already put the victim in parent's Children, so
    // the size is 2; after the delete only other remains, and any size but 1 is a leftover. In the
    // last row Children.front() is other, made before the victim, and its wheel target is a weak
    // reference that must read null.
    const TCase cases[] = {
        {"parent's children", [](TDControl*, TDControl*, TDWinManager&) {},
         [](TDControl* p, TDWinManager&, TDControl*) { return p->Children.size() != 1; }},
        {"window list", [](TDControl* v, TDControl*, TDWinManager& m) { m.AddWindow(v, true); },
         [](TDControl*, TDWinManager& m, TDControl*) { return !m.Windows().empty(); }},
        {"capture and selection", [](TDControl* v, TDControl*, TDWinManager&) { v->CaptureMouse(); },
         [](TDControl*, TDWinManager& m, TDControl*) { return m.Capture() != nullptr || m.Selected() != nullptr; }},
        {"focus slots",
         [](TDControl* v, TDControl*, TDWinManager& m) {
             // Four separate manager slots are filled at once, so the one delete must clear each
             // of them.
             m.Focus(v);
             m.TakeMouseFocus(v);
             m.TakeKeyDown(v);
             m.EnterMouseEntry(*v);
         },
         [](TDControl*, TDWinManager& m, TDControl*) {
             return m.Focused() || m.MouseFocus() || m.KeyDownControl() || m.MouseEntry();
         }},
        {"wheel target of another control",
         [](TDControl* v, TDControl* p, TDWinManager&) { p->Children.front()->SetWheelDControl(v); },
         [](TDControl* p, TDWinManager&, TDControl*) { return p->Children.front()->WheelDControl->Get() != nullptr; }},
    };
    // Each row builds its own parent, other and victim and ends with FreshManager, so no row
    // inherits a slot filled by an earlier one.
    for (const TCase& tc : cases) {
        SCOPED_TRACE(tc.Name);
        TDControl* parent = Make(nullptr, "parent", 0, 0, 100, 100);
        TDControl* other = Make(parent, "other", 0, 0, 10, 10);
        // The victim is an edit, so it also lands in parent's EditList, and the delete must empty
        // that list as well.
        TDControl* victim = Make<test::TTestEdit>(parent, "victim", 0, 0, 10, 10);
        tc.Refer(victim, parent, *Manager);
        delete victim;
        EXPECT_FALSE(tc.StillReferred(parent, *Manager, other));
        EXPECT_TRUE(parent->EditList().empty());
        // Input and painting reach nothing that was freed.
        Manager->AddWindow(parent, true);
        // Point (5, 5) lies inside parent and other, which both span 0 to 10. The move, press,
        // click, release, Esc and wheel therefore walk the input paths that could still hold the
        // freed victim.
        Manager->MouseMove(0, 5, 5);
        Manager->MouseDown(TMouseButton::mbLeft, ssLeft, 5, 5);
        Manager->Click(5, 5);
        Manager->MouseUp(TMouseButton::mbLeft, 0, 5, 5);
        uint16_t key = VK_ESCAPE;
        Manager->KeyDown(key, 0);
        // The wheel goes to other directly, so its wheel target, set to the victim in the last
        // row, is read after the free.
        other->MouseWheel(0, TMouseWheel::mw_Up, 1, 1);
        PaintFrame();
        // Deleting a registered window takes it off the window list; FreshManager then gives the
        // next row a new manager.
        delete parent;
        EXPECT_TRUE(Manager->Windows().empty());
        FreshManager();
    }
}

// Owner and display parent differ here. With SetCreateAsChild(false), holder owns the child as a
// component while parent only displays it. Deleting parent must clear the child's DParent, not
// free it.
TEST_F(OwnershipTest, ChildrenOwnedElsewhereOutliveTheirParentWithoutADanglingParent)
{
    TDControl* holder = Make(nullptr, "holder", 0, 0, 10, 10);
    TDControl* parent = Make(nullptr, "parent", 0, 0, 100, 100);
    Manager->SetCreateAsChild(false);
    TDControl* child = Make(holder, "child", 5, 5, 10, 10);
    TDControl::AddChild(parent, child);
    child->SetDParent(parent);
    delete parent;
    EXPECT_EQ(child->DParent, nullptr);
    // With DParent null, converting screen x 3 gives 3 without reading the freed parent.
    EXPECT_EQ(child->ToScreenX(3), 3);
    // The child survives: holder still lists it as its one component.
    EXPECT_EQ(holder->Components().size(), 1u);
}

TEST_F(OwnershipTest, OwnerFreesWhatItOwnsAndTheTreeEmpties)
{
    TDControl* window = Make(nullptr, "window", 0, 0, 100, 100);
    TDControl* a = Make(window, "a", 0, 0, 10, 10);
    Make(a, "a1", 0, 0, 5, 5);
    Make(window, "b", 20, 0, 10, 10);
    Manager->AddWindow(window, true);
    a->CaptureMouse();
    // Only window is Root's component, because a, b and a1 are owned by their own parents; one
    // delete frees the whole subtree.
    EXPECT_EQ(Root->Components().size(), 1u);
    delete window;
    EXPECT_TRUE(Root->Components().empty());
    EXPECT_TRUE(Manager->Windows().empty());
    // The capture held by a, a child of the deleted window, is dropped along with the selection.
    EXPECT_EQ(Manager->Capture(), nullptr);
    EXPECT_EQ(Manager->Selected(), nullptr);
}

// A handler that frees the control its event runs on (or that control's window): the freeing
// waits for the end of the dispatch; the control is out of the tree at once.
TEST_F(OwnershipTest, ControlFreedDuringItsOwnEventIsFreedAfterTheDispatch)
{
    // Install hooks a handler that frees a control and records FreePending right afterwards. Fire
    // drives the events that run that handler.
    struct TCase {
        const char* Name;
        std::function<void(TDControl* button, TDControl* window, bool& freedInside)> Install;
        std::function<void(TDWinManager& m)> Fire;
    };
    const TCase cases[] = {
        {"click frees the button",
         [](TDControl* b, TDControl*, bool& inside) {
             // Reading sender after FreeControl works only because freeing waits while a dispatch
             // runs; under the sanitizer, an immediate free would show up here.
             b->OnClick = [&inside](TDControl* sender, int32_t, int32_t) {
                 FreeControl(sender);
                 inside = sender->FreePending();
             };
         },
         [](TDWinManager& m) {
             // Point (15, 15) lies in the button, which spans 10 to 30 on both axes.
             m.MouseDown(TMouseButton::mbLeft, ssLeft, 15, 15);
             m.Click(15, 15);
             m.MouseUp(TMouseButton::mbLeft, 0, 15, 15);
         }},
        {"mouse-down frees the window",
         [](TDControl* b, TDControl* w, bool& inside) {
             b->OnMouseDown = [w, &inside](TDControl*, TMouseButton, TShiftState, int32_t, int32_t) {
                 FreeControl(w);
                 inside = w->FreePending();
             };
         },
         [](TDWinManager& m) { m.MouseDown(TMouseButton::mbLeft, ssLeft, 15, 15); }},
        {"paint frees the window",
         [](TDControl* b, TDControl* w, bool& inside) {
             // This row's Fire does nothing: the handler runs from the PaintFrame that follows
             // Fire.
             b->OnDirectPaint = [w, &inside](TDControl*, TDXDrawCanvas&) {
                 FreeControl(w);
                 inside = w->FreePending();
             };
         },
         [](TDWinManager&) {}},
        {"key down frees the focused control",
         [](TDControl* b, TDControl*, bool& inside) {
             // Key focus sends the key down to the button; the key press that follows must not
             // reach the freed button.
             b->SetKeyFocus(true);
             b->SetFocused();
             b->OnKeyDown = [&inside](TDControl* sender, uint16_t&, TShiftState) {
                 FreeControl(sender);
                 inside = sender->FreePending();
             };
         },
         [](TDWinManager& m) {
             uint16_t key = 'A';
             m.KeyDown(key, 0);
             char c = 'a';
             m.KeyPress(c);
         }},
    };
    for (const TCase& tc : cases) {
        SCOPED_TRACE(tc.Name);
        TDControl* window = Make(nullptr, "window", 0, 0, 100, 100);
        TDControl* button = Make(window, "button", 10, 10, 20, 20);
        Manager->AddWindow(window, true);
        window->SetVisible(false);
        window->SetVisible(true);
        PaintFrame();
        bool freedInside = false;
        tc.Install(button, window, freedInside);
        tc.Fire(*Manager);
        // Besides running the paint row's handler, this frame paints with the freed control
        // already out of the tree.
        PaintFrame();
        EXPECT_TRUE(freedInside);
        // No dispatch stays open after the control is freed, whichever event freed it.
        EXPECT_FALSE(Manager->Dispatching());
        // Whatever was freed is gone from the owner and the manager.
        for (TComponent* c : Root->Components())
            delete c;
        EXPECT_TRUE(Root->Components().empty());
        EXPECT_TRUE(Manager->Windows().empty());
    }
}

TEST_F(OwnershipTest, HidingAnAutoFreeControlFreesIt)
{
    TDControl* window = Make(nullptr, "window", 0, 0, 100, 100);
    TDControl* popup = Make(window, "popup", 10, 10, 20, 20);
    popup->SetAutoFree(true);
    // TControlRef is a weak reference: it tests false once the control is freed.
    const TControlRef ref(popup);
    // Outside any dispatch, hiding an auto-free control frees it at once, so the reference empties
    // and the window has no children left.
    popup->SetVisible(false);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(window->Children.empty());
    // From inside a handler of its own: out of the tree at once, freed after the dispatch.
    TDControl* menu = Make(window, "menu", 10, 10, 20, 20);
    menu->SetAutoFree(true);
    const TControlRef menuRef(menu);
    Manager->AddWindow(window, true);
    PaintFrame();
    // The handler hides its own control during the mouse-down dispatch. By the time MouseDown
    // returns, the dispatch is over and the menu is freed.
    menu->OnMouseDown = [](TDControl* sender, TMouseButton, TShiftState, int32_t, int32_t) {
        sender->SetVisible(false);
    };
    Manager->MouseDown(TMouseButton::mbLeft, ssLeft, 15, 15);
    EXPECT_FALSE(menuRef);
    EXPECT_TRUE(window->Children.empty());
}

TEST_F(OwnershipTest, WheelTargetsThatPointAtEachOtherEnd)
{
    TDControl* a = Make(nullptr, "a", 0, 0, 10, 10);
    TDControl* b = Make(nullptr, "b", 0, 0, 10, 10);
    // a forwards its wheel to b and b forwards it back to a; MouseWheel still returns true, so the
    // loop ends.
    a->SetWheelDControl(b);
    b->SetWheelDControl(a);
    EXPECT_TRUE(a->MouseWheel(0, TMouseWheel::mw_Up, 1, 1));
    int wheels = 0;
    // An empty TControlRef clears b's target, so a's wheel now ends in b's handler. That handler
    // runs once, with the coordinates 1, 1 unchanged.
    b->SetWheelDControl(TControlRef());
    b->OnMouseWheel = [&](TShiftState, TMouseWheel, int32_t x, int32_t y) {
        ++wheels;
        EXPECT_EQ(x, 1);
        EXPECT_EQ(y, 1);
    };
    EXPECT_TRUE(a->MouseWheel(0, TMouseWheel::mw_Down, 1, 1));
    EXPECT_EQ(wheels, 1);
}

TEST_F(OwnershipTest, FreeOutsideADispatchIsImmediate)
{
    TDControl* window = Make(nullptr, "window", 0, 0, 100, 100);
    const TControlRef ref(window);
    ASSERT_TRUE(ref);
    // No dispatch is running, so FreeControl frees the window before it returns and Root's
    // component list empties.
    FreeControl(window);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Root->Components().empty());
}

} // namespace
} // namespace uiforge
