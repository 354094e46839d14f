// Start-up until the main window is shown with every window created, against
// its floor: showing an empty Qt window.
#include "app/Forms.h"
#include "gui/MainWindow.h"
#include "core/Conversions.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace {

void BM_StartUp(benchmark::State& state)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        resetSharedState();
        createForms(dir.path());
        Forms.KelvaneFirmWare->show();
        QApplication::processEvents();
        state.PauseTiming();
        Forms.KelvaneFirmWare->hide();
        destroyForms();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUp)->unit(benchmark::kMillisecond);

void BM_Floor_EmptyWindowShown(benchmark::State& state)
{
    for (auto _ : state) {
        auto* w = new QWidget;
        w->resize(694, 440);
        w->show();
        QApplication::processEvents();
        state.PauseTiming();
        delete w;
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Floor_EmptyWindowShown)->unit(benchmark::kMillisecond);

}  // namespace
