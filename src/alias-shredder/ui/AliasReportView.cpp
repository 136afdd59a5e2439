/*
 * Shows what a clean left behind, or how much it removed when nothing is left. The constructor
 * builds the widgets once; reportScanResult then reads the checked counts from the shared
 * AliasHelper, fills the rows and the total, and shows either the pie with its info column or the
 * completion view. pieShares turns the two counts into slice sizes, and layoutParts places the
 * parts by hand after a report and on a resize.
 */
#include "alias-shredder/ui/AliasReportView.h"

#include <QLabel>

#include "alias-shredder/AliasHelper.h"
#include "alias-shredder/ui/AliasProgressRow.h"
#include "public/CommonFunction.h"
#include "public/StringAddition.h"
#include "public/ui/ReportView.h"
#include "public/ui/ViewTag.h"
#include "toolscreen/ToolScreenStyle.h"

namespace {

// One 180th of the circle is 2 degrees: a count above zero gets at least this much of the pie, so
// its slice can still be seen.
constexpr float smallestShare = 1.0f / 180.0f;
constexpr int rowHeight = 40;
constexpr int pieSide = 300;

QString items(qint64 count)
{
    return ToolScreenStyle::localized("%ld Items").replace(QLatin1String("%ld"), QString::number(count));
}

} // namespace

// Members are built in the order the header declares them. m_infoView and m_okView must stay
// declared before the labels that take them as parent, or the labels would get an uninitialised
// pointer.
AliasReportView::AliasReportView(QWidget *parent)
    : QWidget(parent)
    , m_reportView(new ReportView(this))
    , m_infoView(new QWidget(this))
    , m_titleText(ToolScreenStyle::makeLabel(m_infoView))
    , m_sizeText(ToolScreenStyle::makeLabel(m_infoView))
    , m_okView(new QWidget(this))
    , m_okTitle(ToolScreenStyle::makeLabel(m_okView))
    , m_okText(ToolScreenStyle::makeLabel(m_okView))
{
    setObjectName(QStringLiteral("AliasReportView"));
    ToolScreenStyle::label(m_titleText, ToolScreenStyle::localized("CAN BE SALFLY CLEANED AUTOMATICALLY"), LabelStyle::KernString2,
        ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 11), ToolScreenStyle::secondaryColor());
    m_titleText->setAlignment(Qt::AlignCenter);
    m_titleText->setWordWrap(true);
    m_sizeText->setAlignment(Qt::AlignCenter);
    // The rows are made once and reused by later reports, hidden until one fills them. The tags
    // 100 and 102 are how reportScanResult and layoutParts find the title and the count inside a
    // row, so all three places must agree.
    for (int i = 0; i < 5; ++i) {
        auto *row = new QWidget(m_infoView);
        QLabel *title = ToolScreenStyle::makeLabel(row);
        ViewTag::set(title, 100);
        QLabel *count = ToolScreenStyle::makeLabel(row);
        ViewTag::set(count, 102);
        count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->hide();
        m_rows.append(row);
    }
    ToolScreenStyle::label(m_okTitle, ToolScreenStyle::localized("Clean Complete"), LabelStyle::KernString,
        ToolScreenStyle::face(QStringLiteral("Helvetica Neue UltraLight"), 30), ToolScreenStyle::titleColor());
    m_okTitle->setAlignment(Qt::AlignCenter);
    m_okText->setAlignment(Qt::AlignCenter);
    m_okText->setWordWrap(true);
    m_okView->hide();
}

QList<float> AliasReportView::pieShares(qint64 broken, qint64 valid)
{
    const qint64 total = broken + valid;
    if (total <= 0)
        return {};
    float brokenShare = float(broken) / float(total);
    const float validShare = float(valid) / float(total);
    if (brokenShare > 0 && brokenShare < smallestShare)
        brokenShare = smallestShare;
    // A tiny valid share takes its minimum out of the broken one: 999 broken and 1 valid give
    // about 0.9944 and 0.0056 instead of 0.999 and 0.001. Both slices exist here, since a valid
    // share this small means the rest is broken.
    if (validShare > 0 && validShare < smallestShare) {
        QList<float> shares;
        shares << 1.0f - smallestShare << smallestShare;
        return shares;
    }
    QList<float> shares;
    if (brokenShare > 0)
        shares << brokenShare;
    if (validShare > 0)
        shares << validShare;
    return shares;
}

