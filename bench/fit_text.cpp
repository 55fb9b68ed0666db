// Fitting a peer's text for a tooltip and for a box with its details open, on an 800x600 screen, for
// texts of 64 KiB and of 16 MiB (the fetch cap): one word, words, short lines. The fitting lays out
// only what a screen shows, so the 16 MiB text should cost no more than twice the 64 KiB one, and
// stay under 100 ms.
#include "common/ui/box_fit.h"
#include "common/ui/plain_tip.h"
#include "common/ui/program_font.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTemporaryFile>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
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
