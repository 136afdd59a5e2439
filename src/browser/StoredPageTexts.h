#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QMutex>

#include "platform/SqliteDatabase.h"
#include "public/ItemTexts.h"

// The address and title of a browser's history pages, read from its store
// by row id as a page shows them, so a heavy history's visits hold none of
// their texts. A page without a title reads as its address, one without
// either as "no title". What was read lately stays (within a bound), so a
// page scrolled back reads nothing again. A store that cannot be read (held
// by the running browser, gone, changed into something else) is never waited
// on: its pages read as "no title" and it is asked again after a pause.
//
// Threads: any; one lookup at a time.
class StoredPageTexts : public ItemTexts
{
public:
    // `table`: "urls" (Chrome) or "moz_places" (Firefox), each with the
    // columns id, url and title.
    StoredPageTexts(const QString &storePath, const QString &table);

    Texts textsOf(qint64 key) const override;

private:
    std::optional<Texts> read(qint64 key) const;

    const QString m_table;
    const QString m_select;
    mutable QMutex m_lock;
    mutable SqliteDatabase m_db;
    mutable QHash<qint64, Texts> m_cache;
    mutable qint64 m_cachedBytes = 0;
    mutable QElapsedTimer m_sinceFailure;
};
