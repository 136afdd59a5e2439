/*
 * Shows the items of a shredding run as rows and switches between a running look and a finished
 * one. startClean and endClean set the flag, the paths and the reasons first, then rebuild all
 * rows and lay them out, since both steps read that state. reloadRows fills m_rows and m_spinners
 * in step with m_datas, and layoutParts pairs the three again by index, on a resize too. A press
 * on Back goes out through the delegate.
 */
#include "alias-shredder/ui/ShredderCleanProgressViewController.h"

#include <QFileInfo>
#include <QLabel>

#include "alias-shredder/ui/ShredderCleanProgressDelegate.h"
#include "platform/FileName.h"
#include "platform/ui/Workspace.h"
#include "public/AttributedText.h"
#include "public/CommonFunction.h"
#include "public/ui/DisableScrollView.h"
#include "public/ui/ImageAnimiView.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ImageView.h"
#include "public/ui/ViewTag.h"
#include "toolscreen/ToolScreenStyle.h"

namespace {

constexpr int titleHeight = 40;
constexpr int listTop = 56;
// The line under an item that stayed, saying why.
constexpr int reasonHeight = 18;
QColor reasonColor()
{
    return QColor(240, 160, 110);
}

QFont face(const char *name, qreal size)
{
    return ToolScreenStyle::face(QString::fromLatin1(name), size);
}

QFont titleFont()
{
    return CommonFunction::isJa() ? face("Helvetica Neue UltraLight", 24) : face("Helvetica Neue Light", 24);
}

} // namespace

// Members are built in the order the class declares them, so m_cleaningView and m_cleanedView must
// stay declared before the line and the labels that take them as parents. m_tableView starts
// without a parent; setWidget() below hands it to the scroll area, which then owns it.
ShredderCleanProgressViewController::ShredderCleanProgressViewController(QWidget *parent)
    : QWidget(parent)
    , m_imageView(new ImageView(this))
    , m_titleText(ToolScreenStyle::makeLabel(this))
    , m_scrollView(new DisableScrollView(this))
    , m_tableView(new QWidget)
    , m_cleaningView(new QWidget(this))
    , m_cleaningLine(ToolScreenStyle::makeLine(m_cleaningView, ToolScreenStyle::lineColor()))
    , m_cleaningText(ToolScreenStyle::makeLabel(m_cleaningView))
    , m_cleanedView(new QWidget(this))
    , m_cleanSizeText(ToolScreenStyle::makeLabel(m_cleanedView))
    , m_cleanSizeText2(ToolScreenStyle::makeLabel(m_cleanedView))
    , m_detailButton(ToolScreenStyle::makeSecondaryButton(this))
{
    setObjectName(QStringLiteral("ShredderCleanProgressViewController"));
    m_imageView->setImageNamed(QStringLiteral("raser-icon"));
    m_titleText->setObjectName(QStringLiteral("titleText"));
    m_scrollView->setObjectName(QStringLiteral("ScrollView"));
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    m_scrollView->setWidget(m_tableView);
    m_scrollView->setWidgetResizable(false);

    ToolScreenStyle::label(m_cleaningText, ToolScreenStyle::localized("Cleaning files..."), LabelStyle::KernString2,
        face("Helvetica Neue Light", 13), ToolScreenStyle::secondaryColor());
    m_cleaningText->setObjectName(QStringLiteral("cleaningText"));
    m_cleanSizeText->setObjectName(QStringLiteral("cleanSizeText"));
    m_cleanSizeText2->setObjectName(QStringLiteral("cleanSizeText2"));
    m_cleanedView->hide();

    m_detailButton->setObjectName(QStringLiteral("detailButton"));
    StyleTable::apply(m_detailButton, ToolScreenStyle::localized("Back"),
        StyleTable::label(LabelStyle::ButtonTitleWithFont).withFont(face("Helvetica Neue Thin", 13)));
    connect(m_detailButton, &QAbstractButton::clicked, this, &ShredderCleanProgressViewController::onDetail);
    m_detailButton->hide();
}

