#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

// Reads an XML property list into the values PlistCodec gives its callers,
// with Qt's streaming XML reader: linear in the bytes, no entity of the
// file's own and nothing fetched from elsewhere. The tree is built on a
// stack of its own, never by recursion, and every bound of PlistCodecGuard
// (nesting, elements, keys of one dictionary, references, the bytes the
// values will hold) is checked as the element or text is met, so the
// reading that decides is the reading that builds.
//
// Only what a property list holds is read: a tag the format does not know,
// a key without a value, text between values, an integer, real or data that
// is not one, or more than one value make the whole list unreadable rather
// than read differently from the program that wrote it.
//
// Before the XML reader sees a piece of the text, its markup is followed:
// a tag of more than a handful of attributes, a document type declared
// inside the list, a namespace prefix or more references than the bound are
// refused there, since the reader would spend minutes inside one token on
// them.
//
// A read ends between two tokens once this thread's Stop comes
// (FileRemover::StopScope, or a quit signal); then *why is "stopped".
class PlistXmlReader
{
public:
    // The value, or an invalid QVariant with why in *why; *overBound tells a
    // list refused for a bound from one that is no property list.
    static QVariant read(const QByteArray &bytes, QString *why, bool *overBound = nullptr);
    // How many references (entity or character) a list may hold; each is
    // counted at its '&', wherever it stands.
    static constexpr qint64 maximumReferences = 1000000;
};
