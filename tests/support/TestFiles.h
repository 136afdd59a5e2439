#pragma once

#include <QByteArray>
#include <QString>

// Small files for fixtures.
class TestFiles
{
public:
    // Writes the file, making its folders as needed; fails the test when it cannot.
    static void write(const QString &path, const QByteArray &content = "x");
    // The file's bytes, or none when it cannot be read.
    static QByteArray read(const QString &path);
};
