// A tree of 2,530 controls (10 top windows, nested 4 deep: window, 4 groups, 7 panels each, 6
// leaves each; of each panel's leaves one is a captioned push button and one a scroll bar with its
// three parts, which add 840 controls; besides, every widget class at least once per window, 690
// controls: the "controls" counter reports the count) on a 1024 x 768 surface: full paint of a
// frame, hit testing of 10,000 pointer positions through the window manager, and a design-mode
// drag (press, 100 moves, release).
// The paint benchmark also paints the same frame through an engine that draws nothing and
// reports the time spent outside the engine's own drawing as a share of the frame.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "designer/render/dx_canvas.h"
#include "designer/render/dx_texture.h"
#include "designer/render/hge_utils.h"
#include "designer/render/soft_engine.h"
#include "designer/widgets/d_bottom_windows.h"
#include "designer/widgets/d_blood.h"
#include "designer/widgets/d_button.h"
#include "designer/widgets/d_check_box.h"
#include "designer/widgets/d_combo_box.h"
#include "designer/widgets/d_control.h"
#include "designer/widgets/d_progress_bar.h"
#include "designer/widgets/d_grid.h"
#include "designer/widgets/d_image.h"
#include "designer/widgets/d_memo_notice.h"
#include "designer/widgets/d_page_control.h"
#include "designer/widgets/d_sel_chr_info.h"
#include "designer/widgets/d_up_down.h"
#include "designer/widgets/d_win_manager.h"
#include "designer/widgets/d_window.h"
#include "designer/widgets/d_window_slice.h"
#include "designer/widgets/design_mode.h"
#include "designer/widgets/image_source.h"

