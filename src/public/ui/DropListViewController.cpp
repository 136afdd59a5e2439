/*
 * Opens and folds by animating the widget's own height over parts at fixed places, so the rows are
 * uncovered rather than moved. Mouse releases come in through the event filter: the header
 * toggles, and a row goes to selectionChanged(), which writes the data source, refreshes ticks and
 * header from it, folds and tells the delegate. The data source is the one store of the choice;
 * without one, row 0 is ticked in both tables and picks are ignored.
 */
#include "public/ui/DropListViewController.h"

#include "public/DataSource.h"
#include "public/LanguageSetting.h"
#include "public/SoundPlayer.h"
#include "public/ui/CustomTableCellView.h"
#include "public/ui/DropListViewControllerDelegate.h"
#include "public/ui/FontMapping.h"
#include "public/ui/NamedImage.h"
#include "public/ui/TextFieldAddation.h"
#include "public/ui/ViewTag.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTimer>

namespace {

// Type rows run from 26 to 26 + 3 * 24 = 98, direction rows from 106 to 106 + 2 * 24 = 154, inside
// the open height of 160. Both start below the 22 of the header, so the folded widget clips them
// away. A fourth type row would end at 122 and run into the direction rows.
constexpr int rowHeight = 24;
constexpr int typeTop = 26;
constexpr int ascTop = 106;
constexpr int inset = 4;
const QColor hoverColor(232, 240, 250);
const QColor separatorColor(226, 226, 232);

} // namespace

DropListViewController::DropListViewController(QWidget *parent)
    : QWidget(parent)
    , m_header(new QWidget(this))
    , m_buttonText(new QLabel(m_header))
    , m_buttonImage(new QLabel(m_header))
    , m_animation(new QPropertyAnimation(this, "geometry", this))
{
    resize(120, foldedHeight);
    m_target = geometry();

    m_header->setCursor(Qt::PointingHandCursor);
    m_header->installEventFilter(this);
    m_buttonText->setFont(FontMapping::systemFont(12));
    // The labels lie on the header; letting the mouse through makes the header the direct receiver
    // of clicks.
    m_buttonText->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_buttonImage->setAttribute(Qt::WA_TransparentForMouseEvents);

    buildRows(TypeTable, 3);
    buildRows(AscTable, 2);
    // Called by hand because a hidden widget gets its resize event only when it is shown.
    layoutParts();

    m_animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_animation, &QPropertyAnimation::finished, this, [this] { m_isAniming = false; });

    reloadHeader();
    reloadTable(TypeTable);
    reloadTable(AscTable);
}

DropListViewController::~DropListViewController() = default;

void DropListViewController::buildRows(Table table, int count)
{
    QList<Row> &rows = table == TypeTable ? m_typeRows : m_ascRows;
    for (int i = 0; i < count; ++i) {
        Row row;
        row.cell = new CustomTableCellView(this);
        // The event filter and the hover slots read these two properties back to learn which row
        // they were called for.
        row.cell->setProperty("table", int(table));
        row.cell->setProperty("row", i);
        row.cell->setCursor(Qt::PointingHandCursor);
        row.cell->setDelegate(this);
        row.cell->myAddTrackingArea();
        row.cell->installEventFilter(this);

        // Created before the tick and the text so that it stacks beneath them.
        row.hoverMark = new QWidget(row.cell);
        ViewTag::set(row.hoverMark, 100);
        row.hoverMark->setAutoFillBackground(true);
        QPalette palette = row.hoverMark->palette();
        palette.setColor(QPalette::Window, hoverColor);
        row.hoverMark->setPalette(palette);
        row.hoverMark->hide();

        row.check = new QLabel(row.cell);
        row.check->setFixedSize(12, 12);
        row.check->setScaledContents(true);
        row.text = new QLabel(row.cell);
        row.text->setFont(FontMapping::systemFont(12));
        for (QWidget *part : {static_cast<QWidget *>(row.check), static_cast<QWidget *>(row.text), row.hoverMark})
            part->setAttribute(Qt::WA_TransparentForMouseEvents);

        rows.append(row);
    }
}

void DropListViewController::setDataSource(DataSource *dataSource)
{
    m_dataSource = dataSource;
    reloadHeader();
    reloadTable(TypeTable);
    reloadTable(AscTable);
}

void DropListViewController::setIsVir(bool isVir)
{
    m_isVir = isVir;
    reloadHeader();
    reloadTable(TypeTable);
}

