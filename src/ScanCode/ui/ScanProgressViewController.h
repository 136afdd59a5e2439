#pragma once

#include <QList>
#include <QWidget>

#include "public/ScanModuleData.h"

class AttributedText;
class CleanModuleRow;
class ImageAnimiView;
class ImageButton;
class ImageView;
class QLabel;
class ScanProgressDelegate;
class ScanResultRow;
class WaitImageAnimiView;

// The middle of the system junk screen. One of three views shows at a time:
// the start view before a scan; the list view during a scan and with its
// result (one row per category that found something, with its share of the
// total, the total line and DETAIL); and the clean view during and after a
// clean. It follows the size reports of the shared junk engine's scans by
// itself ("system_scan_size_not"); everything else is ordered by its owner.
// Main thread only.
class ScanProgressViewController : public QWidget
{
    Q_OBJECT
public:
    explicit ScanProgressViewController(QWidget *parent = nullptr);
    ~ScanProgressViewController() override;

    // Not owned.
    ScanProgressDelegate *delegate() const { return m_delegate; }
    void setDelegate(ScanProgressDelegate *delegate) { m_delegate = delegate; }

    // The owner's orders.
    void startScan();
    void setPath(const QString &path);
    // `stopped`: a Stop ended the scan early; what it found so far shows,
    // and the page says the scan was stopped until the next scan.
    void endScan(bool stopped = false);
    // The results shown next are those of a scan stopped or not.
    void setScanStopped(bool stopped) { m_scanStopped = stopped; }
    void endScanWithoutScan();
    void updateWithIgnore();
    bool hasScan() const { return m_hasScanned; }
    void updateData();
    void deselectAll();
    void updateCleanData();
    bool cleanMode() const;
    void startClean();
    // `stopped`: a Stop ended the clean early; the title says so.
    void endClean(const AttributedText &sizeText, const AttributedText &label, bool stopped = false);

    // A size report of a junk scan: {"module": category, "size": bytes}.
    void updateModuleSize(const QVariantMap &report);

    // Buttons.
    void onDetail();
    void onRemoveDetail() { onDetail(); }
    // Module choice: toggles the module at that position (0-7).
    void onSelect(int index);

    // State, for the owner and tests.
    const ScanModuleDataList &datas() const { return m_datas; }
    const ScanModuleDataList &scanData() const { return m_scanData; }
    QList<int> cleaningData() const { return m_cleaningData; }
    bool cleaning() const { return m_cleaning; }

    // Views.
    QWidget *scanView() const { return m_scanView; }
    // The categories a scan looks through, on the start view.
    QWidget *moduleChoice() const { return m_moduleChoice; }
    QWidget *scanningView() const { return m_scanningView; }
    QWidget *resultView() const { return m_resultView; }
    ImageView *imageView() const { return m_imageView; }
    QLabel *pathLabel() const { return m_pathLabel; }
    QLabel *sizeText() const { return m_sizeText; }
    QLabel *stoppedText() const { return m_stoppedText; }
    QWidget *topLineView() const { return m_topLineView; }
    QWidget *bottomLineView() const { return m_bottomLineView; }
    ImageButton *detailButton() const { return m_detailButton; }
    QLabel *detailInfoText() const { return m_detailInfoText; }
    QWidget *noContentView() const { return m_noContentView; }
    QLabel *noContentTitle() const { return m_noContentTitle; }
    QLabel *noContentText() const { return m_noContentText; }
    QLabel *noContentSize() const { return m_noContentSize; }
    QWidget *cleaningView() const { return m_cleaningView; }
    QWidget *cleandView() const { return m_cleandView; }
    QLabel *resultTitleText() const { return m_resultTitleText; }
    QLabel *resultText() const { return m_resultText; }
    QLabel *resultText2() const { return m_resultText2; }
    ImageButton *removeDetailButton() const { return m_removeDetailButton; }
    QList<ScanResultRow *> resultRows() const { return m_resultRows; }
    QList<CleanModuleRow *> cleanRows() const { return m_cleanRows; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The eight module entries of the module choice.
    void makeModuleEntries();
    void buildStartView();
    void buildListView();
    void buildCleanView();
    void setSizeTextString(qint64 bytes);
    void showScanEnd();
    // Reloads the result rows and puts the bottom line under them.
    void tableViewReloadData();
    void reloadCleanTable();
    void layoutViews();
    void placeListParts();
    void placeCleanParts();

    ScanProgressDelegate *m_delegate = nullptr;
    ScanModuleDataList m_datas;
    ScanModuleDataList m_scanData;
    QList<int> m_cleaningData;
    bool m_hasScanned = false;
    bool m_scanStopped = false;
    bool m_cleaning = false;

    ImageView *m_imageView = nullptr;
    QWidget *m_scanView = nullptr;
    QLabel *m_titleView = nullptr;
    QLabel *m_desText = nullptr;
    QWidget *m_moduleChoice = nullptr;
    QList<QWidget *> m_moduleChips;

    QWidget *m_scanningView = nullptr;
    QLabel *m_sizeText = nullptr;
    QLabel *m_stoppedText = nullptr;
    QWidget *m_topLineView = nullptr;
    QWidget *m_tableView = nullptr;
    QList<ScanResultRow *> m_resultRows;
    QWidget *m_bottomLineView = nullptr;
    QLabel *m_pathLabel = nullptr;
    ImageButton *m_detailButton = nullptr;
    QLabel *m_detailInfoText = nullptr;
    QWidget *m_noContentView = nullptr;
    QLabel *m_noContentTitle = nullptr;
    QLabel *m_noContentText = nullptr;
    QLabel *m_noContentSize = nullptr;
    ImageAnimiView *m_noWaitImage = nullptr;
    QWidget *m_noContentLIne = nullptr;

    QWidget *m_resultView = nullptr;
    QWidget *m_tableView2 = nullptr;
    QList<CleanModuleRow *> m_cleanRows;
    QWidget *m_cleaningView = nullptr;
    QLabel *m_cleaningText = nullptr;
    QWidget *m_cleaningLine = nullptr;
    QWidget *m_cleandView = nullptr;
    QLabel *m_resultTitleText = nullptr;
    QLabel *m_resultText = nullptr;
    QLabel *m_resultText2 = nullptr;
    ImageButton *m_removeDetailButton = nullptr;
};