// Begins a run's view. The flag is set and the old reasons are cleared before reloadRows, which
// starts the spinners by the flag and would otherwise give a path that stayed last time its old
// reason line again.
void ShredderCleanProgressViewController::startClean(const QStringList &paths)
{
    m_isCleaning = true;
    m_datas = paths;
    m_reasons.clear();
    m_cleaningView->show();
    m_cleanedView->hide();
    m_detailButton->hide();
    m_titleText->clear();
    m_cleanSizeText->clear();
    m_cleanSizeText2->clear();
    reloadRows();
    layoutParts();
}

// Turns the pane to its end page. Dropping the flag before reloadRows makes the new rows come up
// with hidden, idle spinners, and the reasons have to be in place by then because they decide each
// row's height. layoutParts comes last, as it measures the texts set here.
void ShredderCleanProgressViewController::endClean(qint64 bytes, const QHash<QString, QString> &notShredded)
{
    m_isCleaning = false;
    m_reasons = notShredded;
    // Items inside a chosen folder that stayed get rows of their own.
    QStringList inner = notShredded.keys();
    // A hash gives its keys in no fixed order, so they are sorted to keep the added rows steady.
    // With /t/A chosen and /t/A/x and /t/A/b kept, the rows are /t/A, /t/A/b, /t/A/x; a chosen
    // item that stayed is already listed and is not added twice.
    inner.sort();
    for (const QString &path : std::as_const(inner)) {
        if (!m_datas.contains(path))
            m_datas.append(path);
    }
    reloadRows();
    m_cleaningView->hide();
    m_cleanedView->show();
    m_detailButton->show();
    ToolScreenStyle::label(m_titleText,
        notShredded.isEmpty() ? ToolScreenStyle::localized("Clean Complete") : ToolScreenStyle::localized("Some items were not shredded"),
        LabelStyle::KernString, titleFont(), ToolScreenStyle::titleColor());

    AttributedText::Attributes sizeStyle;
    sizeStyle.font = AttributedText::Font{QStringLiteral("Helvetica Neue UltraLight"), 28, 200};
    sizeStyle.color = AttributedText::Color{0.254902, 0.603922, 0.956863, 1};
    sizeStyle.kern = 2;
    sizeStyle.alignment = AttributedText::Alignment::Left;
    ToolScreenStyle::setAttributedText(m_cleanSizeText, AttributedText(CommonFunction::getSizeString(bytes), sizeStyle));
    AttributedText::Attributes labelStyle;
    labelStyle.font = AttributedText::Font{QStringLiteral("Helvetica Neue UltraLight"), 14, 200};
    // Body text on the dark page: the grey that reads there at 4.5:1.
    const QColor caption = ToolScreenStyle::textColor();
    labelStyle.color = AttributedText::Color{caption.redF(), caption.greenF(), caption.blueF(), 1};
    labelStyle.kern = 2;
    labelStyle.alignment = AttributedText::Alignment::Left;
    ToolScreenStyle::setAttributedText(m_cleanSizeText2, AttributedText(ToolScreenStyle::localized("   files shredded"), labelStyle));
    layoutParts();
}

void ShredderCleanProgressViewController::onDetail()
{
    if (m_delegate)
        m_delegate->backFromReomve();
}

void ShredderCleanProgressViewController::reloadRows()
{
    // The icon, labels and spinner are children of their row and are deleted with it, so
    // m_spinners is only cleared; deleting its entries too would free them twice.
    qDeleteAll(m_rows);
    m_rows.clear();
    m_spinners.clear();
    for (const QString &path : std::as_const(m_datas)) {
        auto *row = new QWidget(m_tableView);
        auto *icon = new ImageView(row);
        icon->setImage(Workspace::iconForPath(path).pixmap(20, 20));
        QLabel *name = ToolScreenStyle::makeLabel(row);
        name->setObjectName(QStringLiteral("name"));
        auto *spinner = new ImageAnimiView(row);
        ViewTag::set(spinner, 100);
        if (m_isCleaning)
            spinner->startAnimi();
        spinner->setVisible(m_isCleaning);
        icon->setGeometry(0, (rowHeight - 20) / 2, 20, 20);
        name->setFont(face("Helvetica Neue Light", 13));
        QPalette palette = name->palette();
        palette.setColor(QPalette::WindowText, ToolScreenStyle::textColor());
        name->setPalette(palette);
        row->setProperty("path", path);
        m_rows.append(row);
        m_spinners.append(spinner);
        // An item that stayed says why on a line of its own, so a long name
        // never cuts the reason off.
        if (m_reasons.contains(path)) {
            QLabel *reason = ToolScreenStyle::makeLabel(row);
            reason->setObjectName(QStringLiteral("reason"));
            reason->setFont(face("Helvetica Neue Light", 12));
            QPalette reasonPalette = reason->palette();
            reasonPalette.setColor(QPalette::WindowText, reasonColor());
            reason->setPalette(reasonPalette);
        }
        // A widget added under a parent already on screen stays hidden until it is shown.
        row->show();
    }
    // Summed anew from the paths: three items, one of them with a reason, give 30 + 48 + 30 = 108.
    m_fullHeight = 0;
    for (const QString &path : std::as_const(m_datas))
        m_fullHeight += heightOfRow(path);
}

