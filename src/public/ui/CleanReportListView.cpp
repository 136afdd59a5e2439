/*
 * Paints the lines of a clean straight from the tracker, working out texts and status images anew
 * at each paint. A row number is an index into the tracker's lines, and the row geometry is plain
 * arithmetic on rowHeight, so updates can be limited to one row or to the status column. What is
 * kept here serves the display alone: the moving path and its row, the waiting frame and the icons
 * already loaded. reload() has to follow a change of the lines, because it drops those icons and
 * sets the new height.
 */
#include "public/ui/CleanReportListView.h"
#include "public/ReasonText.h"

#include "platform/ui/OutsideImage.h"
#include "public/CleanData.h"
#include "public/CleanReportTracker.h"
#include "public/CommonFunction.h"
#include "public/LanguageSetting.h"
#include "public/ui/CommonFunctionUi.h"
#include "public/ui/FontMapping.h"
#include "public/ui/NamedImage.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

constexpr int iconSize = 32;
constexpr int leftMargin = 14;
// 14 + 32 + 12 = 58, the left edge of both title and detail.
constexpr int textLeft = leftMargin + iconSize + 12;
constexpr int rightMargin = 16;
// The least width of the size column; paintEvent() widens it for longer texts.
constexpr int sizeWidth = 90;

const QColor titleColor(46, 46, 52);
const QColor detailColor(117, 117, 127);
const QColor sizeColor(88, 88, 98);
// What stayed, in the red of the problem mark beside it.
const QColor stayedColor(176, 52, 40);

// "/a/b/" gives "b", a text without a slash gives itself, and "/" gives an empty text.
QString lastComponent(const QString &path)
{
    const QString trimmed = path.endsWith(QLatin1Char('/')) && path.size() > 1 ? path.chopped(1) : path;
    const qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? trimmed : trimmed.mid(slash + 1);
}

} // namespace

CleanReportListView::CleanReportListView(const CleanReportTracker &tracker, QWidget *parent)
    : QWidget(parent)
    , m_tracker(tracker)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void CleanReportListView::reload()
{
    // The icons are stored by row number, so after a change of lines they would appear beside the
    // wrong ones.
    m_icons.clear();
    // The minimum height makes a scroll area that resizes its widget scroll the list instead of
    // squeezing it.
    setMinimumHeight(int(m_tracker.datas().size()) * rowHeight);
    resize(width(), int(m_tracker.datas().size()) * rowHeight);
    update();
}

void CleanReportListView::updateRow(qint64 row)
{
    // A negative row stands for no row, as m_pathAnimiRow does at first.
    if (row >= 0)
        update(rowRect(row));
}

QRect CleanReportListView::rowRect(qint64 row) const
{
    return QRect(0, int(row) * rowHeight, width(), rowHeight);
}

QRect CleanReportListView::statusRect(qint64 row) const
{
    // In a list 400 wide the left edge is 400 - 16 - 20 = 364, and the top lies (48 - 20) / 2 = 14
    // below the row's.
    return QRect(width() - rightMargin - statusSize, int(row) * rowHeight + (rowHeight - statusSize) / 2, statusSize, statusSize);
}

void CleanReportListView::setPathAnimiRow(qint64 row)
{
    // Setting the same row again keeps its text; a real change clears it, so the new row never
    // shows the path of the one before.
    if (row == m_pathAnimiRow)
        return;
    // The old row's field stops being the path label and is left empty.
    updateRow(m_pathAnimiRow);
    m_pathAnimiRow = row;
    m_pathAnimiText.clear();
    updateRow(row);
}

void CleanReportListView::setPathAnimiText(const QString &text)
{
    m_pathAnimiText = text;
    updateRow(m_pathAnimiRow);
}

void CleanReportListView::advanceWaitFrame()
{
    m_waitFrame = (m_waitFrame + 1) % 4;
    const qint64 count = m_tracker.datas().size();
    // Only the status column is repainted, from the first row after the current one to the bottom:
    // with index 2 that is from row 3 on. After the end, or on the last row, nothing is waiting.
    if (!m_tracker.finish() && m_tracker.index() + 1 < count)
        update(QRect(statusRect(m_tracker.index() + 1).topLeft(), QPoint(width(), height())));
}

