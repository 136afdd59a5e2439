#pragma once

#include <QColor>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include "public/ui/DragViewDelegate.h"
#include "public/ui/HomeFloderDelegate.h"

class BounceView;
class CustomTableCellView;
class DisableScrollView;
class DragView;
class HomeFloderViewController;
class ImageButton;
class ImageView;
class QLabel;
class SelectFilleCell;
class SelectFilleDelegate;

// The first page of every tool that works on folders the user chooses: the
// chosen folders (or files), added through an open panel or by dropping,
// removed one by one or all at once, and kept under the owner's defaults key.
// The list is the owner's own, edited in place; the owner reads it when it
// scans and drives the scanning and result looks.
class SelectFilleViewController : public QWidget, public DragViewDelegate, public HomeFloderDelegate
{
    Q_OBJECT
public:
    explicit SelectFilleViewController(QWidget *parent = nullptr);
    ~SelectFilleViewController() override;

    // The owner's list, edited in place. Not owned.
    QStringList *datas() const { return m_datas; }
    void setDatas(QStringList *datas);
    // Where the list is saved after every change; empty: not kept.
    QString saveKey() const { return m_saveKey; }
    void setSaveKey(const QString &key) { m_saveKey = key; }
    // Not owned.
    SelectFilleDelegate *delegate() const { return m_delegate; }
    void setDelegate(SelectFilleDelegate *delegate) { m_delegate = delegate; }
    void setTitleStr(const QString &title);
    void setDetailStr(const QString &detail);
    void setIcon(const QPixmap &icon);
    // Files may be chosen as well as folders.
    bool supportFile() const { return m_supportFile; }
    void setSupportFile(bool supportFile);
    // Off: the page offers no folders to choose (no list, hint, ADD or
    // Clear List); the panel is only the title, scan path and result.
    bool folderChoice() const { return m_folderChoice; }
    void setFolderChoice(bool folderChoice);
    // No drop target on this page; with `adware` too, the adware view takes the scan view's place.
    void setNoSupportDrag(bool noSupportDrag);
    void setAdware(bool adware);
    // Scanning texts in the title during a scan.
    void setSweeper(bool sweeper) { m_sweeper = sweeper; }
    // The open panel starts at the root instead of the home folder.
    void setIsVir(bool isVir) { m_isVir = isVir; }

    int mode() const { return m_mode; }
    int currentRow() const { return m_currentRow; }

    // The owner's scan controls go into scanView(); it is null with
    // `noSupportDrag` unless `adware` is set.
    QWidget *scanView() const { return m_scanView; }
    QWidget *myScanView() const { return m_myScanView; }
    QLabel *pathLabel() const { return m_pathLabel; }

    void startScan();
    void endScan(qint64 size, const QString &des);
    // A line under the result that says what the scan could not do (a
    // chosen folder missing); empty restores the usual hint.
    void setResultNote(const QString &note);
    // The subtitle while a scan runs, the subtitle after it and the hint
    // under its result; empty keeps the tool's description and the usual
    // hint.
    void setScanTexts(const QString &scanning, const QString &completed, const QString &review);
    // The panel's own texts are drawn for the page under it: light on a dark
    // page (the default), dark on a light one.
    void setDarkPage(bool dark);
    void updateSize(qint64 size, const QString &des);
    void endScan();
    void onRestart();
    void cleanAllData();
    void reloadData();
    bool hasScan() const;
    void resetFrame();
    // Height by the number of entries, centred in the host.
    QRect frameRect() const;
    void startAnimi();
    void stopAnimi();

    // Button actions.
    void addFile();
    void onClean(int row);
    void onAllClean();
    void onFinder(int row);
    void ondetail();
    void onAdWareSubmit();

public slots:
    // Hover over a row (from its cell).
    void enterCell(CustomTableCellView *cell);
    void exitCell(CustomTableCellView *cell);

public:
    // DragViewDelegate
    void enter() override;
    void exit() override;
    void addFileFromDrag(const QStringList &paths) override;
    // HomeFloderDelegate
    void addPaths(const QStringList &paths) override;

    // The drop area shown while the list is cleared, else null.
    HomeFloderViewController *folderVC() const { return m_folderVC; }
    QWidget *fileSelectView() const { return m_fileSelectView; }
    QWidget *dragAnimiView() const { return m_dragAnimiView; }
    DragView *dragView() const { return m_dragView; }
    BounceView *bounceView() const { return m_bounceView; }
    QList<SelectFilleCell *> cells() const { return m_cells; }
    bool wheelScrollEnabled() const;
    QWidget *downView() const { return m_downView; }
    // The result's detail button, shown after a scan that found something.
    ImageButton *detailButton() const { return m_detailButton; }

    static QString supportAddress();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int entryCount() const { return m_datas ? int(m_datas->size()) : 0; }
    // Adds the paths not yet listed; the panel way compares the stored paths
    // as the user knows them.
    void addEntries(const QStringList &paths, bool fromPanel);
    void save();
    void showListPart();
    void tableViewReloadData(bool animate);
    void rebuildCells();
    void layoutParts();
    QRect downViewFrame() const;
    void setResultTexts(qint64 size, const QString &des);
    void applyRole();
    void sendUpdateFile();
    void setEditingControlsShown(bool shown);
    QColor titleInk() const;
    QColor subtitleInk() const;
    void inkHints();
    void hideRevealOfCurrentRow();

    QStringList *m_datas = nullptr;
    QString m_saveKey;
    SelectFilleDelegate *m_delegate = nullptr;
    QString m_titleStr;
    QString m_detailStr;
    bool m_supportFile = false;
    bool m_noSupportDrag = false;
    bool m_folderChoice = true;
    bool m_adware = false;
    bool m_sweeper = false;
    bool m_isVir = false;
    bool m_hasNote = false;
    bool m_darkPage = true;
    QString m_scanningText;
    QString m_completedText;
    QString m_reviewText;
    int m_mode = 0;
    int m_currentRow = -1;

    QWidget *m_scanView = nullptr;
    HomeFloderViewController *m_folderVC = nullptr;
    QList<SelectFilleCell *> m_cells;

    DragView *m_dragView = nullptr;
    BounceView *m_bounceView = nullptr;
    ImageView *m_imageView = nullptr;
    QWidget *m_frameImageView = nullptr;
    QLabel *m_titleView = nullptr;
    QLabel *m_detailView = nullptr;
    QWidget *m_fileSelectView = nullptr;
    DisableScrollView *m_scrollView = nullptr;
    QWidget *m_tableView = nullptr;
    QWidget *m_lineView = nullptr;
    QWidget *m_downView = nullptr;
    QLabel *m_addFileText = nullptr;
    ImageButton *m_addButton = nullptr;
    ImageButton *m_selectListButton = nullptr;
    QLabel *m_pathLabel = nullptr;
    QWidget *m_dragAnimiView = nullptr;
    QWidget *m_myScanView = nullptr;
    QWidget *m_adwareView = nullptr;
    ImageButton *m_adwareSubmitButton = nullptr;
    QLabel *m_adwareNote = nullptr;
    QWidget *m_resultView = nullptr;
    QLabel *m_sizeText = nullptr;
    QLabel *m_sizeText2 = nullptr;
    ImageButton *m_detailButton = nullptr;
    QLabel *m_detailText = nullptr;
};
