/*
 * Finds broken startup entries: login items reported by LoginItemManager, and launch property
 * lists in the user's own Library. For a launch file, launchOf() works out which program it
 * starts, looking through shells and env, and isBrokenAgent() checks that the program and its
 * starter exist. Doubtful cases lean towards keeping the file: unreadable, switched-off and linked
 * ones are passed over, and an unclear shell command is judged by its shell alone.
 * scanBrokenLoginItems() gathers both kinds, sorts them, posts their total size and reports the
 * list.
 */
#include "ScanCode/BrokenLoginItemOperation.h"

#include <QFileInfo>
#include <QRegularExpression>

#include "ScanCode/LoginItem.h"
#include "ScanCode/LoginItemManager.h"
#include "platform/ConsoleLog.h"
#include "platform/JunkFolderWalk.h"
#include "platform/PlistCodec.h"
#include "platform/ScannedIdentity.h"
#include "public/FileManagerAddation.h"
#include "public/ItemSort.h"
#include "public/SwitchedOffAgent.h"

namespace {

QString lastComponent(const QString &path)
{
    // Without a slash lastIndexOf() gives -1, so the cut starts at 0 and the whole text is
    // returned.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

bool isShell(const QString &name)
{
    static const QStringList shells{QStringLiteral("sh"), QStringLiteral("bash"), QStringLiteral("dash"), QStringLiteral("zsh"),
        QStringLiteral("ksh"), QStringLiteral("csh"), QStringLiteral("tcsh")};
    return shells.contains(name);
}

// A program named without a folder is looked for where launchd looks.
QString resolved(const QString &program)
{
    if (program.isEmpty() || program.startsWith(QLatin1Char('/')))
        return program;
    // mid(1) drops only the tilde, so "~/bin/x" becomes the home path followed by "/bin/x".
    if (program == QLatin1String("~") || program.startsWith(QLatin1String("~/")))
        return FileManagerAddation::homePath() + program.mid(1);
    // A relative path with a folder in it is taken from the root: "opt/run" becomes "/opt/run".
    if (program.contains(QLatin1Char('/')))
        return QLatin1Char('/') + program;
    static const QStringList folders{QStringLiteral("/usr/local/bin"), QStringLiteral("/usr/bin"), QStringLiteral("/bin"),
        QStringLiteral("/usr/local/sbin"), QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")};
    // The first folder that has the program wins. If none has it, the bare name is returned
    // unchanged.
    for (const QString &folder : folders) {
        const QString candidate = folder + QLatin1Char('/') + program;
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return program;
}

// The program a shell command text starts: its first word, after variable
// assignments and "exec". Empty when that cannot be told without running a
// shell (a builtin, a keyword, an expansion): then the agent is not judged.
QString firstCommandWord(const QString &command)
{
    static const QRegularExpression assignment(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*=\\S*$"));
    static const QStringList unjudged{QStringLiteral("cd"), QStringLiteral("export"), QStringLiteral(":"), QStringLiteral("."),
        QStringLiteral("source"), QStringLiteral("eval"), QStringLiteral("set"), QStringLiteral("test"), QStringLiteral("["),
        QStringLiteral("[["), QStringLiteral("echo"), QStringLiteral("printf"), QStringLiteral("if"), QStringLiteral("for"),
        QStringLiteral("while"), QStringLiteral("until"), QStringLiteral("case"), QStringLiteral("{"), QStringLiteral("("),
        QStringLiteral("!"), QStringLiteral("ulimit"), QStringLiteral("umask"), QStringLiteral("trap"), QStringLiteral("command"),
        QStringLiteral("builtin"), QStringLiteral("wait"), QStringLiteral("read"), QStringLiteral("shift"), QStringLiteral("unset")};
    qsizetype i = 0;
    const qsizetype n = command.size();
    // Takes one word per round. For FOO=1 exec "/opt/my app/run" -d, the first two rounds skip the
    // assignment and exec, and the third returns /opt/my app/run without its quotes.
    while (true) {
        while (i < n && command.at(i).isSpace())
            ++i;
        if (i >= n)
            return {};
        QString word;
        const QChar quote = command.at(i);
        if (quote == QLatin1Char('"') || quote == QLatin1Char('\'')) {
            const qsizetype close = command.indexOf(quote, i + 1);
            // A quote that is never closed leaves the word's end unknown, so the text is not
            // judged.
            if (close < 0)
                return {};
            word = command.mid(i + 1, close - i - 1);
            i = close + 1;
        } else {
            const qsizetype from = i;
            // An unquoted word also ends at a shell operator, so "/bin/a;b" gives "/bin/a". A text
            // that begins with an operator gives an empty word and is not judged.
            while (i < n && !command.at(i).isSpace() && !QStringLiteral(";&|<>()").contains(command.at(i)))
                ++i;
            word = command.mid(from, i - from);
            if (word.isEmpty())
                return {};
        }
        if (assignment.match(word).hasMatch() || word == QLatin1String("exec"))
            continue;
        // A leading "~/" is set aside because resolved() can expand it. A tilde elsewhere, as in
        // "~name/x", stays in rest and stops the judging, as do variables, escapes and wildcards.
        const QString rest = word.startsWith(QLatin1String("~/")) ? word.mid(2) : word;
        if (unjudged.contains(word) || rest.contains(QRegularExpression(QStringLiteral("[$`\\\\*?\\[~]"))))
            return {};
        return word;
    }
}

// Drops empty and non-text arguments, so positions in the result can differ from those in the
// property list.
QStringList textsOf(const QVariantList &arguments)
{
    QStringList texts;
    for (const QVariant &argument : arguments) {
        if (argument.typeId() == QMetaType::QString && !argument.toString().isEmpty())
            texts << argument.toString();
    }
    return texts;
}

// What an argument list starts. A shell, env and open only start something
// else; the candidate is what they start, and both must exist.
struct Launch
{
    QString starter; // empty unless the program is started through one
    QString program;
};

Launch launchOf(const QVariantMap &agent)
{
    // Program takes precedence over ProgramArguments when both are present. If it is not text, the
    // program stays empty, which isBrokenAgent() counts as broken.
    if (agent.contains(QStringLiteral("Program"))) {
        const QVariant program = agent.value(QStringLiteral("Program"));
        return {QString(), program.typeId() == QMetaType::QString ? resolved(program.toString()) : QString()};
    }
    const QVariantList list = agent.value(QStringLiteral("ProgramArguments")).toList();
    if (list.isEmpty() || list.first().typeId() != QMetaType::QString || list.first().toString().isEmpty())
        return {};
    const QString first = resolved(list.first().toString());
    const QString name = lastComponent(first);
    const QStringList rest = textsOf(list.mid(1));
    if (isShell(name)) {
        for (qsizetype i = 0; i < rest.size(); ++i) {
            const QString &argument = rest.at(i);
            // "-c", also among other single-letter options ("-lc").
            if (argument.size() > 1 && argument.at(0) == QLatin1Char('-') && argument.at(1) != QLatin1Char('-')
                && argument.contains(QLatin1Char('c'))) {
                // For sh -lc "/opt/run -d" the word is /opt/run, and both it and the shell must
                // exist. If no word can be told, the shell stands in as the program, so only a
                // missing shell makes the agent broken.
                const QString word = i + 1 < rest.size() ? firstCommandWord(rest.at(i + 1)) : QString();
                return {first, word.isEmpty() ? first : resolved(word)};
            }
            // Without -c, the first argument that is no option is the script it runs.
            if (!argument.startsWith(QLatin1Char('-')) && !argument.startsWith(QLatin1Char('+')))
                return {first, resolved(argument)};
        }
        return {QString(), first};
    }
    if (name == QLatin1String("env")) {
        static const QRegularExpression assignment(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*="));
        for (qsizetype i = 0; i < rest.size(); ++i) {
            const QString &argument = rest.at(i);
            // These two options take a value, and the extra step skips it so that it is not
            // mistaken for the program. In env -u FOO BAR=1 tool, FOO is skipped, BAR=1 is an
            // assignment, and tool is resolved.
            if (argument == QLatin1String("-u") || argument == QLatin1String("-C")) {
                ++i;
            } else if (argument == QLatin1String("-S")) {
                // -S carries a whole command line in one argument, so it is split like a shell's
                // -c text.
                const QString word = i + 1 < rest.size() ? firstCommandWord(rest.at(i + 1)) : QString();
                return {first, word.isEmpty() ? first : resolved(word)};
            } else if (argument != QLatin1String("--") && !argument.startsWith(QLatin1Char('-'))
                && !assignment.match(argument).hasMatch()) {
                return {first, resolved(argument)};
            }
        }
        return {QString(), first};
    }
    // open's arguments are applications and documents the system looks up.
    return {QString(), first};
}

} // namespace

BrokenLoginItemOperation::BrokenLoginItemOperation()
    : ScanOperation(7)
{ }

void BrokenLoginItemOperation::main()
{
    scanBrokenLoginItems();
}

QStringList BrokenLoginItemOperation::getLoginItemPathes()
{
    const QString home = FileManagerAddation::homePath();
    return {home + QStringLiteral("/Library/LaunchAgents"), home + QStringLiteral("/Library/LaunchDaemons")};
}

// Login items carry no file size here, so each counts as a fixed 1000 in the total: two of them
// and a launch file of 400 bytes give 2400. An item without a URL uses its name as its path as
// well.
ScaneOuputObjectPtr BrokenLoginItemOperation::convertLoginItemToScanOutputObj(const LoginItem &item)
{
    ScaneOuputObjectPtr object = ScaneOuputObject::create();
    object->setIcon(item.icon());
    object->setIsCheck(item.isCheck());
    if (item.url().isEmpty()) {
        object->setPath(item.name());
        object->setName(item.name());
    } else {
        object->setPath(item.url());
        object->setName(lastComponent(item.url()));
    }
    object->setFileSize(1000);
    return object;
}

QString BrokenLoginItemOperation::programOf(const QVariantMap &agent)
{
    return launchOf(agent).program;
}

// Returns true when the starter or the program is missing. If program is given, it receives the
// one to name: the starter if that is gone, otherwise the program, which may be empty. It is
// cleared when the file is unreadable or switched off.
bool BrokenLoginItemOperation::isBrokenAgent(const QString &path, QString *program)
{
    const QVariant root = PlistCodec::fromFile(path, PlistCodec::kLaunchFileCap);
    if (!root.isValid()) {
        // Moravel cannot tell that such a file does not work: it stays.
        ConsoleLog::log(QStringLiteral("Left the launch file %1 alone: it cannot be read as a property list").arg(path));
        if (program)
            program->clear();
        return false;
    }
    // Switched off in Startup: not broken, it waits to be switched on again.
    if (SwitchedOffAgent::isSwitchedOff(root.toMap())) {
        if (program)
            program->clear();
        return false;
    }
    const Launch launch = launchOf(root.toMap());
    // A folder counts as existing; a program reached through a link is followed.
    const bool starterGone = !launch.starter.isEmpty() && !QFileInfo::exists(launch.starter);
    if (program)
        *program = starterGone ? launch.starter : launch.program;
    // The order matters: an empty program is settled before any look at the disk.
    return starterGone || launch.program.isEmpty() || !QFileInfo::exists(launch.program);
}

// Looks at the path afresh instead of relying on an earlier scan. A file that is gone, has become
// a link or folder, or whose program is back gives false.
bool BrokenLoginItemOperation::isStillBrokenAgent(const QString &path)
{
    JunkFolderWalk::Entry entry;
    return JunkFolderWalk::entryAt(path, &entry) && entry.isRegular && isBrokenAgent(path);
}

void BrokenLoginItemOperation::scanBrokenLoginItems()
{
    ScaneOuputObjectList items;
    for (const LoginItem &record : LoginItemManager::share()->scanBreakLoginItem()) {
        ScaneOuputObjectPtr item = convertLoginItemToScanOutputObj(record);
        // Replaces the check state copied from the record, so broken login items start out
        // checked.
        item->setIsCheck(true);
        item->setIsLogin(true);
        items.append(item);
    }
    const QSet<QString> ignore = readIgnoreList();
    const QString home = FileManagerAddation::homePath();
    for (const QString &folder : getLoginItemPathes()) {
        // Cancelling ends the search, but what was found up to then is still sorted, totalled and
        // reported below.
        if (isCancelled())
            break;
        if (!JunkFolderWalk::isRealFolder(folder, home))
            continue;
        for (const JunkFolderWalk::Entry &entry : JunkFolderWalk::list(folder)) {
            if (isCancelled())
                break;
            // Only regular files are read: a linked list may well work from
            // wherever it points, and removing the link would switch it off.
            if (!entry.name.endsWith(QLatin1String(".plist")))
                continue;
            const QString path = folder + QLatin1Char('/') + entry.name;
            if (!entry.isRegular) {
                const QString kind = entry.isLink ? QStringLiteral("a link")
                    : entry.isDir                 ? QStringLiteral("a folder")
                                                  : QStringLiteral("not a regular file");
                ConsoleLog::log(QStringLiteral("Left the launch file %1 alone: %2").arg(path, kind));
                continue;
            }
            if (ignore.contains(path))
                continue;
            QString program;
            if (!isBrokenAgent(path, &program))
                continue;
            QString name;
            if (program.isEmpty()) {
                // With no program to name, the last part of the file name serves:
                // "com.example.agent.plist" loses its 6-character ending, and what follows the
                // last dot is "agent".
                const QString base = entry.name.chopped(int(qstrlen(".plist")));
                name = base.mid(base.lastIndexOf(QLatin1Char('.')) + 1);
            } else {
                name = lastComponent(program);
            }
            ScaneOuputObjectPtr item = ScaneOuputObject::create();
            item->setPath(path);
            // Keeps the identity of the file as it was listed along with the path, which alone
            // would not tell it from another file put there later.
            item->setScanned(ScannedIdentity::fromEntry(entry));
            item->setName(name);
            item->setFileSize(entry.size);
            item->setIsCheck(true);
            item->setIsLogin(false);
            items.append(item);
        }
    }
    ItemSort::sort(items, &ScaneOuputObject::compare);
    qint64 total = 0;
    // as_const keeps the range loop from detaching, and so copying, the shared list.
    for (const ScaneOuputObjectPtr &item : std::as_const(items))
        total += item->fileSize();
    // The size is posted only if something was found, but the report is sent even when the list is
    // empty.
    if (!items.isEmpty())
        postSize(total);
    report(items);
}
