#pragma once

#include <QString>
#include <QtGlobal>

// Where items that hold no texts of their own find them when asked: the rows
// of a store too large to keep every row's texts in memory are read again,
// one by one, as a page shows them.
//
// Threads: any; an implementation locks what it shares.
class ItemTexts
{
public:
    struct Texts
    {
        QString name;
        QString path;
    };

    virtual ~ItemTexts() = default;
    // The texts of the row with that key. A row that cannot be read (gone,
    // store held or changed) gives "no title" and no path.
    virtual Texts textsOf(qint64 key) const = 0;
};
