#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Shared pieces of the IODD tests: fixture projects, the images, files.
namespace IoddTest {

// tests/data/iodd/<name>
QString fixture(const QString& name);
// Copies the three images into a folder (created).
void installImages(const QString& dir);
QByteArray read(const QString& path);
void write(const QString& path, const QByteArray& data);
// Names in a folder, sorted (files and folders, without "." and "..").
QStringList entries(const QString& dir);

// The stamp's crc value of a document, and the document with it blanked.
QString stampValue(const QByteArray& doc);
QByteArray blankStamp(const QByteArray& doc);
// The common CRC-32 done by hand, bit by bit, to check the generator's.
quint32 referenceCrc(const QByteArray& bytes);

}  // namespace IoddTest
