// Start-up as a user sees it: a process from exec until its main window is
// shown, against the least Qt Widgets program that shows one window. Both run
// offscreen from a folder of their own and end once the window is shown.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A program folder: the executable and the shipped languages beside it.
QString installInto(const QTemporaryDir& dir, const QString& program)
{
    const QString target = dir.filePath(QFileInfo(program).fileName());
    QFile::copy(program, target);
    QDir().mkpath(dir.filePath(QStringLiteral("LANGUAGE")));
    for (const QString& f : QDir(QStringLiteral(KELVAN_LANGUAGE_DIR)).entryList(QDir::Files))
        QFile::copy(QStringLiteral(KELVAN_LANGUAGE_DIR "/") + f, dir.filePath(QStringLiteral("LANGUAGE/") + f));
    return target;
}

void runUntilShown(benchmark::State& state, const QString& program)
{
    QTemporaryDir dir;
    const QString exe = installInto(dir, program);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KELVAN_QUIT_WHEN_SHOWN"), QStringLiteral("1"));
    for (auto _ : state) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        p.start(exe, {});
        if (!p.waitForFinished(30000) || p.exitCode() != 0) {
            state.SkipWithError("the program did not end by itself");
            break;
        }
    }
}

void BM_StartUpProcess(benchmark::State& state)
{
    runUntilShown(state, QStringLiteral(KELVAN_PROGRAM));
}
BENCHMARK(BM_StartUpProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Floor_EmptyWindowProcess(benchmark::State& state)
{
    runUntilShown(state, QStringLiteral(KELVAN_EMPTY_WINDOW));
}
BENCHMARK(BM_Floor_EmptyWindowProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
