#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Small files that would make a careless reader take gigabytes or hours: the
// shapes testers found in homes, built here so tests and fuzz seeds agree.
namespace HostileInputs {

// A binary property list of the given objects (each already encoded,
// references `refWidth` bytes wide) whose top object is the first.
QByteArray binaryPlist(const QList<QByteArray> &objects, int refWidth = 1);

// The CRC-32 that zip entries and PNG chunks carry, and a PNG chunk.
quint32 crc32Of(const QByteArray &bytes);
QByteArray pngChunk(const QByteArray &type, const QByteArray &data);

// A binary property list {"Program": program, "Data": [d, d, ...]} whose
// array names one `dataBytes`-byte data object `references` times.
QByteArray sharedDataPlist(const QString &program, int references, int dataBytes);

// A zip archive whose central directory holds one record per name, every one
// pointing at the same deflated entry of `content` (names of one length, so
// each record matches the one local header).
QByteArray sharedEntryZip(const QList<QByteArray> &names, const QByteArray &content);

// A Radiance picture declaring width x height floating-point pixels; no
// header reader but the decoder's knows its size.
QByteArray radiancePicture(int width, int height);

// A PNG whose header declares width x height pixels of 16-bit RGBA, with no
// picture data.
QByteArray deepPng(quint32 width, quint32 height);

// A JPEG of width x height pixels of one colour, encoded by hand so that a
// huge one stays small on disk: every block holds its DC coefficient only,
// one bit each (two in a baseline file). `components` is 1 (grey), 3 (YCbCr,
// the chroma at half size across and down) or 4 (CMYK). A progressive one
// makes the decoder keep every coefficient of the picture, two bytes for
// each pixel of each component. `tag` goes into a comment, so that files of
// one size can differ.
QByteArray flatJpeg(int width, int height, int components, bool progressive, const QByteArray &tag = {});

// A TIFF whose first directory, marked a reduced copy, declares `first`
// grey pixels and whose SubIFD, marked the full picture, declares `sub`.
// The first directory's strips, 8 rows each, all name the same few bytes of
// deflated zeros, so the whole file is some tens of kilobytes while a
// decoder of that directory fills first.width x first.height bytes.
QByteArray lyingTiff(int firstWidth, int firstHeight, int subWidth, int subHeight);

} // namespace HostileInputs