namespace {

using namespace uiforge;

// One surface size serves the manager, both engines and the full-frame clip passed to DirectPaint.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// The soft engine with the drawing (scene, clear, quads, lines, shapes) taken out: what is left is
// the toolkit's and the canvas's work.
class TNullDrawEngine : public TSoftEngine {
public:
    using TSoftEngine::TSoftEngine;
    // Each drawing call returns at once. BeginScene still reports success, so the paint path runs
    // just as it does with the real engine.
    void RenderQuad(const THGEQuad&) override {}
    void RenderLine(uint32_t, uint32_t, float, float, float, float, int32_t) override {}
    void RenderShape(const TPointF*, const uint32_t*, bool, int32_t) override {}
    bool BeginScene(TEngineTexture*) override { return true; }
    void Clear(uint32_t) override {}
    void Flush() override {}
    void EndScene() override {}
};

class TImages : public TImageSource {
public:
    // Offsets are always zero. A negative or out-of-range index yields nullptr rather than a
    // texture.
    TDXTexture* GetCachedImage(int32_t index, int32_t& px, int32_t& py) override
    {
        px = py = 0;
        return index >= 0 && static_cast<size_t>(index) < Textures.size() ? Textures[index].get() : nullptr;
    }
    // Filled by TScene with four textures, indexes 0 to 3, which match the face indexes given to
    // windows, groups, panels and leaves.
    std::vector<std::unique_ptr<TDXImageTexture>> Textures;
};

// A window-like widget as the widget classes paint: face cut to its clip rectangle, animation
// layers, children, design overlay; it drags freely in design mode.
class TBenchWidget : public TDControl {
public:
    explicit TBenchWidget(TComponent* owner) : TDControl(owner) { SetPressRule(TPressRule::Held); }
    bool IsWindowClass() const override { return true; }
    TDragRule DragRule() const override { return TDragRule::Free; }
    // The order sets the layering. Images are resolved and ClipRect updated before the face is
    // drawn through it; children then paint in list order, so later ones cover earlier ones; the
    // design overlay comes last, over the children.
    void DirectPaint(TDXDrawCanvas& canvas, const TRect& clip) override
    {
        TDispatchScope scope(*this);
        ResolveImages();
        UpdateClipRect();
        if (Images != nullptr) {
            if (TDXTexture* face = Images->GetImage(FaceIndex)) {
                canvas.Texture()->DrawClip(ToScreenX(Left), ToScreenY(Top), face->GetClientRect(), face, true,
                                           ClipRect);
            }
        }
        DrawAniImage(canvas);
        for (size_t i = 0; i < Children.size(); ++i) {
            // A hidden child is skipped together with its whole subtree.
            if (Children[i]->Visible)
                Children[i]->DirectPaint(canvas, clip);
        }
        PaintDesignOverlay(canvas);
    }
};

struct TScene {
    explicit TScene(bool drawing)
    {
        Manager = std::make_unique<TDWinManager>(); // and with it a fresh toolkit state
        Manager->SetScreenSize(kWidth, kHeight);
        Manager->SetCreateAsChild(true);
        // Both engines have the same size, so the drawing and non-drawing scenes paint identical
        // frames.
        Engine = drawing ? std::make_unique<TSoftEngine>(kWidth, kHeight)
                         : std::make_unique<TNullDrawEngine>(kWidth, kHeight);
        // The texture unit is attached before the canvas and textures are created on it. The
        // destructor detaches it before the engine goes.
        Textures.AttachTextureEngine(Engine.get());
        Canvas = std::make_unique<TDXDrawCanvas>(Textures, nullptr);
        // Sizes for indexes 0 to 3: window 300x220, group 140x100, panel 60x40 and leaf 24x24, the
        // same as the control sizes built below.
        const int sizes[][2] = {{300, 220}, {140, 100}, {60, 40}, {24, 24}};
        for (int i = 0; i < 4; ++i) {
            auto t = std::make_unique<TDXImageTexture>(Canvas.get());
            const int w = sizes[i][0], h = sizes[i][1];
            t->SetSize(TPoint {w, h});
            t->SetPatternSize(TPoint {w, h});
            t->SetFormat(D3DFMT_A8R8G8B8);
            t->SetActive(true);
            TLockInfo info;
            if (t->Lock(0, info)) {
                for (int y = 0; y < h; ++y) {
                    for (int x = 0; x < w; ++x) {
                        // Pixels where (x + y) % 11 == 0 are fully transparent, giving diagonal
                        // holes. The rest carry alpha 0xE0.
                        const bool clear = (x + y) % 11 == 0;
                        // Rows advance by info.Pitch, not w * 4, because the locked row stride may
                        // be wider than the image.
                        PackPixel(info.Bits + y * info.Pitch + x * 4, info.FormatIndex,
                                  clear ? 0u : 0xE0000000u | uint32_t(x * 40 + i * 60) << 8 | uint32_t(y * 3));
                    }
                }
                t->Unlock();
            }
            Images.Textures.push_back(std::move(t));
        }
        Root = std::make_unique<TControlOwner>(Manager.get());
        // Ten windows are laid out in 5 columns and 2 rows. For example, w = 7 sits at x = 30 + 2
        // * 190 = 410, y = 40 + 330 = 370.
        for (int w = 0; w < 10; ++w) {
            TDControl* window = Add<TDWindow>(nullptr, 30 + (w % 5) * 190, 40 + (w / 5) * 330, 300, 220, 0);
            for (int g = 0; g < 4; ++g) {
                // Four groups form a 2x2 grid inside each window. For example, g = 3 sits at 154,
                // 112.
                TDControl* group = Add(window, 8 + (g % 2) * 146, 8 + (g / 2) * 104, 140, 100, 1);
                Set(*Add<TDWindowSlice>(group, 0, 0, 140, 100, 3), TDControlFields::SliceL, 6);
                Add<TDBotWindow>(group, 100, 60, 40, 40, 3);
                Add<TDImage>(group, 110, 4, 24, 24, 3)->ImageVal1->ImageIdx = 3;
                Add<TDCheckBox>(group, 110, 30, 24, 24, 3)->SetCaption("On");
                Set(*Add<TDGrid>(group, 96, 60, 40, 36, 3), TDGridFields::ColWidth, 8);
                Add<TDComboBox>(group, 4, 80, 60, 16, 3)->SetItem({"one", "two"});
                Add<TDMemo>(group, 70, 70, 60, 28, 3)->Lines().Add("memo text that wraps");
                Add<TDMemoNotice>(group, 4, 64, 60, 14, 3)->Lines().Add("notice");
                for (int p = 0; p < 7; ++p) {
                    // Seven panels are placed in 3 columns. For example, p = 5 sits at x = 4 + 2 *
                    // 44 = 92, y = 4 + 30 = 34, and the panels overlap.
                    TDControl* panel = Add(group, 4 + (p % 3) * 44, 4 + (p / 3) * 30, 60, 40, 2);
                    // Four plain leaves are placed three to a row. For example, l = 3 sits at 2,
                    // 20.
                    for (int l = 0; l < 4; ++l)
                        Add(panel, 2 + (l % 3) * 19, 2 + (l / 3) * 18, 24, 24, 3);
                    auto* button = Add<TDButton>(panel, 21, 20, 24, 18, 3);
                    Set(*button, TDControlFields::MoveIndex, 3);
                    Set(*button, TDControlFields::DownIndex, 3);
                    Set(*button, TDButtonFields::ShowCaption, true);
                    button->SetCaption("OK");
                    auto* bar = Add<TDUpDown>(panel, 42, 0, 14, 40, 2);
                    // Each of the bar's three parts takes the bar's image library and callback,
                    // face 3, and a 12x8 size.
                    for (TDButton* part : {bar->UpButton(), bar->DownButton(), bar->MoveButton()}) {
                        part->SetImageLib(bar->ImageLib);
                        part->OnGetImageLib = bar->OnGetImageLib;
                        Set(*part, TDControlFields::FaceIndex, 3);
                        part->SetWidth(12);
                        part->SetHeight(8);
                    }
                    bar->SetMaxPosition(20);
                    bar->SetPosition(p);
                    // The callback reports position p out of a maximum of 7, so the seven panels
                    // show different fill levels.
                    Add<TDProgressBar>(panel, 0, 30, 60, 8, 2)->BackCallProBar = [p](int64_t& v, int64_t& m) {
                        v = p;
                        m = 7;
                        return true;
                    };
                }
            }
            Add<TDPageControl>(window, 150, 196, 120, 20, 3)->SetTabCount(3);
            Add<TDSelChrInfo>(window, 8, 196, 70, 20, 3);
            Add<TDBloodCell>(window, 90, 196, 20, 20, 3)->BackCallHPMP =
                [](int64_t& a, int64_t& b, int64_t& c, int64_t& d) { return a = 1, b = 2, c = 1, d = 3, true; };
            Add<TDBlood>(window, 114, 196, 30, 10, 3)->SetFMax(2);
            // Controls are reached for painting and pointer input through the windows registered
            // here.
            Manager->AddWindow(window, true);
        }
    }
    // The explicit order frees the controls through Root before the manager, and the textures
    // before the canvas they were made on. It then detaches the texture unit before the engine is
    // destroyed.
    ~TScene()
    {
        Root.reset();
        Manager.reset();
        Images.Textures.clear();
        Canvas.reset();
        Textures.DetachTextureEngine();
        Engine.reset();
    }

