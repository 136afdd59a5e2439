#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "shell/SingleInstance.h"
#include "support/TestEnvironment.h"

namespace {

// Runs the work on another thread (as a second start would run in another
// process) while this thread's event loop serves the running instance.
template <typename Work> auto aside(Work work)
{
    QFuture<decltype(work())> future = QtConcurrent::run(work);
    const QDeadlineTimer deadline(10000);
    while (!future.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return future.result();
}

QByteArray sendRaw(const QByteArray &bytes)
{
    QLocalSocket socket;
    socket.connectToServer(SingleInstance::serverName());
    if (!socket.waitForConnected(2000))
        return "no connection";
    socket.write(bytes);
    socket.waitForBytesWritten(2000);
    QByteArray reply;
    while (!reply.contains('\n') && socket.waitForReadyRead(2000))
        reply += socket.readAll();
    return reply;
}

TEST(SingleInstanceTest, TheSocketLivesInTheUsersRuntimeFolder)
{
    EXPECT_EQ(SingleInstance::serverName(), TestEnvironment::root() + QStringLiteral("/runtime/moravel-%1.socket").arg(::getuid()));
}

TEST(SingleInstanceTest, ALaterStartHandsItsPathsToTheRunningOne)
{
    SingleInstance running;
    ASSERT_TRUE(running.listen());
    EXPECT_EQ(SingleInstance::current(), &running);
    QList<InstanceMessage> received;
    QObject::connect(&running, &SingleInstance::messageReceived, [&](const InstanceMessage &m) { received.append(m); });

    const InstanceMessage message(InstanceMessage::duplicatesVerb, {"/home/u/Pictures", "/home/u/Music"});
    EXPECT_EQ(aside([&] { return SingleInstance::forward(message); }), SingleInstance::ForwardResult::Delivered);
    QCoreApplication::processEvents();
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0], message);

    // A later start finds it and does not take the socket.
    SingleInstance later;
    EXPECT_EQ(
        aside([&] { return later.claimOrForward(InstanceMessage(InstanceMessage::openVerb, {}), 2000); }), SingleInstance::Role::Forwarded);
    EXPECT_FALSE(later.isListening());
    QCoreApplication::processEvents();
    EXPECT_EQ(received.size(), 2);
}

TEST(SingleInstanceTest, MalformedMessagesAreRefusedAndNotPassedOn)
{
    SingleInstance running;
    ASSERT_TRUE(running.listen());
    int received = 0;
    QObject::connect(&running, &SingleInstance::messageReceived, [&] { ++received; });

    EXPECT_EQ(aside([] {
        return sendRaw(R"({"verb":"rm","paths":["/"]})"
                       "\n");
    }),
        "refused\n");
    EXPECT_EQ(aside([] {
        return sendRaw(R"({"verb":"AddDirForOld","paths":["relative"]})"
                       "\n");
    }),
        "refused\n");
    // A line longer than any message is cut off without waiting for its end.
    EXPECT_EQ(aside([] { return sendRaw(QByteArray(InstanceMessage::maximumSize + 10, 'x')); }), "refused\n");
    EXPECT_EQ(aside([] { return SingleInstance::forward(InstanceMessage("rm", {"/"})); }), SingleInstance::ForwardResult::Refused);
    QCoreApplication::processEvents();
    EXPECT_EQ(received, 0);
}

