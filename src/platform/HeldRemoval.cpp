#include "platform/HeldRemoval.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/AccessRefusal.h"
#include "platform/ConsoleLog.h"
#include "platform/DiskBoundary.h"
#include "platform/FileName.h"
#include "platform/FileRemover.h"
#include "platform/KeptBeside.h"
#include "platform/LoadFolder.h"
#include "platform/LongPath.h"
#include "platform/PrivateNames.h"
#include "platform/QuitSignal.h"
#include "platform/RemovalStep.h"
#include "platform/ScannedIdentity.h"
#include "platform/SystemReason.h"

namespace {

using Outcome = HeldRemoval::Outcome;

// Renames the entry to a fresh private name, written down before; empty
// when it could not be hidden (*why and *outcome then say why).
QByteArray hide(int folder, const QByteArray &name, QByteArray *record, QString *why, Outcome *outcome)
{
    int error = 0;
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QByteArray hidden = PrivateNames::make();
        *record = PrivateNames::record(PrivateNames::Kind::Hidden, folder, name, hidden);
        if (record->isEmpty()) {
            *why = PrivateNames::recordFailure();
            *outcome = Outcome::Failed;
            return {};
        }
        if (FileRemover::renameNoReplace(folder, name, folder, hidden, &error))
            return hidden;
        PrivateNames::forget(*record);
        if (error != EEXIST)
            break;
    }
    *why = ScannedIdentity::lookupFailure(error);
    *outcome = error == ENOENT || error == ELOOP || error == ENOTDIR ? Outcome::Changed : Outcome::Failed;
    return {};
}

bool isGone(int folder, const QByteArray &name)
{
    struct stat st;
    return ::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
}

// Unlinks the hidden entry, now checked; a folder only when empty.
Outcome unlinkHidden(int folder, const QByteArray &hidden, QString *why)
{
    bool isFolder = false;
    if (::unlinkat(folder, hidden.constData(), 0) == 0)
        return Outcome::Removed;
    if (errno == EISDIR) {
        isFolder = true;
        if (::unlinkat(folder, hidden.constData(), AT_REMOVEDIR) == 0)
            return Outcome::Removed;
    }
    const int error = errno;
    if (isFolder && (error == ENOTEMPTY || error == EEXIST)) {
        *why = QStringLiteral("something is in it");
        return Outcome::NotEmpty;
    }
    if (error == EBUSY) {
        *why = DiskBoundary::itemReason();
        return Outcome::OtherDisk;
    }
    *why = AccessRefusal::is(error) ? AccessRefusal::reason() : SystemReason::of(error);
    return Outcome::Failed;
}

} // namespace

bool HeldRemoval::act(int folder, const QByteArray &name, const ScannedIdentity *expected, const Act &act, const QString &shown,
    QString *why, Outcome *stayed)
{
    Outcome before = Outcome::Failed;
    const auto stop = [&](Outcome outcome) {
        if (stayed)
            *stayed = outcome;
        return false;
    };
    const QuitSignal::Act underWay;
    if (!underWay.allowed()) {
        *why = QStringLiteral("Moravel is quitting");
        return stop(Outcome::Quitting);
    }
    // A mount's root is not the user's to remove, nor to move.
    if (DiskBoundary(folder).stopsAt(name.constData())) {
        *why = DiskBoundary::itemReason();
        return stop(Outcome::OtherDisk);
    }
    QByteArray record;
    const QByteArray hidden = hide(folder, name, &record, why, &before);
    if (hidden.isEmpty())
        return stop(before);
    RemovalStep::reached(RemovalStep::Step::Hidden);
    // What the private name holds is checked and acted on, so a program
    // swapping the user's names cannot bring another item under the act.
    // Linux has no unlink by inode: one that exchanges an entry with the
    // private name itself between this check and the act still can.
    struct stat st;
    const bool seen = ::fstatat(folder, hidden.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    *why = !seen ? ScannedIdentity::lookupFailure(errno) : expected ? expected->changeFrom(ScannedIdentity::fromStat(st)) : QString();
    const bool checked = why->isEmpty();
    const bool done = checked && act(folder, hidden, name, why);
    giveBack(folder, hidden, name, record, shown);
    if (!checked)
        return stop(Outcome::Changed);
    return done;
}

void HeldRemoval::giveBack(int folder, const QByteArray &hidden, const QByteArray &name, const QByteArray &record, const QString &shown)
{
    QByteArray given = name;
    const bool settled = isGone(folder, hidden) || PrivateNames::giveNameBack(folder, hidden, name, &given);
    if (!settled)
        ConsoleLog::log(QStringLiteral("%1 could not get its name back; it stays as %2 until the next start")
                            .arg(shown, FileName::display(FileName::decode(hidden))));
    else if (given != name)
        ConsoleLog::log(
            QStringLiteral("Its name was taken meanwhile, so %1 is back as %2").arg(shown, FileName::display(FileName::decode(given))));
    // A program's save holds the name of an entry its folder loads: the
    // window says where the one kept beside it is.
    if (settled && given != name && LoadFolder::loadsByEnding(folder)) {
        const QByteArray where = LongPath::pathOf(folder);
        KeptBeside::note(FileName::display(FileName::decode(where + '/' + name)), FileName::display(FileName::decode(given)));
    }
    // Kept while the item still has its private name: the next start tries again.
    if (settled)
        PrivateNames::forget(record);
}

HeldRemoval::Outcome HeldRemoval::remove(int folder, const QByteArray &name, const ScannedIdentity &expected, QString *why)
{
    QString reason;
    Outcome outcome = Outcome::Failed;
    act(
        folder, name, &expected,
        [&outcome](int in, const QByteArray &hidden, const QByteArray &, QString *w) {
            outcome = unlinkHidden(in, hidden, w);
            return outcome == Outcome::Removed;
        },
        FileName::display(FileName::decode(name)), &reason, &outcome);
    if (outcome != Outcome::Removed)
        ConsoleLog::log(QStringLiteral("Not removed (%1): %2").arg(reason, FileName::display(FileName::decode(name))));
    if (why)
        *why = reason;
    return outcome;
}
