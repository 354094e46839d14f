/*
 * Collects entries in memory and, on commit, builds a deflate archive into a libzip in-memory
 * buffer source, copies its bytes out and writes them to the target in one atomic step. addFile
 * and addData only append to m_entries, and nothing reaches libzip or the disk until commit.
 * Commit leaves the entries in place, so it can run more than once. Every libzip failure becomes a
 * FileError naming the archive path.
 */
#include "platform/zip/ZipWriter.h"

#include "platform/Errors.h"
#include "platform/os/Files.h"

#include <QFileInfo>

#include <cstdio>
#include <utility>
#include <zip.h>

namespace {

QString errorText(zip_error_t* err)
{
    return QString::fromLocal8Bit(zip_error_strerror(err));
}

// Takes the bytes out of libzip's in-memory buffer source after the archive
// has been closed into it.
QByteArray bufferBytes(zip_source_t* src, const QString& path)
{
    if (zip_source_open(src) < 0)
        throw FileError(path, errorText(zip_source_error(src)));
    QByteArray bytes;
    // Size is found by seeking to the end and telling; the read then restarts at offset zero and
    // must return every byte.
    bool ok = zip_source_seek(src, 0, SEEK_END) == 0;
    const zip_int64_t size = ok ? zip_source_tell(src) : -1;
    ok = ok && size >= 0 && zip_source_seek(src, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(static_cast<qsizetype>(size));
        ok = zip_source_read(src, bytes.data(), static_cast<zip_uint64_t>(size)) == size;
    }
    // The reason is read before the source is closed, so it reports the failing call.
    const QString reason = ok ? QString() : errorText(zip_source_error(src));
    zip_source_close(src);
    if (!ok)
        throw FileError(path, reason);
    return bytes;
}

}  // namespace

ZipWriter::ZipWriter(QString path) : m_path(std::move(path))
{
}

void ZipWriter::addFile(const QString& sourcePath)
{
    // The file is read at once, so later changes to it do not reach the archive; fileName drops
    // the folder part.
    QByteArray data = Files::readAll(sourcePath);
    const QFileInfo info(sourcePath);
    addData(info.fileName(), data, info.lastModified());
}

void ZipWriter::addData(const QString& entryName, const QByteArray& data, const QDateTime& modified)
{
    m_entries.append({entryName, data, modified});
}

void ZipWriter::commit() const
{
    zip_error_t err;
    zip_error_init(&err);
    // An empty growable buffer: the archive is written into memory, not to a file.
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &err);
    if (src == nullptr) {
        const QString reason = errorText(&err);
        zip_error_fini(&err);
        throw FileError(m_path, reason);
    }
    // The archive is closed into the buffer, which must outlive it.
    zip_source_keep(src);
    zip_t* za = zip_open_from_source(src, ZIP_TRUNCATE, &err);
    if (za == nullptr) {
        const QString reason = errorText(&err);
        zip_error_fini(&err);
        zip_source_free(src);
        throw FileError(m_path, reason);
    }
    zip_error_fini(&err);

    // Discards the archive without writing and frees the kept buffer before throwing, so no libzip
    // object outlives a failure.
    auto fail = [&](const QString& reason) {
        zip_discard(za);
        zip_source_free(src);
        throw FileError(m_path, reason);
    };
    for (const Entry& e : m_entries) {
        // The entry data lives in m_entries until zip_close has run.
        zip_source_t* s = zip_source_buffer(za, e.data.constData(), static_cast<zip_uint64_t>(e.data.size()), 0);
        if (s == nullptr)
            fail(QString::fromLocal8Bit(zip_strerror(za)));
        // Entry names go in as UTF-8 and are flagged as such.
        const zip_int64_t idx = zip_file_add(za, e.name.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
        // On failure the archive has not taken the entry source, so it is freed here.
        if (idx < 0) {
            zip_source_free(s);
            fail(QString::fromLocal8Bit(zip_strerror(za)));
        }
        const auto i = static_cast<zip_uint64_t>(idx);
        if (zip_set_file_compression(za, i, ZIP_CM_DEFLATE, 9) < 0)
            fail(QString::fromLocal8Bit(zip_strerror(za)));
        // An invalid time leaves libzip's own time for the entry.
        if (e.modified.isValid() &&
            zip_file_set_mtime(za, i, static_cast<time_t>(e.modified.toSecsSinceEpoch()), 0) < 0)
            fail(QString::fromLocal8Bit(zip_strerror(za)));
    }
    // zip_close writes the whole archive into src; bytes are taken out only after it succeeds.
    if (zip_close(za) < 0)
        fail(QString::fromLocal8Bit(zip_strerror(za)));

    QByteArray bytes;
    try {
        bytes = bufferBytes(src, m_path);
    } catch (...) {
        zip_source_free(src);
        throw;
    }
    zip_source_free(src);
    // The target is touched only now, with the complete archive.
    Files::writeAtomic(m_path, bytes);
}
