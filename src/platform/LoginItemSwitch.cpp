#include "platform/LoginItemSwitch.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include "platform/AppPaths.h"
#include "platform/ConsoleLog.h"
#include "platform/FileRemover.h"
#include "platform/FileRewrite.h"
#include "platform/OutsideFile.h"

const QString LoginItemSwitch::QuilletIdentifier = QStringLiteral("com.drom.Quillet");
const QString LoginItemSwitch::KestruneIdentifier = QStringLiteral("com.vantoria.Kestrune");
const QString LoginItemSwitch::DovreltIdentifier = QStringLiteral("com.vantoria.Dovrelt");

namespace {

// Far above any desktop entry.
constexpr qint64 kEntryCap = 1024 * 1024;

// The identifier becomes a file name: dotted words only.
bool isValidIdentifier(const QString &identifier)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]+(\\.[A-Za-z0-9_-]+)*$"));
    return pattern.match(identifier).hasMatch();
}

// One argument of an Exec line: quoted, with the characters the desktop
// entry format reserves escaped, then escaped again as a string value.
QString execArgument(const QString &argument)
{
    QString quoted;
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The entry goes only as it was read and only when it is one Moravel wrote
// for the identifier: whatever another program puts under its name stays.
bool removeEntry(const QString &identifier, const QString &entryPath)
{
    ScannedIdentity current;
    const OutsideFile::Result existing = FileRewrite::read(entryPath, &current, kEntryCap);
    if (existing.missing)
        return true;
    QString why = existing.why;
    if (existing.ok && !existing.bytes.contains("\nX-Moravel-Identifier=" + identifier.toUtf8() + '\n'))
        why = QStringLiteral("it is not the entry Moravel wrote");
    if (existing.ok && why.isEmpty() && FileRemover::instance().removeScanned(entryPath, current, &why))
        return true;
    ConsoleLog::log(QStringLiteral("Login item switch: cannot remove %1, %2").arg(entryPath, why));
    return false;
}

} // namespace

QString LoginItemSwitch::desktopEntryPath(const QString &identifier)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart/") + identifier
        + QStringLiteral(".desktop");
}

QString LoginItemSwitch::helperExecutable(const QString &identifier)
{
    return AppPaths::helperExecutablePath(identifier.section(QLatin1Char('.'), -1));
}

bool LoginItemSwitch::setEnabled(const QString &identifier, bool enabled)
{
    if (!isValidIdentifier(identifier)) {
        ConsoleLog::log(QStringLiteral("Login item switch: invalid identifier \"%1\"").arg(identifier));
        return false;
    }
    const QString entryPath = desktopEntryPath(identifier);
    if (!enabled)
        return removeEntry(identifier, entryPath);
    const QString helper = helperExecutable(identifier);
    const QFileInfo helperInfo(helper);
    if (!helperInfo.isFile() || !helperInfo.isExecutable()) {
        ConsoleLog::log(QStringLiteral("Login item switch: the helper %1 is missing").arg(helper));
        return false;
    }
    if (!QDir().mkpath(QFileInfo(entryPath).absolutePath())) {
        ConsoleLog::log(QStringLiteral("Login item switch: cannot create %1").arg(QFileInfo(entryPath).absolutePath()));
        return false;
    }
    const QString name = identifier.section(QLatin1Char('.'), -1);
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=%1\n"
                                         "Exec=%2\n"
                                         "NoDisplay=true\n"
                                         "Terminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n"
                                         "X-Moravel-Identifier=%3\n")
                              .arg(name, execArgument(helperInfo.absoluteFilePath()), identifier);
    // Only over the entry as it is now, or where there is none: a file
    // another program puts under its name meanwhile is never written over.
    ScannedIdentity current;
    const OutsideFile::Result existing = FileRewrite::read(entryPath, &current, kEntryCap);
    QString why = existing.why;
    if ((existing.ok || existing.missing) && FileRewrite::replace(entryPath, current, entry.toUtf8(), &why))
        return true;
    ConsoleLog::log(QStringLiteral("Login item switch: cannot write %1, %2").arg(entryPath, why));
    return false;
}

bool LoginItemSwitch::isEnabled(const QString &identifier)
{
    if (!isValidIdentifier(identifier))
        return false;
    // The desktop entry may have been edited by the desktop's own settings.
    const OutsideFile::Result file = OutsideFile::read(desktopEntryPath(identifier), kEntryCap);
    if (!file.ok)
        return false;
    const QList<QByteArray> lines = file.bytes.split('\n');
    for (const QByteArray &line : lines) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed == "Hidden=true" || trimmed == "X-GNOME-Autostart-enabled=false")
            return false;
    }
    return true;
}
