// The heavy paths with a full project (512 variables, 512 input and 512
// output items), each beside the floor of the same work: pugixml alone
// parsing or saving the same XML, writing the same bytes with their CRC.
#include "core/comm/ParGenDocument.h"
#include "core/Conversions.h"
#include "core/strings/StringTable.h"
#include "core/iolink/IOLinkSlaveDocument.h"
#include "gui/iolink/IoLinkDialog.h"
#include "core/output/IoddGenerator.h"
#include "core/output/BankCompiler.h"
#include "platform/os/Files.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <zlib.h>

namespace {

QStringList pdRow(int i)
{
    return {QStringLiteral("Y"),
            QStringLiteral("Item %1").arg(i),
            QStringLiteral("8"),
            QStringLiteral("0,5"),
            QStringLiteral("0"),
            QStringLiteral("1000"),
            QString::number(i),
            QStringLiteral("0"),
            QStringLiteral("Process data item"),
            QStringLiteral("PD%1").arg(i)};
}

QStringList varRow(int i)
{
    return {QStringLiteral("Y"),          QString::number(60 + i),    QStringLiteral("Variable %1").arg(i),
            QStringLiteral("Read Write"), QStringLiteral("8"),        QStringLiteral("1.5"),
            QStringLiteral("0"),          QStringLiteral("1000"),     QStringLiteral("0"),
            QString::number(512 + i),     QStringLiteral("0"),        QString::number(512 + i),
            QStringLiteral("0"),          QStringLiteral("Variable"), QStringLiteral("V%1").arg(i)};
}

// A full, valid project in a fresh program folder.
struct FullProject {
    QTemporaryDir exe;
    QString project;
    FullProject()
    {
        resetSharedState();
        setExeDir(exe.path());
        for (const QString& d : {MasterDir, ProjectsDir, LanguageDir, IoddDir})
            QDir().mkpath(d);
        project = ProjectsDir + QStringLiteral("/Full");
        QDir().mkpath(project + QStringLiteral("/bin"));
        ActiveProjectName = QStringLiteral("Full");
        ActiveProjectDir = project;
        setDocumentPaths();
        fillDefaultStrings();
        IOLinkSlaveTables t;
        for (int i = 0; i < 512; ++i) {
            t.variables << varRow(i);
            t.input << pdRow(i);
            t.output << pdRow(i);
        }
        writeIOLinkSlave(IOLinkSlaveFile, t);
        writeParGen(ParGenFile, ParGenDocument::defaults());
        for (const char* img : {"Talvex-pic.png", "Talvex-icon.png", "Talvex-logo.png"})
            QFile::copy(QStringLiteral(KELVAN_IODD_IMAGES) + QLatin1Char('/') + QLatin1String(img),
                        IoddDir + QLatin1Char('/') + QLatin1String(img));
    }
};

void BM_IOLinkSlaveShownFull(benchmark::State& state)
{
    FullProject p;
    IoLinkDialog w;
    for (auto _ : state) {
        w.loadDocument();
        w.show();
        QApplication::processEvents();
        state.PauseTiming();
        w.hide();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_IOLinkSlaveShownFull)->unit(benchmark::kMillisecond);

void BM_Floor_PugixmlParseFull(benchmark::State& state)
{
    FullProject p;
    const QByteArray bytes = Files::readAll(IOLinkSlaveFile);
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size())));
    }
}
BENCHMARK(BM_Floor_PugixmlParseFull)->unit(benchmark::kMillisecond);

void BM_IOLinkSlaveOkFull(benchmark::State& state)
{
    FullProject p;
    IoLinkDialog w;
    w.loadDocument();
    w.show();
    QApplication::processEvents();
    for (auto _ : state) {
        w.accept_None();
        state.PauseTiming();
        w.show();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_IOLinkSlaveOkFull)->unit(benchmark::kMillisecond);

void BM_Floor_PugixmlParseAndSaveFull(benchmark::State& state)
{
    FullProject p;
    const QByteArray bytes = Files::readAll(IOLinkSlaveFile);
    const std::string out = (p.project + QStringLiteral("/floor.xml")).toStdString();
    for (auto _ : state) {
        pugi::xml_document doc;
        doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()));
        doc.save_file(out.c_str(), "", pugi::format_raw | pugi::format_no_declaration);
    }
}
BENCHMARK(BM_Floor_PugixmlParseAndSaveFull)->unit(benchmark::kMillisecond);

void BM_CompileAndSaveBanksFull(benchmark::State& state)
{
    FullProject p;
    for (auto _ : state) {
        compileBankFiles();
        saveBankFiles();
    }
}
BENCHMARK(BM_CompileAndSaveBanksFull)->unit(benchmark::kMillisecond);

// Writing bytes of the same sizes, with their CRC, the way the program
// writes files (atomic replace).
void writeFloor(benchmark::State& state, const QList<QByteArray>& files, const QString& dir)
{
    for (auto _ : state) {
        int n = 0;
        for (const QByteArray& f : files) {
            benchmark::DoNotOptimize(
                crc32(0L, reinterpret_cast<const Bytef*>(f.constData()), static_cast<uInt>(f.size())));
            Files::writeAtomic(dir + QStringLiteral("/floor%1.bin").arg(n++), f);
        }
    }
}

void BM_Floor_WriteBankBytes(benchmark::State& state)
{
    FullProject p;
    compileBankFiles();
    writeFloor(state, {bank1Image(), bank2Image()}, p.project);
}
BENCHMARK(BM_Floor_WriteBankBytes)->unit(benchmark::kMillisecond);

void BM_IoddRunFull(benchmark::State& state)
{
    FullProject p;
    const QString out = p.project + QStringLiteral("/out");
    QDir().mkpath(out);
    for (auto _ : state)
        benchmark::DoNotOptimize(generateIoddFiles(p.project, IoddDir, out, QDate(2026, 12, 12)));
}
BENCHMARK(BM_IoddRunFull)->unit(benchmark::kMillisecond);

void BM_Floor_WriteIoddBytes(benchmark::State& state)
{
    FullProject p;
    const QString out = p.project + QStringLiteral("/out");
    QDir().mkpath(out);
    const IoddResult r = generateIoddFiles(p.project, IoddDir, out, QDate(2026, 12, 12));
    writeFloor(state, {Files::readAll(r.ioddFile), Files::readAll(r.archiveFile)}, p.project);
}
BENCHMARK(BM_Floor_WriteIoddBytes)->unit(benchmark::kMillisecond);

}  // namespace
