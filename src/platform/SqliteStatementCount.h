#pragma once

#include <QtGlobal>

// How many statements the process prepared so far: what a clean costs is
// told by how many statements it runs, not by a clock.
class SqliteStatementCount
{
public:
    static qint64 prepared();
    static void addPrepared();
};
