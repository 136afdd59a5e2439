#pragma once

#include <QPointer>
#include <QScrollArea>
#include <QWidget>
#include <functional>

#include "uninstaller/AppItem.h"
#include "uninstaller/KestruneInstaller.h"
#include "uninstaller/KestruneNotice.h"

class QLabel;
class QPropertyAnimation;

class QVBoxLayout;
class ImageButton;

// The Trash watcher's notice: a small frameless window at the top right of
// the primary screen that lists the applications in the Trash which left
// files behind, offers "Clean" and "Cancel", spins while the watcher removes
// them and then reports what was removed. The watcher places and closes it.
//
// Threads: main thread only; the removal runs on the global queue and hands
// its result back here.
class KypNoticeWindowController : public QWidget, public KestruneNotice
{
    Q_OBJECT
public:
    enum State { Offer = 0, Cleaning = 1 };

    explicit KypNoticeWindowController(QWidget *parent = nullptr);

    // The watcher, asked for onClean and coloseWindows; not owned.
    void setDelegate(KestruneInstaller *delegate) { m_delegate = delegate; }
    KestruneInstaller *delegate() const { return m_delegate; }
    // Told on the main thread as a clean begins (before its first removal)
    // and as the watcher's removal returns, whatever became of the window.
    using CleanChanged = std::function<void(bool doing)>;
    void setCleanChanged(CleanChanged changed) { m_cleanChanged = std::move(changed); }
    // The bytes the report shows.
    qint64 size() const { return m_size; }
    void setSize(qint64 size) { m_size = size; }
    qint64 state() const { return m_state; }
    AppItemList array() const { return m_array; }
    bool reportShown() const;

    // Enters the offer state with this list.
    void updateData(const AppItemList &records);

    // KestruneNotice
    void present(const AppItemList &records, qint64 total) override;
    void orderFront() override;
    void slideOut() override;
    void closeNotice() override;

    // The actions of "Clean" and of "Cancel" / "OK".
    void onClean();
    void colseWindow();

    QLabel *infoText() const { return m_infoText; }
    ImageButton *cleanButton() const { return m_cleanButton; }
    ImageButton *cancelButton() const { return m_cancelButton; }
    ImageButton *reportOkButton() const { return m_reportOkButton; }
    QScrollArea *tableView() const { return m_tableView; }
    QLabel *reportTitle() const { return m_reportTitle; }
    QLabel *reportSizeText() const { return m_reportSizeText; }
    QLabel *reportSizeDest() const { return m_reportSizeDest; }
    // Where the window slides in from and to on the primary screen.
    QPoint shownPosition() const;
    QPoint hiddenAbovePosition() const;

    // Delay from the end of the removal to the report; tests shorten it.
    void setReportDelay(int milliseconds) { m_reportDelay = milliseconds; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void windowDidLoad();
    void reloadTable();
    QWidget *cell(const AppItemPtr &record);
    void showReport(qint64 removed);
    void slideTo(const QPoint &target);

    QPointer<KestruneInstaller> m_delegate;
    CleanChanged m_cleanChanged;
    qint64 m_size = 0;
    AppItemList m_array;
    qint64 m_state = Offer;
    // Counts offers, so a removal's report never covers a newer offer.
    int m_offer = 0;
    int m_reportDelay = 1000;

    QWidget *m_contentView = nullptr;
    QWidget *m_reportView = nullptr;
    QLabel *m_infoText = nullptr;
    QScrollArea *m_tableView = nullptr;
    QWidget *m_rows = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    ImageButton *m_cleanButton = nullptr;
    ImageButton *m_cancelButton = nullptr;
    ImageButton *m_reportOkButton = nullptr;
    QLabel *m_reportTitle = nullptr;
    QLabel *m_reportSizeText = nullptr;
    QLabel *m_reportSizeDest = nullptr;
    QPropertyAnimation *m_slide = nullptr;
};
