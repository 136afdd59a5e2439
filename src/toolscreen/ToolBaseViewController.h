#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

class QWidget;
class ToolScreenDelegate;

// Base of every tool screen: the contract between the main window and a
// screen. The main window creates a screen on first use, installs its views,
// starts and leaves it, hands it paths and asks whether it is busy or has
// results; the screen reports progress back through its delegate. Every hook
// does nothing here.
class ToolBaseViewController : public QObject
{
    Q_OBJECT

public:
    explicit ToolBaseViewController(QObject *parent = nullptr);
    ~ToolBaseViewController() override;

    // Not owned.
    ToolScreenDelegate *delegate() const { return m_delegate; }
    void setDelegate(ToolScreenDelegate *delegate) { m_delegate = delegate; }

    // What a screen's work does: a scan only looks, a clean changes files.
    enum class Work { Scan, Clean };
    // A scan or clean of this screen runs; the delegate hears of each change.
    bool isDoing() const { return m_isDoing; }
    void setIsDoing(bool doing, Work work = Work::Clean);
    // The engine's removal returned: the work ends now, whatever the page
    // still slides or counts down, and the clean's one notice goes out
    // (CleanFinishedNotice) with `notice` as its payload.
    void removalReturned(const QVariantMap &notice = QVariantMap());
    bool comeHome() const { return m_comeHome; }
    void setComeHome(bool comeHome) { m_comeHome = comeHome; }
    // The screen number, passed in the progress call-backs.
    qint64 index() const { return m_index; }
    void setIndex(qint64 index) { m_index = index; }
    // A one-click scan finished before the view was loaded: show results at once.
    bool hasAlreadySanned() const { return m_hasAlreadySanned; }
    void setHasAlreadySanned(bool scanned) { m_hasAlreadySanned = scanned; }

    // The screen's view, built on first use.
    QWidget *view();
    bool alreadyLoadView() const { return m_hasLoadView; }

    virtual void enterDetailView() { }
    // Views for the main window's top, bottom and title-bar areas; nullptr installs nothing.
    virtual QWidget *getTopView() { return nullptr; }
    virtual QWidget *getBottomView() { return nullptr; }
    virtual QWidget *getWCTopView() { return nullptr; }
    // Each time the screen is shown / replaced by another.
    virtual void start() { }
    virtual void exit() { }
    // Finder-service paths: applications for the uninstaller, files and folders for the folder tools.
    virtual void uninstallAppWithOut(const QStringList &paths) { Q_UNUSED(paths); }
    virtual void addFiles(const QStringList &paths) { Q_UNUSED(paths); }
    // Removes the first-use guide at once.
    virtual void exitGuideNoAnimi() { }
    virtual bool hasScanData() { return false; }

    // A scan or clean refused while memory is being freed.
    void showMemoryAlert();
    // Freeing memory refused while a scan or clean runs.
    void showScanAlert();
    // A warning sheet over the screen's window with one "Cancel" button.
    void showAlert(const QString &message, const QString &title);

protected:
    // Builds the view; every screen's own set-up happens here.
    virtual QWidget *loadView();
    // Runs once the view is built and kept, so it may ask view() again.
    virtual void viewDidLoad() { }
    // Keeps a view the screen made (top, bottom, title-bar) alive until the
    // screen goes, whichever area it is installed in meanwhile.
    QWidget *adoptView(QWidget *view);

private:
    ToolScreenDelegate *m_delegate = nullptr;
    bool m_isDoing = false;
    Work m_work = Work::Clean;
    bool m_comeHome = false;
    qint64 m_index = 0;
    bool m_hasAlreadySanned = false;
    bool m_hasLoadView = false;
    QPointer<QWidget> m_view;
    QList<QPointer<QWidget>> m_adopted;
};
