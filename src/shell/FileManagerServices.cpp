/*
 * Builds launcher files for three file managers from the one list in FinderServices::services()
 * and brings the disk in line with them. files() gives path, text and mode for each, and install()
 * passes them to writeFile(). A flag in the user defaults decides whether a missing file is
 * created or left out. The executable's path is escaped differently for each format, so
 * dolphinMenu() takes it already escaped, while the script and the Nemo action take it raw and
 * quote it themselves.
 */
#include "shell/FileManagerServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "platform/ConsoleLog.h"
#include "platform/UserDefaults.h"
#include "shell/ApplicationIcon.h"
#include "shell/FinderServices.h"

const QString FileManagerServices::installedKey = QStringLiteral("FileManagerServicesInstalled");

namespace {

QString dataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString dolphinMenu(const QString &exec)
{
    QString text = QStringLiteral("[Desktop Entry]\nType=Service\nX-KDE-ServiceTypes=KonqPopupMenu/Plugin\n"
                                  "MimeType=all/all;\nX-KDE-Submenu=Moravel\n");
    // Each id listed in Actions needs a [Desktop Action] group of the same id below, so both loops
    // walk the same list.
    QString ids;
    for (const FinderServices::Service &s : FinderServices::services())
        ids += s.id + QLatin1Char(';');
    text += QStringLiteral("Actions=") + ids + QLatin1Char('\n');
    for (const FinderServices::Service &s : FinderServices::services()) {
        text += QStringLiteral("\n[Desktop Action %1]\n").arg(s.id);
        text += FinderServices::localizedKeys(QStringLiteral("Name"), s.name);
        text += QStringLiteral("Icon=") + ApplicationIcon::name() + QLatin1Char('\n');
        text += QStringLiteral("Exec=%1 --service=%2 %F\n").arg(exec, s.verb);
    }
    return text;
}

// Nautilus hands local paths one a line in NAUTILUS_SCRIPT_SELECTED_FILE_PATHS;
// its arguments may be names relative to the folder shown, or URIs in a
// search, so they serve only where the variable is missing. A path with a
// line break in its name cannot pass through the variable.
QString nautilusScript(const QString &executable, const FinderServices::Service &s)
{
    // The line break in IFS keeps names with spaces whole, set -f stops * and ? in them from being
    // expanded, and set -- turns the lines into "$@". Without the variable the script's own
    // arguments are passed on. exec replaces the shell with Moravel.
    return QStringLiteral("#!/bin/sh\n"
                          "# %1 (written by Moravel; delete this folder to remove it)\n"
                          "if [ -n \"$NAUTILUS_SCRIPT_SELECTED_FILE_PATHS\" ]; then\n"
                          "    IFS='\n'\n"
                          "    set -f\n"
                          "    set -- $NAUTILUS_SCRIPT_SELECTED_FILE_PATHS\n"
                          "fi\n"
                          "exec %2 --service=%3 \"$@\"\n")
        .arg(s.name, FileManagerServices::shellQuote(executable), s.verb);
}

QString nemoAction(const QString &executable, const FinderServices::Service &s)
{
    QString text = QStringLiteral("[Nemo Action]\n");
    text += FinderServices::localizedKeys(QStringLiteral("Name"), s.name);
    text += FinderServices::localizedKeys(QStringLiteral("Comment"), s.name);
    // Nemo quotes each path of %F itself (Quote=double) and splits the line
    // as a shell would; the key file reads "\\" as one backslash.
    QString exec = FileManagerServices::shellQuote(executable);
    // The path /a'b is '/a'\''b' after shellQuote() and '/a'\\''b' in the file, which the key file
    // reader turns back into the first form.
    exec.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text += QStringLiteral("Exec=%1 --service=%2 %F\n").arg(exec, s.verb);
    text += QStringLiteral("Icon-Name=") + ApplicationIcon::name() + QLatin1Char('\n');
    text += QStringLiteral("Selection=notnone\nExtensions=any;\nQuote=double\n");
    return text;
}

// Compares the bytes first, so that unchanged text is not rewritten; a file that is missing or
// cannot be read counts as different. The mode is dealt with in both cases, since a file can have
// the right text and still lack the execute bits.
bool writeFile(const FileManagerServices::File &file)
{
    QFile current(file.path);
    const bool same = current.open(QIODevice::ReadOnly) && current.readAll() == file.text;
    current.close();
    if (!same) {
        // The result needs no check of its own: if the folder is still missing, open() fails below
        // and is logged.
        QDir().mkpath(QFileInfo(file.path).absolutePath());
        // QSaveFile writes to a temporary file that commit() renames over the old one, so a failed
        // write leaves the previous file whole.
        QSaveFile out(file.path);
        if (!out.open(QIODevice::WriteOnly) || out.write(file.text) != file.text.size() || !out.commit()) {
            ConsoleLog::log(QStringLiteral("cannot write the file-manager service %1").arg(file.path));
            return false;
        }
    }
    // This is 0644, and 0755 with the execute bits added.
    QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    if (file.executable)
        mode |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    if (QFile::permissions(file.path) != mode && !QFile::setPermissions(file.path, mode)) {
        ConsoleLog::log(QStringLiteral("cannot mark the file-manager service %1 executable").arg(file.path));
        return false;
    }
    return true;
}

} // namespace

