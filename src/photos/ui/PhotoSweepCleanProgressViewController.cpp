/*
 * Shows a clean of similar photos in two phases on one page: a list of the photos while it runs,
 * then the removed size and a mark for each photo. startClean() takes the scanner's photos into
 * m_datas and endClean() judges the same rows against the result, so they have to be called in
 * that order. Both finish with layoutParts(), whose positions depend on which parts are hidden and
 * how wide the size texts are.
 */
#include "photos/ui/PhotoSweepCleanProgressViewController.h"

#include <QLabel>
#include <QPushButton>
#include <QSet>

#include "photos/SweepImageScanner.h"
#include "public/AttributedText.h"
#include "public/CommonFunction.h"
#include "public/ui/ImageAnimiView.h"
#include "public/ui/ImageView.h"
#include "public/ui/NamedImage.h"
#include "toolscreen/CleanSpinnerList.h"
#include "toolscreen/ToolScreenStyle.h"

namespace {

QString localized(const char *key)
{
    return ToolScreenStyle::localized(key);
}

void setColor(QLabel *label, const QColor &color)
{
    // The palette is a copy, so it has to be set back on the label to take effect.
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
    m_titleText = ToolScreenStyle::makeLabel(this);
    m_titleText->setObjectName(QStringLiteral("titleText"));
    m_titleText->setFont(ToolScreenStyle::face(QStringLiteral("Helvetica Neue UltraLight"), titleSize));
    setColor(m_titleText, ToolScreenStyle::titleColor());

    m_cleaningView = new QWidget(this);
    m_cleaningView->setObjectName(QStringLiteral("cleaningView"));
    m_cleaningText = ToolScreenStyle::makeLabel(m_cleaningView);
    m_cleaningText->setObjectName(QStringLiteral("cleaningText"));
    ToolScreenStyle::setAttributedText(m_cleaningText,
        kerned(localized("Cleaning similar photos..."), "Helvetica Neue UltraLight", titleSize, 1, ToolScreenStyle::titleColor(),
            AttributedText::Alignment::Left));

    m_cleanedView = new QWidget(this);
    m_cleanedView->setObjectName(QStringLiteral("cleanedView"));
    m_cleanSizeText = ToolScreenStyle::makeLabel(m_cleanedView);
    m_cleanSizeText->setObjectName(QStringLiteral("cleanSizeText"));
    m_cleanSizeText2 = ToolScreenStyle::makeLabel(m_cleanedView);
    m_cleanSizeText2->setObjectName(QStringLiteral("cleanSizeText2"));

    m_detailButton = new QPushButton(localized("Detail"), this);
    m_detailButton->setObjectName(QStringLiteral("detailButton"));
    m_detailButton->setFont(ToolScreenStyle::face(QStringLiteral("Helvetica Neue Light"), 12));
    m_detailButton->setCursor(Qt::PointingHandCursor);
    // At least 110 wide, more when the translated caption needs it: a hint of 120 gives 136.
    m_detailButton->setFixedSize(qMax(110, m_detailButton->sizeHint().width() + 16), 30);
    connect(m_detailButton, &QPushButton::clicked, this, &PhotoSweepCleanProgressViewController::onDetail);

    m_list = new CleanSpinnerList(this);

    // layoutParts() reads these hidden states, so a resize before startClean() already uses the
    // cleaning layout.
    m_cleanedView->hide();
    m_detailButton->hide();
}

void PhotoSweepCleanProgressViewController::startClean()
{
    m_isCleaning = true;
    // Kept until the end of the clean, because endClean() marks rows by their position in this
    // list.
    m_datas = SweepImageScanner::shareInstance()->cleanImages();
    m_cleaningView->show();
    m_cleanedView->hide();
    m_detailButton->hide();
    // The title shares its place with m_cleaningView, so it has to be empty while that one shows.
    m_titleText->clear();
    m_cleanSizeText->clear();
    m_cleanSizeText2->clear();
    reloadRows();
    layoutParts();
}

void PhotoSweepCleanProgressViewController::endClean(const CleanResultPtr &result, bool stopped)
{
    // Changed before reloadRows(), which passes the flag on to the list.
    m_isCleaning = false;
    reloadRows();
    // The remover's answer for each record decides its mark, never what sits
    // at its path now; what stayed says why.
    QSet<const CustomerImage *> removed;
    // Without a result the set stays empty, and each row is marked as not removed.
    if (result) {
        for (const QVariant &obj : result->removeObjs())
            removed.insert(obj.value<CustomerImagePtr>().get());
    }
    for (int row = 0; row < m_datas.size(); ++row) {
        const CustomerImagePtr &photo = m_datas.at(row);
        // Compared by object, not by path: with rows A, B, C and a result holding A and C, rows 0
        // and 2 count as gone and row 1 gets a reason. The result must therefore carry the same
        // objects as m_datas.
        const bool went = removed.contains(photo.get());
        QString reason = result ? result->cannotRemoveReason(photo->path()) : QString();
        if (reason.isEmpty())
            reason = QStringLiteral("it could not be removed");
        // The reason's own text serves as the translation key.
        m_list->markRow(row, went, went ? QString() : localized(reason.toUtf8().constData()));
    }
    const qint64 removedBytes = result ? result->totleSize() : 0;
    m_cleaningView->hide();
    m_cleanedView->show();
    m_detailButton->show();
    ToolScreenStyle::setAttributedText(m_titleText,
        kerned(localized(stopped ? "Clean Stopped" : "Clean Complete"), "Helvetica Neue UltraLight", 24, 1, ToolScreenStyle::titleColor(),
            AttributedText::Alignment::Left));
    ToolScreenStyle::setAttributedText(m_cleanSizeText,
        kerned(CommonFunction::getSizeString(removedBytes), "Helvetica Neue UltraLight", 28, 2, QColor::fromRgbF(0.255f, 0.604f, 0.957f),
            AttributedText::Alignment::Left));
    ToolScreenStyle::setAttributedText(m_cleanSizeText2,
        kerned(localized("   similar photos cleaned"), "Helvetica Neue UltraLight", 14, 2, ToolScreenStyle::textColor(),
            AttributedText::Alignment::Right));
    // Runs after the texts are set, since it measures them.
    layoutParts();
}

void PhotoSweepCleanProgressViewController::onDetail()
{
    emit backFromReomve();
}

bool PhotoSweepCleanProgressViewController::wheelScrollEnabled() const
{
    return m_list->enable();
}

// Rows follow the order of m_datas, which keeps row numbers and list positions equal.
void PhotoSweepCleanProgressViewController::reloadRows()
{
    QStringList paths;
    for (const auto &item : std::as_const(m_datas))
        paths << item->path();
    m_list->setPaths(paths, m_isCleaning);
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
    // The caption starts where the size text ends and is cut to the width left. Top 8 and height
    // 36 end at 44, level with the size text.
    m_cleanSizeText2->setGeometry(sizeWidth, 8, qMin(restWidth, qMax(0, m_cleanedView->width() - sizeWidth)), 36);
    m_detailButton->move((w - m_detailButton->width()) / 2, h - m_detailButton->height() - 16);
    // isHidden() reports an explicit hide, so it also works before the window is shown. The size
    // view covers 90 to 140, hence 150.
    const int listTop = m_cleanedView->isHidden() ? 90 : 150;
    // Needs the button already moved. With h 600 and a button 30 high, y is 554 and the bottom
    // 544, so the list is 394 high; while cleaning it is 590 - 90 = 500.
    const int listBottom = m_detailButton->isHidden() ? h - 10 : m_detailButton->y() - 10;
    m_list->setGeometry(24, listTop, qMax(0, w - 48), qMax(0, listBottom - listTop));
}

QString PhotoSweepCleanProgressViewController::reasonOf(int row) const
{
    return m_list->reasonOf(row);
}
