#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "duplicates/FileArray.h"

// A temporary folder in the test home and the files the duplicate tests
// build in it. Paths given to the helpers are relative to that folder.
class DuplicateTestTree : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString path(const QString &relative) const;
    // Deterministic bytes: the same seed and size always give the same content.
    static QByteArray pattern(qint64 size, int seed);
    void write(const QString &relative, const QByteArray &content);
    void write(const QString &relative, qint64 size, int seed) { write(relative, pattern(size, seed)); }
    void link(const QString &target, const QString &relative);
    void hardLink(const QString &target, const QString &relative);

    // Each group as its copies' paths relative to the tree ("A/x.bin"),
    // with its kind after a '#' when asked.
    QList<QStringList> describe(const FileArrayList &groups, bool withKind = false) const;
    // A group of copies made from relative paths, each copy `size` bytes.
    FileArrayPtr group(const QStringList &relatives, qint64 size = 1000) const;

    std::unique_ptr<QTemporaryDir> m_dir;
};
