#pragma once

#include <QString>
#include <QStringList>

// The tools whose scan or clean is running, kept in a file of Moravel's data
// folder while they work. A process that ends on its way (killed, crashed,
// the session closed) leaves its tools in the file, and the next start can
// say which work was cut short. One line per tool, in the order they began,
// and one per application a tool is deleting ("tool", a tab, its path).
class UnfinishedWork
{
public:
    static QString path();
    // A tool (its English name) began or ended its work; a tool already
    // listed is listed once. Its end takes its applications too.
    static void began(const QString &tool);
    static void ended(const QString &tool);
    // The applications (their paths) a tool's clean is deleting, in place
    // of those it named before: a clean cut short may leave them partly
    // removed under their names.
    static void deleting(const QString &tool, const QStringList &applications);
    // The tools in the file; empty without a file.
    static QStringList tools();
    // The applications listed with `tool`.
    static QStringList applications(const QString &tool);
    // What an earlier process left in the file, which is removed: call once
    // at the start, before any tool begins. Its applications, of every
    // tool, go to `applications` when given.
    static QStringList takeCutShort(QStringList *applications = nullptr);
};
