#pragma once

#include <QHash>
#include <QList>
#include <QStringList>
#include <QWidget>

class DisableScrollView;
class ImageAnimiView;
class ImageButton;
class ImageView;
class QLabel;
class ShredderCleanProgressDelegate;

// The shredder's pane under the progress bar: the chosen items, each with a
// spinner while the run goes on, and at the end the destroyed size with a
// Back button. It shows only what its screen hands it.
class ShredderCleanProgressViewController : public QWidget
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 30;
    // Six rows or more scroll inside this height while the run goes on.
    static constexpr int maxListHeight = 150;

    explicit ShredderCleanProgressViewController(QWidget *parent = nullptr);

    // Not owned.
    ShredderCleanProgressDelegate *delegate() const { return m_delegate; }
    void setDelegate(ShredderCleanProgressDelegate *delegate) { m_delegate = delegate; }

    void startClean(const QStringList &paths);
    // `notShredded` maps each item that stayed (a chosen one or one inside a
    // chosen folder) to why; they are listed with their reasons, and the
    // title says "Clean Complete" only when there are none.
    void endClean(qint64 bytes, const QHash<QString, QString> &notShredded = {});
    void onDetail();

    bool isCleaning() const { return m_isCleaning; }
    QStringList datas() const { return m_datas; }
    // The reason shown on the row of a path that stayed; empty for the others.
    QString reasonFor(const QString &path) const { return m_reasons.value(path); }
    int listHeight() const { return m_listHeight; }

    // Parts, for tests.
    DisableScrollView *scrollView() const { return m_scrollView; }
    QList<ImageAnimiView *> spinners() const { return m_spinners; }
    QLabel *titleText() const { return m_titleText; }
    QLabel *cleanSizeText() const { return m_cleanSizeText; }
    QLabel *cleanSizeText2() const { return m_cleanSizeText2; }
    QLabel *cleaningText() const { return m_cleaningText; }
    QWidget *cleaningView() const { return m_cleaningView; }
    QWidget *cleanedView() const { return m_cleanedView; }
    ImageButton *detailButton() const { return m_detailButton; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void reloadRows();
    void layoutParts();
    // A row that stayed is taller by its reason's line.
    int heightOfRow(const QString &path) const;

    bool m_isCleaning = false;
    ShredderCleanProgressDelegate *m_delegate = nullptr;
    QStringList m_datas;
    QHash<QString, QString> m_reasons;
    int m_listHeight = 0;
    int m_fullHeight = 0;

    ImageView *m_imageView;
    QLabel *m_titleText;
    DisableScrollView *m_scrollView;
    QWidget *m_tableView;
    QList<QWidget *> m_rows;
    QList<ImageAnimiView *> m_spinners;
    QWidget *m_cleaningView;
    QWidget *m_cleaningLine;
    QLabel *m_cleaningText;
    QWidget *m_cleanedView;
    QLabel *m_cleanSizeText;
    QLabel *m_cleanSizeText2;
    ImageButton *m_detailButton;
};
