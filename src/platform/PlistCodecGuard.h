#pragma once

#include <QByteArray>
#include <QString>

// Looks at the raw bytes of a property list before libplist parses them.
// libplist parses and frees recursively, copies an object once for every
// reference to it and aborts the process on a string that holds a NUL
// character, so a hostile file could end Moravel; this check turns such a
// file into one that is not read. It also bounds what any list, XML or
// binary, may decode to: every element or object is a node of libplist's
// tree and of the decoded one, so a list of millions of them (nine million
// <true/> in 63 MB took 3 GB) is refused, as is an XML dictionary of so many
// keys that libplist's insertion, slower with each key, would take minutes.
class PlistCodecGuard
{
public:
    // Nesting deeper than this is refused; real files stay far below it.
    static constexpr int maximumDepth = 512;
    // A list whose elements (XML) or objects (binary, counted once per
    // reference) exceed this would grow without bound in the parser's copies.
    static constexpr qint64 maximumNodes = 2000000;
    // The bytes a decoded list may hold, a shared object counted in full for
    // every reference: libplist and the QVariant tree each copy it once per
    // use, so a 64 KiB data object named 20,000 times is 1.3 GB. An XML
    // list's texts count three bytes for each byte of the file.
    static constexpr qint64 maximumBytes = qint64(64) * 1024 * 1024;
    // What one decoded object costs besides its contents: libplist's node,
    // the variant and its place in a list or map (a dictionary's key and
    // value together take about 300 bytes).
    static constexpr qint64 bytesPerObject = 160;
    // Keys one XML dictionary may hold.
    static constexpr qint64 maximumKeys = 100000;

    // Empty when the bytes may be handed to the parser, else why not.
    static QString refusal(const QByteArray &bytes);

private:
    static QString binaryRefusal(const QByteArray &bytes);
    static QString xmlRefusal(const QByteArray &bytes);
};
