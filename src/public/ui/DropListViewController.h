#pragma once

#include <QList>
#include <QWidget>

class CustomTableCellView;
class DataSource;
class DropListViewControllerDelegate;
class QLabel;
class QPropertyAnimation;

// The sort drop-down of a result list: a 22-pt header showing the sort key and
// direction that unfolds to 160 pt with the keys and the two directions. A
// pick writes the choice into the list's DataSource, folds the drop-down and
// tells the list controller to re-sort. It only changes its own height; its
// top edge and width stay where the owner put them.
class DropListViewController : public QWidget
{
    Q_OBJECT
public:
    enum Table { TypeTable, AscTable };

    static constexpr int foldedHeight = 22;
    static constexpr int unfoldedHeight = 160;
    static constexpr int unfoldDuration = 200;
    static constexpr int foldDuration = 250;

    explicit DropListViewController(QWidget *parent = nullptr);
    ~DropListViewController() override;

    // Not owned; the owner sets it before showing the drop-down.
    DataSource *dataSource() const { return m_dataSource; }
    void setDataSource(DataSource *dataSource);
    // Not owned.
    DropListViewControllerDelegate *delegate() const { return m_delegate; }
    void setDelegate(DropListViewControllerDelegate *delegate) { m_delegate = delegate; }
    bool isDate() const { return m_isDate; }
    void setIsDate(bool isDate) { m_isDate = isDate; }
    // The security scanner's lists order key 0 by threat type.
    bool isVir() const { return m_isVir; }
    void setIsVir(bool isVir);
    bool hasSize() const { return m_hasSize; }
    void setHasSize(bool hasSize) { m_hasSize = hasSize; }

    bool drop() const { return m_drop; }
    bool isAniming() const { return m_isAniming; }

    // Folds to the header, animated or at once.
    void setNoDrop(bool animated);
    // Unfolds, animated.
    void setDrop();
    // The header's action: toggles.
    void buttonPush();
    // The header text of the current key.
    QString typeName() const;
    // Hides the hover mark of every row.
    void disappearCell();
    // The pointer entered or left a row.
    void enterCell(Table table, int row);
    void exitCell(Table table, int row);
    int numberOfRows(Table table) const;
    // A row became selected (-1: none).
    void selectionChanged(Table table, int row);

public slots:
    // Hover reports of the row cells.
    void enterCell(CustomTableCellView *cell);
    void exitCell(CustomTableCellView *cell);

public:
    // What the drop-down shows.
    QString headerText() const;
    QString headerImageName() const { return m_headerImage; }
    QString backgroundImageName() const { return m_backgroundImage; }
    QString rowText(Table table, int row) const;
    bool rowChecked(Table table, int row) const;
    bool rowHovered(Table table, int row) const;
    QWidget *rowWidget(Table table, int row) const;
    // For owners that clip the folded drop-down: its choice rows show only while
    // it is open. Shown at once on unfolding; hideChoicesOnceFolded(), called as
    // it starts folding, hides them once the fold has run unless it unfolded again.
    void setChoicesShown(bool shown);
    void hideChoicesOnceFolded();
    QWidget *headerButton() const { return m_header; }
    // The frame the drop-down is folding or unfolding to.
    QRect targetGeometry() const { return m_target; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Row
    {
        CustomTableCellView *cell = nullptr;
        QLabel *text = nullptr;
        QLabel *check = nullptr;
        QWidget *hoverMark = nullptr;
    };

    void buildRows(Table table, int count);
    void layoutParts();
    void reloadTable(Table table);
    void reloadHeader();
    void resizeTo(int height, int duration, bool animated);
    const Row *row(Table table, int row) const;
    static QString rowKey(Table table, int row, bool isVir);

    DataSource *m_dataSource = nullptr;
    DropListViewControllerDelegate *m_delegate = nullptr;
    bool m_drop = false;
    bool m_isAniming = false;
    bool m_isDate = false;
    bool m_isVir = false;
    bool m_hasSize = false;
    QString m_headerImage;
    QString m_backgroundImage = QStringLiteral("sort-nomal");
    QRect m_target;

    QWidget *m_header;
    QLabel *m_buttonText;
    QLabel *m_buttonImage;
    QList<Row> m_typeRows;
    QList<Row> m_ascRows;
    QPropertyAnimation *m_animation;
};
