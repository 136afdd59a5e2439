/*
 * Lists what starts with the user's session and switches it on or off or removes it. A scan merges
 * three sources: the system's login items, the records of login items switched off here, and the
 * launch agents' property lists. A login item goes off by leaving the system list while a record
 * in the user defaults keeps its entry and place; an agent's file stays where it is, with its
 * program path marked. m_lock covers changes to the records, m_dataLock the published lists. The
 * record is stored before the entry leaves the list, so a failure between the two loses nothing.
 */
#include "startup/StartupFunction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/AliasRecord.h"
#include "platform/ConsoleLog.h"
#include "platform/FileRemover.h"
#include "platform/FileRewrite.h"
#include "platform/LoginItemStore.h"
#include "platform/OutsideFile.h"
#include "platform/PlistCodec.h"
#include "platform/ScannedIdentity.h"
#include "platform/ScannedRemoval.h"
#include "platform/SharedInstance.h"
#include "platform/UserDefaults.h"
#include "public/CommonFunction.h"
#include "public/LanguageSetting.h"
#include "public/StringAddition.h"
#include "public/SwitchedOffAgent.h"
#include "startup/AgentOriginals.h"

const QString StartupFunction::kDisableItemKey = QStringLiteral("DisableItem");

namespace {

// Besides the records, Name and Path are also looked up in the entries of the login-item lists
// themselves.
const QString kName = QStringLiteral("Name");
const QString kPath = QStringLiteral("Path");
// Holds a bool, not a number: true for an item of the older login-window list.
const QString kVersion = QStringLiteral("Version");
const QString kDictionary = QStringLiteral("Dictionary");
// Where a switched-off login item stood, and the entry after it.
const QString kIndex = QStringLiteral("Index");
// The path of the following entry for the older list, its name for the newer one.
const QString kNext = QStringLiteral("Next");
const QString kAutoLaunched = QStringLiteral("AutoLaunchedApplicationDictionary");
const QString kProgramArguments = QStringLiteral("ProgramArguments");
const QString kProgram = QStringLiteral("Program");
const QString kLabel = QStringLiteral("Label");
const QString kUnknown = QStringLiteral("Unknown");
const QString kUnknownAgent = QStringLiteral("Unknow");

// Cuts the extension of the last path component: "Foo.app" gives "Foo", "/x/Foo.app" gives
// "/x/Foo". A dot in a folder's name does not count, and a leading dot is no extension, so
// ".hidden" stays whole.
QString withoutExtension(const QString &name)
{
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    const QString last = name.mid(slash + 1);
    const qsizetype dot = last.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return name;
    return name.left(slash + 1 + dot);
}

// The second of three or more dot-separated parts, first letter upper-cased;
// empty when there is none.
QString companyFromIdentifier(const QString &identifier)
{
    // "com.example.tool" gives "Example"; "com.example" has two parts and gives nothing.
    const QStringList parts = identifier.split(QLatin1Char('.'));
    if (parts.size() < 3)
        return QString();
    return CommonFunction::uppercaseFirstChar(parts.at(1));
}

QString bundleCompany(const QString &path)
{
    // Without this test an empty path would look for "/Contents/Info.plist" at the root of the
    // disk.
    if (path.isEmpty())
        return kUnknown;
    const QVariant info = PlistCodec::fromFile(path + QStringLiteral("/Contents/Info.plist"), PlistCodec::kInfoListCap);
    const QString company = companyFromIdentifier(info.toMap().value(QStringLiteral("CFBundleIdentifier")).toString());
    return company.isEmpty() ? kUnknown : company;
}

bool containsName(const StartObjectList &list, const QString &name)
{
    for (const StartObjectPtr &item : list) {
        if (item->name() == name)
            return true;
    }
    return false;
}

// The bundle a program lies in: the path through the first ".app" of its
// folder, when something exists there.
QString bundleOf(const QString &program)
{
    const QString folder = QFileInfo(program).path();
    const qsizetype at = folder.indexOf(QStringLiteral(".app"), 0, Qt::CaseInsensitive);
    if (at < 0)
        return QString();
    // For "/Applications/Foo.app/Contents/MacOS/Foo" the match is at 17, and the first 21
    // characters are "/Applications/Foo.app". The folder is the front part of the program's path,
    // so the index fits both. A program that itself ends in ".app" gives nothing unless a folder
    // above it does too.
    const QString bundle = program.left(at + 4);
    return QFileInfo::exists(bundle) ? bundle : QString();
}

// A decoded property list with the encoding it came in, so that a rewrite keeps it. The defaults
// serve a file that does not exist yet: an empty dictionary, written as binary.
struct PlistFile
{
    QVariantMap root;
    bool binary = true;
    // The file as it was read, for a rewrite (invalid when it was missing).
    ScannedIdentity read;
};

// Fills root and encoding together, or neither: data whose root is no dictionary leaves `out` as
// it was.
bool parseDictionary(const QByteArray &bytes, PlistFile *out)
{
    const QVariant root = PlistCodec::fromData(bytes);
    if (root.typeId() != QMetaType::QVariantMap)
        return false;
    out->root = root.toMap();
    out->binary = PlistCodec::isBinary(bytes);
    return true;
}

// For looking only: `read` stays invalid, so the result is no base for writeDictionary().
bool readDictionary(const QString &path, PlistFile *out)
{
    const OutsideFile::Result file = OutsideFile::read(path);
    return file.ok && parseDictionary(file.bytes, out);
}

// For a rewrite: never through a link, and with the file as it was read.
bool readForRewrite(const QString &path, PlistFile *out, bool *missing = nullptr)
{
    // `missing` lets a caller tell a file that is not there, which may be fine, from one that
    // cannot be used.
    const OutsideFile::Result file = FileRewrite::read(path, &out->read);
    if (missing)
        *missing = file.missing;
    return file.ok && parseDictionary(file.bytes, out);
}

// Only over the file that was read (FileRewrite); a program that swapped
// another file under its name keeps it, and the switch fails.
bool writeDictionary(const QString &path, const PlistFile &file)
{
    QString why;
    if (FileRewrite::replaceList(path, file.read, file.root, file.binary, &why))
        return true;
    ConsoleLog::log(QStringLiteral("Startup items: cannot write %1, %2").arg(path, why));
    return false;
}

} // namespace

