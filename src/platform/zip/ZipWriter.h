#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// Writes a zip archive whose entries lie at top level under bare names,
// each compressed with deflate, in the order they were added. The archive
// is assembled in memory and written whole through a temporary file renamed
// over the target, so a failure never leaves a partial archive behind and
// an older archive of the same name stays as it was.
class ZipWriter {
public:
    explicit ZipWriter(QString path);

    // Adds a file under its bare name (no folder part). The file is read
    // now; throws FileError naming it with the system's reason.
    void addFile(const QString& sourcePath);
    // Adds data under a bare entry name, with its modification time.
    void addData(const QString& entryName, const QByteArray& data, const QDateTime& modified);

    // Builds the archive and replaces the target. Throws FileError naming
    // the archive with the reason.
    void commit() const;

    const QString& path() const { return m_path; }

private:
    struct Entry {
        QString name;
        QByteArray data;
        QDateTime modified;
    };
    QString m_path;
    QList<Entry> m_entries;
};