QString CleanReportListView::titleText(qint64 row) const
{
    return lastComponent(m_tracker.datas().at(row)->path());
}

QString CleanReportListView::detailText(qint64 row) const
{
    // The row must be a valid index into the tracker's lines; it is not checked here.
    const CleanData &line = *m_tracker.datas().at(row);
    // A failed line says why, where its tool knows.
    if (m_tracker.rowState(row) == CleanReportTracker::RowState::Failed && !line.failedWhy().isEmpty())
        return ReasonText::localized(line.failedWhy());
    // With moving paths the other rows get an empty text, which also makes paintEvent() centre
    // their titles.
    if (m_tracker.animPath())
        return row == m_pathAnimiRow ? m_pathAnimiText : QString();
    return line.noShowPath() ? QString() : line.path();
}

QString CleanReportListView::sizeText(qint64 row) const
{
    const CleanData &line = *m_tracker.datas().at(row);
    const qint64 size = line.size();
    // A line the removal left in part: what went, then what stayed, as the report counts them.
    if (tellsWhatStayed(row)) {
        // The size is filled in after the lookup, so each translation decides where it stands in
        // the phrase.
        const auto filled = [](const char *key, qint64 bytes) {
            return LanguageSetting::localizedString(QString::fromLatin1(key))
                .replace(QStringLiteral("%@"), CommonFunction::getSizeString(bytes));
        };
        const QString stayed = filled("%@ stayed", line.sizeLeft());
        // paintEvent() splits at this line break to choose its two-line layout. When nothing was
        // removed, the text is a single line about what stayed.
        return size > 0 ? filled("%@ removed", size) + QLatin1Char('\n') + stayed : stayed;
    }
    return size > 0 ? CommonFunction::getSizeString(size) : QString();
}

bool CleanReportListView::tellsWhatStayed(qint64 row) const
{
    const CleanData &line = *m_tracker.datas().at(row);
    // A negative sizeLeft() excludes the line, while 0 still counts as an amount to tell.
    return line.finish() && line.failed() && line.sizeLeft() >= 0;
}

QString CleanReportListView::statusImageName(qint64 row) const
{
    switch (m_tracker.rowState(row)) {
    case CleanReportTracker::RowState::Done:
        return QStringLiteral("check-ok");
    case CleanReportTracker::RowState::Failed:
        return QStringLiteral("check-problem");
    // Row 5 at wait frame 2 gets image (5 + 2) % 4 = 3.
    case CleanReportTracker::RowState::Waiting:
        // Each row starts the four-frame animation at its own phase.
        return QStringLiteral("list-waitting00%1").arg((row + m_waitFrame) % 4);
    // The empty name leaves the place free for the spinner, which the screen owning this list
    // moves there.
    case CleanReportTracker::RowState::Current:
        break;
    }
    return QString();
}

QPixmap CleanReportListView::iconFor(qint64 row) const
{
    // Each repaint asks for the icon, so the result of the first lookup is kept, even a null one,
    // until reload().
    const auto cached = m_icons.constFind(row);
    if (cached != m_icons.cend())
        return *cached;
    // An image name, an image file, or else the file manager's icon of the
    // icon path or of the line's own path.
    const CleanData &line = *m_tracker.datas().at(row);
    const QString icon = line.icon();
    QPixmap pixmap;
    if (!icon.isEmpty() && NamedImage::exists(icon))
        pixmap = NamedImage::pixmap(icon);
    else if (!icon.isEmpty())
        pixmap = OutsideImage::pixmap(icon);
    // Also reached when a named image or a file was given but yielded no pixmap.
    if (pixmap.isNull())
        pixmap = CommonFunctionUi::imageForPath(icon.isEmpty() ? line.path() : icon).pixmap(iconSize, iconSize);
    m_icons.insert(row, pixmap);
    return pixmap;
}

QSize CleanReportListView::sizeHint() const
{
    return QSize(400, int(m_tracker.datas().size()) * rowHeight);
}

