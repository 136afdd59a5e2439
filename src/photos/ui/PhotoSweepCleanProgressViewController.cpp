#include "photos/ui/PhotoSweepCleanProgressViewController.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include "photos/SweepImageScanner.h"
#include "platform/ui/Workspace.h"
#include "public/AttributedText.h"
#include "public/CommonFunction.h"
#include "public/ui/DisableScrollView.h"
#include "public/ui/ImageAnimiView.h"
#include "public/ui/ImageView.h"
#include "public/ui/NamedImage.h"
#include "vc/systemjunk/JunkScreenStyle.h"

namespace {

// Six rows (180 points) need the wheel; five (150) do not.
constexpr int wheelFromHeight = 151;

QString localized(const char *key)
{
    return JunkScreenStyle::localized(key);
}

void setColor(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

AttributedText kerned(const QString &text, const char *face, qreal size, double kern, const QColor &color, AttributedText::Alignment align)
{
    AttributedText::Attributes style;
    style.font = AttributedText::Font{QString::fromLatin1(face), size, 200};
    style.color = AttributedText::Color{color.redF(), color.greenF(), color.blueF(), 1};
    style.kern = kern;
    style.alignment = align;
    return AttributedText(text, style);
}

} // namespace

PhotoSweepCleanProgressViewController::PhotoSweepCleanProgressViewController(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CleanProgressViewController"));
    const qreal titleSize = 24;
    m_imageView = new ImageView(this);
    m_imageView->setImage(NamedImage::pixmap(QStringLiteral("similarclean-icon")));
    m_titleText = JunkScreenStyle::makeLabel(this);
    m_titleText->setObjectName(QStringLiteral("titleText"));
    m_titleText->setFont(JunkScreenStyle::face(QStringLiteral("Helvetica Neue UltraLight"), titleSize));
    setColor(m_titleText, JunkScreenStyle::titleColor());

    m_cleaningView = new QWidget(this);
    m_cleaningView->setObjectName(QStringLiteral("cleaningView"));
    m_cleaningText = JunkScreenStyle::makeLabel(m_cleaningView);
    m_cleaningText->setObjectName(QStringLiteral("cleaningText"));
    JunkScreenStyle::setAttributedText(m_cleaningText,
        kerned(localized("Cleaning similar photos..."), "Helvetica Neue UltraLight", titleSize, 1, JunkScreenStyle::titleColor(),
            AttributedText::Alignment::Left));

    m_cleanedView = new QWidget(this);
    m_cleanedView->setObjectName(QStringLiteral("cleanedView"));
    m_cleanSizeText = JunkScreenStyle::makeLabel(m_cleanedView);
    m_cleanSizeText->setObjectName(QStringLiteral("cleanSizeText"));
    m_cleanSizeText2 = JunkScreenStyle::makeLabel(m_cleanedView);
    m_cleanSizeText2->setObjectName(QStringLiteral("cleanSizeText2"));

    m_detailButton = new QPushButton(localized("Detail"), this);
    m_detailButton->setObjectName(QStringLiteral("detailButton"));
    m_detailButton->setFont(JunkScreenStyle::face(QStringLiteral("Helvetica Neue Light"), 12));
    m_detailButton->setCursor(Qt::PointingHandCursor);
    m_detailButton->setFixedSize(qMax(110, m_detailButton->sizeHint().width() + 16), 30);
    connect(m_detailButton, &QPushButton::clicked, this, &PhotoSweepCleanProgressViewController::onDetail);

    m_scrollView = new DisableScrollView(this);
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    m_tableView = new QWidget;
    m_scrollView->setWidget(m_tableView);
    m_scrollView->setWidgetResizable(false);

    m_cleanedView->hide();
    m_detailButton->hide();
}

void PhotoSweepCleanProgressViewController::startClean()
{
    m_isCleaning = true;
    m_datas = SweepImageScanner::shareInstance()->cleanImages();
    m_cleaningView->show();
    m_cleanedView->hide();
    m_detailButton->hide();
    m_titleText->clear();
    m_cleanSizeText->clear();
    m_cleanSizeText2->clear();
    reloadRows();
    m_scrollView->setEnable(m_datas.size() * rowHeight >= wheelFromHeight);
    layoutParts();
}

void PhotoSweepCleanProgressViewController::endClean(qint64 removedBytes)
{
    m_isCleaning = false;
    reloadRows();
    m_cleaningView->hide();
    m_cleanedView->show();
    m_detailButton->show();
    JunkScreenStyle::setAttributedText(m_titleText,
        kerned(localized("Clean Complete"), "Helvetica Neue UltraLight", 24, 1, JunkScreenStyle::titleColor(),
            AttributedText::Alignment::Left));
    JunkScreenStyle::setAttributedText(m_cleanSizeText,
        kerned(CommonFunction::getSizeString(removedBytes), "Helvetica Neue UltraLight", 28, 2, QColor::fromRgbF(0.255f, 0.604f, 0.957f),
            AttributedText::Alignment::Left));
    JunkScreenStyle::setAttributedText(m_cleanSizeText2,
        kerned(localized("   similar photos cleaned"), "Helvetica Neue UltraLight", 14, 2, QColor::fromRgbF(0.518f, 0.529f, 0.541f),
            AttributedText::Alignment::Right));
    layoutParts();
}

void PhotoSweepCleanProgressViewController::onDetail()
{
    emit backFromReomve();
}

bool PhotoSweepCleanProgressViewController::wheelScrollEnabled() const
{
    return m_scrollView->enable();
}

QWidget *PhotoSweepCleanProgressViewController::rowView(int row, QWidget *parent)
{
    if (row < 0 || row >= m_datas.size())
        return nullptr;
    const int width = qMax(200, m_scrollView->viewport()->width());
    auto *line = new QWidget(parent);
    line->setObjectName(QStringLiteral("cell"));
    line->resize(width, rowHeight);
    const QString path = m_datas.at(row)->path();
    auto *icon = new ImageView(line);
    icon->setGeometry(4, 5, 20, 20);
    icon->setImage(Workspace::iconForPath(path).pixmap(20, 20));
    auto *name = JunkScreenStyle::makeLabel(line);
    name->setObjectName(QStringLiteral("name"));
    name->setGeometry(30, 0, qMax(0, width - 30 - 32), rowHeight);
    setColor(name, JunkScreenStyle::textColor());
    JunkScreenStyle::elide(name, QFileInfo(path).fileName());
    auto *spinner = new ImageAnimiView(line);
    spinner->setObjectName(QStringLiteral("spinner"));
    spinner->setGeometry(width - 26, 5, 20, 20);
    if (m_isCleaning)
        spinner->startAnimi();
    else
        spinner->stopAnimi();
    m_spinners.append(spinner);
    return line;
}

void PhotoSweepCleanProgressViewController::reloadRows()
{
    qDeleteAll(m_rows);
    m_rows.clear();
    m_spinners.clear();
    const int width = m_scrollView->viewport()->width();
    m_tableView->resize(width, int(m_datas.size()) * rowHeight);
    for (int row = 0; row < m_datas.size(); ++row) {
        QWidget *line = rowView(row, m_tableView);
        line->move(0, row * rowHeight);
        line->show();
        m_rows.append(line);
    }
}

void PhotoSweepCleanProgressViewController::resizeEvent(QResizeEvent *)
{
    layoutParts();
}

void PhotoSweepCleanProgressViewController::layoutParts()
{
    const int w = width();
    const int h = height();
    m_imageView->setGeometry(24, 16, 64, 64);
    m_titleText->setGeometry(100, 24, qMax(0, w - 124), 40);
    m_cleaningView->setGeometry(100, 24, qMax(0, w - 124), 40);
    m_cleaningText->setGeometry(m_cleaningView->rect());
    m_cleanedView->setGeometry(24, 90, qMax(0, w - 48), 50);
    const int sizeWidth = m_cleanSizeText->sizeHint().width() + 8;
    m_cleanSizeText->setGeometry(0, 0, sizeWidth, 44);
    const int restWidth = m_cleanSizeText2->sizeHint().width() + 8;
    m_cleanSizeText2->setGeometry(sizeWidth, 8, qMin(restWidth, qMax(0, m_cleanedView->width() - sizeWidth)), 36);
    m_detailButton->move((w - m_detailButton->width()) / 2, h - m_detailButton->height() - 16);
    const int listTop = m_cleanedView->isHidden() ? 90 : 150;
    const int listBottom = m_detailButton->isHidden() ? h - 10 : m_detailButton->y() - 10;
    m_scrollView->setGeometry(24, listTop, qMax(0, w - 48), qMax(0, listBottom - listTop));
    const int width = m_scrollView->viewport()->width();
    m_tableView->resize(width, int(m_rows.size()) * rowHeight);
    for (QWidget *line : m_rows) {
        line->resize(width, rowHeight);
        if (QLabel *name = line->findChild<QLabel *>(QStringLiteral("name"))) {
            name->resize(qMax(0, width - 30 - 32), rowHeight);
            JunkScreenStyle::elide(name, QFileInfo(m_datas.at(m_rows.indexOf(line))->path()).fileName());
        }
        if (auto *spinner = line->findChild<ImageAnimiView *>(QStringLiteral("spinner")))
            spinner->move(width - 26, 5);
    }
}
