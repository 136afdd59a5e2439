#pragma once

#include <QMap>
#include <QStringList>
#include <QWidget>
#include <functional>

class BrowserDetailFileViewController;
class ImageButton;
class QComboBox;
class QLabel;
class QSplitter;
class QVBoxLayout;

// The privacy results: the six groups with their counts and three-state
// boxes on the left, largest first, and the selected group's items on the
// right (one list per group, kept while the screen lives). A browser chooser
// and three buttons over everything found. Every box writes into the
// engine's items. Main thread only.
class BrowserDetailViewController : public QWidget
{
    Q_OBJECT
public:
    static constexpr int minimumLeftWidth = 222;

    explicit BrowserDetailViewController(QWidget *parent = nullptr);

    void setBrowser(int browser);
    void setBrowserType(int browser) { m_browserType = browser; }
    int browserType() const { return m_browserType; }
    void switchBrowser();
    void reload();
    void showScrollView();
    bool refreshFlag() const { return m_updateReport; }
    void back();
    void restart();
    // From an item list after its boxes changed.
    void updateModueSize(const QString &group);

    void selectGroup(int row);
    void onCheck(int row);
    void onAllCheck();
    void onAllDecheck();

    static QString destForkey(const QString &group, int browser);
    static QString keyImage(const QString &group);

    // Told whether anything is checked after every change.
    void setAllHasCheck(std::function<void(bool)> allHasCheck) { m_allHasCheck = std::move(allHasCheck); }

    QStringList sortKeys() const { return m_sortKeys; }
    int currentIndex() const { return m_currentIndex; }
    BrowserDetailFileViewController *getVC(const QString &group);
    BrowserDetailFileViewController *currentList() const;
    QWidget *rowView(int row) const { return m_rowViews.value(row); }
    ImageButton *rowBox(int row) const { return m_rowBoxes.value(row); }
    // The box state of a group row: 0 off, 1 on, -1 mixed.
    int rowState(int row) const { return m_rowStates.value(row); }
    ImageButton *allCheckButton() const { return m_allCheckButton; }
    ImageButton *allDecheckButton() const { return m_allDecheckButton; }
    ImageButton *halfSelectButton() const { return m_halfSelectButton; }
    QComboBox *browserPopup() const { return m_browserPopup; }
    QSplitter *splitView() const { return m_splitView; }

private:
    void buildRows();
    void setCell(int row);
    void setCheckButton();
    void setAllChecked(bool on);
    void tellDelegate();
    void showList(const QString &group);

    QStringList m_sortKeys;
    int m_currentIndex = 0;
    QMap<QString, BrowserDetailFileViewController *> m_viewControllers;
    int m_browserType = 1;
    bool m_updateReport = false;
    std::function<void(bool)> m_allHasCheck;

    QSplitter *m_splitView;
    QWidget *m_groupList;
    QVBoxLayout *m_groupRows;
    QList<QWidget *> m_rowViews;
    QList<ImageButton *> m_rowBoxes;
    QList<QLabel *> m_rowCounts;
    QList<QLabel *> m_rowEmpty;
    QList<int> m_rowStates;
    QWidget *m_fileInfo;
    QVBoxLayout *m_fileLayout;
    ImageButton *m_allCheckButton;
    ImageButton *m_allDecheckButton;
    ImageButton *m_halfSelectButton;
    QComboBox *m_browserPopup;
};
