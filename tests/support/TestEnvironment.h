#pragma once

#include <QString>

// The per-process sandbox every test runs in: a temporary home folder (what the
// engines take as the user's real home) and XDG folders inside it.
class TestEnvironment
{
public:
    static void install(const QString &root);
    // The home and the private runtime folder, made again when they are gone.
    static void makeFolders();
    static QString root();
    // The temporary home folder; engines see it as the real home.
    static QString home();
    // Where tests leave screenshots and other artefacts for a person to look at.
    static QString artifactDir();
};