StartupFunction *StartupFunction::shareStartupFunction()
{
    static SharedInstance<StartupFunction> shared([] { return new StartupFunction; });
    return shared.get();
}

QString StartupFunction::loginItemsPath()
{
    return LoginItemStore::defaultFilePath();
}

QString StartupFunction::loginWindowPath()
{
    return CommonFunction::homePath() + QStringLiteral("/Library/Preferences/loginwindow.plist");
}

QString StartupFunction::launchAgentsPath()
{
    return CommonFunction::homePath() + QStringLiteral("/Library/LaunchAgents");
}

bool StartupFunction::usesLoginItemsFile()
{
    // From 10.8 on; a later major release counts too, whatever its minor number.
    return CommonFunction::osVersionAfter10_7();
}

StartObjectList StartupFunction::data() const
{
    // The copy of the list shares its items with the published one: a switch or check box set
    // through it shows everywhere, while a later scan does not change the copy.
    QMutexLocker locker(&m_dataLock);
    return m_data;
}

void StartupFunction::setData(const StartObjectList &data)
{
    QMutexLocker locker(&m_dataLock);
    m_data = data;
}

CleanDataList StartupFunction::cleanData() const
{
    QMutexLocker locker(&m_dataLock);
    return m_cleanData;
}

void StartupFunction::setCleanData(const CleanDataList &cleanData)
{
    QMutexLocker locker(&m_dataLock);
    m_cleanData = cleanData;
}

StartObjectList StartupFunction::enableObjs() const
{
    StartObjectList out;
    for (const StartObjectPtr &item : data()) {
        if (!item->disable())
            out.append(item);
    }
    return out;
}

StartObjectList StartupFunction::disableObjs() const
{
    StartObjectList out;
    for (const StartObjectPtr &item : data()) {
        if (item->disable())
            out.append(item);
    }
    return out;
}