// Row numbers double as the values in the data source: asc 0 is ascending, asc 1 descending. Type
// 3 has no row, as three are built, but still gives the header a text; other types without a key
// give an empty one.
QString DropListViewController::rowKey(Table table, int row, bool isVir)
{
    if (table == AscTable)
        return row == 0 ? QStringLiteral("Ascending") : QStringLiteral("Descending");
    switch (row) {
    case 0:
        return isVir ? QStringLiteral("Type") : QStringLiteral("Size");
    case 1:
        return QStringLiteral("Name");
    case 2:
        return QStringLiteral("Selection");
    case 3:
        return QStringLiteral("Date");
    }
    return QString();
}

QString DropListViewController::typeName() const
{
    const QString key = rowKey(TypeTable, m_dataSource ? int(m_dataSource->type()) : 0, m_isVir);
    return key.isEmpty() ? QString() : LanguageSetting::localizedString(key);
}

int DropListViewController::numberOfRows(Table table) const
{
    return table == TypeTable ? 3 : 2;
}

// Gives null for a number outside the table, such as -1. The pointer stays good because the lists
// are not changed after the constructor.
const DropListViewController::Row *DropListViewController::row(Table table, int row) const
{
    const QList<Row> &rows = table == TypeTable ? m_typeRows : m_ascRows;
    return row >= 0 && row < rows.size() ? &rows.at(row) : nullptr;
}

void DropListViewController::reloadHeader()
{
    const qint64 asc = m_dataSource ? m_dataSource->asc() : 0;
    m_headerImage = asc == 1 ? QStringLiteral("sort-by-down") : QStringLiteral("sort-by-up");
    TextFieldAddation::setShadowsTitleWithSort(m_buttonText, typeName());
    m_buttonImage->setPixmap(NamedImage::pixmap(m_headerImage));
}

// Depends on the width but not the height, so the animation steps that arrive through
// resizeEvent() leave every part in place.
void DropListViewController::layoutParts()
{
    m_header->setGeometry(0, 0, width(), foldedHeight);
    m_buttonText->setGeometry(10, 0, width() - 34, foldedHeight);
    m_buttonImage->setGeometry(width() - 20, (foldedHeight - 10) / 2, 10, 10);
    for (Table table : {TypeTable, AscTable}) {
        const QList<Row> &rows = table == TypeTable ? m_typeRows : m_ascRows;
        for (int i = 0; i < rows.size(); ++i) {
            const Row &r = rows.at(i);
            r.cell->setGeometry(inset, (table == TypeTable ? typeTop : ascTop) + i * rowHeight, width() - 2 * inset, rowHeight);
            r.hoverMark->setGeometry(0, 0, r.cell->width(), rowHeight);
            r.check->move(8, (rowHeight - 12) / 2);
            r.text->setGeometry(26, 0, r.cell->width() - 30, rowHeight);
        }
    }
}

void DropListViewController::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

void DropListViewController::reloadTable(Table table)
{
    const QList<Row> &rows = table == TypeTable ? m_typeRows : m_ascRows;
    const qint64 current = !m_dataSource ? 0 : table == TypeTable ? m_dataSource->type() : m_dataSource->asc();
    const QPixmap tick = NamedImage::pixmap(QStringLiteral("filter－check"));
    for (int i = 0; i < rows.size(); ++i) {
        const Row &r = rows.at(i);
        TextFieldAddation::setShadowsTitleWithSort(r.text, LanguageSetting::localizedString(rowKey(table, i, m_isVir)));
        if (i == current)
            r.check->setPixmap(tick);
        else
            r.check->clear();
    }
}

QString DropListViewController::headerText() const
{
    return m_buttonText->text();
}

QString DropListViewController::rowText(Table table, int r) const
{
    const Row *found = row(table, r);
    return found ? found->text->text() : QString();
}

bool DropListViewController::rowChecked(Table table, int r) const
{
    const Row *found = row(table, r);
    return found && !found->check->pixmap().isNull();
}

bool DropListViewController::rowHovered(Table table, int r) const
{
    const Row *found = row(table, r);
    // isHidden() tells the mark's own state; isVisible() would also be false while the drop-down
    // itself is hidden.
    return found && !found->hoverMark->isHidden();
}

QWidget *DropListViewController::rowWidget(Table table, int r) const
{
    const Row *found = row(table, r);
    return found ? found->cell : nullptr;
}

void DropListViewController::setChoicesShown(bool shown)
{
    for (Table table : {TypeTable, AscTable}) {
        for (int r = 0; r < numberOfRows(table); ++r) {
            if (QWidget *widget = rowWidget(table, r))
                widget->setVisible(shown);
        }
    }
}

void DropListViewController::hideChoicesOnceFolded()
{
    // m_drop is read when the timer fires, so a list reopened by then keeps its rows. With this
    // object as context, the timer is dropped if the drop-down is destroyed first.
    QTimer::singleShot(foldDuration, this, [this] {
        if (!m_drop)
            setChoicesShown(false);
    });
}

