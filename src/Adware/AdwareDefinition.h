#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// One adware family of the bundled definition list "adware.plist" and the
// reading of that list: AES-128-CBC under key pair 2, then a keyed archive
// whose root dictionary holds the records under "Adware".
//
// The list is our own resource, but it is read like any outside file: a
// record or list of the wrong type, or a non-text element, is passed over.
class AdwareDefinition
{
public:
    QString name;
    // Name fragments of browser add-ons (also of applications).
    QStringList extensions;
    // Name fragments of applications.
    QStringList app;
    // Name fragments of entries in the browsers' profile folders.
    QStringList preferences;
    // Matched against launch file paths; with "*" a regular expression.
    QStringList launch;
    // Fixed paths; a leading "~" component is the home folder.
    QStringList path;
    // Fragments of the "Label" of launch files.
    QStringList launchContent;

    // Every key is optional; a missing or ill-typed one gives an empty list.
    static AdwareDefinition fromRecord(const QVariantMap &record);

    // The records (dictionaries) of the enciphered list; none when it does
    // not decipher, does not unarchive or holds no "Adware" array.
    static QVariantList recordsFromResource(const QByteArray &contents);
    // The same from a file; none (and a console-log line) when it cannot be read.
    static QVariantList recordsFromFile(const QString &path);
};