int StartupFunction::itemCount() const
{
    return int(enableObjs().size());
}

int StartupFunction::checkItemCount() const
{
    // Checked items that are switched off do not count, as the check box stands for a switch-off
    // still to be done.
    int count = 0;
    for (const StartObjectPtr &item : enableObjs())
        count += item->isCheck() ? 1 : 0;
    return count;
}

void StartupFunction::scanObjects()
{
    // The scan makes new objects with their check boxes clear, so the checked items are noted
    // first and found again by kind, name and path.
    StartObjectList checked;
    for (const StartObjectPtr &item : data()) {
        if (!item->disable() && item->isCheck())
            checked.append(item);
    }
    StartObjectList list;
    // The order matters: a record is listed only if no item found so far bears its name, so the
    // system's list must be read before the records.
    scanLoginItems(&list);
    ConsoleLog::log(QStringLiteral("scanObjects 3"));
    scanRecords(&list);
    scanAgents(&list);
    for (const StartObjectPtr &item : list) {
        if (item->disable())
            continue;
        for (const StartObjectPtr &old : checked) {
            if (item->compare(*old)) {
                item->setIsCheck(true);
                break;
            }
        }
    }
    // Published in one step when complete; until then readers get the previous list.
    setData(list);
    ConsoleLog::log(QStringLiteral("scanObjects 5"));
}

void StartupFunction::scanLoginItems(StartObjectList *list) const
{
    if (usesLoginItemsFile()) {
        for (const LoginItemEntry &entry : LoginItemStore::shared().items()) {
            const QString name = withoutExtension(entry.name);
            // "Foo" and "Foo.app" are one item.
            if (containsName(*list, name))
                continue;
            // The whole entry goes along, because switching the item off stores it in the record
            // and switching it on inserts it again.
            StartObjectPtr item = StartObject::create();
            item->setDic(entry.entry);
            item->setIsLogin(true);
            item->setPath(entry.path);
            item->setIcon(entry.path);
            item->setName(name);
            item->setCompany(bundleCompany(entry.path));
            list->append(item);
        }
        return;
    }
    const QString path = loginWindowPath();
    if (!QFileInfo::exists(path))
        return;
    PlistFile file;
    // A file without the list, or with another type under its key, simply has no login items.
    if (!readDictionary(path, &file) || file.root.value(kAutoLaunched).typeId() != QMetaType::QVariantList)
        return;
    for (const QVariant &value : file.root.value(kAutoLaunched).toList()) {
        const QVariantMap entry = value.toMap();
        const QString appPath = entry.value(kPath).toString();
        // The name comes from the path here, not from a field of the entry.
        const QString name = StringAddition::lastComponentWithoutExtension(appPath);
        if (containsName(*list, name))
            continue;
        StartObjectPtr item = StartObject::create();
        item->setDic(entry);
        item->setIsLogin(true);
        // This flag later sends the switch to the login-window file, where entries are matched by
        // path instead of name.
        item->setSupport7(true);
        item->setPath(appPath);
        item->setIcon(appPath);
        item->setName(name);
        item->setCompany(bundleCompany(appPath));
        list->append(item);
    }
}

void StartupFunction::scanRecords(StartObjectList *list) const
{
    for (const QVariant &value : records()) {
        const QVariantMap record = value.toMap();
        const QString name = record.value(kName).toString();
        // An item the user has added again is in the system's list as well as in a record; it is
        // shown once, as switched on.
        if (containsName(*list, name))
            continue;
        StartObjectPtr item = StartObject::create();
        // A record made without a path or an entry gives empty values here, and the item is listed
        // all the same.
        item->setDic(record.value(kDictionary).toMap());
        item->setPath(record.value(kPath).toString());
        item->setDisable(true);
        item->setIsLogin(true);
        item->setName(name);
        item->setCompany(bundleCompany(item->path()));
        item->setIcon(item->path());
        list->append(item);
    }
}

