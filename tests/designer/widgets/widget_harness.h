#pragma once
// A small control tree on the software engine: image library, test widgets, the window manager
// and the input router the host uses, an event log, and frames compared with tests/golden.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../render/canvas_fixture.h"
#include "designer/render/png_file.h"
#include "designer/widgets/d_control.h"
#include "designer/widgets/d_win_manager.h"
#include "designer/widgets/design_mode.h"
#include "designer/widgets/image_source.h"
#include "designer/widgets/input_router.h"

namespace uiforge::test {

// Pictures by number, each with its draw offsets.
class TTestImages : public TImageSource {
public:
    struct TEntry {
        std::unique_ptr<TDXImageTexture> Texture;
        int32_t PX = 0;
        int32_t PY = 0;
    };
    TDXTexture* GetCachedImage(int32_t index, int32_t& px, int32_t& py) override
    {
        const auto it = Entries.find(index);
        if (it == Entries.end())
            return nullptr;
        px = it->second.PX;
        py = it->second.PY;
        return it->second.Texture.get();
    }
    std::map<int32_t, TEntry> Entries;
};

// A window-like widget: face image clipped to the window, animation layers, children, the end
// paint event and the design overlay; it takes the capture on a press and the design tool drags it
// by the rule the test gives.
class TTestWindow : public TDControl {
public:
    explicit TTestWindow(TComponent* owner, TDragRule rule = TDragRule::Free) : TDControl(owner), Rule(rule)
    {
        Set(*this, TDControlFields::Floating, false);
        SetPressRule(TPressRule::Held);
    }
    bool IsWindowClass() const override { return true; }
    TDragRule DragRule() const override { return Rule; }
    bool GUIMove(int32_t& x, int32_t& y, int32_t& spotX, int32_t& spotY) override
    {
        if (!OnGUIMove)
            return false;
        OnGUIMove(this, x, y, spotX, spotY);
        return true;
    }

    void DirectPaint(TDXDrawCanvas& canvas, const TRect& clip) override
    {
        TDispatchScope scope(*this);
        ResolveImages();
        UpdateClipRect();
        if (OnDirectPaint) {
            OnDirectPaint(this, canvas);
        } else if (Images != nullptr) {
            if (TDXTexture* face = Images->GetImage(FaceIndex)) {
                const int32_t x = ToScreenX(Left + OffSetX), y = ToScreenY(Top + OffSetY);
                if (SliceFlag)
                    DrawSlice9(canvas, x, y, 0, face);
                else
                    canvas.Texture()->DrawClip(x, y, face->GetClientRect(), face, true, ClipRect);
            }
        }
        DrawAniImage(canvas);
        for (size_t i = 0; i < Children.size(); ++i) {
            if (Children[i]->Visible)
                Children[i]->DirectPaint(canvas, clip);
        }
        if (OnEndDirectPaint)
            OnEndDirectPaint(this, canvas);
        PaintDesignOverlay(canvas);
    }

    TDragRule Rule;
    TOnGUIMove OnGUIMove;
};

// An edit-like control: takes the key focus and joins its parent's Tab order.
class TTestEdit : public TTestWindow {
public:
    explicit TTestEdit(TComponent* owner) : TTestWindow(owner, TDragRule::None)
    {
        SetKeyFocus(true);
        SetLoseFocusOnClick(true);
    }
    bool IsEditField() const override { return true; }
    bool IsWindowClass() const override { return false; }
};

class WidgetFixture : public CanvasFixture {
protected:
    void SetUp() override
    {
        Start(160, 120);
        gFakeTick = 1000;
        FreshManager();
        Root = std::make_unique<TControlOwner>(Manager.get());
        // Picture 0: 40 x 30 blue with a transparent 10 x 10 hole at its top-left corner;
        // 1: 12 x 12 orange; 2: 24 x 24 nine-slice frame; 3..5: animation frames.
        AddImage(0, 40, 30, [](int x, int y) { return x < 10 && y < 10 ? 0u : 0xFF3060C0u; });
        AddImage(1, 12, 12, [](int, int) { return 0xFFF08020u; });
        AddImage(2, 24, 24, [](int x, int y) {
            const bool edge = x < 6 || y < 6 || x >= 18 || y >= 18;
            return edge ? 0xFFE0E0E0u : 0xFF404040u;
        });
        AddImage(3, 8, 8, [](int, int) { return 0xFFFF0000u; });
        AddImage(
            4, 8, 8, [](int, int) { return 0xFF00FF00u; }, 2, 1);
        AddImage(5, 8, 8, [](int, int) { return 0xFF0000FFu; });
    }

