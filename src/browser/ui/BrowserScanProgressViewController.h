#pragma once

#include <QList>
#include <QWidget>
#include <functional>

#include "public/AttributedText.h"
#include "public/ScanModuleData.h"

class QLabel;
class QVBoxLayout;
class ImageButton;

// The privacy screen's scan area: before a scan its title, during and after
// it one row per group of what was found (count and share of the total, in
// the order the groups first reported), the total and a DETAIL link, or the
// zero result; while a clean runs the groups being cleaned, afterwards the
// result texts the screen hands in. It reads the engine's counts and starts
// no work. Main thread only.
class BrowserScanProgressViewController : public QWidget
{
    Q_OBJECT
public:
    enum State { Idle, Scanning, Scanned, Cleaning, Cleaned };

    explicit BrowserScanProgressViewController(QWidget *parent = nullptr);
    ~BrowserScanProgressViewController() override;

    // Module number (0-16) to group number (0 Cookie, 1 History, 2 Cache,
    // 3 Topsite, 4 Session, 5 Malicious Cookie), and a group's title key.
    static int switchKey(int module);
    static QString switchModule(int group);
    // A data key to the first module of its group, and that number's title.
    static int conswitchModule(const QString &key);
    static QString switchModule2(int module);

    void updateData();
    void startScan();
    // One module stored its results ("browser_scan_size_not").
    void updateModuleSize(int module);
    // `stopped`: a Stop cut the scan short, which the result then says.
    void endScan(bool stopped);
    void startClean();
    void endClean(const AttributedText &count, const AttributedText &cleaned, bool stopped);
    void updateCleanData();
    bool cleanMode() const { return m_state == Cleaning || m_state == Cleaned; }
    // The DETAIL links: asks to open the results on the largest group.
    void onDetail();

    // Told the group number to open.
    void setSelectModule(std::function<void(int group)> select) { m_selectModule = std::move(select); }

    State state() const { return m_state; }
    QList<ScanModuleDataPtr> scanData() const { return m_scanData; }
    QList<int> cleaningData() const { return m_cleaningData; }
    QLabel *sizeText() const { return m_sizeText; }
    QLabel *pathLabel() const { return m_pathLabel; }
    // One line per browser whose stores the scan could not read or whose
    // cookies the clean left alone; hidden when there is none.
    QLabel *storeNotice() const { return m_storeNotice; }
    QLabel *noContentTitle() const { return m_noContentTitle; }
    QLabel *noContentSize() const { return m_noContentSize; }
    // "Scan Stopped" beside the count of a stopped scan that found items.
    QLabel *stoppedNote() const { return m_stoppedNote; }
    QLabel *resultTitleText() const { return m_resultTitleText; }
    QLabel *resultText() const { return m_resultText; }
    QLabel *resultText2() const { return m_resultText2; }
    ImageButton *detailButton() const { return m_detailButton; }
    ImageButton *removeDetailButton() const { return m_removeDetailButton; }
    // The found list's row widgets, in order.
    QList<QWidget *> rowViews() const { return m_rowViews; }

private:
    void setSizeTextString(qint64 count);
    void tableViewReloadData();
    void reloadCleaningList();
    void showState(State state);
    void showStoreNotice();

    State m_state = Idle;
    QList<ScanModuleDataPtr> m_scanData;
    QList<int> m_cleaningData;
    std::function<void(int)> m_selectModule;

    QWidget *m_scanView;
    QWidget *m_scanningView;
    QWidget *m_resultView;
    QWidget *m_cleaningView;
    QWidget *m_cleandView;
    QLabel *m_titleView;
    QLabel *m_desText;
    QLabel *m_sizeText;
    QLabel *m_stoppedNote;
    QWidget *m_noContentView;
    QLabel *m_noContentTitle;
    QLabel *m_noContentText;
    QLabel *m_noContentSize;
    QWidget *m_rowsHost;
    QVBoxLayout *m_rows;
    QList<QWidget *> m_rowViews;
    ImageButton *m_detailButton;
    QLabel *m_detailInfoText;
    QLabel *m_pathLabel;
    QLabel *m_storeNotice;
    QLabel *m_cleaningText;
    QWidget *m_cleaningHost;
    QVBoxLayout *m_cleaningRows;
    QList<QWidget *> m_cleaningViews;
    QLabel *m_resultTitleText;
    QLabel *m_resultText;
    QLabel *m_resultText2;
    ImageButton *m_removeDetailButton;
};
