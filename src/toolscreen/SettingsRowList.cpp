/*
 * Stacks row widgets in a scroll area and handles their selection. The selected state lives in the
 * rows themselves; the list adds an anchor, the row from which a Shift click extends. addRow()
 * puts an event filter on the row, through which a left press reaches clicked(), and that changes
 * the rows by the selection mode and emits selectionChanged(). setSelectedRows() called from code
 * emits nothing.
 */
#include "toolscreen/SettingsRowList.h"

#include <QMouseEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "public/ui/TableRowView.h"
#include "toolscreen/SettingsStyle.h"

SettingsRowList::SettingsRowList(QWidget *parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("settingsRowList"));
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setStyleSheet(
        QStringLiteral("QScrollArea#settingsRowList { background: white; border: 1px solid rgb(222,222,228); border-radius: 6px; }"
                       "QWidget#settingsRowListContent { background: white; }"));
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("settingsRowListContent"));
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(1, 1, 1, 1);
    m_column->setSpacing(0);
    // The stretch stays the last item and takes the spare height, so a few rows sit at the top.
    m_column->addStretch(1);
    setWidget(m_content);
}

void SettingsRowList::clear()
{
    // The list owns its rows. Deleting a row also takes it out of the layout, and the stretch
    // remains.
    for (TableRowView *row : std::as_const(m_rows))
        delete row;
    m_rows.clear();
    m_anchor = -1;
}

void SettingsRowList::addRow(TableRowView *row)
{
    row->setParent(m_content);
    // Set on the row itself: the style sheet above keeps the content's
    // palette from reaching it, and white titles read only on this blue.
    QPalette colours = row->palette();
    colours.setColor(QPalette::Highlight, SettingsStyle::selectionColor());
    row->setPalette(colours);
    // The height is read when the row is added, so it has to be set before that.
    row->setFixedHeight(m_rowHeight);
    row->installEventFilter(this);
    // Goes in just before the stretch: with two rows the layout counts 3 items, and the new row
    // gets position 2.
    m_column->insertWidget(m_column->count() - 1, row);
    m_rows.append(row);
    row->show();
}

QList<int> SettingsRowList::selectedRows() const
{
    QList<int> rows;
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i]->isSelected())
            rows.append(i);
    }
    return rows;
}

int SettingsRowList::selectedRow() const
{
    const QList<int> rows = selectedRows();
    return rows.isEmpty() ? -1 : rows.first();
}

void SettingsRowList::setSelectedRows(const QList<int> &rows)
{
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows[i]->setSelected(rows.contains(i));
    // The first row given becomes the anchor, even if it is not the topmost.
    m_anchor = rows.isEmpty() ? -1 : rows.first();
}

bool SettingsRowList::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // The scroll area also watches its content widget, which is no row.
        const auto row = std::find(m_rows.cbegin(), m_rows.cend(), watched);
        const int index = row == m_rows.cend() ? -1 : int(row - m_rows.cbegin());
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (index >= 0 && mouse->button() == Qt::LeftButton)
            clicked(index, mouse->modifiers());
    }
    return QScrollArea::eventFilter(watched, event);
}

void SettingsRowList::clicked(int index, Qt::KeyboardModifiers modifiers)
{
    if (m_mode == Selection::None)
        return;
    QList<int> rows;
    // Shift selects the span between anchor and click in either direction and drops the rest:
    // anchor 5 and a click on 2 select 2 to 5. The anchor stays, so the next Shift click measures
    // from 5 again. Without an anchor the click falls through to the cases below.
    if (m_mode == Selection::Extended && (modifiers & Qt::ShiftModifier) && m_anchor >= 0) {
        for (int i = qMin(m_anchor, index); i <= qMax(m_anchor, index); ++i)
            rows.append(i);
        for (int i = 0; i < m_rows.size(); ++i)
            m_rows[i]->setSelected(rows.contains(i));
    } else if (m_mode == Selection::Extended && (modifiers & Qt::ControlModifier)) {
        m_rows[index]->setSelected(!m_rows[index]->isSelected());
        // The anchor moves here even when the click has just deselected the row.
        m_anchor = index;
    } else {
        // A click on the one row already selected changes nothing, so no signal goes out.
        if (selectedRows() == QList<int>{index})
            return;
        setSelectedRows({index});
    }
    emit selectionChanged();
}
