#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "public/ui/ColorAddation.h"
#include "shell/ReopenChannel.h"
#include "vc/AppDelegate.h"

namespace {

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
    ColorAddation::installSystemColors(app);

    // Already running: that one comes forward instead.
    if (ReopenChannel::notifyRunningInstance())
        return 0;

    AppDelegate delegate;
    ReopenChannel reopen;
    reopen.listen();
    QObject::connect(&reopen, &ReopenChannel::reopenRequested, &delegate, [&delegate] { delegate.applicationShouldHandleReopen(); });
    QTimer::singleShot(0, &delegate, [&delegate] { delegate.applicationDidFinishLaunching(); });
    return app.exec();
}
