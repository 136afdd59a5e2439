#pragma once

#include <QByteArray>
#include <QString>

// The bytes of launch agents as they were before Moravel switched them off.
// Switching off rewrites the agent's program path inside its file, which
// decodes and encodes the file again; switching on puts the kept bytes back
// as they were, as long as the file still holds what Moravel wrote. Kept in
// the user default "SwitchedOffAgents" ({"Path", "Original", "Written"} per
// agent), so a later run switches on what an earlier one switched off.
//
// Threads: whichever thread switches; the user defaults hold their own lock.
class AgentOriginals
{
public:
    // Files larger than this are not kept; they come back re-encoded.
    static constexpr qsizetype kCap = 256 * 1024;

    // Keeps the original bytes of the agent, and what was written in their
    // place. False when they could not be stored (logged).
    static bool keep(const QString &path, const QByteArray &original, const QByteArray &written);
    // The kept original while the file holds what was written (`now`);
    // empty otherwise.
    static QByteArray original(const QString &path, const QByteArray &now);
    static void forget(const QString &path);
};
