#pragma once

#include <QByteArray>
#include <QString>

// Looks at the raw bytes of a property list before libplist parses them.
// libplist parses and frees recursively, copies an object once for every
// reference to it and aborts the process on a string that holds a NUL
// character, so a hostile file could end Moravel; this check turns such a
// file into one that is not read.
class PlistCodecGuard
{
public:
    // Nesting deeper than this is refused; real files stay far below it.
    static constexpr int maximumDepth = 512;
    // A binary list whose objects, counted once per reference, exceed this
    // would grow without bound in the parser's copies.
    static constexpr qint64 maximumNodes = 2000000;
    // The bytes a decoded binary list may hold, a shared object counted in
    // full for every reference: libplist and the QVariant tree each copy it
    // once per use, so a 64 KiB data object named 20,000 times is 1.3 GB.
    static constexpr qint64 maximumBytes = qint64(64) * 1024 * 1024;
    // What one decoded object costs besides its contents (node, variant).
    static constexpr qint64 bytesPerObject = 32;

    // Empty when the bytes may be handed to the parser, else why not.
    static QString refusal(const QByteArray &bytes);

private:
    static QString binaryRefusal(const QByteArray &bytes);
    static QString xmlRefusal(const QByteArray &bytes);
};