TEST(SingleInstanceTest, FirstStartTakesTheSocketAndGivesItUpOnClose)
{
    SingleInstance first;
    EXPECT_EQ(first.claimOrForward(InstanceMessage(InstanceMessage::openVerb, {}), 1000), SingleInstance::Role::Primary);
    EXPECT_TRUE(first.isListening());
    first.close();
    EXPECT_EQ(SingleInstance::current(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(SingleInstance::serverName()));
    EXPECT_EQ(SingleInstance::forward(InstanceMessage(InstanceMessage::openVerb, {}), 500), SingleInstance::ForwardResult::NoInstance);
}

TEST(SingleInstanceTest, ALeftoverSocketFileDoesNotKeepMoravelFromStarting)
{
    QFile leftover(SingleInstance::serverName());
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    SingleInstance instance;
    EXPECT_TRUE(instance.listen());
}

// Another local user must neither receive later starts' paths nor keep
// Moravel from starting: folders they made or may write in are not used.
TEST(SingleInstanceTest, TheSocketFolderIsTheUsersOwnAndClosedToOthers)
{
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedTemp = qgetenv("TMPDIR");
    QTemporaryDir shared(TestEnvironment::root() + "/shared-XXXXXX");
    ASSERT_TRUE(shared.isValid());
    ::chmod(QFile::encodeName(shared.path()).constData(), 01777);
    qputenv("TMPDIR", QFile::encodeName(shared.path()));
    const QString privateFolder = shared.path() + QStringLiteral("/moravel-%1").arg(::getuid());

    // No runtime folder: a folder of our own, made 0700, in the temporary folder.
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(SingleInstance::serverName(), privateFolder + "/moravel.socket");
    struct stat st;
    ASSERT_EQ(::lstat(QFile::encodeName(privateFolder).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A runtime folder that others may write in, or that belongs to another user, is passed over.
    const QString runtime = TestEnvironment::root() + "/runtime";
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    ::chmod(QFile::encodeName(runtime).constData(), 0777);
    EXPECT_EQ(SingleInstance::serverName(), privateFolder + "/moravel.socket");
    ::chmod(QFile::encodeName(runtime).constData(), 0700);
    ASSERT_EQ(::chown(QFile::encodeName(runtime).constData(), 4242, 4242), 0);
    EXPECT_EQ(SingleInstance::serverName(), privateFolder + "/moravel.socket");
    ASSERT_EQ(::chown(QFile::encodeName(runtime).constData(), ::getuid(), ::getgid()), 0);

    // The fallback folder made (or opened up) by someone else: no socket at all,
    // and Moravel starts as the only instance.
    qunsetenv("XDG_RUNTIME_DIR");
    const QList<std::pair<uid_t, mode_t>> squatted{{4242, 0700}, {::getuid(), 0777}, {4242, 0777}};
    for (const auto &[owner, mode] : squatted) {
        SCOPED_TRACE(owner);
        ::chown(QFile::encodeName(privateFolder).constData(), owner, owner);
        ::chmod(QFile::encodeName(privateFolder).constData(), mode);
        EXPECT_TRUE(SingleInstance::serverName().isEmpty());
        SingleInstance instance;
        EXPECT_EQ(instance.claimOrForward(InstanceMessage(InstanceMessage::openVerb, {}), 300), SingleInstance::Role::Primary);
        EXPECT_FALSE(instance.isListening());
        EXPECT_FALSE(QFileInfo::exists(privateFolder + "/moravel.socket"));
    }
    // A link in its place is not followed either.
    ::chown(QFile::encodeName(privateFolder).constData(), ::getuid(), ::getgid());
    QDir(privateFolder).removeRecursively();
    ASSERT_TRUE(QFile::link(runtime, privateFolder));
    EXPECT_TRUE(SingleInstance::serverName().isEmpty());

    qputenv("XDG_RUNTIME_DIR", savedRuntime);
    if (savedTemp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", savedTemp);
}

// A process of another user that reaches the socket (a folder opened up by
// mistake) is not answered and its message is not taken.
TEST(SingleInstanceTest, AConnectionFromAnotherUserIsNotServed)
{
    SingleInstance running;
    ASSERT_TRUE(running.listen());
    int received = 0;
    QObject::connect(&running, &SingleInstance::messageReceived, [&] { ++received; });
    const QByteArray name = QFile::encodeName(SingleInstance::serverName());
    struct stat rootStat;
    ASSERT_EQ(::stat(QFile::encodeName(TestEnvironment::root()).constData(), &rootStat), 0);
    ::chmod(QFile::encodeName(TestEnvironment::root()).constData(), 0755);
    ::chmod(QFile::encodeName(TestEnvironment::root() + "/runtime").constData(), 0755);
    ::chmod(name.constData(), 0777);

    // Made before the fork: the child only makes plain system calls.
    const QByteArray line = InstanceMessage(InstanceMessage::duplicatesVerb, {"/home/u/secret"}).encode();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(4242) != 0 || ::setuid(4242) != 0)
            ::_exit(3);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, name.constData(), sizeof address.sun_path - 1);
        if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
            ::_exit(4);
        // The server may already have closed the refused connection: no SIGPIPE.
        if (::send(fd, line.constData(), size_t(line.size()), MSG_NOSIGNAL) < 0) { }
        char reply[16] = {};
        const ssize_t n = ::read(fd, reply, sizeof reply - 1);
        ::_exit(n > 0 && std::strncmp(reply, "ok", 2) == 0 ? 1 : 0);
    }
    int status = 0;
    const QDeadlineTimer deadline(10000);
    while (::waitpid(child, &status, WNOHANG) == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ::chmod(QFile::encodeName(TestEnvironment::root() + "/runtime").constData(), 0700);
    ::chmod(QFile::encodeName(TestEnvironment::root()).constData(), rootStat.st_mode & 07777);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3)
        GTEST_SKIP() << "cannot switch to another user here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(received, 0);
    // This user's starts are still served.
    EXPECT_EQ(aside([] { return SingleInstance::forward(InstanceMessage(InstanceMessage::openVerb, {})); }),
        SingleInstance::ForwardResult::Delivered);
}

TEST(SingleInstanceTest, WhileHandingOverNoStartIsAnsweredButTheSocketIsKept)
{
    SingleInstance running;
    ASSERT_TRUE(running.listen());
    running.setHandingOver(true);
    EXPECT_EQ(aside([] { return SingleInstance::forward(InstanceMessage(InstanceMessage::openVerb, {}), 500); }),
        SingleInstance::ForwardResult::NoInstance);
    SingleInstance later;
    EXPECT_FALSE(later.listen());
    EXPECT_TRUE(running.isListening());
    running.setHandingOver(false);
    EXPECT_EQ(aside([] { return SingleInstance::forward(InstanceMessage(InstanceMessage::openVerb, {})); }),
        SingleInstance::ForwardResult::Delivered);
}

} // namespace
