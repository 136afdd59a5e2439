#include "ScanCode/BrokenLoginItemOperation.h"

#include <QFileInfo>

#include "ScanCode/JunkFolderWalk.h"
#include "ScanCode/LoginItem.h"
#include "ScanCode/LoginItemManager.h"
#include "platform/PlistCodec.h"
#include "public/FileManagerAddation.h"
#include "public/ItemSort.h"

namespace {
bool isStarter(const QString &program)
{
    static const QStringList starters{
        QStringLiteral("/usr/bin"), QStringLiteral("/usr/sbin"), QStringLiteral("/bin"), QStringLiteral("/sbin")};
    for (const QString &prefix : starters) {
        if (program.startsWith(prefix))
            return true;
    }
    return false;
}

QString lastComponent(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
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
    if (agent.contains(QStringLiteral("Program"))) {
        const QVariant program = agent.value(QStringLiteral("Program"));
        return program.typeId() == QMetaType::QString ? program.toString() : QString();
    }
    const QVariantList arguments = agent.value(QStringLiteral("ProgramArguments")).toList();
    if (arguments.isEmpty())
        return QString();
    QString found = arguments.first().typeId() == QMetaType::QString ? arguments.first().toString() : QString();
    // A starter such as a shell or `open`: the last absolute path among the
    // arguments is what it really starts.
    if (isStarter(found)) {
        for (qsizetype i = 1; i < arguments.size(); ++i) {
            if (arguments.at(i).typeId() != QMetaType::QString)
                continue;
            const QString argument = arguments.at(i).toString();
            if (argument.startsWith(QLatin1Char('/')))
                found = argument;
        }
    }
    return found;
}

bool BrokenLoginItemOperation::isBrokenAgent(const QString &path, QString *program)
{
    const QString found = programOf(PlistCodec::fromFile(path).toMap());
    if (program)
        *program = found;
    // A folder counts as existing; a program reached through a link is followed.
    return found.isEmpty() || !QFileInfo::exists(found);
}

bool BrokenLoginItemOperation::isStillBrokenAgent(const QString &path)
{
    JunkFolderWalk::Entry entry;
    return JunkFolderWalk::entryAt(path, &entry) && !entry.isDir && !entry.isLink && isBrokenAgent(path);
}

void BrokenLoginItemOperation::scanBrokenLoginItems()
{
    ScaneOuputObjectList items;
    for (const LoginItem &record : LoginItemManager::share()->scanBreakLoginItem()) {
        ScaneOuputObjectPtr item = convertLoginItemToScanOutputObj(record);
        item->setIsCheck(true);
        item->setIsLogin(true);
        items.append(item);
    }
    const QSet<QString> ignore = readIgnoreList();
    const QString home = FileManagerAddation::homePath();
    for (const QString &folder : getLoginItemPathes()) {
        if (isCancelled())
            break;
        if (!JunkFolderWalk::isRealFolder(folder, home))
            continue;
        for (const JunkFolderWalk::Entry &entry : JunkFolderWalk::list(folder)) {
            if (isCancelled())
                break;
            // Only regular files are read: a linked list may well work from
            // wherever it points, and removing the link would switch it off.
            if (!entry.name.endsWith(QLatin1String(".plist")) || entry.isDir || entry.isLink)
                continue;
            const QString path = folder + QLatin1Char('/') + entry.name;
            if (ignore.contains(path))
                continue;
            QString program;
            if (!isBrokenAgent(path, &program))
                continue;
            QString name;
            if (program.isEmpty()) {
                const QString base = entry.name.chopped(int(qstrlen(".plist")));
                name = base.mid(base.lastIndexOf(QLatin1Char('.')) + 1);
            } else {
                name = lastComponent(program);
            }
            ScaneOuputObjectPtr item = ScaneOuputObject::create();
            item->setPath(path);
            item->setName(name);
            item->setFileSize(entry.size);
            item->setIsCheck(true);
            item->setIsLogin(false);
            items.append(item);
        }
    }
    ItemSort::sort(items, &ScaneOuputObject::compare);
    qint64 total = 0;
    for (const ScaneOuputObjectPtr &item : std::as_const(items))
        total += item->fileSize();
    if (!items.isEmpty())
        postSize(total);
    report(items);
}
