#pragma once

#include <QList>
#include <QWidget>

#include "duplicates/DupFileInfo.h"

class CleanSpinnerList;
class ImageView;
class QLabel;
class QPushButton;

// The clean progress pane of the duplicates page: while a removal runs, the
// copies being removed (taken from the engine once, at startClean) with a
// spinner each; then the summary with the removed size, the copies that
// left the disk, each copy that stayed with why (kept as the last of its
// group, changed since the scan, refused), what is left and DETAIL, which
// asks the page for its Done.
class DuplicateCleanProgressViewController : public QWidget
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 30;

    explicit DuplicateCleanProgressViewController(QWidget *parent = nullptr);

    void startClean();
    // `stopped`: a Stop ended the removal early; the title says so.
    void endClean(qint64 removedBytes, bool stopped = false);
    // Done was pressed on the page; nothing to refresh here.
    void updateData() { }

    bool isCleaning() const { return m_isCleaning; }
    DupFileInfoList datas() const { return m_datas; }
    bool wheelScrollEnabled() const;
    QLabel *titleText() const { return m_titleText; }
    QLabel *cleaningText() const { return m_cleaningText; }
    QLabel *cleanSizeText() const { return m_cleanSizeText; }
    QLabel *cleanSizeText2() const { return m_cleanSizeText2; }
    QLabel *manuSIzeText() const { return m_manuSIzeText; }
    // One line per copy that stayed: its name and why.
    QLabel *stayedText() const { return m_stayedText; }
    QPushButton *detailButton() const { return m_detailButton; }
    CleanSpinnerList *list() const { return m_list; }

signals:
    // DETAIL: the page runs its Done.
    void backFromReomve();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void reloadRows();
    void layoutParts();

    bool m_isCleaning = false;
    DupFileInfoList m_datas;
    QLabel *m_titleText;
    ImageView *m_imageView;
    QWidget *m_cleaningView;
    QLabel *m_cleaningText;
    QWidget *m_cleanedView;
    QLabel *m_cleanSizeText;
    QLabel *m_cleanSizeText2;
    QLabel *m_manuSIzeText;
    QLabel *m_stayedText;
    QPushButton *m_detailButton;
    CleanSpinnerList *m_list;
};
