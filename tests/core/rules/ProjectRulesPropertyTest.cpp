// Over a few hundred random projects that the window accepts: either the
// rules report an error or an IODD error, or the IODD validates against the
// official schema and decodes to the same items as the banks.
#include "support/IoddTestSupport.h"

#include "core/iolink/IOLinkSlaveChecks.h"
#include "core/output/BankCompiler.h"
#include "core/output/IoddGenerator.h"
#include "core/rules/ProjectRules.h"
#include "platform/xml/XmlDocument.h"
#include "support/TempExeDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <iostream>
#include <map>

namespace {

// The outcome thresholds at the end of the test assume this count and this seed; with 300 projects
// at least 75 IODDs must be written.
constexpr int kProjects = 300;
// Any other seed draws other projects and may miss one of those thresholds.
constexpr quint64 kSeed = 20240131;

// A small fixed generator: the same projects on every platform.
class Random {
public:
    explicit Random(quint64 seed) : m_state(seed) { }
    // Adds a fixed constant to the state and mixes the result with xor-shifts and multiplications,
    // so each value depends only on the seed and the number of earlier calls.
    quint64 next()
    {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // n must be above zero; with n = 100, a value of 1234 gives 34.
    int below(int n) { return static_cast<int>(next() % static_cast<quint64>(n)); }
    // True for `percent` of the 100 values that below(100) can return, e.g. chance(15) for 0..14.
    bool chance(int percent) { return below(100) < percent; }
    // The list must not be empty; the element is picked by an index drawn with below(size).
    template<typename T> T pick(std::initializer_list<T> list) { return list.begin()[below(int(list.size()))]; }

private:
    quint64 m_state;
};

QString num(qint64 v)
{
    return QString::number(v);
}

// Mostly short, sometimes up to the window's 256 bits.
int randomLength(Random& r)
{
    // Buckets of k: 40% give 1..8 bits, 20% a power-of-two width, 28% give 9..64, 10% widths
    // around 64 and up to 256, and 2% anything from 1 to 256.
    const int k = r.below(100);
    if (k < 40)
        return 1 + r.below(8);
    if (k < 60)
        return r.pick({8, 16, 32, 64});
    if (k < 88)
        return 9 + r.below(56);
    if (k < 98)
        return r.pick({63, 64, 65, 72, 128, 200, 256});
    return 1 + r.below(256);
}

// Process data items are shorter: their totals must stay within 256 bits.
int randomItemLength(Random& r)
{
    // Buckets: 50% give 1..8, 30% give 9..24, 17% common widths up to 128 and 3% anything up to
    // 256, so a list of up to 40 items can still pass 256 bits in total.
    const int k = r.below(100);
    if (k < 50)
        return 1 + r.below(8);
    if (k < 80)
        return 9 + r.below(16);
    if (k < 97)
        return r.pick({8, 16, 32, 64, 72, 128});
    return 1 + r.below(256);
}

QString randomEnable(Random& r)
{
    // Of 20 draws, 17 give Y, one gives lowercase y and two give N, so disabled rows and a case
    // variant of the flag both occur.
    const int e = r.below(20);
    return e < 17 ? QStringLiteral("Y") : e < 18 ? QStringLiteral("y") : QStringLiteral("N");
}

// Rows of one table: a row with an empty key (a gap) now and then, with
// more rows after it or only empty ones.
void addGaps(Random& r, QList<QStringList>& rows, int keyColumn, int columns)
{
    // In 6% of tables a copy of an existing row gets an empty or blank key and is inserted
    // anywhere, even at the end, so filled rows may or may not follow the gap.
    if (!rows.isEmpty() && r.chance(6)) {
        QStringList gap = rows[r.below(int(rows.size()))];
        gap[keyColumn] = r.pick({QStringLiteral(""), QStringLiteral("  ")});
        rows.insert(r.below(int(rows.size()) + 1), gap);
    }
    // In 15% of tables an extra last row is added, enabled but with every other cell empty.
    if (r.chance(15)) {
        QStringList blank(columns, QString());
        blank[0] = QStringLiteral("Y");
        rows << blank;
    }
}

// The items of one direction; `bits` receives their enabled total.
QList<QStringList> randomProcessData(Random& r, const QString& prefix, qint64& bits)
{
    // Usually 0..5 items; a quarter of the time 0..40.
    const int n = r.chance(75) ? r.below(6) : r.below(41);
    QList<QStringList> rows;
    bits = 0;
    for (int i = 0; i < n; ++i) {
        const QString enable = randomEnable(r);
        const int length = randomItemLength(r);
        // Packed place: each item starts where the enabled bits so far end, e.g. after 13 bits at
        // position 1, start bit 5.
        qint64 position = bits / 8;
        qint64 startBit = bits % 8;
        // In 5% of items a random place replaces the packed one, so positions off the packing also
        // occur.
        if (r.chance(5)) {
            position = r.below(40);
            startBit = r.below(8);
        }
        // The scale mixes comma and point decimals, and the description holds <, & and quotes,
        // which the written XML must escape.
        rows << QStringList {enable,
                             prefix + num(i),
                             num(length),
                             r.pick({QStringLiteral("1"), QStringLiteral("0,5"), QStringLiteral("2.5"),
                                     QStringLiteral("-1"), QStringLiteral("0.001")}),
                             num(r.below(2001) - 1000),
                             num(1000 + r.below(64536)),
                             num(position),
                             num(startBit),
                             QStringLiteral("Item <%1> & \"more\"").arg(i),
                             QStringLiteral("M%1").arg(i)};
        // Any enable text other than N counts, so y rows add to the total too.
        if (enable != QLatin1String("N"))
            bits += length;
    }
    // The length column is the key whose emptiness ends a process data list.
    addGaps(r, rows, PdLength, kProcessDataAttrCount);
    return rows;
}

QString randomDefault(Random& r, int length)
{
    // 70% of defaults are 0; of the rest, 80% fit the width and 20% come from fixed edge values
    // that may not fit it.
    if (r.chance(70))
        return QStringLiteral("0");
    // 1 << length keeps the value within the width, e.g. length 8 draws 0..255; from 31 bits on,
    // the bound stays 2^30 so the shift cannot overflow int.
    if (r.chance(80))
        return num(length == 1 ? r.below(2) : r.below(length >= 31 ? 1 << 30 : 1 << length));
    return r.pick<QString>({QStringLiteral("1"), QStringLiteral("-1"), QStringLiteral("255"), QStringLiteral("256"),
                            QStringLiteral("-2147483648"), QStringLiteral("2147483647"), QStringLiteral("65535"),
                            num(-r.below(100000))});
}

// Variables placed after the process data bytes, as the window demands.
QList<QStringList> randomVariables(Random& r, qint64 inBits, qint64 outBits)
{
    // 60% of tables get 0..7 variables, the rest 0..30.
    const int n = r.chance(60) ? r.below(8) : r.below(31);
    // Indexes drawn close together: often the same one twice.
    const bool distinct = r.chance(70);
    // One table in ten starts at 65535 - n - 2, so indexes drawn up to base + n + 2 reach 65535;
    // the others start at 60..459.
    const int base = r.chance(10) ? 65535 - n - 2 : 60 + r.below(400);
    QList<QStringList> rows;
    // Each area begins after the process data bytes plus 0..7 spare bytes; e.g. 13 input bits
    // round up to 2 bytes.
    int read = static_cast<int>((inBits + 7) / 8) + r.below(8);
    int write = static_cast<int>((outBits + 7) / 8) + r.below(8);
    for (int i = 0; i < n; ++i) {
        const int length = randomLength(r);
        const int bytes = (length + 7) / 8;
        rows << QStringList {
            randomEnable(r),
            num(distinct ? base + i : base + r.below(n + 3)),
            QStringLiteral("Var %1 <&>").arg(i),
            r.pick({QStringLiteral("Read Only"), QStringLiteral("Write Only"), QStringLiteral("Read Write")}),
            num(length),
            r.pick({QStringLiteral("1"), QStringLiteral("0,25"), QStringLiteral("10")}),
            num(r.below(201) - 100),
            num(1000 + r.below(64536)),
            randomDefault(r, length),
            num(read),
            num(r.below(8)),
            num(write),
            num(r.below(8)),
            QStringLiteral("Description %1").arg(i),
            QString()};
        // Now and then one byte back: overlapping bits, a warning only.
        read = qMin(1399, read + bytes + 1 - (r.chance(10) ? 2 : 0));
        // Each variable moves its area on by its bytes plus one spare byte, and the position is
        // capped at 1399.
        write = qMin(1399, write + bytes + 1 - (r.chance(10) ? 2 : 0));
    }
    addGaps(r, rows, VarIndex, kVariableAttrCount);
    return rows;
}

// The window's tables: 512 rows with these on top.
IOLinkSlaveTables randomProject(Random& r)
{
    // Starts from full-size empty tables, so put overwrites only the leading rows and each table
    // keeps its row count.
    IOLinkSlaveTables t = emptyIOLinkSlaveTables();
    const auto put = [](QList<QStringList>& into, const QList<QStringList>& rows) {
        for (qsizetype i = 0; i < rows.size(); ++i)
            into[i] = rows[i];
    };
    qint64 inBits = 0;
    qint64 outBits = 0;
    // Input and output are drawn first because the variable areas start after both of their
    // totals.
    put(t.input, randomProcessData(r, QStringLiteral("In "), inBits));
    put(t.output, randomProcessData(r, QStringLiteral("Out "), outBits));
    put(t.variables, randomVariables(r, inBits, outBits));
    return t;
}

// ---------------------------------------------------------------------------
// The IODD read back: what its variables and record items say.
// ---------------------------------------------------------------------------

int attrInt(pugi::xml_node n, const char* name)
{
    // A missing or non-numeric attribute reads as 0, since toInt gives 0 when it fails.
    return QString::fromUtf8(n.attribute(name).value()).toInt();
}

int datatypeBits(pugi::xml_node type)
{
    // Booleans count as 1 bit, octet strings as 8 per octet of fixedLength, and every other type
    // as its bitLength.
    const std::string kind = type.attribute("xsi:type").value();
    if (kind == "BooleanT")
        return 1;
    if (kind == "OctetStringT")
        return 8 * attrInt(type, "fixedLength");
    return attrInt(type, "bitLength");
}

quint8 accessCode(const std::string& rights)
{
    // Maps the access text to the bank's code: wo 1, ro 2, rw 3, anything else 0.
    return rights == "wo" ? 1 : rights == "rw" ? 3 : rights == "ro" ? 2 : 0;
}

// Where the document and the banks part; empty when they agree.
QString compareWithBanks(const QString& ioddFile, const BankCompiler::Records& banks)
{
    XmlDocument xml;
    xml.load(ioddFile);
    pugi::xml_node root = xml.first();
    // Skips leading nodes that are not elements to reach the root element.
    while (root && root.type() != pugi::node_element)
        root = root.next_sibling();
    const pugi::xml_node function = root.child("ProfileBody").child("DeviceFunction");
    const std::vector<IoLinkVariableRecord>& records = banks.device.parameter;
    // The document's variables must line up one to one and in order with the banks' parameter
    // records; v counts those seen.
    size_t v = 0;
    for (pugi::xml_node var = function.child("VariableCollection").child("Variable"); var;
         var = var.next_sibling("Variable"), ++v) {
        if (v >= records.size())
            return QStringLiteral("more variables than the banks hold");
        const IoLinkVariableRecord& rec = records[v];
        const pugi::xml_attribute def = var.attribute("defaultValue");
        const QString where = QStringLiteral("variable %1: ").arg(v + 1);
        if (attrInt(var, "index") != rec.index)
            return where + QStringLiteral("index");
        if (accessCode(var.attribute("accessRights").value()) != rec.access)
            return where + QStringLiteral("access");
        if (datatypeBits(var.child("Datatype")) != static_cast<int>(rec.bitLength))
            return where + QStringLiteral("bit length");
        // A missing defaultValue counts as 0, so it matches a bank default of 0.
        if ((def ? QString::fromUtf8(def.value()).toLongLong() : 0) != rec.defaultValue)
            return where + QStringLiteral("default value");
    }
    // Catches bank records that have no variable in the document.
    if (v != records.size())
        return QStringLiteral("fewer variables than the banks hold");
    const pugi::xml_node pd = function.child("ProcessDataCollection").child("ProcessData");
    for (const auto& [element, bits] : {std::pair {"ProcessDataIn", banks.device.pdInBitLength},
                                        std::pair {"ProcessDataOut", banks.device.pdOutBitLength}}) {
        const pugi::xml_node dir = pd.child(element);
        // A direction may be left out only when the banks give it 0 bits.
        if (!dir) {
            if (bits != 0)
                return QLatin1String(element) + QStringLiteral(" missing");
            continue;
        }
        // Above 16 bits the total is published in whole octets.
        if (attrInt(dir, "bitLength") != static_cast<qint64>(bits > 16 ? (bits + 7) / 8 * 8 : bits))
            return QLatin1String(element) + QStringLiteral(" bit length");
        // Items must be contiguous: each bitOffset is the sum of the widths before it, e.g. 8, 1,
        // 72 bits sit at 0, 8, 9, and the sum, 81, must equal the banks' exact total, not the 88
        // published for it.
        qint64 offset = 0;
        for (pugi::xml_node it = dir.child("Datatype").child("RecordItem"); it; it = it.next_sibling("RecordItem")) {
            if (attrInt(it, "bitOffset") != offset)
                return QLatin1String(element) + QStringLiteral(" item %1: bit offset").arg(attrInt(it, "subindex"));
            offset += datatypeBits(it.child("SimpleDatatype"));
        }
        if (offset != bits)
            return QLatin1String(element) + QStringLiteral(" items' bits");
    }
    return {};
}

// Runs xmllint once over all files; the files it does not report valid.
std::map<QString, QString> schemaFailures(const QString& schema, const QStringList& files)
{
    // Looked up on PATH; if it is missing while there are files, the test fails instead of
    // skipping validation.
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    std::map<QString, QString> failed;
    if (files.isEmpty())
        return failed;
    if (xmllint.isEmpty()) {
        ADD_FAILURE() << "xmllint not found: install libxml2-utils (scripts/install-deps.sh)";
        return failed;
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // A single xmllint process checks all files; --nonet keeps it off the network and --noout
    // leaves only verdicts and errors in the output.
    p.start(xmllint,
            QStringList {QStringLiteral("--nonet"), QStringLiteral("--noout"), QStringLiteral("--schema"), schema} +
                files);
    // Two minutes for all the files together.
    EXPECT_TRUE(p.waitForFinished(120000));
    const QStringList lines = QString::fromLocal8Bit(p.readAll()).split(QLatin1Char('\n'));
    for (const QString& f : files) {
        if (lines.contains(f + QStringLiteral(" validates")))
            continue;
        QString why;
        // Collects this file's error lines without the path, stopping at about 2000 characters;
        // "(no verdict)" marks a file with no line at all, e.g. after a timeout.
        for (const QString& line : lines)
            if (line.startsWith(f + QLatin1Char(':')) && why.size() < 2000)
                why += line.mid(f.size()) + QLatin1Char('\n');
        failed[f] = why.isEmpty() ? QStringLiteral("(no verdict)") : why;
    }
    return failed;
}

TEST(ProjectRulesProperty, CleanProjectsGiveValidIoddsThatMatchTheBanks)
{
    // The schema folder is fixed at build time by a compile definition.
    const QString schema = QStringLiteral(KELVAN_IODD_SCHEMA_DIR "/IODD1.1.xsd");
    ASSERT_TRUE(QFileInfo::exists(schema)) << "IODD 1.1 schema not found at " << KELVAN_IODD_SCHEMA_DIR
                                           << ": the schema folder must lie beside the repository";
    TempExeDir dir;
    const StringTable& strings = dir.ctx().strings;
    Random r(kSeed);
    int rejected = 0;
    int errors = 0;
    int ioddErrors = 0;
    int warnedOnly = 0;
    QStringList files;
    std::map<QString, QString> projectOf;  // IODD file -> its IOLink_Slave.xml
    std::map<QString, BankCompiler::Records> banksOf;
    for (int k = 0; k < kProjects; ++k) {
        const IOLinkSlaveTables t = randomProject(r);
        // Projects the window refuses are never saved, so they are counted and left out of the
        // property.
        if (!ioLinkSlaveFailures(t, {}, strings, true).isEmpty()) {
            ++rejected;
            continue;
        }
        const QString project = dir.file(QStringLiteral("p%1").arg(k));
        QDir().mkpath(project);
        const QString slave = project + QStringLiteral("/IOLink_Slave.xml");
        writeIOLinkSlave(slave, t);
        const QList<ProjectRules::Finding> findings = ProjectRules::check(t, strings);
        // The same tables read back from the saved file, which can lack rows that saving dropped.
        const QList<ProjectRules::Finding> stored = ProjectRules::checkFile(slave, strings);
        // Errors and IODD errors both stop the IODD step; warnings do not.
        const bool blocked = ProjectRules::hasErrors(findings) || ProjectRules::hasIoddErrors(findings);
        // Saving only drops rows: the stored file can be no worse.
        if (!blocked) {
            EXPECT_FALSE(ProjectRules::hasErrors(stored) || ProjectRules::hasIoddErrors(stored)) << k;
        }
        // A project with both kinds counts only as an error.
        if (ProjectRules::hasErrors(findings)) {
            ++errors;
            continue;
        }
        if (ProjectRules::hasIoddErrors(findings)) {
            ++ioddErrors;
            continue;
        }
        if (!findings.isEmpty())
            ++warnedOnly;
        const QString parGen = project + QStringLiteral("/ParGen.xml");
        const QString iodd = project + QStringLiteral("/iodd.xml");
        // The date and the last argument are fixed, so every run writes the same documents.
        IoddTest::write(iodd, composeIodd(readIoddProject(parGen, slave, QLatin1Char(',')), QDate(2024, 1, 31),
                                          QStringLiteral("1")));
        files << iodd;
        projectOf[iodd] = slave;
        // The banks come from the same two files as the IODD, so any difference lies in one of the
        // two outputs.
        banksOf[iodd] = BankCompiler::compile(parGen, slave);
    }
    const std::map<QString, QString> failed = schemaFailures(schema, files);
    int shown = 0;
    for (const auto& [file, why] : failed) {
        // At most three failures are printed, each with its project's XML, so the log stays
        // readable.
        if (++shown <= 3)
            ADD_FAILURE() << "IODD not valid: " << why.toStdString() << "project:\n"
                          << IoddTest::read(projectOf[file]).toStdString();
    }
    int mismatches = 0;
    for (const QString& f : files) {
        // Schema-invalid files are skipped here; they already fail the test below.
        if (failed.count(f))
            continue;
        const QString diff = compareWithBanks(f, banksOf[f]);
        if (!diff.isEmpty() && ++mismatches <= 3)
            ADD_FAILURE() << "IODD and banks differ: " << diff.toStdString() << "\nproject:\n"
                          << IoddTest::read(projectOf[f]).toStdString();
    }
    // The summary on stdout shows how the seed spread the projects over the outcomes.
    std::cout << "[ projects ] " << kProjects << ": " << rejected << " rejected by the window, " << errors
              << " with errors, " << ioddErrors << " with IODD errors only, " << files.size() << " written ("
              << warnedOnly << " with warnings), " << failed.size() << " not schema-valid, " << mismatches
              << " unlike the banks\n";
    EXPECT_EQ(failed.size(), 0u);
    EXPECT_EQ(mismatches, 0);
    // The generator must keep reaching every outcome.
    EXPECT_GE(files.size(), kProjects / 4);
    EXPECT_GE(errors, 20);
    EXPECT_GE(ioddErrors, 5);
    EXPECT_GE(warnedOnly, 5);
}

}  // namespace
