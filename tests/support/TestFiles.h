#pragma once

#include <QByteArray>
#include <QString>

// Small files for fixtures.
class TestFiles
{
public:
    // Writes the file, making its folders as needed; fails the test when it cannot.
    static void write(const QString &path, const QByteArray &content = "x");
    // Writes a file named by its bytes (a name that need not be text).
    static void writeRaw(const QByteArray &path, const QByteArray &content);
    // True when something is there, a link not followed; the path as bytes.
    static bool existsRaw(const QByteArray &path);
    // The file's bytes, or none when it cannot be read.
    static QByteArray read(const QString &path);
    // The folder `root` (made as needed) holding a file "f" with `content` and
    // a folder "d", which holds the same, `depth` levels down. Made through
    // folder handles: the paths get longer than one call takes.
    static void deepTree(const QString &root, int depth, const QByteArray &content);
};
