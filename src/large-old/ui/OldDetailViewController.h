#pragma once

#include <QList>
#include <QWidget>
#include <functional>

#include "large-old/OldType.h"

class OldDetailFileViewController;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QSplitter;
class QVBoxLayout;

// The results page of the large and old tool: the display groups of the
// engine (by age or by size, filtered by kind) with tri-state boxes on the
// left and the selected group's files on the right. Reads and checks the
// engine's records on the main thread only.
class OldDetailViewController : public QWidget
{
    Q_OBJECT
public:
    explicit OldDetailViewController(QWidget *parent = nullptr);

    // Rebuilds from the engine: age grouping, kind All, first row.
    void reload();
    // Empties the file pane.
    void back();
    // The file pane shows its scroller.
    void showScrollView();
    // The file pane's sort drop-down back to its first state.
    void resetUI();
    void setGrouping(bool bySize);
    void setKind(int kind);
    void selectRow(int row);
    // After a box changed anywhere: redraws rows and the select buttons.
    void refreshChecks();

    bool showWithSize() const { return m_showWithSize; }
    int kind() const { return m_kind; }
    int currentIndex() const { return m_currentIndex; }
    // Kinds offered in the bar: kAllKinds first, then each kind found.
    QList<int> showKind() const { return m_showKind; }
    OldTypeList rows() const { return m_rows; }

    QComboBox *groupingPopup() const { return m_groupingPopup; }
    QAbstractButton *kindButton(int kind) const;
    QCheckBox *rowBox(int row) const;
    QWidget *rowView(int row) const;
    // Shown one at a time: all unchecked, all checked, some checked.
    QAbstractButton *allCheckButton() const { return m_allCheck; }
    QAbstractButton *allDecheckButton() const { return m_allDecheck; }
    QAbstractButton *halfSelectButton() const { return m_halfSelect; }
    QLabel *selectText() const { return m_selectText; }
    OldDetailFileViewController *filePane() const { return m_filePane; }
    QLabel *noContentText() const { return m_noContentText; }
    QSplitter *splitter() const { return m_splitter; }
    // Told after every check change.
    void setCheckChanged(std::function<void()> changed) { m_checkChanged = std::move(changed); }
    // Told after a file was ignored.
    void setIgnored(std::function<void()> ignored) { m_ignored = std::move(ignored); }

    static QString kindName(int kind);

protected:
    // A click on the select text acts as a click on the box shown beside it.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuildKindBar();
    void rebuildRows();
    void showRowFiles();
    void checksChanged();

    bool m_showWithSize = false;
    int m_kind = 10;
    int m_currentIndex = 0;
    QList<int> m_showKind;
    OldTypeList m_rows;

    QComboBox *m_groupingPopup;
    QWidget *m_kindBar;
    QList<QAbstractButton *> m_kindButtons;
    QWidget *m_listHost;
    QVBoxLayout *m_list;
    QList<QWidget *> m_rowViews;
    QList<QCheckBox *> m_rowBoxes;
    QList<QLabel *> m_rowSizes;
    QList<QWidget *> m_rowMarks;
    QAbstractButton *m_allCheck = nullptr;
    QAbstractButton *m_allDecheck = nullptr;
    QAbstractButton *m_halfSelect = nullptr;
    QLabel *m_selectText = nullptr;
    QSplitter *m_splitter;
    OldDetailFileViewController *m_filePane;
    QLabel *m_noContentText;
    std::function<void()> m_checkChanged;
    std::function<void()> m_ignored;
};
