#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>

class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QPushButton;
class QTextBrowser;
class ImageAnimiView;

// The help window: the page "/help.php" of the maker's host, fetched over
// HTTPS and shown as rich text (no scripts run, nothing else is fetched),
// with a spinner while it loads and a warning with "reload" when it cannot.
// Once a page has loaded, reload does nothing. Created once and kept.
class HelpWindowController : public QWidget
{
    Q_OBJECT

public:
    explicit HelpWindowController(QWidget *parent = nullptr);
    ~HelpWindowController() override;

    static QUrl helpUrl();

    void reload();
    void onReload();

    bool finish() const { return m_finish; }
    bool load() const { return m_load; }
    bool isLoading() const;
    QTextBrowser *webVIew() const { return m_webView; }
    ImageAnimiView *animiView() const { return m_animiView; }
    QWidget *warningView() const { return m_warningView; }
    QLabel *warningText() const { return m_warningText; }
    QPushButton *warningButton() const { return m_warningButton; }

    // The largest page accepted.
    static constexpr qint64 maximumPageSize = 4 * 1024 * 1024;

signals:
    // The load ended, either way.
    void loadFinished(bool ok);

private:
    void finished(QNetworkReply *reply);
    void failed();
    void openLink(const QUrl &url);

    QNetworkAccessManager *m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    QTextBrowser *m_webView = nullptr;
    ImageAnimiView *m_animiView = nullptr;
    QWidget *m_warningView = nullptr;
    QLabel *m_warningText = nullptr;
    QPushButton *m_warningButton = nullptr;
    bool m_finish = false;
    bool m_load = false;
};
