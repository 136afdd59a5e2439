#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Enciphered signature lists built at test time, in the bundled list's format
// and under the shipped key pair.
namespace VirusTestRecord {

struct Pattern
{
    QString name;
    QByteArray bytes;
    qint64 start = 0;
};

struct Digest
{
    QString name;
    QString sha256;
};

// Writes the enciphered record to `path`.
void write(const QString &path, const QList<Pattern> &patterns, const QList<Digest> &digests);

// The standard antivirus test text (68 bytes), put together at run time.
QByteArray eicarText();

} // namespace VirusTestRecord
