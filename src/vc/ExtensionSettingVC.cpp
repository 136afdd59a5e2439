/*
 * Builds one chip widget per extension string and positions each from the one before it. The chips
 * are children of the content widget inside the scroll area, and m_cells holds them in layout
 * order. Adding and removing both go through place, which reads the last entry of m_cells, so a
 * chip is appended only after it has been placed. A chip reports its selection through selectCell,
 * which passes the state on to the delegate if one is set.
 */
#include "vc/ExtensionSettingVC.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "shell/ExtensionChipLayout.h"
#include "vc/ExtesionCellVC.h"
#include "vc/IgnoreListVC.h"

ExtensionSettingVC::ExtensionSettingVC(QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_scrollView = new QScrollArea(this);
    m_scrollView->setObjectName(QStringLiteral("extensionScroll"));
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setFrameShape(QFrame::NoFrame);
    // The content keeps the size given by resize, so place can grow its height and the area
    // scrolls over it.
    m_scrollView->setWidgetResizable(false);
    m_scrollView->setStyleSheet(QStringLiteral("QScrollArea#extensionScroll, QWidget#extensionContent { background: white; }"));
    m_contentView = new QWidget;
    m_contentView->setObjectName(QStringLiteral("extensionContent"));
    m_contentView->resize(ExtensionChipLayout::rightLimit + ExtensionChipLayout::firstX, ExtensionChipLayout::baseHeight);
    m_scrollView->setWidget(m_contentView);
    column->addWidget(m_scrollView);
}

void ExtensionSettingVC::place(ExtesionCellVC *cell)
{
    // Stays unset for the first chip, which has no predecessor to follow.
    std::optional<ExtensionChipLayout::Placement> previous;
    if (!m_cells.isEmpty()) {
        const ExtesionCellVC *p = m_cells.last();
        previous = ExtensionChipLayout::Placement{p->x(), p->y(), p->width()};
    }
    // Passed to next, which may change it when the chip needs more room; the content is resized
    // only then.
    int height = m_contentView->height();
    const ExtensionChipLayout::Placement at = ExtensionChipLayout::next(previous, cell->width(), ExtesionCellVC::chipHeight, height);
    if (height != m_contentView->height())
        m_contentView->resize(m_contentView->width(), height);
    cell->move(at.x, at.y);
}

void ExtensionSettingVC::addExtension(const QStringList &strings)
{
    for (const QString &string : strings) {
        auto *cell = new ExtesionCellVC(m_contentView);
        cell->setDelegate(this);
        cell->setData(string);
        place(cell);
        // A child created after its parent is already visible stays hidden until shown.
        cell->show();
        m_cells.append(cell);
    }
}

void ExtensionSettingVC::removeExtension(QStringList &extensions)
{
    QList<ExtesionCellVC *> kept;
    for (ExtesionCellVC *cell : std::as_const(m_cells)) {
        if (cell->selected()) {
            extensions.removeAll(cell->str());
            delete cell;
        } else {
            kept.append(cell);
        }
    }
    // Emptied before placing again, so the first kept chip starts the layout instead of following
    // a stale or deleted one.
    m_cells.clear();
    m_contentView->resize(m_contentView->width(), ExtensionChipLayout::baseHeight);
    for (ExtesionCellVC *cell : std::as_const(kept)) {
        place(cell);
        m_cells.append(cell);
    }
}

void ExtensionSettingVC::removeAllExtension(QStringList &extensions)
{
    qDeleteAll(m_cells);
    m_cells.clear();
    extensions.clear();
}

void ExtensionSettingVC::selectCell(ExtesionCellVC *cell)
{
    for (ExtesionCellVC *other : std::as_const(m_cells)) {
        if (other != cell)
            other->resetCell();
    }
    if (m_delegate)
        m_delegate->selectCell(cell->selected());
}
