#pragma once

#include <QList>
#include <QString>
#include <optional>

// What a shred job cut short by a quit signal had destroyed, kept in
// Moravel's data folder for the next start to name rather than guess: each
// chosen item shredded whole, and each chosen folder of which only some
// files were. The job writes it before the quit may go on (its act holds
// the quit); the next start takes it once.
class ShredderQuitRecord
{
public:
    struct Item
    {
        QString path;
        bool whole = true;
        qint64 files = 0; // the files shredded in a folder left in part
        bool operator==(const Item &other) const = default;
    };

    static QString path();
    // Replaces the record; false, with a console line, when it could not be written.
    static bool write(const QList<Item> &items);
    // The record, which is removed; nothing when there was none (or it was not one).
    static std::optional<QList<Item>> take();
};
