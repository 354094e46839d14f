// The heavy paths with a full project (512 variables, 512 input and 512
// output items), each beside the floor of the same work: plain Qt tables
// filled with the same cells, the same bytes written with their CRC and
// deflated, pugixml alone reading and writing the same document.
#include "core/AppContext.h"
#include "core/comm/ParGenDocument.h"
#include "core/iolink/IOLinkSlaveDocument.h"
#include "core/output/BankCompiler.h"
#include "core/output/IoddGenerator.h"
#include "gui/iolink/IoLinkDialog.h"
#include "platform/os/Files.h"
#include "platform/zip/ZipWriter.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <zlib.h>

namespace {

// One fixed date for every IODD generation, so each run produces the same document.
const QDate kDate(2026, 12, 12);

// One process-data row of ten cells; only the name, the seventh cell and the last cell depend on
// the index, so all 512 rows differ.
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

// One variable row of fifteen cells; for index 0 the second cell is 60 and the tenth and twelfth
// are 512, and for index 511 they are 571 and 1023.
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
    // Declared before ctx on purpose: members are built in declaration order, so the folder exists
    // when ctx takes its path, and ctx is destroyed before the folder is removed.
    QTemporaryDir exe;
    AppContext ctx;
    FullProject() : ctx(exe.path())
    {
        // The program folders must exist before the project is opened and files are written into
        // them.
        for (const QString& d : {ctx.folders.master, ctx.folders.projects, ctx.folders.language, ctx.folders.iodd})
            QDir().mkpath(d);
        ctx.openProject(QStringLiteral("Full"));
        QDir().mkpath(ctx.project.dir + QStringLiteral("/bin"));
        ctx.strings.fillDefaults();
        IOLinkSlaveTables t;
        // All three tables get 512 rows, the full size these benchmarks measure.
        for (int i = 0; i < 512; ++i) {
            t.variables << varRow(i);
            t.input << pdRow(i);
            t.output << pdRow(i);
        }
        writeIOLinkSlave(ctx.project.ioLinkSlaveFile(), t);
        writeParGen(ctx.project.parGenFile(), ParGenDocument::defaults());
        // The images are copied into the IODD folder, the one later passed to generateIoddFiles.
        for (const QString& img : kIoddImages)
            QFile::copy(QStringLiteral(KELVAN_IODD_IMAGES "/") + img, ctx.folders.iodd + QLatin1Char('/') + img);
    }
};

// Building, loading and showing the dialog and running the event loop are all timed, and so is its
// destruction at the end of each iteration.
void BM_IoLinkWindowShownFull(benchmark::State& state)
{
    FullProject p;
    for (auto _ : state) {
        IoLinkDialog w(p.ctx);
        w.loadDocument();
        w.show();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_IoLinkWindowShownFull)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same document parsed by pugixml into three plain tables of the same
// size, shown in tabs.
void BM_Floor_PlainTablesShownFull(benchmark::State& state)
{
    // The project and its bytes are prepared outside the loop, so only parsing and filling the
    // tables are timed.
    FullProject p;
    const QByteArray bytes = Files::readAll(p.ctx.project.ioLinkSlaveFile());
    for (auto _ : state) {
        pugi::xml_document doc;
        doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()));
        const pugi::xml_node root = doc.first_child();
        QTabWidget tabs;
        // Each table is parented to the tab widget, so it is deleted with the tabs at the end of
        // the iteration; a missing attribute reads as an empty cell.
        const auto fill = [&tabs](pugi::xml_node list, const char* const* attrs, int count) {
            auto* table = new QTableWidget(512, count, &tabs);
            int row = 0;
            // Rows stop at the end of the list or at 512, whichever comes first, so a longer list
            // never writes past the table.
            for (pugi::xml_node r = list.first_child(); r && row < 512; r = r.next_sibling(), ++row)
                for (int c = 0; c < count; ++c)
                    table->setItem(row, c, new QTableWidgetItem(QString::fromUtf8(r.attribute(attrs[c]).value())));
            tabs.addTab(table, QString::fromUtf8(list.name()));
        };
        fill(root.child("Variables"), kVariableAttrs, kVariableAttrCount);
        const pugi::xml_node pd = root.child("Process_Data");
        fill(pd.child("Process_Data_Input"), kProcessDataAttrs, kProcessDataAttrCount);
        fill(pd.child("Process_Data_Output"), kProcessDataAttrs, kProcessDataAttrCount);
        // A fixed size, so each iteration lays out the same area.
        tabs.resize(1300, 337);
        tabs.show();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_Floor_PlainTablesShownFull)->Unit(benchmark::kMillisecond)->UseRealTime();