void CleanReportListView::paintEvent(QPaintEvent *event)
{
    const qint64 count = m_tracker.datas().size();
    if (count == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPixmap background = NamedImage::pixmap(QStringLiteral("list-right"));
    const QFont titleFont = FontMapping::font(QStringLiteral("Helvetica Neue"), 13);
    const QFont detailFont = FontMapping::systemFont(11);
    const QFont sizeFont = FontMapping::systemFont(12);
    const QFont partFont = FontMapping::systemFont(11);

    // Only rows that touch the redraw area are painted: from y 100 to 200 these are rows 100 / 48
    // = 2 to 200 / 48 = 4. The limits keep an area below the last row from running past the lines.
    const qint64 first = qMax<qint64>(0, event->rect().top() / rowHeight);
    const qint64 last = qMin<qint64>(count - 1, event->rect().bottom() / rowHeight);
    for (qint64 row = first; row <= last; ++row) {
        const QRect rect = rowRect(row);
        painter.drawPixmap(rect, background);

        const QPixmap icon = iconFor(row);
        painter.drawPixmap(QRect(leftMargin, rect.top() + (rowHeight - iconSize) / 2, iconSize, iconSize), icon);

        const QRect status = statusRect(row);
        const int sizeRight = status.left() - 16;
        const QString size = sizeText(row);
        // Two lines (what went, what stayed) take the room their words need.
        const QStringList sizeLines = size.split(QLatin1Char('\n'));
        const QFont &sizeShown = sizeLines.size() > 1 ? partFont : sizeFont;
        int sizeRoom = sizeWidth;
        for (const QString &part : sizeLines)
            sizeRoom = qMax(sizeRoom, QFontMetrics(sizeShown).horizontalAdvance(part) + 2);
        // Without a size the title and detail extend over that column too; with one they end 8
        // before it.
        const int textRight = size.isEmpty() ? sizeRight : sizeRight - sizeRoom - 8;
        const QString detail = detailText(row);

        painter.setFont(titleFont);
        painter.setPen(titleColor);
        // With a detail the title takes y 7 to 25 and the detail the 16 below it; alone, the title
        // is centred over the full row height.
        const QRect titleRect(textLeft, rect.top() + (detail.isEmpty() ? 0 : 7), textRight - textLeft, detail.isEmpty() ? rowHeight : 18);
        painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(titleFont).elidedText(titleText(row), Qt::ElideMiddle, titleRect.width()));
        if (!detail.isEmpty()) {
            painter.setFont(detailFont);
            painter.setPen(detailColor);
            const QRect detailRect(textLeft, rect.top() + 25, textRight - textLeft, 16);
            painter.drawText(detailRect, Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(detailFont).elidedText(detail, Qt::ElideMiddle, detailRect.width()));
        }
        if (sizeLines.size() > 1) {
            painter.setFont(partFont);
            // First what was removed, then what stayed; the two lines end at 6 + 2 * 18 = 42,
            // inside the 48 of the row.
            for (int part = 0; part < 2; ++part) {
                painter.setPen(part == 0 ? sizeColor : stayedColor);
                painter.drawText(QRect(sizeRight - sizeRoom, rect.top() + 6 + part * 18, sizeRoom, 18), Qt::AlignRight | Qt::AlignVCenter,
                    sizeLines.at(part));
            }
        } else if (!size.isEmpty()) {
            painter.setFont(sizeFont);
            // A single line can still be about what stayed, so the colour depends on the line and
            // not on the number of texts.
            painter.setPen(tellsWhatStayed(row) ? stayedColor : sizeColor);
            painter.drawText(QRect(sizeRight - sizeRoom, rect.top(), sizeRoom, rowHeight), Qt::AlignRight | Qt::AlignVCenter, size);
        }

        const QString statusImage = statusImageName(row);
        if (!statusImage.isEmpty()) {
            const QPixmap image = NamedImage::pixmap(statusImage);
            const QSizeF points = image.deviceIndependentSize();
            // Uses the size in points, so an image of 40 pixels with a pixel ratio of 2 covers 20
            // points.
            const QRectF target(status.center().x() + 0.5 - points.width() / 2, status.center().y() + 0.5 - points.height() / 2,
                points.width(), points.height());
            painter.drawPixmap(target, image, image.rect());
        }
    }
}
