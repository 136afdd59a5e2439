#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>

// One stored site icon of a browser's icon store. The bytes are checked once
// when the store is read; the icon file is written into the icon cache on the
// first lookup that answers with it.
//
// Threads: icon() may be called from many lookups at once; the entry's own
// lock guards the one write.
class FaviconData
{
public:
    FaviconData(qint64 iconID, const QByteArray &bytes);

    qint64 iconID() const { return m_iconID; }
    // True when the bytes are an image of a kind the screens can show.
    bool decodes() const { return !m_extension.isEmpty(); }
    // The path of the icon file in the icon cache, or "language-icon" when
    // the bytes do not decode or the file cannot be written.
    QString icon();

    // The file extension of an image kind the bytes start with, or empty.
    static QString imageExtension(const QByteArray &bytes);
    // Where the icon files are kept.
    static QString cacheFolder();

private:
    const qint64 m_iconID;
    QByteArray m_bytes;
    QString m_extension;
    QMutex m_lock;
    QString m_icon;
};
