/*
 * Reads, adds and removes the switched-off mark purely as text on a program path; storing the
 * result is left to the caller. Detection is wider than removal: isMarked() accepts a last
 * component that contains the mark, while markedOn() cuts only one that equals it.
 */
#include "public/SwitchedOffAgent.h"

#include <QVariantList>

#include "public/StringAddition.h"

const QString SwitchedOffAgent::kMark = QStringLiteral("disable");

QString SwitchedOffAgent::listedProgram(const QVariantMap &agent)
{
    const QVariantList arguments = agent.value(QStringLiteral("ProgramArguments")).toList();
    return !arguments.isEmpty() ? arguments.first().toString() : agent.value(QStringLiteral("Program")).toString();
}

bool SwitchedOffAgent::isMarked(const QString &program)
{
    return StringAddition::lastPathComponent(program).contains(kMark);
}

QString SwitchedOffAgent::markedOff(const QString &program)
{
    if (isMarked(program))
        return program;
    // A trailing slash is reused, so no double slash arises.
    return program.endsWith(QLatin1Char('/')) ? program + kMark : program + QLatin1Char('/') + kMark;
}

QString SwitchedOffAgent::markedOn(const QString &program)
{
    if (StringAddition::lastPathComponent(program) != kMark)
        return program;
    // Cut the mark off as text, so the program keeps every character it had.
    QString path = program;
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // "/a/b/disable/" gives "/a/b", "/disable" gives "/", and a bare "disable" gives ".".
    return slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : path.left(slash);
}
