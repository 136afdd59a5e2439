#pragma once

#include <QList>
#include <QWidget>

#include "photos/CustomerImage.h"
#include "public/CleanResult.h"

class CleanSpinnerList;
class ImageView;
class QLabel;
class QPushButton;

// The photo cleaning panel: while the checked photos are removed, one row per
// photo (taken from the engine at startClean) with a spinner; then the
// report, "Clean Complete" with the bytes that left the disk, a tick on each
// photo the remover took, the reason under each that stayed, and DETAIL,
// which asks the screen for the results again. It only shows; the shared
// cleaning screen beside it drives the timing.
class PhotoSweepCleanProgressViewController : public QWidget
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 30;

    explicit PhotoSweepCleanProgressViewController(QWidget *parent = nullptr);

    void startClean();
    // The clean's result as the engine recorded it.
    // `stopped`: a Stop ended the clean early; the title says so.
    void endClean(const CleanResultPtr &result, bool stopped = false);
    // The reason shown under a row; empty for a photo that went.
    QString reasonOf(int row) const;
    void onDetail();

    bool isCleaning() const { return m_isCleaning; }
    CustomerImageList datas() const { return m_datas; }
    int numberOfRows() const { return int(m_datas.size()); }
    bool wheelScrollEnabled() const;
    QLabel *titleText() const { return m_titleText; }
    QLabel *cleaningText() const { return m_cleaningText; }
    QLabel *cleanSizeText() const { return m_cleanSizeText; }
    QLabel *cleanSizeText2() const { return m_cleanSizeText2; }
    QPushButton *detailButton() const { return m_detailButton; }
    QWidget *cleaningView() const { return m_cleaningView; }
    QWidget *cleanedView() const { return m_cleanedView; }
    CleanSpinnerList *list() const { return m_list; }

signals:
    // DETAIL: the screen goes back to its results.
    void backFromReomve();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void reloadRows();
    void layoutParts();

    bool m_isCleaning = false;
    CustomerImageList m_datas;
    ImageView *m_imageView;
    QLabel *m_titleText;
    QWidget *m_cleaningView;
    QLabel *m_cleaningText;
    QWidget *m_cleanedView;
    QLabel *m_cleanSizeText;
    QLabel *m_cleanSizeText2;
    QPushButton *m_detailButton;
    CleanSpinnerList *m_list;
};
