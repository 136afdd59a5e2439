/*
 * Writes the desktop entry that launches Moravel, and supplies the action list and text helpers
 * that the file managers' files are built with too. desktopEntry() puts the text together and
 * gives an empty string for a path it cannot carry; installEntry() turns that into a failure, and
 * otherwise touches the disk only when the bytes differ. kActions is the one source of ids, verbs
 * and names, so a change there reaches every menu.
 */
#include "shell/FinderServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "platform/ConsoleLog.h"
#include "platform/UserDefaults.h"
#include "public/LanguageBundle.h"
#include "shell/ApplicationIcon.h"
#include "shell/FileManagerServices.h"
#include "shell/InstanceMessage.h"

namespace {

struct Action
{
    // Goes into the list separated by semicolons, into group headers and into file names, so it
    // must not contain ";", "]" or "/".
    const char *id;
    // Held by address because another source file's static QString may not be constructed yet when
    // this table is set up; services() reads it later.
    const QString *verb;
    const char *name;
};

const Action kActions[] = {
    {"duplicates", &InstanceMessage::duplicatesVerb, "Find Duplicates with Moravel"},
    {"large-old", &InstanceMessage::largeAndOldVerb, "Find Large & Old Files with Moravel"},
    {"shredder", &InstanceMessage::shredderVerb, "Shred with Moravel"},
    {"uninstaller", &InstanceMessage::uninstallerVerb, "Uninstall with Moravel"},
};

// Locale suffixes of the desktop entry keys and our language codes.
const struct
{
    // The two spellings differ for Chinese: the entry's key takes zh_CN, while the language bundle
    // is asked for as zh-Hans.
    const char *locale;
    const char *code;
} translations[] = {{"ja", "ja"}, {"zh_CN", "zh-Hans"}};

// A value of the string type: no line breaks, backslash escaped.
QString entryValue(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    out.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return out;
}

} // namespace

QList<FinderServices::Service> FinderServices::services()
{
    QList<Service> out;
    for (const Action &a : kActions)
        out.append({QString::fromLatin1(a.id), *a.verb, QString::fromUtf8(a.name)});
    return out;
}

QString FinderServices::localizedKeys(const QString &key, const QString &english)
{
    QString text = key + QLatin1Char('=') + entryValue(english) + QLatin1Char('\n');
    for (const auto &t : translations) {
        const auto bundle = LanguageBundle::forLanguage(QString::fromLatin1(t.code));
        // A language without a bundle or without this text gets no line, and a desktop in that
        // language falls back to the plain English key written first.
        if (!bundle || !bundle->contains(english))
            continue;
        text += key + QLatin1Char('[') + QString::fromLatin1(t.locale) + QStringLiteral("]=")
            + entryValue(bundle->localizedStringForKey(english)) + QLatin1Char('\n');
    }
    return text;
}

// True for a path that is not empty and has no control characters. A line break would end the Exec
// line early and leave the rest of the path to be read as a line of its own.
bool FinderServices::isDescribable(const QString &executable)
{
    for (const QChar c : executable) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return !executable.isEmpty();
}

QString FinderServices::desktopEntryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation) + QStringLiteral("/moravel.desktop");
}

QString FinderServices::execArgument(const QString &argument)
{
    // Inside double quotes ", `, $ and \ take a backslash; the value as a
    // whole then doubles every backslash, and % is doubled for the field codes.
    QString quoted;
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // Must follow the loop, so that the backslashes added there are doubled as well: /a$b%c ends
    // as "/a\\$b%%c", and one backslash in the path ends as four.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString FinderServices::desktopEntry(const QString &executable)
{
    if (!isDescribable(executable))
        return {};
    const QString exec = execArgument(executable);
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\n");
    text += localizedKeys(QStringLiteral("Name"), QStringLiteral("Moravel"));
    text += QStringLiteral("Exec=") + exec + QLatin1Char('\n');
    text += QStringLiteral("Icon=") + ApplicationIcon::name() + QLatin1Char('\n');
    text += QStringLiteral("Terminal=false\nCategories=Utility;System;\nStartupNotify=true\n");
    QString ids;
    for (const Service &a : services())
        ids += a.id + QLatin1Char(';');
    text += QStringLiteral("Actions=") + ids + QLatin1Char('\n');
    for (const Service &a : services()) {
        text += QStringLiteral("\n[Desktop Action %1]\n").arg(a.id);
        text += localizedKeys(QStringLiteral("Name"), a.name);
        text += QStringLiteral("Icon=") + ApplicationIcon::name() + QLatin1Char('\n');
        // Both values go through a single arg() call, which fills the markers in one pass. With
        // chained calls, a path containing %2 would have the verb put into it. The %F is no marker
        // for arg() and stays for the desktop to fill.
        text += QStringLiteral("Exec=%1 --service=%2 %F\n").arg(exec, a.verb);
    }
    return text;
}

bool FinderServices::install(const QString &executable)
{
    // The file managers' own menus offer the same actions.
    const bool fileManagers = FileManagerServices::install(executable, UserDefaults::standard());
    const bool icon = ApplicationIcon::install();
    // The other two steps have already run, and installEntry() comes first in the condition, so a
    // failure in one step does not skip another.
    return installEntry(executable) && fileManagers && icon;
}

bool FinderServices::installEntry(const QString &executable)
{
    const QString text = desktopEntry(executable);
    const QString path = desktopEntryPath();
    if (text.isEmpty()) {
        ConsoleLog::log(QStringLiteral("cannot describe %1 in a desktop entry").arg(executable));
        return false;
    }
    const QByteArray bytes = text.toUtf8();
    QFile current(path);
    // A missing or unreadable entry fails open() and goes on to be written.
    if (current.open(QIODevice::ReadOnly) && current.readAll() == bytes)
        return true;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The old entry stays in place until commit() succeeds, so a launcher reading it meanwhile
    // does not see half a file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        ConsoleLog::log(QStringLiteral("cannot write the desktop entry %1").arg(path));
        return false;
    }
    return true;
}
