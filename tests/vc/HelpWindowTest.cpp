/*
 * Drives the help window against hosts on the loopback address, which pointAt() puts into an
 * environment variable and TearDown() clears. closedHost() gives an address that should refuse the
 * connection, PageServer one that answers with a fixed page and records what was asked. A load
 * ends in the event loop, so the tests set a spy on loadFinished before reload() and then wait for
 * it. Clicked links are caught by an opener set in Workspace.
 */
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include "platform/ui/Workspace.h"
#include "public/ui/ImageAnimiView.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"
#include "vc/window/HelpWindowController.h"

namespace {

// A local web host that answers every request with one page.
class PageServer : public QObject
{
public:
    explicit PageServer(const QByteArray &page)
        : m_page(page)
    {
        // No port is given, so the system picks a free one and host() reads it back.
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may stand for several waiting sockets, so the loop takes
            // them all.
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // A request can arrive in pieces, so they are gathered until the empty line
                    // that ends its headers. The buffer belongs to the server, not to the socket,
                    // so requests have to come one after another.
                    m_request += socket->readAll();
                    if (!m_request.contains("\r\n\r\n"))
                        return;
                    ++requests;
                    // "GET /help.php HTTP/1.1" split at its spaces has "/help.php" at index 1. For
                    // a line without spaces value(1) gives an empty path instead of failing.
                    paths.append(QString::fromLatin1(m_request.split(' ').value(1)));
                    m_request.clear();
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\nContent-Length: "
                        + QByteArray::number(m_page.size()) + "\r\n\r\n" + m_page);
                    // Closes only after the written answer has gone out.
                    socket->disconnectFromHost();
                });
                // The server owns its sockets, so without this each would stay until the server
                // itself goes.
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString host() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

    int requests = 0;
    QStringList paths;

private:
    QTcpServer m_server;
    QByteArray m_page;
    QByteArray m_request;
};

// A port nobody listens on.
QString closedHost()
{
    // Listening for a moment finds a free port, and closing gives it up again, so a later
    // connection should find nobody there.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

class HelpWindowTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        qunsetenv("MORAVEL_WEB_HOST");
        Workspace::setOpener(nullptr);
    }
    // Also works on a window that is already open: the reload test changes the host between two
    // loads of the same window.
    static void pointAt(const QString &host) { qputenv("MORAVEL_WEB_HOST", host.toUtf8()); }
};

TEST_F(HelpWindowTest, TheHelpPageAddressIsTheMakersHostOverHttps)
{
    qunsetenv("MORAVEL_WEB_HOST");
    const QUrl url = HelpWindowController::helpUrl();
    EXPECT_EQ(url.scheme(), "https");
    EXPECT_EQ(url.path(), "/help.php");
}

TEST_F(HelpWindowTest, APageThatCannotLoadShowsTheWarningWithReload)
{
    pointAt(closedHost());
    HelpWindowController help;
    help.show();
    QSignalSpy finished(&help, &HelpWindowController::loadFinished);
    help.reload();
    // Checked before the event loop runs again, so the spinner must be turning by the time
    // reload() returns.
    EXPECT_TRUE(help.animiView()->isVisible());
    EXPECT_TRUE(help.animiView()->isAnimating());
    ASSERT_TRUE(finished.wait(10000));
    // The signal's first argument tells whether the page was loaded.
    EXPECT_FALSE(finished.first().first().toBool());

    EXPECT_TRUE(help.warningView()->isVisible());
    EXPECT_EQ(help.warningText()->text(), "Help page load failed");
    EXPECT_EQ(help.warningButton()->text(), "reload");
    EXPECT_FALSE(help.webVIew()->isVisible());
    EXPECT_FALSE(help.animiView()->isVisible());
    EXPECT_FALSE(help.animiView()->isAnimating());
    EXPECT_FALSE(help.load());
    EXPECT_FALSE(help.finish());
    EXPECT_EQ(help.windowTitle(), "Help");
    Screenshot::save(&help, "help-window-failed.png", Screenshot::Taken::Now);
}

