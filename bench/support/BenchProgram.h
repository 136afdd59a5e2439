#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A peer program the benches time against, run to its end.
class BenchProgram
{
public:
    struct Run
    {
        bool started = false;
        int exitCode = -1;
        double ms = 0;
        QByteArray output;
        QByteArray errors;
    };

    static Run run(const QString &program, const QStringList &arguments);
    // True when `program` is on the path; when it is missing, says so and
    // installs the Debian package `package` with apt-get first.
    static bool ensure(const QString &program, const QString &package);
};