void StartupFunction::scanAgents(StartObjectList *list) const
{
    const QDir folder(launchAgentsPath());
    // Whatever bears the name goes to the reader, which takes only regular
    // files and says why it passed over the rest.
    const QStringList names = folder.entryList(QDir::Files | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QString &name : names) {
        // The extension must be "plist" in lower case. Of the two Apple lists passed over, the
        // first is matched by its exact name, the second by a part of the name in either case.
        if (StringAddition::pathExtension(name) != QLatin1String("plist") || name == QLatin1String("com.apple.FolderActions.folders.plist")
            || name.contains(QLatin1String("com.apple.AddressBook.ScheduledSync"), Qt::CaseInsensitive))
            continue;
        if (StartObjectPtr item = agentItem(folder.filePath(name)))
            list->append(item);
    }
}

StartObjectPtr StartupFunction::agentItem(const QString &filePath) const
{
    // Looked at before it is read: a file replaced meanwhile is not the one
    // listed, and its removal refuses it.
    const ScannedIdentity scanned = ScannedIdentity::of(filePath);
    PlistFile file;
    if (!readDictionary(filePath, &file))
        return nullptr;
    const QVariantList arguments = file.root.value(kProgramArguments).toList();
    QString program = SwitchedOffAgent::listedProgram(file.root);
    const bool disabled = SwitchedOffAgent::isMarked(program);
    // A marked path has one more component at its end; the folder above it is the real program,
    // from which name and icon are made.
    if (disabled)
        program = QFileInfo(program).path();
    // Without a program there is nothing to show or to switch, so the agent is not listed.
    if (program.isEmpty())
        return nullptr;

    StartObjectPtr item = StartObject::create();
    item->setPath(filePath);
    const QString label = file.root.value(kLabel).toString();
    // Agents that start something through the open command would all be called "open"; the last
    // part of the label is used instead, so "com.example.helper" is listed as "helper".
    if (program.contains(QLatin1String("/usr/bin/open")) && file.root.contains(kLabel))
        item->setName(label.split(QLatin1Char('.')).last());
    else
        item->setName(StringAddition::lastPathComponent(program));

    // The icon is that of the bundle around the program. Failing that it is the bundle around an
    // argument, the last one found if there are several, and with none the program itself.
    QString icon = bundleOf(program);
    if (icon.isEmpty()) {
        icon = program;
        for (const QVariant &argument : arguments) {
            const QString bundle = bundleOf(argument.toString());
            if (!bundle.isEmpty())
                icon = bundle;
        }
    }
    item->setIcon(icon);
    const QString company = companyFromIdentifier(label);
    item->setCompany(company.isEmpty() ? kUnknownAgent : company);
    item->setIsLogin(false);
    item->setDisable(disabled);
    // removeItem() hands this on, so that the file deleted is the one that was listed.
    item->setScanned(scanned);
    return item;
}

QVariantList StartupFunction::records()
{
    return UserDefaults::standard().arrayForKey(kDisableItemKey);
}

bool StartupFunction::storeRecords(const QVariantList &records)
{
    UserDefaults &defaults = UserDefaults::standard();
    // Kept to undo the change in memory: a record the caller takes as refused could otherwise
    // reach the disk with a later synchronize(). An invalid value means the key was not set, so it
    // is removed again.
    const QVariant old = defaults.value(kDisableItemKey);
    defaults.setValue(kDisableItemKey, records);
    if (defaults.synchronize())
        return true;
    if (old.isValid())
        defaults.setValue(kDisableItemKey, old);
    else
        defaults.removeObjectForKey(kDisableItemKey);
    ConsoleLog::log(QStringLiteral("Startup items: cannot store the switched-off login items"));
    return false;
}

QVariantMap StartupFunction::recordFor(const StartObject &item)
{
    // Path and Dictionary are left out when empty; whoever reads the record gets an empty value
    // for them.
    QVariantMap record{{kName, item.name()}, {kVersion, item.support7()}};
    if (!item.path().isEmpty())
        record.insert(kPath, item.path());
    if (!item.dic().isEmpty())
        record.insert(kDictionary, item.dic());
    // This works only while the item is still in its list, so a record must be made before the
    // entry is taken out.
    notePosition(item, &record);
    return record;
}