bool AliasReportView::reportScanResult(qint64 cleanSize)
{
    for (QWidget *row : std::as_const(m_rows))
        row->hide();
    const AliasHelper *engine = AliasHelper::shareAliasHelper();
    const qint64 b = engine->breakAliasCountWithCheck();
    const qint64 c = engine->aliasCountWithCheck();
    // Rows fill from the top without gaps, so a row's place says nothing of its category: with no
    // broken and 3 valid aliases, category 1 takes row 0 and the other rows stay hidden.
    int next = 0;
    for (const auto &[category, count] : {std::pair{0, b}, std::pair{1, c}}) {
        if (count <= 0)
            continue;
        QWidget *row = m_rows.at(next++);
        auto *title = qobject_cast<QLabel *>(ViewTag::find(row, 100));
        auto *countText = qobject_cast<QLabel *>(ViewTag::find(row, 102));
        ToolScreenStyle::label(title, AliasProgressRow::title(category), LabelStyle::ShadowsTitle,
            ToolScreenStyle::face(QStringLiteral("Helvetica Neue Light"), 13), ToolScreenStyle::textColor());
        ToolScreenStyle::label(countText, items(count), LabelStyle::ShadowsTitle,
            ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 12), ToolScreenStyle::secondaryColor());
        row->show();
    }
    ToolScreenStyle::label(m_sizeText, items(b + c), LabelStyle::KernString,
        ToolScreenStyle::face(QStringLiteral("Helvetica Neue UltraLight"), 28), ToolScreenStyle::titleColor());
    const bool remaining = b + c > 0;
    m_okView->setVisible(!remaining);
    m_infoView->setVisible(remaining);
    m_reportView->setVisible(remaining);
    if (remaining)
        m_reportView->setData(pieShares(b, c));
    ToolScreenStyle::label(m_okText,
        StringAddition::stringWithFormat(ToolScreenStyle::localized("%@ of unneeded items were removed from your system and applications."),
            {CommonFunction::getSizeString(cleanSize)}),
        LabelStyle::KernString2, ToolScreenStyle::face(QStringLiteral("Helvetica Neue Light"), 14), ToolScreenStyle::textColor());
    layoutParts();
    return remaining;
}

void AliasReportView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

void AliasReportView::layoutParts()
{
    const int w = width();
    const int h = height();
    // The pie ends 10 pixels left of the middle and the info column starts 20 right of it. At a
    // width of 800 the pie is at 90 and the column at 420, 300 wide; at 600 the pie is held at 0
    // and the column, from 320, shrinks to 260.
    const int pieX = qMax(0, w / 2 - pieSide - 10);
    m_reportView->setGeometry(pieX, (h - pieSide) / 2, pieSide, pieSide);
    const int infoX = w / 2 + 20;
    const int infoWidth = qMax(0, qMin(300, w - infoX - 20));
    m_infoView->setGeometry(infoX, (h - 260) / 2, infoWidth, 260);
    m_titleText->setGeometry(0, 0, infoWidth, 36);
    m_sizeText->setGeometry(0, 40, infoWidth, 44);
    for (int i = 0; i < m_rows.size(); ++i) {
        QWidget *row = m_rows.at(i);
        row->setGeometry(0, 100 + i * rowHeight, infoWidth, rowHeight);
        if (QWidget *title = ViewTag::find(row, 100))
            title->setGeometry(0, 0, infoWidth - 100, rowHeight);
        if (QWidget *count = ViewTag::find(row, 102))
            count->setGeometry(infoWidth - 100, 0, 100, rowHeight);
    }
    m_okView->setGeometry(40, (h - 140) / 2, qMax(0, w - 80), 140);
    m_okTitle->setGeometry(0, 0, m_okView->width(), 50);
    m_okText->setGeometry(0, 60, m_okView->width(), 60);
}
