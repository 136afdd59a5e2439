#pragma once

#include <QList>
#include <QMap>
#include <QWidget>

#include "alias-shredder/ui/AliasDetailFileDelegate.h"

class AliasDetailDelegate;
class AliasDetailFileViewController;
class AliasModuleCell;
class ImageButton;

// The alias results page: the two categories (broken, valid) on the left,
// the entries of the selected one on the right. Every check goes straight
// into the engine's lists; the tool screen hears allHasCheck after each
// change. Main thread only, and only while no scan or clean runs.
class AliasDetailViewController : public QWidget, public AliasDetailFileDelegate
{
    Q_OBJECT
public:
    static constexpr int categoryWidth = 280;

    explicit AliasDetailViewController(QWidget *parent = nullptr);

    // Not owned.
    void setDelegate(AliasDetailDelegate *delegate) { m_delegate = delegate; }

    // Category 0 shown again, every row refreshed.
    void reload();
    void showScrollView();
    void back();
    // Shows the category's pane.
    void selectCategory(int category);
    // The category box: a click checks every entry when none was checked
    // and unchecks every entry otherwise.
    void onCheck(int category);
    void onAllCheck();
    void onAllDecheck();
    void setCheckButton();

    // AliasDetailFileDelegate
    void updateModueSize(int category) override;
    void fixWithUpdate() override;

    // State and parts, for the screen and tests.
    int currentIndex() const { return m_currentIndex; }
    bool refreshFlag() const { return m_updateReport; }
    AliasDetailFileViewController *getVC(int category);
    AliasDetailFileViewController *shownPane() const { return m_panes.value(m_currentIndex); }
    QList<AliasModuleCell *> categoryCells() const { return m_cells; }
    ImageButton *allCheckButton() const { return m_allCheckButton; }
    ImageButton *allDecheckButton() const { return m_allDecheckButton; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setAll(bool check);
    void redrawCells();
    void layoutParts();

    int m_currentIndex = 0;
    bool m_updateReport = false;
    AliasDetailDelegate *m_delegate = nullptr;
    QMap<int, AliasDetailFileViewController *> m_panes;
    QList<AliasModuleCell *> m_cells;
    QWidget *m_fileInfo;
    ImageButton *m_allCheckButton;
    ImageButton *m_allDecheckButton;
};
