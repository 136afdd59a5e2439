#pragma once

#include <QList>
#include <QWidget>
#include <functional>

#include "large-old/CustomFileInfo.h"

class DisableScrollView;
class ImageAnimiView;
class ImageButton;
class ImageView;
class QLabel;
class QStackedWidget;

// The large and old cleaning panel: a line for every file that was checked
// when the removal started, each with a turning mark while it runs, and
// afterwards the mark of a file that stayed and, under its name, why. Above
// the lines, "Cleaning files..." during the removal, then the summary:
// "Clean Complete", the bytes that left the disk and what the results still
// hold, with DETAIL back to the results page. Made once by the tool screen
// and reused. Main thread only.
class OldCleanViewController : public QWidget
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 30;
    // The extra height of a line that says why its file stayed.
    static constexpr int reasonHeight = 16;

    explicit OldCleanViewController(QWidget *parent = nullptr);

    // The cleaning face with the engine's checked files.
    void startClean();
    // The summary face with the bytes removed.
    // `stopped`: a Stop ended the removal early; the title says so.
    void endClean(qint64 cleaned, bool stopped = false);
    void onDetail();
    // DETAIL's call-back (the tool screen's way back to its results).
    void setBackFromRemove(std::function<void()> back) { m_back = std::move(back); }

    bool isCleaning() const { return m_isCleaning; }
    CustomFileInfoList datas() const { return m_datas; }
    bool isSummaryShown() const;
    // Parts, for the screen and tests.
    DisableScrollView *scrollView() const { return m_scrollView; }
    QList<ImageAnimiView *> marks() const { return m_marks; }
    // Tag 205 of each line: shown for a file the removal left in place.
    QList<ImageView *> cannotRemoveMarks() const { return m_stayedMarks; }
    // Under each line's name: why its file stayed (hidden for the others).
    QList<QLabel *> cannotRemoveReasons() const { return m_reasons; }
    QList<QLabel *> rowNames() const { return m_names; }
    ImageView *imageView() const { return m_imageView; }
    QLabel *cleaningText() const { return m_cleaningText; }
    QLabel *titleText() const { return m_titleText; }
    QLabel *cleanSizeText() const { return m_cleanSizeText; }
    QLabel *cleanSizeText2() const { return m_cleanSizeText2; }
    QLabel *manuSizeText() const { return m_manuSizeText; }
    ImageButton *detailButton() const { return m_detailButton; }

private:
    void reloadRows();

    CustomFileInfoList m_datas;
    bool m_isCleaning = false;
    std::function<void()> m_back;

    QStackedWidget *m_faces;
    ImageView *m_imageView;
    QLabel *m_cleaningText;
    DisableScrollView *m_scrollView;
    QWidget *m_tableView;
    QList<QWidget *> m_rows;
    QList<QLabel *> m_names;
    QList<ImageAnimiView *> m_marks;
    QList<ImageView *> m_stayedMarks;
    QList<QLabel *> m_reasons;
    QLabel *m_titleText;
    QLabel *m_cleanSizeText;
    QLabel *m_cleanSizeText2;
    QLabel *m_manuSizeText;
    ImageButton *m_detailButton;
};