void StartupFunction::notePosition(const StartObject &item, QVariantMap *record)
{
    // Where the item stands in its list and what follows it, so that it comes
    // back to the same place: the order is the order things start in.
    int index = -1;
    QString next;
    if (item.support7()) {
        PlistFile file;
        if (!readDictionary(loginWindowPath(), &file))
            return;
        // With the list A, B, C and the item B the record gets Index 1 and Next C. In A, B, B, C
        // the second B is passed over, since both leave the list together and could not mark the
        // place.
        const QVariantList list = file.root.value(kAutoLaunched).toList();
        for (int i = 0; i < list.size(); ++i) {
            const QString path = list.at(i).toMap().value(kPath).toString();
            if (index < 0 && path == item.path())
                index = i;
            else if (index >= 0 && path != item.path()) {
                next = path;
                break;
            }
        }
    } else {
        for (const LoginItemEntry &entry : LoginItemStore::shared().items()) {
            // Compared the way the removal compares, so "Foo" and "Foo.app" both count as the item
            // and neither becomes its own follower.
            const bool same = withoutExtension(entry.name) == item.name();
            if (index < 0 && same)
                index = entry.index;
            else if (index >= 0 && !same) {
                next = entry.name;
                break;
            }
        }
    }
    // An item not found gets no position; switching it on then passes -1, which in the older list
    // means the end.
    if (index < 0)
        return;
    record->insert(kIndex, index);
    // The last entry has no follower, so its record has an Index alone.
    if (!next.isEmpty())
        record->insert(kNext, next);
}

int StartupFunction::recordIndex(const QVariantList &records, const StartObject &item, bool byPathToo)
{
    for (int i = 0; i < records.size(); ++i) {
        const QVariantMap record = records.at(i).toMap();
        // A record named "Foo.app" also matches the item "Foo", as scanned names have no
        // extension.
        if (withoutExtension(record.value(kName).toString()) == item.name())
            return i;
        // Switching on and removing also accept a record of the same path. Switching off does not,
        // so an item with another name at that path gets a record of its own.
        if (byPathToo && !item.path().isEmpty() && record.value(kPath).toString() == item.path())
            return i;
    }
    return -1;
}

bool StartupFunction::hasPath(const StartObjectList &items, const QString &path)
{
    for (const StartObjectPtr &item : items) {
        if (item->path() == path)
            return true;
    }
    return false;
}

bool StartupFunction::hasName(const StartObjectList &items, const QString &name)
{
    return containsName(items, name);
}

// The flag is the state to reach: true switches the item off, false on. A null item counts as
// failed.
bool StartupFunction::setObjEnable(const StartObjectPtr &item, bool disable)
{
    if (!item)
        return false;
    return item->isLogin() ? setItemDisable(item, disable) : setServerDisable(item, disable);
}

bool StartupFunction::setObjsEnable(const StartObjectList &items, bool disable)
{
    if (!disable) {
        bool all = true;
        // The call stands before `&& all`, so one failure does not keep the remaining items from
        // being switched.
        for (const StartObjectPtr &item : items)
            all = setObjEnable(item, false) && all;
        return all;
    }
    bool all = true;
    // Collected so that the login items leave their list in one write instead of one for each;
    // agents are separate files and go one by one.
    StartObjectList logins;
    for (const StartObjectPtr &item : items) {
        if (item->isLogin())
            logins.append(item);
        else
            all = setServerDisable(item, true) && all;
        // Cleared whether or not the switch worked; disable() is what tells the outcome.
        item->setIsCheck(false);
    }
    if (!logins.isEmpty())
        all = setItemsDisable(logins, true) && all;
    // The line of an item that stayed on failed; the console log says why.
    for (const CleanDataPtr &row : cleanData()) {
        // createCleanData() put the item's name into the row's path, so the two are compared here.
        // A failed row is finished as well.
        for (const StartObjectPtr &item : items) {
            if (item->name() == row->path() && !item->disable())
                row->setFailed(true);
        }
        row->setFinish(true);
    }
    return all;
}

