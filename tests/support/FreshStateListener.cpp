#include "support/FreshStateListener.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMap>
#include <QProcessEnvironment>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Dispatch.h"
#include "platform/RealHome.h"
#include "platform/UserDefaults.h"
#include "support/TestEnvironment.h"
#include "support/TestSingletons.h"

namespace {

// The environment as the process had it once its sandbox was installed.
QMap<QString, QString> &startEnvironment()
{
    static QMap<QString, QString> variables;
    return variables;
}

QMap<QString, QString> currentEnvironment()
{
    QMap<QString, QString> variables;
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &name : environment.keys())
        variables.insert(name, environment.value(name));
    return variables;
}

void restoreEnvironment()
{
    const QMap<QString, QString> &start = startEnvironment();
    const QMap<QString, QString> now = currentEnvironment();
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        if (!start.contains(it.key()))
            qunsetenv(it.key().toLocal8Bit().constData());
    }
    for (auto it = start.cbegin(); it != start.cend(); ++it) {
        if (now.value(it.key()) != it.value() || !now.contains(it.key()))
            qputenv(it.key().toLocal8Bit().constData(), it.value().toLocal8Bit());
    }
    // A test that changed TZ leaves the C library's zone behind otherwise.
    ::tzset();
}

// What background work and deferred deletions a test left is finished before
// the next one starts, so it cannot write into the next test's home.
void settle()
{
    Dispatch::globalQueue()->waitForDone(30000);
    // Tests share a process: a throttled notice of this test's walk, still
    // waiting for its moment, must not be delivered in the next test, nor
    // one that came due while the test tore down (a relaunch asked for a
    // second earlier, with the test's stand-ins already gone) run here.
    Dispatch::dropDelayedBlocks();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    Dispatch::dropDelayedBlocks();
}

QList<QByteArray> namesIn(const QByteArray &folderPath)
{
    QList<QByteArray> names;
    DIR *folder = ::opendir(folderPath.constData());
    while (const dirent *entry = folder ? ::readdir(folder) : nullptr) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    if (folder)
        ::closedir(folder);
    return names;
}

// Removes a path by its bytes: names need not be text, and a test may have
// taken the rights of a folder it left behind.
bool removeTree(const QByteArray &path)
{
    struct stat info;
    if (::lstat(path.constData(), &info) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(info.st_mode))
        return ::unlink(path.constData()) == 0;
    ::chmod(path.constData(), 0700);
    bool removed = true;
    for (const QByteArray &name : namesIn(path))
        removed = removeTree(path + '/' + name) && removed;
    return ::rmdir(path.constData()) == 0 && removed;
}

// Everything a test wrote in the sandbox goes: the home, the stand-in system
// folders, the private runtime folder and whatever else it put beside them.
void emptySandbox()
{
    const QByteArray root = QFile::encodeName(TestEnvironment::root());
    ::chmod(root.constData(), 0700);
    for (const QByteArray &name : namesIn(root)) {
        if (!removeTree(root + '/' + name))
            ADD_FAILURE() << "cannot empty the sandbox of " << (root + '/' + name).toStdString();
    }
    TestEnvironment::makeFolders();
}

// A test may send standard error to a file (the console log does); later
// tests and the sanitizers write to the terminal again.
int &startErrorOutput()
{
    static int descriptor = -1;
    return descriptor;
}

void restoreErrorOutput()
{
    if (startErrorOutput() < 0)
        return;
    std::fflush(stderr);
    ::dup2(startErrorOutput(), STDERR_FILENO);
    std::clearerr(stderr);
}

QByteArray &startDirectory()
{
    static QByteArray path;
    return path;
}

// Screens under a pointer that a test left there get its hover.
QPoint &startCursor()
{
    static QPoint position;
    return position;
}

QLocale &startLocale()
{
    static QLocale locale;
    return locale;
}

} // namespace

FreshStateListener::FreshStateListener()
{
    startEnvironment() = currentEnvironment();
    startLocale() = QLocale();
    startCursor() = QCursor::pos();
    startErrorOutput() = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    startDirectory() = QFile::encodeName(QDir::currentPath());
}

void FreshStateListener::OnTestStart(const ::testing::TestInfo &)
{
    reset();
}

void FreshStateListener::OnTestEnd(const ::testing::TestInfo &)
{
    settle();
    restoreErrorOutput();
}

void FreshStateListener::reset()
{
    settle();
    restoreErrorOutput();
    restoreEnvironment();
    if (::chdir(startDirectory().constData()) != 0)
        ADD_FAILURE() << "cannot go back to " << startDirectory().constData();
    RealHome::setOverride(TestEnvironment::root() + QStringLiteral("/home"));
    emptySandbox();
    QCursor::setPos(startCursor());
    UserDefaults::standard().clear();
    UserDefaults::standard().synchronize();
    // With no language in the defaults, the interface follows the locale of
    // the start (English where tests run).
    QLocale::setDefault(startLocale());
    TestSingletons::reset();
}