    void TearDown() override
    {
        Root.reset();
        Router.reset();
        Manager.reset();
        Images.Entries.clear();
        CanvasFixture::TearDown();
    }

    // A window manager, and with it a fresh toolkit state, on the fixture's surface.
    void FreshManager()
    {
        Router.reset();
        Manager = std::make_unique<TDWinManager>();
        Manager->SetScreenSize(160, 120);
        Manager->SetCreateAsChild(true);
        Manager->SetTickSource(&FakeTick);
        Router = std::make_unique<TInputRouter>(*Manager);
        if (Root)
            Root->SetManager(Manager.get());
        Router->SetPanelSize(160, 120);
    }

    void AddImage(int32_t index, int32_t w, int32_t h, const std::function<uint32_t(int, int)>& argb, int32_t px = 0,
                  int32_t py = 0)
    {
        Images.Entries[index] = TTestImages::TEntry {MakeTexture(w, h, D3DFMT_A8R8G8B8, argb), px, py};
    }

    template<class T = TTestWindow>
    T* Make(TComponent* owner, const std::string& name, int32_t left, int32_t top, int32_t width, int32_t height)
    {
        T* c = CreateControl<T>(owner != nullptr ? owner : Root.get());
        c->Name = name;
        c->SetLeft(left);
        c->SetTop(top);
        c->SetWidth(width);
        c->SetHeight(height);
        c->SetImageLib(TImageLib::Jpk_NewopUI);
        c->OnGetImageLib = [this](int32_t index) { return index == 1 ? &Images : nullptr; };
        return c;
    }

    // Records the named events of a control into Log as "Name:Event".
    void Watch(TDControl* c)
    {
        const std::string n = c->Name;
        c->OnMouseDown = [this, n](TDControl*, TMouseButton, TShiftState s, int32_t x, int32_t y) {
            Log.push_back(n + ":MouseDown" + ((s & ssDouble) ? "+double" : "") + "(" + std::to_string(x) + "," +
                          std::to_string(y) + ")");
        };
        c->OnMouseUp = [this, n](TDControl*, TMouseButton, TShiftState, int32_t x, int32_t y) {
            Log.push_back(n + ":MouseUp(" + std::to_string(x) + "," + std::to_string(y) + ")");
        };
        c->OnClick = [this, n](TDControl*, int32_t x, int32_t y) {
            Log.push_back(n + ":Click(" + std::to_string(x) + "," + std::to_string(y) + ")");
        };
        c->OnDblClick = [this, n](TDControl*) { Log.push_back(n + ":DblClick"); };
        c->OnKeyDown = [this, n](TDControl*, uint16_t& k, TShiftState) {
            Log.push_back(n + ":KeyDown(" + std::to_string(k) + ")");
        };
        c->OnKeyUp = [this, n](TDControl*, uint16_t& k, TShiftState) {
            Log.push_back(n + ":KeyUp(" + std::to_string(k) + ")");
        };
        c->OnKeyPress = [this, n](TDControl*, char& k) {
            Log.push_back(n + ":KeyPress(" + std::to_string(static_cast<uint8_t>(k)) + ")");
        };
        c->OnEnter = [this, n](TDControl*) { Log.push_back(n + ":Enter"); };
        c->OnLeave = [this, n](TDControl*) { Log.push_back(n + ":Leave"); };
    }

    // A left press at the widget's point and a release at (UpX, UpY), with the widget enabled or
    // not, and what it logs: its click sound and click.
    struct TClickCase {
        int32_t UpX, UpY;
        bool Enabled;
        std::vector<std::string> Expected;
    };
    // Plays the cases through the host on a clickable widget (label, image): it shows pressed only
    // while enabled, logs each case's sound and click, and lets go of the capture on release.
    template<class T> void ExpectHostClicks(T* c, int32_t x, int32_t y, const std::vector<TClickCase>& cases)
    {
        c->OnClick = [this](TDControl*, int32_t cx, int32_t cy) {
            Log.push_back("Click(" + std::to_string(cx) + "," + std::to_string(cy) + ")");
        };
        c->OnClickSound = [this](TDControl*, TClickSound s) { Log.push_back("Sound(" + std::to_string(int(s)) + ")"); };
        PaintFrame();
        for (const TClickCase& k : cases) {
            Log.clear();
            c->SetEnabled(k.Enabled);
            Router->MousePressed(TMouseButton::mbLeft, ssLeft, x, y, false);
            EXPECT_EQ(c->Pressed, k.Enabled);
            Router->MouseReleased(TMouseButton::mbLeft, 0, k.UpX, k.UpY);
            EXPECT_EQ(Log, k.Expected) << k.UpX << " " << k.Enabled;
            EXPECT_EQ(Manager->Capture(), nullptr);
            EXPECT_FALSE(c->Pressed);
        }
    }

