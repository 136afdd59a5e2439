#pragma once

#include <QString>
#include <QStringList>

// The tools whose scan or clean is running, kept in a file of Moravel's data
// folder while they work. A process that ends on its way (killed, crashed,
// the session closed) leaves its tools in the file, and the next start can
// say which work was cut short. One line per tool, in the order they began.
class UnfinishedWork
{
public:
    static QString path();
    // A tool (its English name) began or ended its work; a tool already
    // listed is listed once.
    static void began(const QString &tool);
    static void ended(const QString &tool);
    // The tools in the file; empty without a file.
    static QStringList tools();
    // What an earlier process left in the file, which is removed: call once
    // at the start, before any tool begins.
    static QStringList takeCutShort();
};
