#pragma once

#include <QList>
#include <QString>

// Files a rewrite could not put back under their own name, because a program
// saved under it meanwhile: each is kept beside the save under a name nothing
// reads in its place (FileRewrite). Noted as it happens, on any thread, and
// taken by the window once the clean has ended, to say where each is.
class KeptBeside
{
public:
    struct File
    {
        QString path; // the file's own name, which the program's save holds
        QString keptAs; // the name it is kept under, in the same folder
    };

    static void note(const QString &path, const QString &keptAs);
    // What was noted since the last take, in order.
    static QList<File> take();
};