TEST_F(HelpWindowTest, ReloadShowsThePageAsTextWithoutScriptsAndThenStays)
{
    pointAt(closedHost());
    HelpWindowController help;
    help.show();
    QSignalSpy finished(&help, &HelpWindowController::loadFinished);
    help.reload();
    ASSERT_TRUE(finished.wait(10000));

    PageServer server("<html><body><h1>Moravel Help</h1><p>Start with a scan.</p>"
                      "<script>document.write('SCRIPT RAN')</script><img src=\"file:///etc/hostname\"></body></html>");
    pointAt(server.host());
    QTest::mouseClick(help.warningButton(), Qt::LeftButton);
    ASSERT_TRUE(finished.wait(10000));
    // The spy still holds the failed load from before, so the new result is the last entry, not
    // the first.
    EXPECT_TRUE(finished.last().first().toBool());
    EXPECT_EQ(server.paths, QStringList{"/help.php"});
    EXPECT_TRUE(help.finish());
    EXPECT_TRUE(help.load());
    EXPECT_TRUE(help.webVIew()->isVisible());
    EXPECT_FALSE(help.warningView()->isVisible());
    const QString text = help.webVIew()->toPlainText();
    EXPECT_TRUE(text.contains("Moravel Help"));
    EXPECT_TRUE(text.contains("Start with a scan."));
    EXPECT_FALSE(text.contains("SCRIPT RAN"));
    Screenshot::save(&help, "help-window-page.png", Screenshot::Taken::Now);

    // Once a page is there, reload fetches nothing more.
    help.reload();
    // Time for a second request to come, which must not.
    QTest::qWait(100);
    EXPECT_EQ(server.requests, 1);
    EXPECT_FALSE(help.isLoading());
}

TEST_F(HelpWindowTest, LinksLeaveOnlyForTheWebOrMail)
{
    PageServer server("<p><a href=\"/faq.php\">FAQ</a></p>");
    pointAt(server.host());
    HelpWindowController help;
    QList<QUrl> opened;
    Workspace::setOpener([&opened](const QUrl &url) {
        opened.append(url);
        return true;
    });
    // The signal is emitted directly, without a loaded page. Of the five links two may reach the
    // opener: the relative one, completed with the server's host, and the mail address. The
    // javascript, file and smb links must be dropped.
    for (const char *link : {"/faq.php", "mailto:support@moravel.example", "javascript:alert(1)", "file:///etc/passwd", "smb://host/share"})
        emit help.webVIew()->anchorClicked(QUrl(QString::fromUtf8(link)));
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], QUrl(server.host() + "/faq.php"));
    EXPECT_EQ(opened[1].scheme(), "mailto");
}

TEST_F(HelpWindowTest, EscAndCtrlWCloseTheWindow)
{
    pointAt(closedHost());
    HelpWindowController help;
    const struct
    {
        const char *what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{"Esc", Qt::Key_Escape, Qt::NoModifier}, {"Ctrl+W", Qt::Key_W, Qt::ControlModifier}};
    for (const auto &k : keys) {
        SCOPED_TRACE(k.what);
        // The same window is shown again for the second key, so closing it must not destroy it.
        help.show();
        help.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&help));
        // Typed where a person's focus is: in the page.
        help.webVIew()->setFocus();
        QTest::keyClick(help.webVIew(), k.key, k.modifiers);
        EXPECT_FALSE(help.isVisible());
    }
}

TEST_F(HelpWindowTest, TheSpinnerTurnsFourDegreesATick)
{
    HelpWindowController help;
    ImageAnimiView *spinner = help.animiView();
    EXPECT_EQ(spinner->imageName(), QString::fromUtf8("wait－000"));
    spinner->tick();
    EXPECT_EQ(spinner->index(), -4);
    // With the tick above this makes 89 ticks, and 89 times -4 is -356. The 90th would reach -360,
    // a full turn, and the index starts again at 0.
    for (int i = 1; i < 89; ++i)
        spinner->tick();
    EXPECT_EQ(spinner->index(), -356);
    spinner->tick();
    EXPECT_EQ(spinner->index(), 0);
}

} // namespace