void DropListViewController::disappearCell()
{
    for (const QList<Row> *rows : {&m_typeRows, &m_ascRows}) {
        for (const Row &r : *rows)
            r.hoverMark->hide();
    }
}

// Only setDrop() raises m_isAniming, so hover is ignored while the list unfolds but not while it
// folds.
void DropListViewController::enterCell(Table table, int r)
{
    const Row *found = row(table, r);
    if (found && !m_isAniming)
        found->hoverMark->show();
}

void DropListViewController::exitCell(Table table, int r)
{
    const Row *found = row(table, r);
    if (found && !m_isAniming)
        found->hoverMark->hide();
}

void DropListViewController::enterCell(CustomTableCellView *cell)
{
    if (cell && cell->property("table").isValid())
        enterCell(Table(cell->property("table").toInt()), cell->property("row").toInt());
}

void DropListViewController::exitCell(CustomTableCellView *cell)
{
    if (cell && cell->property("table").isValid())
        exitCell(Table(cell->property("table").toInt()), cell->property("row").toInt());
}

// The data source is written first because both reloads read it back. The delegate gets
// noDropDown() from setNoDrop() before ascDataUpdate(). Picking the row already ticked takes the
// same path.
void DropListViewController::selectionChanged(Table table, int r)
{
    if (r < 0 || r >= numberOfRows(table) || !m_dataSource)
        return;
    SoundPlayer::player().playLittleButtonSound();
    if (table == TypeTable)
        m_dataSource->setType(r);
    else
        m_dataSource->setAsc(r);
    reloadTable(table);
    setNoDrop(true);
    reloadHeader();
    if (m_delegate)
        m_delegate->ascDataUpdate();
}

// Starts from the current geometry, so a toggle in mid-run turns round without a jump: caught at
// 90 while unfolding, it goes from 90 to 22 over the full fold time.
void DropListViewController::resizeTo(int height, int duration, bool animated)
{
    m_animation->stop();
    // An animation stopped early does not emit finished(), so the flag is cleared here.
    m_isAniming = false;
    m_target = QRect(pos(), QSize(width(), height));
    if (!animated) {
        setGeometry(m_target);
        return;
    }
    m_animation->setDuration(duration);
    m_animation->setStartValue(geometry());
    m_animation->setEndValue(m_target);
    m_animation->start();
}

void DropListViewController::setNoDrop(bool animated)
{
    m_backgroundImage = QStringLiteral("sort-nomal");
    m_drop = false;
    resizeTo(foldedHeight, foldDuration, animated);
    update();
    // Hides the marks outright, since exitCell() may have been skipped while the list unfolded.
    disappearCell();
    if (m_delegate)
        m_delegate->noDropDown();
}

void DropListViewController::setDrop()
{
    m_backgroundImage = QStringLiteral("sort-click");
    m_drop = true;
    // The open list lies over the owner's other views.
    raise();
    resizeTo(unfoldedHeight, unfoldDuration, true);
    // Has to follow resizeTo(), which clears the flag.
    m_isAniming = true;
    update();
    if (m_delegate)
        m_delegate->dropUp();
}

void DropListViewController::buttonPush()
{
    SoundPlayer::player().playLittleButtonSound();
    if (m_drop)
        setNoDrop(true);
    else
        setDrop();
}

void DropListViewController::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(rect(), NamedImage::pixmap(m_backgroundImage));
    if (height() > foldedHeight) {
        painter.fillRect(QRect(inset + 4, typeTop - 3, width() - 2 * inset - 8, 1), separatorColor);
        painter.fillRect(QRect(inset + 4, ascTop - 4, width() - 2 * inset - 8, 1), separatorColor);
    }
}

bool DropListViewController::eventFilter(QObject *watched, QEvent *event)
{
    // A click on the header or a row: a left release inside it.
    if (event->type() != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    auto *mouse = static_cast<QMouseEvent *>(event);
    auto *view = static_cast<QWidget *>(watched);
    // The release goes to the widget that was pressed even when the pointer has left it, so this
    // test lets a click be cancelled by dragging off.
    if (mouse->button() != Qt::LeftButton || !view->rect().contains(mouse->position().toPoint()))
        return QWidget::eventFilter(watched, event);
    if (watched == m_header) {
        buttonPush();
        return true;
    }
    const QVariant table = watched->property("table");
    if (!table.isValid())
        return QWidget::eventFilter(watched, event);
    selectionChanged(Table(table.toInt()), watched->property("row").toInt());
    return true;
}
