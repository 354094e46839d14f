#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Shared pieces of the IODD tests: fixture projects, the images, files.
namespace IoddTest {

// tests/data/iodd/<name>
QString Fixture(const QString& name);
// Copies the three images into a folder (created).
void InstallImages(const QString& dir);
QByteArray Read(const QString& path);
void Write(const QString& path, const QByteArray& data);
// Names in a folder, sorted (files and folders, without "." and "..").
QStringList Entries(const QString& dir);

// The stamp's crc value of a document, and the document with it blanked.
QString StampValue(const QByteArray& doc);
QByteArray BlankStamp(const QByteArray& doc);
// The common CRC-32 done by hand, bit by bit, to check the generator's.
quint32 ReferenceCrc(const QByteArray& bytes);

}  // namespace IoddTest