    // A null parent puts the control under Root. Clipping is turned on only for faces 0 and 1
    // (windows and groups). The image callback answers only for library index 1 and otherwise
    // gives nullptr. Count tallies every control created here, which feeds the "controls" counter.
    template<class T = TBenchWidget> T* Add(TDControl* parent, int x, int y, int w, int h, int face)
    {
        auto* c = CreateControl<T>(parent != nullptr ? static_cast<TComponent*>(parent) : Root.get());
        c->SetLeft(x);
        c->SetTop(y);
        c->SetWidth(w);
        c->SetHeight(h);
        Set(*c, TDControlFields::FaceIndex, face);
        c->SetImageLib(TImageLib::Jpk_NewopUI);
        // The lambda captures this, so no control may outlive the scene; the destructor order
        // above keeps that true.
        c->OnGetImageLib = [this](int32_t index) { return index == 1 ? &Images : nullptr; };
        Set(*c, TDControlFields::IsClip, face < 2);
        ++Count;
        return c;
    }

    // Each frame is cleared to one colour before the manager paints the whole surface.
    void Paint()
    {
        Engine->BeginScene();
        Engine->Clear(0xFF177CB0);
        Manager->DirectPaint(*Canvas, TRect {0, 0, kWidth, kHeight});
        Engine->EndScene();
    }

