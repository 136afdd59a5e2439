/*
 * Covers a message made of a verb and absolute paths, built by hand or from a command line,
 * encoded as one line of JSON and decoded again. Decoding is the strict side: it takes a known
 * verb with fitting paths, cleans the paths and refuses the rest. Building from arguments lets an
 * unknown verb through, so isValid() has to be asked.
 */
#include <QByteArray>
#include <QStringList>
#include <gtest/gtest.h>

#include "shell/InstanceMessage.h"

namespace {

TEST(InstanceMessageTest, RoundTripsEveryVerb)
{
    for (const QString &verb : InstanceMessage::verbs()) {
        SCOPED_TRACE(verb.toStdString());
        // The open verb goes without paths, the others need at least one. The line break in the
        // second name must come out escaped, or it would end the message early.
        const QStringList paths = verb == InstanceMessage::openVerb ? QStringList() : QStringList{"/home/u/a b", "/home/u/ü\n.txt"};
        const InstanceMessage message(verb, paths);
        ASSERT_TRUE(message.isValid());
        const QByteArray line = message.encode();
        EXPECT_TRUE(line.endsWith('\n'));
        EXPECT_EQ(line.count('\n'), 1);
        const auto decoded = InstanceMessage::decode(line);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, message);
    }
}

TEST(InstanceMessageTest, RefusesAnythingButAKnownVerbWithAbsolutePaths)
{
    // The last entry shows why cleaning alone is not enough: /x/../../etc becomes /../etc, which
    // still starts by going up.
    const char *bad[] = {
        "",
        "not json",
        "[]",
        R"({"verb":"rm","paths":["/a"]})",
        R"({"verb":"AddDirForDuplicate","paths":["relative/a"]})",
        R"({"verb":"AddDirForDuplicate","paths":["/a",3]})",
        R"({"verb":"AddDirForDuplicate","paths":[]})",
        R"({"verb":"AddDirForDuplicate"})",
        R"({"verb":"AddDirForDuplicate","paths":"/a"})",
        R"({"verb":"AddDirForDuplicate","paths":["/a"],"run":"x"})",
        R"({"verb":"open","paths":["/a"]})",
        R"({"verb":["open"],"paths":[]})",
        R"({"verb":"AddDirForOld","paths":["/a\u0000b"]})",
        // Cleaning keeps a leading "..": still a way up, never a place.
        R"({"verb":"AddDirForOld","paths":["/.."]})",
        R"({"verb":"AddDirForOld","paths":["/../etc/x"]})",
        R"({"verb":"UninstallAppWithService","paths":["/a","/x/../../etc"]})",
    };
    for (const char *line : bad) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(InstanceMessage::decode(QByteArray(line) + '\n').has_value());
    }
    // Well-formed and absolute, so its length alone gets it refused: the path by itself is already
    // one character over the limit.
    const QByteArray huge = R"({"verb":"AddDirForOld","paths":["/)" + QByteArray(InstanceMessage::maximumSize, 'a') + "\"]}";
    EXPECT_FALSE(InstanceMessage::decode(huge).has_value());
}

TEST(InstanceMessageTest, PathsComeBackInCleanForm)
{
    // The line break at the end is not required. In the path, x/.. cancels out and the single dot
    // and the last slash go.
    const auto decoded = InstanceMessage::decode(R"({"verb":"AddDirForOld","paths":["/home/u/./x/../y/"]})");
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->paths(), QStringList{"/home/u/y"});
}

TEST(InstanceMessageTest, CommandLines)
{
    // A relative path is joined to /work/dir, so ../x becomes /work/x. The option before the
    // service is skipped, and after -- a leading hyphen is part of a name.
    const struct
    {
        QStringList arguments;
        InstanceMessage expected;
    } cases[] = {
        {{}, {"open", {}}},
        {{"--service=AddDirForDuplicate", "/a", "b/c"}, {"AddDirForDuplicate", {"/a", "/work/dir/b/c"}}},
        {{"--service=UninstallAppWithService", "--", "-odd.app"}, {"UninstallAppWithService", {"/work/dir/-odd.app"}}},
        {{"-style", "--service=addFileFromFinder", "../x"}, {"addFileFromFinder", {"/work/x"}}},
        // A service started without files, from a launcher, just opens Moravel.
        {{"--service=AddDirForOld"}, {"open", {}}},
        {{"/stray/path"}, {"open", {}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        EXPECT_EQ(InstanceMessage::fromArguments(c.arguments, "/work/dir"), c.expected);
    }
    // An unknown service is carried as given and refused on arrival.
    EXPECT_FALSE(InstanceMessage::fromArguments({"--service=rm", "/a"}, "/").isValid());
}

} // namespace