// Within single quotes sh takes every character as it stands except the quote itself. Each one
// therefore closes the quotes, adds an escaped quote and opens them again: it's becomes 'it'\''s'.
// An empty word becomes '', still one argument.
QString FileManagerServices::shellQuote(const QString &word)
{
    QString quoted = word;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString FileManagerServices::dolphinMenuPath()
{
    return dataHome() + QStringLiteral("/kio/servicemenus/moravel.desktop");
}

QString FileManagerServices::nautilusScriptsFolder()
{
    return dataHome() + QStringLiteral("/nautilus/scripts/Moravel");
}

QString FileManagerServices::nemoActionsFolder()
{
    return dataHome() + QStringLiteral("/nemo/actions");
}

QList<FileManagerServices::File> FileManagerServices::files(const QString &executable)
{
    // Nemo reads "%" in its Exec line as the start of a field code.
    if (!FinderServices::isDescribable(executable) || executable.contains(QLatin1Char('%')))
        return {};
    QList<File> out;
    out.append({dolphinMenuPath(), dolphinMenu(FinderServices::execArgument(executable)).toUtf8(), true});
    // Paths are built from the service's name or id, so changing either also changes the path.
    // Where the installed flag is set, install() then finds no file at the new path and does not
    // write it.
    for (const FinderServices::Service &s : FinderServices::services()) {
        out.append({nautilusScriptsFolder() + QLatin1Char('/') + s.name, nautilusScript(executable, s).toUtf8(), true});
        out.append({nemoActionsFolder() + QStringLiteral("/moravel-%1.nemo_action").arg(s.id), nemoAction(executable, s).toUtf8(), false});
    }
    return out;
}

bool FileManagerServices::install(const QString &executable, UserDefaults &defaults)
{
    const QList<File> all = files(executable);
    if (all.isEmpty()) {
        // Returns before the flag is touched, so the first-start write is still due at the next
        // start.
        ConsoleLog::log(QStringLiteral("cannot describe %1 in a file-manager service").arg(executable));
        return false;
    }
    const bool first = !defaults.boolForKey(installedKey);
    bool ok = true;
    // writeFile() stands left of && so that one failure does not keep the remaining files from
    // being written.
    for (const File &file : all) {
        if (first || QFileInfo::exists(file.path))
            ok = writeFile(file) && ok;
    }
    // The flag is set whatever ok says: it records that the files were offered, not that each was
    // written.
    if (first)
        defaults.setBool(installedKey, true);
    return ok;
}
