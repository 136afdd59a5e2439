#include "platform/HeldRemoval.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ConsoleLog.h"
#include "platform/DiskBoundary.h"
#include "platform/FileName.h"
#include "platform/FileRemover.h"
#include "platform/PrivateNames.h"
#include "platform/QuitSignal.h"
#include "platform/RemovalStep.h"
#include "platform/ScannedIdentity.h"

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
            *why = QStringLiteral("its private name could not be written down");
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

// Unlinks the hidden entry, now checked; a folder only when empty.
Outcome unlinkHidden(int folder, const QByteArray &hidden, bool isFolder, QString *why)
{
    if (::unlinkat(folder, hidden.constData(), isFolder ? AT_REMOVEDIR : 0) == 0)
        return Outcome::Removed;
    const int error = errno;
    if (isFolder && (error == ENOTEMPTY || error == EEXIST)) {
        *why = QStringLiteral("something is in it");
        return Outcome::NotEmpty;
    }
    if (error == EBUSY) {
        *why = DiskBoundary::itemReason();
        return Outcome::OtherDisk;
    }
    *why = QString::fromLocal8Bit(std::strerror(error));
    return Outcome::Failed;
}

Outcome act(int folder, const QByteArray &name, const ScannedIdentity &expected, QString *why)
{
    const QuitSignal::Act underWay;
    if (!underWay.allowed()) {
        *why = QStringLiteral("Moravel is quitting");
        return Outcome::Failed;
    }
    if (DiskBoundary(folder).stopsAt(name.constData())) {
        *why = DiskBoundary::itemReason();
        return Outcome::OtherDisk;
    }
    QByteArray record;
    Outcome outcome = Outcome::Changed;
    const QByteArray hidden = hide(folder, name, &record, why, &outcome);
    if (hidden.isEmpty())
        return outcome;
    RemovalStep::reached(RemovalStep::Step::Hidden);
    // What the private name holds is what goes: a program swapping names
    // cannot put anything else under it.
    struct stat st
    {
    };
    const bool seen = ::fstatat(folder, hidden.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    *why = seen ? expected.changeFrom(ScannedIdentity::fromStat(st)) : ScannedIdentity::lookupFailure(errno);
    if (why->isEmpty())
        outcome = unlinkHidden(folder, hidden, S_ISDIR(st.st_mode), why);
    if (outcome == Outcome::Removed) {
        PrivateNames::forget(record);
        return outcome;
    }
    QByteArray given = name;
    if (!PrivateNames::giveNameBack(folder, hidden, name, &given)) {
        // The record stays: the next start gives the name back.
        ConsoleLog::log(QStringLiteral("%1 could not get its name back; it stays as %2 until the next start")
                            .arg(FileName::display(FileName::decode(name)), FileName::display(FileName::decode(hidden))));
        return outcome;
    }
    if (given != name)
        ConsoleLog::log(QStringLiteral("Its name was taken meanwhile, so %1 is back as %2")
                            .arg(FileName::display(FileName::decode(name)), FileName::display(FileName::decode(given))));
    PrivateNames::forget(record);
    return outcome;
}

} // namespace

HeldRemoval::Outcome HeldRemoval::remove(int folder, const QByteArray &name, const ScannedIdentity &expected, QString *why)
{
    QString reason;
    const Outcome outcome = act(folder, name, expected, &reason);
    if (outcome != Outcome::Removed)
        ConsoleLog::log(QStringLiteral("Not removed (%1): %2").arg(reason, FileName::display(FileName::decode(name))));
    if (why)
        *why = reason;
    return outcome;
}
