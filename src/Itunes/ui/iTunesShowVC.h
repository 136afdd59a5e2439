#pragma once

#include <QObject>
#include <QPointer>

class ImageButton;
class ImageView;
class OutlineRightVC;
class QLabel;
class QWidget;
class iTunesShowDelegate;

// The iTunes junk detail page: the five categories on the left (icon, name,
// size, three-state box), the select-all control and the count of checked
// files, and the selected category's result pane on the right, made on first
// use. It changes only check flags; its panes also ignore items.
class iTunesShowVC : public QObject
{
    Q_OBJECT
public:
    explicit iTunesShowVC(QObject *parent = nullptr);
    ~iTunesShowVC() override;

    QWidget *view();
    // Not owned.
    iTunesShowDelegate *delegate() const { return m_delegate; }
    void setDelegate(iTunesShowDelegate *delegate) { m_delegate = delegate; }

    void reloadData();
    void updateCheck();
    void updateWithIgnore();
    // The category's pane, made on first use; null outside 0-4.
    OutlineRightVC *rightVCForModule(int module);
    OutlineRightVC *currentPane() const;
    void selectModule(int module);
    qint64 selectImagesCount() const;

    // A category's box: a category fully checked goes all off, otherwise all on.
    void onCheck(int module);
    void onCheckAll();
    void onDecheckAll();

    int currentIndex() const { return m_currentIndex; }
    ImageButton *checkBox(int module) const { return m_rows[module].box; }
    QLabel *sizeLabel(int module) const { return m_rows[module].size; }
    QLabel *nameLabel(int module) const { return m_rows[module].name; }
    ImageButton *allCheckButton() const { return m_allCheckButton; }
    ImageButton *allDecheckButton() const { return m_allDecheckButton; }
    ImageButton *halfSelectButton() const { return m_halfSelectButton; }
    QLabel *cleanText() const { return m_cleanText; }
    ImageButton *cleanButton() const { return m_cleanButton; }
    // The image the clean button shows, by name.
    QString cleanButtonImage() const { return m_cleanButtonImage; }
    QWidget *rightParentView() const { return m_rightParentView; }

private:
    struct Row
    {
        QWidget *view = nullptr;
        ImageButton *box = nullptr;
        ImageView *icon = nullptr;
        QLabel *name = nullptr;
        QLabel *size = nullptr;
    };
    void setCell(int module);
    void setCheckButton();
    void setSelectCountText();

    iTunesShowDelegate *m_delegate = nullptr;
    QPointer<QWidget> m_view;
    int m_currentIndex = -1;
    Row m_rows[5];
    OutlineRightVC *m_panes[5] = {};
    ImageButton *m_allCheckButton = nullptr;
    ImageButton *m_allDecheckButton = nullptr;
    ImageButton *m_halfSelectButton = nullptr;
    QLabel *m_cleanText = nullptr;
    ImageButton *m_cleanButton = nullptr;
    QString m_cleanButtonImage;
    QWidget *m_rightParentView = nullptr;
};