bool StartupFunction::setServerDisable(const StartObjectPtr &item, bool disable)
{
    const QString path = item->path();
    PlistFile file;
    // Read together with the file's identity, which the write below compares against.
    const OutsideFile::Result read = FileRewrite::read(path, &file.read);
    if (!read.ok || !parseDictionary(read.bytes, &file)) {
        ConsoleLog::log(QStringLiteral("Startup items: %1 is no readable launch agent").arg(path));
        return false;
    }
    // Only over the agent as it was read: a file another program put under
    // its name meanwhile is never written over.
    const auto write = [&](const QByteArray &bytes) {
        QString why;
        ScannedIdentity written;
        // Empty bytes mean the encoding failed; they must not replace the agent's file.
        if (!bytes.isEmpty() && FileRewrite::replace(path, file.read, bytes, &why, &written)) {
            // The file is now a new one by Moravel's own hand; with the old identity kept, a later
            // removal would take it for a stranger's.
            item->setScanned(written);
            return true;
        }
        ConsoleLog::log(QStringLiteral("Startup items: cannot write %1, %2").arg(path, why));
        return false;
    };
    // Switched on as it was before it went off, byte for byte.
    const QByteArray original = disable ? QByteArray() : AgentOriginals::original(path, read.bytes);
    // Taken when switching on and the file still holds what the switch-off wrote. In the other
    // cases the mark is edited in the decoded list below.
    if (!original.isEmpty()) {
        if (!write(original))
            return false;
        // Dropped only after the write, so that a failed attempt can be repeated with the same
        // bytes.
        AgentOriginals::forget(path);
        item->setDisable(false);
        return true;
    }
    const auto switched = [disable](const QString &program) {
        return disable ? SwitchedOffAgent::markedOff(program) : SwitchedOffAgent::markedOn(program);
    };
    bool changed = false;
    // launchd starts Program when the list has one and the first argument otherwise, so both are
    // switched, each if present.
    QVariantList arguments = file.root.value(kProgramArguments).toList();
    if (!arguments.isEmpty()) {
        const QString first = arguments.first().toString();
        const QString program = switched(first);
        if (program != first) {
            arguments[0] = program;
            file.root.insert(kProgramArguments, arguments);
            changed = true;
        }
    }
    if (file.root.contains(kProgram)) {
        const QString program = file.root.value(kProgram).toString();
        const QString switchedProgram = switched(program);
        if (switchedProgram != program) {
            file.root.insert(kProgram, switchedProgram);
            changed = true;
        }
    }
    // Already in the state asked for: the file stays as it is.
    if (changed) {
        // Encoded as it was found, binary or XML.
        const QByteArray written = file.binary ? PlistCodec::toBinary(file.root) : PlistCodec::toXml(file.root);
        if (!write(written))
            return false;
        // After the write, since the kept pair must describe what is on disk. If it cannot be kept
        // the switch still counts, and switching on will take the mark off and encode the file
        // again. Switching on this way drops an original that no longer fits the file.
        if (disable)
            AgentOriginals::keep(path, read.bytes, written);
        else
            AgentOriginals::forget(path);
    }
    item->setDisable(disable);
    return true;
}

bool StartupFunction::setItemDisable(const StartObjectPtr &item, bool disable)
{
    // Held from reading the records to storing them; a second switch in between would otherwise be
    // overwritten by this one's older copy.
    QMutexLocker locker(&m_lock);
    QVariantList stored = records();
    if (disable) {
        // An item re-added to the list while a record of it exists still
        // leaves the list; the one record stays.
        const bool recorded = recordIndex(stored, *item, false) >= 0;
        if (!recorded) {
            // Stored before the entry leaves the list: from then on the record is where the entry
            // can be had from.
            stored.append(recordFor(*item));
            if (!storeRecords(stored))
                return false;
        }
        if (!disableLoginItem(item)) {
            // Takes back just the record this call appended, which is the last; one that was there
            // before stays.
            if (!recorded) {
                stored.removeLast();
                storeRecords(stored);
            }
            return false;
        }
        item->setDisable(true);
        return true;
    }
    const int index = recordIndex(stored, *item, true);
    // Counts as done, not as failed, and the item's own state is brought in line.
    if (index < 0) {
        ConsoleLog::log(QStringLiteral("Startup items: no record of %1; it is on already").arg(item->name()));
        item->setDisable(false);
        return true;
    }
    // The list comes first: if the entry cannot be put back, its record has to remain.
    if (!enableLoginItem(stored.at(index).toMap()))
        return false;
    item->setDisable(false);
    stored.removeAt(index);
    // The entry is back in the list, so a record left behind is not listed again.
    storeRecords(stored);
    return true;
}