    // One frame: clear, the window manager's paint of the whole surface, present.
    void PaintFrame()
    {
        Engine->BeginScene();
        Engine->Clear(kBackdrop);
        Manager->DirectPaint(*Canvas, TRect {0, 0, Engine->Width(), Engine->Height()});
        Engine->EndScene();
    }

    // Compares the frame with tests/golden/<name>.png; a mismatch writes the actual frame and a
    // difference picture into the build folder. UIFORGE_UPDATE_GOLDEN=1 rewrites the golden.
    void ExpectGolden(const std::string& name)
    {
        namespace fs = std::filesystem;
        const fs::path golden = fs::path(SUITE_SOURCE_DIR) / "tests" / "golden" / (name + ".png");
        const std::vector<uint32_t> actual = Engine->CopyFrame();
        const int32_t w = Engine->Width(), h = Engine->Height();
        const char* update = std::getenv("UIFORGE_UPDATE_GOLDEN");
        if (update != nullptr && std::string(update) == "1") {
            ASSERT_TRUE(WritePngFile(golden.string(), actual.data(), w, h, w)) << golden;
            std::fprintf(stderr, "golden rewritten: %s\n", golden.string().c_str());
            return;
        }
        const fs::path outDir = fs::path(SUITE_BINARY_DIR) / "golden_out";
        fs::create_directories(outDir);
        const fs::path actualPath = outDir / (name + ".actual.png");
        std::vector<uint32_t> expected;
        int32_t ew = 0, eh = 0;
        if (!ReadPngFile(golden.string(), expected, ew, eh) || ew != w || eh != h) {
            WritePngFile(actualPath.string(), actual.data(), w, h, w);
            FAIL() << "no usable golden image " << golden << "; actual frame written to " << actualPath;
        }
        std::vector<uint32_t> diff(actual.size());
        int mismatches = 0;
        for (size_t i = 0; i < actual.size(); ++i) {
            mismatches += actual[i] != expected[i];
            diff[i] = actual[i] != expected[i] ? 0xFFFF0000u : 0xFF000000u | ((actual[i] >> 2) & 0x003F3F3Fu);
        }
        if (mismatches > 0) {
            WritePngFile(actualPath.string(), actual.data(), w, h, w);
            const fs::path diffPath = outDir / (name + ".diff.png");
            WritePngFile(diffPath.string(), diff.data(), w, h, w);
            ADD_FAILURE() << mismatches << " pixels differ from " << golden << "; see " << actualPath << " and "
                          << diffPath;
        }
    }

    static uint32_t FakeTick() { return gFakeTick; }
    static inline uint32_t gFakeTick = 0;
    static constexpr uint32_t kBackdrop = 0xFF177CB0;

    TTestImages Images;
    std::unique_ptr<TDWinManager> Manager;
    std::unique_ptr<TInputRouter> Router;
    std::unique_ptr<TControlOwner> Root;
    std::vector<std::string> Log;
};

// A clipboard in memory that can be made to fail, as a busy system clipboard does.
class TFakeClipboard : public TClipboardPort {
public:
    void SetText(const std::string& text) override
    {
        if (Fail)
            throw std::runtime_error("busy");
        Text = text;
    }
    std::string GetText() override
    {
        if (Fail)
            throw std::runtime_error("busy");
        return Text;
    }
    std::string Text;
    bool Fail = false;
};

// The widget fixture with the fake clipboard installed, for the text fields' key scripts.
class ClipboardFixture : public WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        Manager->SetClipboardPort(&Clipboard);
    }
    void TearDown() override
    {
        Manager->SetClipboardPort(nullptr);
        WidgetFixture::TearDown();
    }

    TFakeClipboard Clipboard;
};

} // namespace uiforge::test
