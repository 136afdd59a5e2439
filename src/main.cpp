#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

#include "platform/JournalLock.h"
#include "platform/QuitSignal.h"
#include "platform/UserDefaults.h"

#include "public/ui/ColorAddation.h"
#include "shell/ApplicationIcon.h"
#include "shell/InstanceMessage.h"
#include "shell/SingleInstance.h"
#include "shell/StartupMarker.h"
#include "vc/AlreadyRunningAlert.h"
#include "vc/AppDelegate.h"
#include "vc/automation/DuplicatesAutomation.h"
#include "vc/automation/OldFilesAutomation.h"
#include "vc/automation/PhotoSweepAutomation.h"
#include "vc/automation/PrivacyAutomation.h"
#include "vc/automation/SlowScanAutomation.h"
#include "vc/automation/SystemJunkAutomation.h"

namespace {

// A Moravel on its way out may hold the journal's lock a moment longer.
constexpr int kJournalPatienceMs = 3000;

// Qt aborts without a display; say so plainly instead.
bool displayAvailable()
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return true;
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char **argv)
{
    if (!displayAvailable()) {
        std::fprintf(stderr,
            "Moravel needs a graphical display, and none was found (DISPLAY and WAYLAND_DISPLAY are not set).\n"
            "Start it from a desktop session, or under a virtual display: xvfb-run -a build/moravel\n");
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Moravel"));
    QApplication::setOrganizationName(QStringLiteral("Moravel"));
    QApplication::setApplicationVersion(QStringLiteral(MORAVEL_VERSION));
    QIcon icon;
    for (const int pixels : ApplicationIcon::sizes())
        icon.addFile(ApplicationIcon::resourcePath(pixels));
    QApplication::setWindowIcon(icon);
    ColorAddation::installSystemColors(app);

    // A start at login says so once, for this process only: taken before
    // this start can end early, so no later start by hand reads it.
    const bool startedAtLogin = StartupMarker::take();

    // One Moravel per user: a later start hands its Finder-service paths (or
    // just "come forward") to the running one and ends.
    const InstanceMessage message = InstanceMessage::fromArguments(QApplication::arguments().mid(1), QDir::currentPath());
    SingleInstance instance;
    switch (instance.claimOrForward(message)) {
    case SingleInstance::Role::Forwarded:
        return 0;
    case SingleInstance::Role::Refused:
        std::fprintf(stderr, "The running Moravel refused this request.\n");
        return 2;
    case SingleInstance::Role::Primary:
        break;
    }
    // One owner of the journal of private names, before anything is put back
    // or hidden: a Moravel the socket cannot reach (another runtime folder)
    // may be cleaning what its records name. A journal that cannot be used
    // for any other reason leaves this Moravel to scan, and its start-up says why.
    if (JournalLock::take(kJournalPatienceMs).state == JournalLock::State::OwnedElsewhere)
        return AlreadyRunningAlert::show();

    AppDelegate delegate;
    delegate.setStartedAtLogin(startedAtLogin);
    QObject::connect(&instance, &SingleInstance::messageReceived, &delegate, &AppDelegate::handleInstanceMessage);
    QTimer::singleShot(0, &delegate, [&delegate, message] {
        delegate.applicationDidFinishLaunching();
        if (message.verb() != InstanceMessage::openVerb)
            delegate.handleInstanceMessage(message);
    });
    // Test-only: MORAVEL_AUTOMATION=scan-and-clean-all scans, cleans and quits.
    SystemJunkAutomation::installFromEnvironment(delegate);
    // Test-only: MORAVEL_AUTOMATION=old-files-trash trashes the old files of Downloads and quits.
    OldFilesAutomation::installFromEnvironment(delegate);
    // Test-only: MORAVEL_AUTOMATION=privacy-clean cleans the history and one cookie domain and quits.
    PrivacyAutomation::installFromEnvironment(delegate);
    // Test-only: MORAVEL_AUTOMATION=similar-photos-trash trashes the copies among similar photos and quits.
    PhotoSweepAutomation::installFromEnvironment(delegate);
    // Test-only: MORAVEL_AUTOMATION=duplicates-trash trashes the Smart-checked copies of the listed folders and quits.
    DuplicatesAutomation::installFromEnvironment(delegate);
    // Test-only: MORAVEL_AUTOMATION=slow-old-scan runs a large and old scan whose walk lists slowly.
    SlowScanAutomation::installFromEnvironment(delegate);
    // A logout (SIGTERM), Ctrl-C or a closed terminal is a Stop and a quit:
    // the item at hand finishes or gets its name back, then Moravel ends.
    QuitSignal::install([] {
        UserDefaults::standard().synchronize();
        QCoreApplication::exit(0);
    });
    const int code = app.exec();
    if (QuitSignal::received()) {
        // Workers may still be running down their lists (every act on a file
        // is refused now); tearing the screens down under them could crash.
        std::fflush(nullptr);
        ::_exit(code);
    }
    return code;
}
