#pragma once

#include <QByteArray>
#include <QString>

// The ways a program saves or changes a file of its own while Moravel
// rewrites it.
class ProgramSave
{
public:
    enum class Style {
        None,
        Over, // a new file renamed over the name, as editors save
        Backup, // the name renamed to a backup "name~", then a new file under the name
        InPlace, // the bytes written into the file under the name, as many, within the same tick
        // Changes that leave the bytes alone (`bytes` is not used):
        Mode, // the mode changed
        Attribute, // an extended attribute set
        SameBytes, // the same bytes written into it again, the time set back
        Link, // a second name "name~" linked to it, as a backup or snapshot tool makes
    };

    // Saves `bytes` under `path` in that style.
    static void save(Style style, const QString &path, const QByteArray &bytes);
    // What the style is called, for a trace.
    static const char *name(Style style);
};
