// Fitting a peer's text for a tooltip and for a box with its details open, on an 800x600 screen, for
// texts of 64 KiB and of 16 MiB (the fetch cap): one word, words, short lines. The fitting lays out
// only what a screen shows, so the 16 MiB text should cost no more than twice the 64 KiB one, and
// stay under 100 ms. And the generator dialog filled from a version answer that names 1.4 million
// kernels (12.6 MB, under the 16 MiB fetch cap), its kernel drop-down opened and drawn: it should
// answer within a second and not grow with names nobody can see; so should it for the most names it
// takes, each as long as the fetch cap lets them be.
#include "common/ui/box_fit.h"
#include "common/ui/plain_tip.h"
#include "common/ui/program_font.h"
#include "launcher/configurator/launcher_generation.h"
#include "launcher/configurator/ui/build_login_dlg.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMessageBox>
#include <QTemporaryFile>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

namespace {

enum Kind { kOneWord, kWords, kShortLines };
const char* const kKindNames[] = {"one word", "words", "short lines"};

// The text of `chars` characters of a kind; built once.
const QString& Text(int kind, qsizetype chars)
{
    static std::map<std::pair<int, qsizetype>, QString> made;
    QString& text = made[{kind, chars}];
    if (text.isEmpty()) {
        const QString unit = kind == kOneWord ? QStringLiteral("1234567890")
                             : kind == kWords ? QStringLiteral("version 10 ")
                                              : QStringLiteral("1.0.0.1\n");
        text = unit.repeated(chars / unit.size() + 1).left(chars);
    }
    return text;
}

void BM_Tooltip(benchmark::State& state)
{
    const QString& text = Text(static_cast<int>(state.range(0)), state.range(1));
    for (auto _ : state)
        benchmark::DoNotOptimize(common::PlainTip(text));
    state.SetLabel(kKindNames[state.range(0)]);
}

// The box as a prompter shows it, its details pane opened by its button and drawn once.
void BM_BoxWithDetails(benchmark::State& state)
{
    const QString& text = Text(static_cast<int>(state.range(0)), state.range(1));
    for (auto _ : state) {
        QMessageBox box(QMessageBox::Information, QStringLiteral("提示信息"), QString(), QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        box.setText(text);
        common::FitBoxText(box);
        box.show();
        for (QAbstractButton* b : box.buttons())
            if (box.buttonRole(b) == QMessageBox::ActionRole)
                b->click();
        QApplication::processEvents();
        if (auto* edit = box.findChild<QTextEdit*>())
            benchmark::DoNotOptimize(edit->viewport()->grab());
        benchmark::DoNotOptimize(box.grab());
    }
    state.SetLabel(kKindNames[state.range(0)]);
}

void Sizes(benchmark::internal::Benchmark* b)
{
    for (int kind : {kOneWord, kWords, kShortLines})
        for (qsizetype chars : {qsizetype(64) << 10, qsizetype(16) << 20})
            b->Args({kind, chars});
    b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_Tooltip)->Apply(Sizes);
BENCHMARK(BM_BoxWithDetails)->Apply(Sizes);

// A version answer of the plain edition whose kernel list names `count` kernels of `chars` digits
// each.
const std::string& KernelAnswer(std::int64_t count, std::int64_t chars)
{
    static std::map<std::pair<std::int64_t, std::int64_t>, std::string> made;
    std::string& body = made[{count, chars}];
    if (body.empty()) {
        body = R"({"version2":"2.0","build2":"b/","resVer2":"r","resURL-sole-pc":"http://cdn/","suffix-sole-pc":[)";
        for (std::int64_t i = 0; i < count; ++i) {
            std::string name = std::to_string(i);
            name.insert(0, static_cast<std::size_t>(std::max<std::int64_t>(0, chars - std::ssize(name))), '0');
            body += (i ? ",\"" : "\"") + name + "\"";
        }
        body += "]}";
    }
    return body;
}

// The generator dialog shown, the version answer arriving, and the kernel drop-down opened and
// drawn, as the operator opens it.
void BM_GeneratorKernelList(benchmark::State& state)
{
    using namespace launchsmith;
    const std::string& body = KernelAnswer(state.range(0), state.range(1));
    TMakerState makerState;
    makerState.SetProgramDir(QDir::tempPath().toStdString());
    THttpRequests requests;
    TDownloader downloads(makerState.ProgramDir(), [](std::function<void()>) {});
    TGenerationDeps deps {makerState, requests, downloads};
    deps.TickMs = [] { return std::int64_t {0}; };
    deps.UnixSeconds = [] { return std::int64_t {1700000000}; };
    for (auto _ : state) {
        TLauncherGeneration generation(deps);
        TFormBuildLogin dlg(generation);
        dlg.Prepare(); // no loop runs its request: the answer is handed over below
        dlg.show();
        QApplication::processEvents();
        generation.VersionsAnswered(body, 200);
        auto* kernels = dlg.findChild<QComboBox*>("RzComboBox1");
        kernels->showPopup();
        QApplication::processEvents();
        benchmark::DoNotOptimize(kernels->view()->window()->grab());
        kernels->hidePopup();
        benchmark::DoNotOptimize(dlg.grab());
        state.counters["items"] = kernels->count();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(body.size()));
}
// 1.4 million names of six digits (12.6 MB), and the most names the generator takes, each as long
// as the fetch cap lets them be.
BENCHMARK(BM_GeneratorKernelList)
    ->Args({1400000, 6})
    ->Args({static_cast<std::int64_t>(launchsmith::kMaxKernelNames), 16000})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform with one screen of 800x600, as the smallest screen the windows meet.
    QTemporaryFile screen;
    if (!screen.open())
        return 1;
    screen.write(
        R"({"screens":[{"name":"Screen800x600","x":0,"y":0,"width":800,"height":600,"logicalDpi":96,"dpr":1}]})");
    screen.flush();
    const QByteArray platform = "offscreen:configfile=" + screen.fileName().toLocal8Bit();
    ::setenv("QT_QPA_PLATFORM", platform.constData(), 1);
    QApplication app(argc, argv);
    common::UseProgramFont();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