// The dialog is built once; loading and showing it are paused in every iteration, so only the OK
// click is timed.
void BM_IoLinkWindowOkFull(benchmark::State& state)
{
    FullProject p;
    IoLinkDialog w(p.ctx);
    auto* ok = w.findChild<QPushButton*>(QStringLiteral("Btn_OK"));
    for (auto _ : state) {
        state.PauseTiming();
        w.loadDocument();
        w.show();
        QApplication::processEvents();
        state.ResumeTiming();
        ok->click();
    }
}
BENCHMARK(BM_IoLinkWindowOkFull)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Floor_PugixmlParseAndSaveFull(benchmark::State& state)
{
    FullProject p;
    const QByteArray bytes = Files::readAll(p.ctx.project.ioLinkSlaveFile());
    const std::string out = (p.ctx.project.dir + QStringLiteral("/floor.xml")).toStdString();
    for (auto _ : state) {
        pugi::xml_document doc;
        doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()));
        // Raw output without a declaration, rewritten into the same file on each iteration.
        doc.save_file(out.c_str(), "", pugi::format_raw | pugi::format_no_declaration);
    }
}
BENCHMARK(BM_Floor_PugixmlParseAndSaveFull)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CompileAndSaveBanksFull(benchmark::State& state)
{
    FullProject p;
    // Each iteration compiles the project and writes both bank files.
    for (auto _ : state)
        BankCompiler::compileAndSave(p.ctx.project);
}
BENCHMARK(BM_CompileAndSaveBanksFull)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Floor_WriteBankBytes(benchmark::State& state)
{
    FullProject p;
    // Compiled once, only to obtain the bank bytes the floor then handles.
    BankCompiler::compileAndSave(p.ctx.project);
    const QByteArray bank1 = Files::readAll(BankCompiler::bank1Path(p.ctx.project.dir));
    const QByteArray bank2 = Files::readAll(BankCompiler::bank2Path(p.ctx.project.dir));
    for (auto _ : state) {
        // Reset on every iteration, so the same two files, floor0.bin and floor1.bin, are
        // overwritten each time.
        int n = 0;
        for (const QByteArray& f : {bank1, bank2}) {
            // Keeps the CRC from being dropped as an unused result.
            benchmark::DoNotOptimize(
                crc32(0L, reinterpret_cast<const Bytef*>(f.constData()), static_cast<uInt>(f.size())));
            Files::writeAtomic(p.ctx.project.dir + QStringLiteral("/floor%1.bin").arg(n++), f);
        }
    }
}
BENCHMARK(BM_Floor_WriteBankBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_IoddRunFull(benchmark::State& state)
{
    FullProject p;
    const QString out = p.ctx.project.dir + QStringLiteral("/out");
    QDir().mkpath(out);
    // Every iteration writes a fresh generation into the same out folder.
    for (auto _ : state)
        benchmark::DoNotOptimize(generateIoddFiles(p.ctx.project.dir, p.ctx.folders.iodd, out, kDate));
}
BENCHMARK(BM_IoddRunFull)->Unit(benchmark::kMillisecond)->UseRealTime();

// The finished document's bytes: their CRC, the file written once, and the
// archive of it and the three images deflated and written.
void BM_Floor_IoddBytesCrcAndDeflate(benchmark::State& state)
{
    FullProject p;
    const QString out = p.ctx.project.dir + QStringLiteral("/out");
    QDir().mkpath(out);
    // Generated once, outside the timed loop, only for the document's bytes.
    const IoddResult r = generateIoddFiles(p.ctx.project.dir, p.ctx.folders.iodd, out, kDate);
    const QByteArray document = Files::readAll(r.ioddFile);
    const QString floorFile = p.ctx.project.dir + QStringLiteral("/floor.xml");
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            crc32(0L, reinterpret_cast<const Bytef*>(document.constData()), static_cast<uInt>(document.size())));
        Files::writeAtomic(floorFile, document);
        // A new archive on each iteration; it holds the written document and the three images once
        // commit runs.
        ZipWriter zip(p.ctx.project.dir + QStringLiteral("/floor.zip"));
        zip.addFile(floorFile);
        for (const QString& img : kIoddImages)
            zip.addFile(p.ctx.folders.iodd + QLatin1Char('/') + img);
        zip.commit();
    }
}
BENCHMARK(BM_Floor_IoddBytesCrcAndDeflate)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