int ShredderCleanProgressViewController::heightOfRow(const QString &path) const
{
    return m_reasons.contains(path) ? rowHeight + reasonHeight : rowHeight;
}

void ShredderCleanProgressViewController::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

void ShredderCleanProgressViewController::layoutParts()
{
    const int w = width();
    // The end page's list may take the room the progress line left, so the
    // reasons of a few items that stayed show without scrolling.
    const int room = m_isCleaning ? maxListHeight : qMax(maxListHeight, height() - listTop - 64 - m_detailButton->height());
    // During a run five rows (150) just fit and six (180) scroll. On the end page the 64 taken off
    // is the gap of 10 below the list plus the 54 down to Back: in a pane 480 high with a button
    // 30 high, room is 480 - 56 - 64 - 30 = 330, and Back under a full list ends at the pane's
    // edge.
    m_scrollView->setEnable(m_fullHeight > room);
    m_listHeight = qMin(m_fullHeight, room);
    m_scrollView->setVerticalScrollBarPolicy(m_fullHeight > room ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    m_imageView->setGeometry(0, 0, titleHeight, titleHeight);
    m_titleText->setGeometry(titleHeight + 14, 0, qMax(0, w - titleHeight - 14), titleHeight);
    m_scrollView->setGeometry(0, listTop, w, m_listHeight);
    // Read after the scroll bar policy and the frame are set, since both can change how wide the
    // viewport is.
    const int rowWidth = m_scrollView->viewport()->width();
    int top = 0;
    for (int i = 0; i < m_rows.size(); ++i) {
        const QString &path = m_datas.at(i);
        QWidget *row = m_rows.at(i);
        row->setGeometry(0, top, rowWidth, heightOfRow(path));
        top += heightOfRow(path);
        auto *name = row->findChild<QLabel *>(QStringLiteral("name"));
        name->setGeometry(30, 0, qMax(0, rowWidth - 64), rowHeight);
        ToolScreenStyle::elide(name, FileName::display(QFileInfo(path).fileName()));
        if (auto *reason = row->findChild<QLabel *>(QStringLiteral("reason"))) {
            // The reason overlaps the name's line by 6: it runs from 24 to 42 in a row 48 high.
            reason->setGeometry(30, rowHeight - 6, qMax(0, rowWidth - 34), reasonHeight);
            ToolScreenStyle::elide(reason, m_reasons.value(path));
        }
        m_spinners.at(i)->setGeometry(rowWidth - 24, (rowHeight - 20) / 2, 20, 20);
    }
    m_tableView->resize(rowWidth, top);
    const int below = listTop + m_listHeight + 10;
    m_cleaningView->setGeometry(0, below, w, 40);
    m_cleaningLine->setGeometry(0, 0, w, 1);
    m_cleaningText->setGeometry(0, 8, w, 30);
    m_cleanedView->setGeometry(0, below, w, 48);
    // The caption keeps its full width and the size gives way: in a pane 300 wide, a caption of
    // 120 leaves at most 180 for the size, even when it asks for 200. The caption starts right
    // where the size ends.
    const int labelWidth = m_cleanSizeText2->sizeHint().width();
    const int sizeWidth = qMax(0, qMin(m_cleanSizeText->sizeHint().width(), w - labelWidth));
    m_cleanSizeText->setGeometry(0, 0, sizeWidth, 44);
    m_cleanSizeText2->setGeometry(sizeWidth, 10, qMax(0, w - sizeWidth), 30);
    m_detailButton->move(w - m_detailButton->width(), below + 54);
}