    std::unique_ptr<TSoftEngine> Engine;
    TTextureUnit Textures;
    std::unique_ptr<TDXDrawCanvas> Canvas;
    TImages Images;
    std::unique_ptr<TControlOwner> Root;
    std::unique_ptr<TDWinManager> Manager;
    int Count = 0;
};

double SecondsPerPaint(TScene& scene, int rounds)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
        scene.Paint();
    // Returns the mean wall time of one paint over `rounds` frames.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
}

void BM_FullPaint(benchmark::State& state)
{
    TScene scene(true);
    scene.Manager->SetDesignMode(state.range(0) != 0);
    for (auto _ : state)
        scene.Paint();
    // The same frame with and without the engine's drawing, measured side by side.
    const double whole = SecondsPerPaint(scene, 20);
    // The second scene is built separately with the non-drawing engine and the same design mode,
    // so both frames run the same toolkit path.
    TScene bare(false);
    bare.Manager->SetDesignMode(state.range(0) != 0);
    const double outside = SecondsPerPaint(bare, 20);
    state.counters["controls"] = scene.Count;
    // This is the share of the frame spent outside engine drawing. For example, 3 ms of a 12 ms
    // frame gives 25.
    state.counters["outside_engine_pct"] = 100.0 * outside / whole;
}
BENCHMARK(BM_FullPaint)->Arg(0)->Arg(1)->ArgName("design")->Unit(benchmark::kMillisecond);

void BM_HitTest10000(benchmark::State& state)
{
    TScene scene(true);
    scene.Paint(); // clip rectangles of the frame
    // The fixed seed gives the same 10,000 points on every run. The modulo keeps each point on the
    // surface.
    std::mt19937 random(7);
    std::vector<std::pair<int, int>> points(10000);
    for (auto& p : points)
        p = {int(random() % kWidth), int(random() % kHeight)};
    // The results of MouseMove are summed across all iterations and passed to DoNotOptimize, so
    // the calls are not dropped.
    int hits = 0;
    for (auto _ : state) {
        for (const auto& [x, y] : points)
            hits += scene.Manager->MouseMove(0, x, y);
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * int64_t(points.size()));
}
BENCHMARK(BM_HitTest10000)->Unit(benchmark::kMillisecond);

void BM_DesignDrag(benchmark::State& state)
{
    TScene scene(true);
    scene.Manager->SetDesignMode(true);
    scene.Paint();
    int step = 0;
    for (auto _ : state) {
        // A leaf of the third window: press, 100 moves, release.
        int x = 430, y = 70;
        scene.Manager->MouseDown(TMouseButton::mbLeft, ssLeft, x, y);
        for (int i = 0; i < 100; ++i) {
            // Moves alternate -1 and +1, so x swings between 429 and 430. Because 100 is even,
            // each drag ends on the press point, and every round starts from the same state.
            x += (step++ & 1) ? 1 : -1;
            scene.Manager->MouseMove(ssLeft, x, y);
        }
        // The click is sent before the release, as part of the sequence being timed.
        scene.Manager->Click(x, y);
        scene.Manager->MouseUp(TMouseButton::mbLeft, 0, x, y);
    }
    // 103 events per round: one press, 100 moves, one click and one release.
    state.SetItemsProcessed(state.iterations() * 103);
}
BENCHMARK(BM_DesignDrag)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