bool StartupFunction::setItemsDisable(const StartObjectList &items, bool disable)
{
    if (!disable) {
        bool all = true;
        // setItemDisable() takes m_lock itself, so the lock is not held on this path.
        for (const StartObjectPtr &item : items)
            all = setItemDisable(item, false) && all;
        return all;
    }
    QMutexLocker locker(&m_lock);
    const QVariantList before = records();
    QVariantList stored = before;
    for (const StartObjectPtr &item : items) {
        // Looked up in the growing list, so two items of one name share one record.
        if (recordIndex(stored, *item, false) < 0)
            stored.append(recordFor(*item));
    }
    // Records were only appended, so equal sizes mean nothing new to store.
    if (stored.size() != before.size() && !storeRecords(stored))
        return false;
    const bool written = usesLoginItemsFile() ? disableLoginItems_v8(items) : disableLoginItems_v7(items);
    if (!written) {
        // All records of this call go back out together, because the list was not written for any
        // of the items.
        if (stored.size() != before.size())
            storeRecords(before);
        return false;
    }
    for (const StartObjectPtr &item : items)
        item->setDisable(true);
    return true;
}

bool StartupFunction::rewriteLoginWindow(const std::function<bool(const QString &)> &drop)
{
    const QString path = loginWindowPath();
    PlistFile file;
    bool missing = false;
    if (!readForRewrite(path, &file, &missing))
        return missing; // no list: nothing to take out
    const QVariantList list = file.root.value(kAutoLaunched).toList();
    QVariantList kept;
    for (const QVariant &entry : list) {
        if (!drop(entry.toMap().value(kPath).toString()))
            kept.append(entry);
    }
    // Nothing matched, so the file is not touched and the call still succeeds.
    if (kept.size() == list.size())
        return true;
    // Only this key is replaced; the file's other settings are written back as they were read.
    file.root.insert(kAutoLaunched, kept);
    return writeDictionary(path, file);
}

bool StartupFunction::disableLoginItem(const StartObjectPtr &item)
{
    if (item->support7()) {
        const QString path = item->path();
        return rewriteLoginWindow([&path](const QString &entryPath) { return entryPath == path; });
    }
    const QString name = item->name();
    // Entries "Foo" and "Foo.app" go together, as the scan shows them as one item; if one stayed,
    // the program would still start.
    const int removed
        = LoginItemStore::shared().removeIf([&name](const LoginItemEntry &entry) { return withoutExtension(entry.name) == name; });
    // Zero is a success, since the item was out of the list already; a negative result is a
    // failure.
    return removed >= 0;
}

bool StartupFunction::disableLoginItems_v7(const StartObjectList &items)
{
    return rewriteLoginWindow([&items](const QString &entryPath) { return hasPath(items, entryPath); });
}

bool StartupFunction::disableLoginItems_v8(const StartObjectList &items)
{
    const int removed
        = LoginItemStore::shared().removeIf([&items](const LoginItemEntry &entry) { return hasName(items, withoutExtension(entry.name)); });
    return removed >= 0;
}

