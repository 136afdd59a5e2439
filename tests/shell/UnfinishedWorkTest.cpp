#include <QFile>
#include <gtest/gtest.h>

#include "shell/UnfinishedWork.h"

// The record holds each tool at work once, in the order it began, and goes
// when the last one ends.
TEST(UnfinishedWork, ListsTheToolsAtWorkUntilTheyEnd)
{
    EXPECT_TRUE(UnfinishedWork::tools().isEmpty());
    UnfinishedWork::began("Eraser");
    UnfinishedWork::began("Duplicates");
    UnfinishedWork::began("Eraser");
    EXPECT_EQ(UnfinishedWork::tools(), (QStringList{"Eraser", "Duplicates"}));
    UnfinishedWork::ended("Eraser");
    EXPECT_EQ(UnfinishedWork::tools(), QStringList{"Duplicates"});
    UnfinishedWork::ended("System Junks"); // never began: nothing changes
    EXPECT_EQ(UnfinishedWork::tools(), QStringList{"Duplicates"});
    UnfinishedWork::ended("Duplicates");
    EXPECT_TRUE(UnfinishedWork::tools().isEmpty());
    EXPECT_FALSE(QFile::exists(UnfinishedWork::path()));
}

// What a process left at work is told once: taking it clears the record.
TEST(UnfinishedWork, WhatWasLeftIsTakenOnce)
{
    EXPECT_TRUE(UnfinishedWork::takeCutShort().isEmpty());
    UnfinishedWork::began("Eraser");
    EXPECT_EQ(UnfinishedWork::takeCutShort(), QStringList{"Eraser"});
    EXPECT_TRUE(UnfinishedWork::takeCutShort().isEmpty());
}

// A record that is no record (a link, or far too long) tells nothing.
TEST(UnfinishedWork, ALinkOrAnOversizedFileIsNoRecord)
{
    ASSERT_TRUE(QFile::link("/etc/hostname", UnfinishedWork::path()));
    EXPECT_TRUE(UnfinishedWork::tools().isEmpty());
    ASSERT_TRUE(QFile::remove(UnfinishedWork::path()));
    QFile big(UnfinishedWork::path());
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(QByteArray(100000, 'x'));
    big.close();
    EXPECT_TRUE(UnfinishedWork::takeCutShort().isEmpty());
    EXPECT_FALSE(QFile::exists(UnfinishedWork::path()));
}
