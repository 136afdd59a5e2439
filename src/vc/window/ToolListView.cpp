/*
 * Stacks a heading and one cell per catalogue row, and turns clicks and arrow keys into
 * rowChosen(). The view does not move its own selection on a choice: the receiver has to answer
 * with setSelectedRow(), which updates both m_selected and the cells.
 */
#include "vc/window/ToolListView.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "public/ui/FontMapping.h"
#include "public/ui/StyleTable.h"
#include "shell/ToolCatalog.h"
#include "vc/window/ToolListCell.h"

ToolListView::ToolListView(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_cleanupHeading = new QLabel(this);
    m_cleanupHeading->setFixedHeight(26);
    layout->addWidget(m_cleanupHeading);
    for (int row = 0; row < ToolCatalog::rowCount; ++row) {
        auto *cell = new ToolListCell(row, heightOfRow(row), this);
        connect(cell, &ToolListCell::clicked, this, &ToolListView::rowChosen);
        m_cells.append(cell);
        layout->addWidget(cell);
    }
    layout->addStretch(1);
}

void ToolListView::setHeadings(const QString &cleanup, const QString &tools)
{
    StyleTable::apply(m_cleanupHeading, cleanup, StyleTable::label(LabelStyle::ShadowsTitleForLeft).withFont(FontMapping::systemFont(10)));
    m_cells.at(tallRow)->setHeading(tools);
}

void ToolListView::setRow(int row, const QString &name, const QString &icon, const QString &selectedIcon)
{
    // cell() gives nullptr for a row outside the list, so such a call does nothing.
    if (ToolListCell *target = cell(row))
        target->setContent(name, icon, selectedIcon);
}

void ToolListView::setRowState(int row, qint64 state, const QString &sizeText)
{
    if (ToolListCell *target = cell(row))
        target->setState(state, sizeText);
}

void ToolListView::setSelectedRow(int row)
{
    m_selected = row;
    // A row that matches no cell, such as -1, clears the selection everywhere.
    for (ToolListCell *c : std::as_const(m_cells))
        c->setSelected(c->row() == row);
}

void ToolListView::keyPressEvent(QKeyEvent *event)
{
    const int step = event->key() == Qt::Key_Down ? 1 : event->key() == Qt::Key_Up ? -1 : 0;
    if (step == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    // With nothing selected, -1 + 1 lets Down choose row 0, while Up gives -2 and is dropped. The
    // ends do not wrap, yet the key is still accepted there.
    const int next = m_selected + step;
    if (next >= 0 && next < numberOfRows())
        emit rowChosen(next);
    event->accept();
}
