#include "toolscreen/CleanSpinnerList.h"

#include <QFileInfo>
#include <QLabel>

#include "platform/ui/Workspace.h"
#include "public/ui/ImageAnimiView.h"
#include "public/ui/ImageView.h"
#include "toolscreen/ToolScreenStyle.h"

namespace {

// Six rows (180 points) need the wheel; five (150) do not.
constexpr int wheelFromHeight = 151;

QColor reasonColor()
{
    return QColor(240, 160, 110);
}

} // namespace

CleanSpinnerList::CleanSpinnerList(QWidget *parent)
    : DisableScrollView(parent)
    , m_tableView(new QWidget)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    setWidget(m_tableView);
    setWidgetResizable(false);
}

void CleanSpinnerList::setPaths(const QStringList &paths, bool cleaning)
{
    m_paths = paths;
    m_reasons = QStringList(paths.size(), QString());
    m_cleaning = cleaning;
    qDeleteAll(m_rows);
    m_rows.clear();
    m_spinners.clear();
    for (int row = 0; row < m_paths.size(); ++row) {
        QWidget *line = rowView(row, m_tableView);
        line->show();
        m_rows.append(line);
    }
    layoutRows();
}

void CleanSpinnerList::markRow(int row, bool done, const QString &reason)
{
    if (row < 0 || row >= m_rows.size())
        return;
    QWidget *line = m_rows.at(row);
    if (auto *spinner = line->findChild<ImageAnimiView *>(QStringLiteral("spinner"))) {
        spinner->stopAnimi();
        spinner->setImageNamed(done ? QStringLiteral("check-ok") : QStringLiteral("check-problem"));
        spinner->show();
    }
    m_reasons[row] = done ? QString() : reason;
    auto *label = line->findChild<QLabel *>(QStringLiteral("reason"));
    if (m_reasons.at(row).isEmpty()) {
        delete label;
    } else if (!label) {
        label = ToolScreenStyle::makeLabel(line);
        label->setObjectName(QStringLiteral("reason"));
        label->setFont(ToolScreenStyle::face(QStringLiteral("Helvetica Neue Light"), 12));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, reasonColor());
        label->setPalette(palette);
        label->show();
    }
    if (label)
        label->setToolTip(m_reasons.at(row));
    layoutRows();
}

int CleanSpinnerList::heightOf(int row) const
{
    return m_reasons.value(row).isEmpty() ? rowHeight : rowHeight + reasonHeight;
}

QWidget *CleanSpinnerList::rowView(int row, QWidget *parent)
{
    if (row < 0 || row >= m_paths.size())
        return nullptr;
    const int width = qMax(200, viewport()->width());
    auto *line = new QWidget(parent);
    line->setObjectName(QStringLiteral("cell"));
    line->resize(width, rowHeight);
    const QString path = m_paths.at(row);
    auto *icon = new ImageView(line);
    icon->setGeometry(4, 5, 20, 20);
    icon->setImage(Workspace::iconForPath(path).pixmap(20, 20));
    auto *name = ToolScreenStyle::makeLabel(line);
    name->setObjectName(QStringLiteral("name"));
    name->setGeometry(30, 0, qMax(0, width - 30 - 32), rowHeight);
    QPalette palette = name->palette();
    palette.setColor(QPalette::WindowText, ToolScreenStyle::textColor());
    name->setPalette(palette);
    ToolScreenStyle::elide(name, QFileInfo(path).fileName());
    auto *spinner = new ImageAnimiView(line);
    spinner->setObjectName(QStringLiteral("spinner"));
    spinner->setGeometry(width - 26, 5, 20, 20);
    if (m_cleaning)
        spinner->startAnimi();
    else
        spinner->stopAnimi();
    spinner->setHidden(!m_cleaning && m_idleSpinnersHidden);
    m_spinners.append(spinner);
    return line;
}

void CleanSpinnerList::resizeEvent(QResizeEvent *event)
{
    DisableScrollView::resizeEvent(event);
    layoutRows();
}

void CleanSpinnerList::layoutRows()
{
    const int width = viewport()->width();
    int top = 0;
    for (int row = 0; row < m_rows.size(); ++row) {
        QWidget *line = m_rows.at(row);
        line->setGeometry(0, top, width, heightOf(row));
        top += heightOf(row);
        if (auto *name = line->findChild<QLabel *>(QStringLiteral("name"))) {
            name->resize(qMax(0, width - 30 - 32), rowHeight);
            ToolScreenStyle::elide(name, QFileInfo(m_paths.at(row)).fileName());
        }
        // On a line of its own, so a long name never cuts the reason off.
        if (auto *reason = line->findChild<QLabel *>(QStringLiteral("reason"))) {
            reason->setGeometry(30, rowHeight - 6, qMax(0, width - 34), reasonHeight);
            ToolScreenStyle::elide(reason, m_reasons.at(row));
        }
        if (auto *spinner = line->findChild<ImageAnimiView *>(QStringLiteral("spinner")))
            spinner->move(width - 26, 5);
    }
    m_tableView->resize(width, top);
    setEnable(top >= wheelFromHeight);
}
