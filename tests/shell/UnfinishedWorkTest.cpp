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

// The applications a clean is deleting are kept with its tool, any byte of
// their paths but none lost, replaced by its next list and gone with its
// end; a start takes them with the tools.
TEST(UnfinishedWork, TheApplicationsADeletionNamesStayWithItsToolUntilItEnds)
{
    const QString odd = "/home/u/Applications/Tab\tand\nline 100% Writer.app";
    UnfinishedWork::began("Uninstaller");
    UnfinishedWork::began("Adware");
    UnfinishedWork::deleting("Uninstaller", {"/home/u/Applications/Old.app"});
    UnfinishedWork::deleting("Uninstaller", {odd, "/home/u/Applications/Мой.app"});
    UnfinishedWork::deleting("Adware", {"/home/u/.config/autostart/pop.desktop"});
    EXPECT_EQ(UnfinishedWork::tools(), (QStringList{"Uninstaller", "Adware"}));
    EXPECT_EQ(UnfinishedWork::applications("Uninstaller"), (QStringList{odd, "/home/u/Applications/Мой.app"}));

    UnfinishedWork::ended("Adware");
    EXPECT_TRUE(UnfinishedWork::applications("Adware").isEmpty());
    QStringList applications;
    EXPECT_EQ(UnfinishedWork::takeCutShort(&applications), QStringList{"Uninstaller"});
    EXPECT_EQ(applications, (QStringList{odd, "/home/u/Applications/Мой.app"}));
    EXPECT_FALSE(QFile::exists(UnfinishedWork::path()));
}