bool StartupFunction::enableLoginItem(const QVariantMap &record)
{
    const QVariantMap entry = record.value(kDictionary).toMap();
    // The record decides which list the entry returns to, not the system's version.
    if (record.value(kVersion).toBool()) {
        const QString path = loginWindowPath();
        PlistFile file;
        bool missing = false;
        // A missing file goes on with an empty list and is created below; one that exists but
        // cannot be read as a dictionary is not replaced.
        if (!readForRewrite(path, &file, &missing) && !missing) {
            ConsoleLog::log(QStringLiteral("Startup items: %1 is no login-item list; left as it is").arg(path));
            return false;
        }
        QVariantList list = file.root.value(kAutoLaunched).toList();
        // An entry already back in the list is not added twice, and the record can go.
        for (const QVariant &value : list) {
            if (value.toMap().value(kPath) == entry.value(kPath))
                return true;
        }
        const int index = record.value(kIndex, -1).toInt();
        // The index is the fallback, the follower the better mark, as the list may have changed.
        // With Index 1 and Next C, the list X, A, C first gives 1, then 2 where C stands, so the
        // item lands between A and C. Index 5 in a list of two gives the end.
        qsizetype at = index < 0 || index > list.size() ? list.size() : index;
        const QString next = record.value(kNext).toString();
        for (qsizetype i = 0; !next.isEmpty() && i < list.size(); ++i) {
            if (list.at(i).toMap().value(kPath).toString() == next) {
                at = i;
                break;
            }
        }
        list.insert(at, entry);
        file.root.insert(kAutoLaunched, list);
        // Needed when the list is new: its folder may not exist either.
        QDir().mkpath(QFileInfo(path).path());
        return writeDictionary(path, file);
    }
    LoginItemStore &store = LoginItemStore::shared();
    for (const LoginItemEntry &existing : store.items()) {
        if (existing.name == entry.value(kName).toString())
            return true;
    }
    // -1 and an empty name stand for a position that was not recorded.
    return store.insertEntry(entry, record.value(kIndex, -1).toInt(), record.value(kNext).toString());
}

bool StartupFunction::removeItem(const StartObjectPtr &item, bool *wasGone)
{
    // Cleared first, so the caller finds a set value after each way out.
    if (wasGone)
        *wasGone = false;
    if (!item)
        return false;
    if (!item->isLogin()) {
        QString why;
        // Goes by the identity from the scan or the last switch, so a file that has since taken
        // the agent's name is refused.
        const FileRemover::Removal removal = ScannedRemoval::take(item->path(), item->scanned(), false, nullptr, &why);
        if (removal == FileRemover::Removal::Failed) {
            ConsoleLog::log(QStringLiteral("Startup items: %1 stays, %2").arg(item->path(), why));
            return false;
        }
        // Still a success, as the agent no longer starts; `wasGone` lets the caller tell it from a
        // file deleted here.
        if (removal == FileRemover::Removal::AlreadyGone) {
            ConsoleLog::log(QStringLiteral("Startup items: %1 was gone already").arg(item->path()));
            if (wasGone)
                *wasGone = true;
        }
        // With the agent gone its kept bytes have no use.
        AgentOriginals::forget(item->path());
        return true;
    }
    // An item that is on exists in the system's list alone; one that is off exists in its record
    // alone, so there the record is what gets removed.
    if (!item->disable())
        return disableLoginItem(item);
    QMutexLocker locker(&m_lock);
    QVariantList stored = records();
    const int index = recordIndex(stored, *item, true);
    if (index < 0) {
        ConsoleLog::log(QStringLiteral("Startup items: no record of %1 to remove").arg(item->name()));
        return true;
    }
    stored.removeAt(index);
    return storeRecords(stored);
}

CleanDataList StartupFunction::createCleanData(const StartObjectList &items)
{
    CleanDataList rows;
    for (const StartObjectPtr &item : items) {
        CleanDataPtr row = CleanData::create();
        // The row shows the item's name in place of a path, and setObjsEnable() finds the row by
        // it.
        row->setPath(item->name());
        row->setIcon(item->icon());
        row->setNoShowPath(true);
        // The first row carries the icon and title for the whole group.
        if (rows.isEmpty()) {
            row->setModuleIcon(QStringLiteral("leftbutton-startup-normal"));
            row->setModuleName(LanguageSetting::localizedString(QStringLiteral("Startup Optimizer")));
        }
        rows.append(row);
    }
    // Replaces the rows of an earlier run, even with none. It must come before setObjsEnable(),
    // which marks the rows published last.
    setCleanData(rows);
    return rows;
}
