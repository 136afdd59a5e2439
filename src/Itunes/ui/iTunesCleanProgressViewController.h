#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class ImageButton;
class QLabel;
class QWidget;
class WaitImageAnimiView;

// The iTunes junk clean pane: while a clean runs, one row per category being
// cleaned with its name, image and a spinner; afterwards "Clean Complete",
// the bytes that left the disk and what is still listed.
class iTunesCleanProgressViewController : public QObject
{
    Q_OBJECT
public:
    explicit iTunesCleanProgressViewController(QObject *parent = nullptr);
    ~iTunesCleanProgressViewController() override;

    QWidget *view();
    // The "Detail" button of the result.
    void setDetailHandler(std::function<void()> handler) { m_detail = std::move(handler); }

    void startClean();
    // `cleaned`: the bytes that really left the disk.
    // `stopped`: a Stop ended the clean early; the title says so.
    void endClean(qint64 cleaned, bool stopped = false);

    bool isCleaning() const { return m_isCleaning; }
    QList<int> datas() const { return m_datas; }
    QList<WaitImageAnimiView *> spinners() const { return m_spinners; }
    QList<QLabel *> rowNames() const { return m_names; }
    QLabel *titleText() const { return m_titleText; }
    QLabel *cleanSizeText() const { return m_cleanSizeText; }
    QLabel *cleanSizeText2() const { return m_cleanSizeText2; }
    QLabel *manuSIzeText() const { return m_manuSIzeText; }
    QLabel *cleaningText() const { return m_cleaningText; }
    ImageButton *detailButton() const { return m_detailButton; }

private:
    void reloadRows();

    bool m_isCleaning = false;
    QList<int> m_datas;
    std::function<void()> m_detail;
    QPointer<QWidget> m_view;
    QWidget *m_cleaningView = nullptr;
    QWidget *m_cleanedView = nullptr;
    QWidget *m_rowsView = nullptr;
    QList<WaitImageAnimiView *> m_spinners;
    QList<QLabel *> m_names;
    QLabel *m_cleaningText = nullptr;
    QLabel *m_titleText = nullptr;
    QLabel *m_cleanSizeText = nullptr;
    QLabel *m_cleanSizeText2 = nullptr;
    QLabel *m_manuSIzeText = nullptr;
    ImageButton *m_detailButton = nullptr;
};
