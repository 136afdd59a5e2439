#pragma once

#include <QByteArray>
#include <QString>

// The bounds of what a property list may decode to, and the check of a
// binary list's raw bytes before libplist parses it. libplist parses and
// frees recursively, copies an object once for every reference to it and
// aborts the process on a string that holds a NUL character, so a hostile
// file could end Moravel; this check turns such a file into one that is not
// read. Every element or object is a node of the decoded tree, so a list of
// millions of them (nine million <true/> in 63 MB took 3 GB) is refused.
// The check keeps a few bytes for each object it visits and nothing for the
// others, whatever count the trailer declares, and ends at its thread's Stop.
// XML lists are never handed to libplist: PlistXmlReader checks the same
// bounds as it builds the values.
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
    // list's texts count three bytes a character (the value's UTF-16 and
    // the XML reader's own buffer).
    static constexpr qint64 maximumBytes = qint64(64) * 1024 * 1024;
    // What one decoded object costs besides its contents: libplist's node,
    // the variant and its place in a list or map (a dictionary's key and
    // value together take about 300 bytes).
    static constexpr qint64 bytesPerObject = 160;
    // Keys one XML dictionary may hold.
    static constexpr qint64 maximumKeys = 100000;

    // Empty when the bytes may be decoded, else why not (an XML list is
    // read whole by PlistXmlReader to tell).
    static QString refusal(const QByteArray &bytes);

private:
    static QString binaryRefusal(const QByteArray &bytes);
    static QString xmlRefusal(const QByteArray &bytes);
};
