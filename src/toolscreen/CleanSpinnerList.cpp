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
    m_cleaning = cleaning;
    qDeleteAll(m_rows);
    m_rows.clear();
    m_spinners.clear();
    for (int row = 0; row < m_paths.size(); ++row) {
        QWidget *line = rowView(row, m_tableView);
        line->move(0, row * rowHeight);
        line->show();
        m_rows.append(line);
    }
    setEnable(m_paths.size() * rowHeight >= wheelFromHeight);
    layoutRows();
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
    m_tableView->resize(width, int(m_rows.size()) * rowHeight);
    for (int row = 0; row < m_rows.size(); ++row) {
        QWidget *line = m_rows.at(row);
        line->resize(width, rowHeight);
        if (auto *name = line->findChild<QLabel *>(QStringLiteral("name"))) {
            name->resize(qMax(0, width - 30 - 32), rowHeight);
            ToolScreenStyle::elide(name, QFileInfo(m_paths.at(row)).fileName());
        }
        if (auto *spinner = line->findChild<ImageAnimiView *>(QStringLiteral("spinner")))
            spinner->move(width - 26, 5);
    }
}
