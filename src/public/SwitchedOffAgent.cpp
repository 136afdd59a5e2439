#include "public/SwitchedOffAgent.h"

#include <QFileInfo>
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
    return program.endsWith(QLatin1Char('/')) ? program + kMark : program + QLatin1Char('/') + kMark;
}

QString SwitchedOffAgent::markedOn(const QString &program)
{
    return StringAddition::lastPathComponent(program) == kMark ? QFileInfo(program).path() : program;
}
