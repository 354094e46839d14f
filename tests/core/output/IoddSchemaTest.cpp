// Every document the fixtures give must pass the official IODD 1.1 schema,
// or engineering tools reject it: also a project without variables, one
// without process data, one without any document and the octet strings of
// a variable and of an input item.
#include "support/IoddTestSupport.h"

#include "core/output/IoddGenerator.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace IoddTest;

namespace {

const QString kSchemaDir = QStringLiteral(KELVAN_IODD_SCHEMA_DIR);

class IoddSchema : public ::testing::TestWithParam<const char*> { };

TEST_P(IoddSchema, GeneratedDocumentValidates)
{
    const QString schema = kSchemaDir + QStringLiteral("/IODD1.1.xsd");
    if (!QFileInfo::exists(schema))
        GTEST_SKIP() << "IODD 1.1 schema not found at " << kSchemaDir.toStdString()
                     << " (the schema folder lies beside the repository)";
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    ASSERT_FALSE(xmllint.isEmpty()) << "xmllint not found: install libxml2-utils (scripts/install-deps.sh)";

    QTemporaryDir tmp;
    const QString iodd = tmp.path() + QStringLiteral("/IODD");
    const QString out = tmp.path() + QStringLiteral("/out");
    installImages(iodd);
    QDir().mkpath(out);
    QString project = fixture(QLatin1String(GetParam()));
    if (!QFileInfo::exists(project)) {
        // A project folder without documents.
        project = tmp.path() + QStringLiteral("/empty");
        QDir().mkpath(project);
    }
    const IoddResult r = generateIoddFiles(project, iodd, out, QDate(2024, 1, 31));

    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(xmllint,
            {QStringLiteral("--nonet"), QStringLiteral("--noout"), QStringLiteral("--schema"), schema, r.ioddFile});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString report = QString::fromLocal8Bit(p.readAll());
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("validates"))) << report.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Fixtures, IoddSchema,
                         ::testing::Values("full", "no_variables", "no_process_data", "no_documents", "octet_variable",
                                           "octet_input"));

}  // namespace
