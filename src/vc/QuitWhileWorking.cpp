#include "vc/QuitWhileWorking.h"

#include <algorithm>
#include <sys/stat.h>

#include "alias-shredder/ShredderQuitRecord.h"
#include "platform/FileName.h"
#include "platform/JournalLock.h"
#include "platform/KeptBeside.h"
#include "platform/PrivateNames.h"
#include "platform/QuitSignal.h"
#include "platform/ui/AlertPanel.h"
#include "public/LanguageSetting.h"
#include "public/StringAddition.h"
#include "shell/ToolCatalog.h"
#include "shell/UnfinishedWork.h"
#include "vc/JournalUnavailableAlert.h"

namespace {

QString localized(const char *english)
{
    return LanguageSetting::localizedString(QString::fromUtf8(english));
}

QString localizedTools(const QStringList &tools)
{
    QStringList names;
    for (const QString &tool : tools)
        names << LanguageSetting::localizedString(tool);
    return names.join(QStringLiteral(", "));
}

// A few lines of a list under its heading; the rest are counted (the console log has them all).
constexpr int kListedAtMost = 5;

QString listed(const char *heading, const QStringList &items)
{
    QStringList lines{localized(heading)};
    for (qsizetype i = 0; i < items.size() && i < kListedAtMost; ++i)
        lines << QStringLiteral("\u2022 ") + items[i];
    if (items.size() > kListedAtMost)
        lines << StringAddition::stringWithFormat(localized("and %@ more"), {QString::number(items.size() - kListedAtMost)});
    return lines.join(QLatin1Char('\n'));
}

QStringList pairs(const char *format, const QList<std::pair<QString, QString>> &items)
{
    QStringList lines;
    for (const auto &[first, second] : items)
        lines << StringAddition::stringWithFormat(localized(format), {first, second});
    return lines;
}

QString question()
{
    return localized("Quit Moravel while it is still working?");
}

QString notFinished(const QStringList &busy)
{
    return StringAddition::stringWithFormat(
        localized("%@ has not finished yet. Moravel can close its window now, let the work finish and quit then."), {localizedTools(busy)});
}

QString fileName(const QString &path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// Each file as it is named now: its own name, or the name it is kept under
// beside a program's save.
QStringList keptAs(const QList<std::pair<QString, QString>> &files)
{
    QStringList lines;
    for (const auto &[path, now] : files)
        lines << (now == path ? path
                              : StringAddition::stringWithFormat(localized("%@: another program saved it meanwhile, so the file as it was "
                                                                           "is kept beside it as %@, a name nothing reads in its place"),
                                  {path, fileName(now)}));
    return lines;
}

// Each waiting item with its private name, or where it is now when its
// folder was renamed.
QStringList waitingItems(const PrivateNames::Recovery &recovery)
{
    QStringList lines;
    for (const auto &[item, hidden] : recovery.waiting) {
        const auto renamed
            = std::find_if(recovery.renamed.cbegin(), recovery.renamed.cend(), [&item](const auto &moved) { return moved.first == item; });
        lines << (renamed == recovery.renamed.cend()
                ? StringAddition::stringWithFormat(localized("%@, now named %@"), {item, hidden})
                : StringAddition::stringWithFormat(localized("%@, now at %@ (its folder was renamed)"), {item, renamed->second}));
    }
    return lines;
}

// What a shred cut short had destroyed, each chosen item as it went.
QString shredded(const QList<ShredderQuitRecord::Item> &items)
{
    if (items.isEmpty())
        return localized("Nothing had been shredded yet: every item chosen is as it was.");
    QStringList lines;
    for (const ShredderQuitRecord::Item &item : items) {
        const QString shown = FileName::display(item.path);
        lines << (item.whole ? shown
                             : StringAddition::stringWithFormat(
                                 localized("%@ (only %@ of its files; the rest is as it was)"), {shown, QString::number(item.files)}));
    }
    return listed("These items were shredded before Moravel ended; the others are as they were:", lines);
}

} // namespace

QuitWhileWorking::QuitWhileWorking(BusyTools busy)
    : m_busy(std::move(busy))
{ }

bool QuitWhileWorking::mayQuitNow(QWidget *parent)
{
    const QStringList busy = busyTools();
    if (busy.isEmpty())
        return true;
    if (m_pending)
        return false;
    AlertRequest request;
    request.messageText = question();
    request.informativeText = notFinished(busy);
    // Escape keeps working: nothing is lost by answering it.
    request.buttons = QStringList{localized("Quit When Done"), localized("Keep Working")};
    request.windowSize = AlertPanel::sheetSize();
    m_asking = true;
    m_pending = AlertPanel::run(parent, request).buttonIndex == 0;
    m_asking = false;
    // The work may have ended while the question was shown.
    if (m_pending && busyTools().isEmpty()) {
        m_pending = false;
        return true;
    }
    return false;
}

QStringList QuitWhileWorking::busyTools() const
{
    return m_busy ? m_busy() : QStringList();
}

bool QuitWhileWorking::workChanged(int screenNumber, bool doing, bool cleaning)
{
    const QString tool = ToolCatalog::screenTitleKey(screenNumber);
    if (doing && cleaning) {
        m_cleaning.insert(screenNumber);
        UnfinishedWork::began(tool);
    } else if (!doing) {
        m_cleaning.remove(screenNumber);
        // A clean a quit signal cut short ends on its page before Moravel
        // quits: its record stays for the next start to tell. So does the
        // line of another clean under the same name (the Trash watcher's
        // and the Uninstaller's) still at work.
        const bool sameNameCleaning = std::any_of(
            m_cleaning.cbegin(), m_cleaning.cend(), [&tool](int other) { return ToolCatalog::screenTitleKey(other) == tool; });
        if (!(cleaning && QuitSignal::workCutShort()) && !sameNameCleaning)
            UnfinishedWork::ended(tool);
    }
    if (m_asking) {
        const QStringList busy = busyTools();
        if (busy.isEmpty())
            AlertPanel::answerOpen(question(), 0);
        else
            AlertPanel::reviseOpen(question(), notFinished(busy));
    }
    return m_pending && !doing && busyTools().isEmpty();
}

void QuitWhileWorking::tellCutShort(QWidget *parent)
{
    // Before any work: items an ended clean left under a private name get
    // their names back, so the next scan sees them (each in the console log).
    if (journalUsable(parent))
        tellRecovered(parent, PrivateNames::recoverAll());
}

bool QuitWhileWorking::journalUsable(QWidget *parent)
{
    // Without a journal to write in, nothing is put back (its record could
    // not go) nor removed: the start says why instead.
    const JournalLock::Status journal = JournalLock::look();
    if (journal.state != JournalLock::State::Unavailable)
        return true;
    JournalUnavailableAlert::show(parent, journal.error);
    return false;
}

void QuitWhileWorking::tellRecovered(QWidget *parent, const PrivateNames::Recovery &recovery)
{
    QStringList deleting;
    const QStringList tools = UnfinishedWork::takeCutShort(&deleting);
    // An application whose deletion was cut short and that is gone now was removed whole.
    deleting.removeIf([](const QString &application) {
        struct stat seen;
        return ::lstat(FileName::encode(application).constData(), &seen) != 0;
    });
    // Told only when the shred it tells of was cut short.
    const QString shredder = ToolCatalog::screenTitleKey(ToolCatalog::ShredderScreen);
    std::optional<QList<ShredderQuitRecord::Item>> shred = ShredderQuitRecord::take();
    if (!tools.contains(shredder))
        shred.reset();
    if (tools.isEmpty() && recovery.lines.isEmpty())
        return;
    // An item in both places may still be under its private name (a copy the start could not tell).
    const bool allBack
        = !recovery.lines.isEmpty() && recovery.waiting.isEmpty() && recovery.keptAside.isEmpty() && recovery.inBothPlaces.isEmpty();
    AlertRequest request;
    request.messageText = tools.isEmpty()
        ? localized("Moravel ended before a clean had finished")
        : StringAddition::stringWithFormat(localized("Moravel ended before %@ had finished"), {localizedTools(tools)});
    QStringList paragraphs;
    // A shred alone is told exactly: what it destroyed, and that nothing else was touched.
    if (!shred || tools.size() > 1 || !recovery.lines.isEmpty())
        paragraphs << (!allBack ? localized("A scan or clean was cut short, so some items may be left as they were. Scan again to see "
                                            "what is left.")
                : recovery.movesFinished.isEmpty()
                ? localized("A scan or clean was cut short; the items it was working on are back under their names. Scan "
                            "again to see what is left.")
                : localized("A scan or clean was cut short; each item it was working on is back under its name or in the "
                            "Trash. Scan again to see what is left."));
    if (shred)
        paragraphs << shredded(*shred);
    for (QString &application : deleting)
        application = FileName::display(application);
    if (!deleting.isEmpty())
        paragraphs << listed("Moravel was deleting these applications and folders when it ended, so each may be partly removed: some "
                             "of its files gone, the rest still under its name. Scan again to remove the rest:",
            deleting);
    if (!recovery.waiting.isEmpty())
        paragraphs << listed("These items are still under a private name, because their folder cannot be reached now (renamed, "
                             "replaced by a link, or on a disk that is not connected). Moravel gives them their names back at a later "
                             "start, once the folder is back:",
            waitingItems(recovery));
    if (!recovery.inBothPlaces.isEmpty())
        paragraphs << listed("A move to another disk was cut short once its copy was complete, so these items are now in both places:",
            pairs("%@ and %@", recovery.inBothPlaces));
    if (!recovery.movesFinished.isEmpty())
        paragraphs << listed("A move to another disk was cut short once its whole copy was in the Trash. Moravel finished it, so these "
                             "items are in the Trash:",
            pairs("%@, now %@", recovery.movesFinished));
    if (!recovery.changesKept.isEmpty())
        paragraphs << listed("Files saved into them after they were copied stay where they were, in:", recovery.changesKept);
    if (!recovery.rewritesDropped.isEmpty())
        paragraphs << listed(
            "Moravel ended while it was changing these files. It dropped the changes it had not finished, so each is as it "
            "was:",
            keptAs(recovery.rewritesDropped));
    if (!recovery.newVersionsKept.isEmpty()) {
        QList<std::pair<QString, QString>> beside;
        for (const auto &[file, version] : recovery.newVersionsKept)
            beside.append({file, fileName(version)});
        paragraphs << listed("Moravel ended while it was changing these files and could not tell its new version from a program's "
                             "save, so each file keeps its name and the new version stays beside it, under a name nothing reads in "
                             "its place:",
            pairs("%@, its new version now named %@", beside));
    }
    if (!recovery.newVersionsLinked.isEmpty()) {
        QStringList lines;
        for (const auto &[file, other] : recovery.newVersionsLinked)
            lines << (other.isEmpty() ? file
                                      : StringAddition::stringWithFormat(localized("%@, its new version now named %@"), {file, other}));
        paragraphs << listed("Moravel ended while it was changing these files, after another program (a backup or snapshot tool) had "
                             "given its new version a second name. Each file is as it was, and the new version stays only under that "
                             "other name:",
            lines);
    }
    if (!recovery.keptAside.isEmpty())
        paragraphs << listed("Moravel could not read these records of items it had given a private name, and kept them aside. If "
                             "something is missing, look for a name beginning with \".moravel-\":",
            recovery.keptAside);
    request.informativeText = paragraphs.join(QStringLiteral("\n\n"));
    request.buttons = QStringList{localized("OK")};
    request.windowSize = AlertPanel::sheetSize();
    AlertPanel::runSheet(parent, request, [](const AlertResult &) {});
}

void QuitWhileWorking::tellKeptBeside(QWidget *parent)
{
    const QList<KeptBeside::File> files = KeptBeside::take();
    if (files.isEmpty())
        return;
    QList<std::pair<QString, QString>> kept;
    for (const KeptBeside::File &file : files)
        kept.append({file.path, file.keptAs});
    AlertRequest request;
    request.messageText = localized("Another program saved files Moravel was changing");
    request.informativeText = listed("Each program's save keeps its file's name, and nothing was lost:", keptAs(kept));
    request.buttons = QStringList{localized("OK")};
    request.windowSize = AlertPanel::sheetSize();
    AlertPanel::runSheet(parent, request, [](const AlertResult &) {});
}
