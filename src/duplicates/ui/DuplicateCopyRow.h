#pragma once

#include <QWidget>

#include "duplicates/DupFileInfo.h"

class IndexButton;
class QLabel;

// The copy under the mouse in the results browser's copies list (the other
// rows are painted alike): check box, name, path without the home folder's
// part, and while hovered the Finder and ignore buttons. It only reports; the
// browser acts on the copy.
class DuplicateCopyRow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 44;

    explicit DuplicateCopyRow(QWidget *parent = nullptr);

    void setCopy(const DupFileInfoPtr &copy, int row);
    DupFileInfoPtr copy() const { return m_copy; }
    int row() const { return m_row; }
    void setChecked(bool checked);
    bool isChecked() const { return m_checked; }
    // The hover look: Finder and ignore buttons, and the path bar's host
    // in place of the shortened path.
    void setButtonsVisible(bool visible);
    QWidget *pathHolder() const { return m_pathHolder; }

    // The path as shown: the home folder's part taken away.
    static QString shownPath(const QString &path);

    IndexButton *checkBox() const { return m_checkBox; }
    IndexButton *finderButton() const { return m_finderButton; }
    IndexButton *ignoreButton() const { return m_ignoreButton; }
    QLabel *nameText() const { return m_nameText; }
    QLabel *pathText() const { return m_pathText; }

signals:
    void checkClicked(DuplicateCopyRow *row);
    void finderClicked(DuplicateCopyRow *row);
    void ignoreClicked(DuplicateCopyRow *row);
    void hovered(DuplicateCopyRow *row, bool inside);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutParts();

    DupFileInfoPtr m_copy;
    int m_row = -1;
    bool m_checked = false;
    IndexButton *m_checkBox;
    QLabel *m_nameText;
    QLabel *m_pathText;
    QWidget *m_pathHolder;
    IndexButton *m_finderButton;
    IndexButton *m_ignoreButton;
};
