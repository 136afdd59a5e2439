#pragma once

#include <QStringList>

// Every item under a folder (at any depth, mounts below it included) whose
// name is a private one Moravel gives while it acts (".moravel-...").
class LeftPrivateNames
{
public:
    static QStringList under(const QString &root);
};
