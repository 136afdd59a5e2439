/*
 * Shows a duplicate clean while it runs and its result afterwards. startClean fills the rows with
 * the engine's clean data and shows the running text; endClean replaces the rows with the outcomes
 * the engine reports as removed and lists the reasons for the others. Both phases share the same
 * widgets, switched by hiding and showing, and layoutParts reads those hidden states to place the
 * list. endClean therefore has to set texts and visibility before it lays out.
 */
#include "duplicates/ui/DuplicateCleanProgressViewController.h"

#include <QLabel>
#include <QPushButton>

#include "duplicates/DuplicateFile.h"
#include "public/CommonFunction.h"
#include "public/ReasonText.h"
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
    // The palette is copied, changed in one role and set back, so the label's other colours stay
    // as they were.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

DuplicateCleanProgressViewController::DuplicateCleanProgressViewController(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CleanProgressViewController"));
    m_imageView = new ImageView(this);
    m_imageView->setImage(NamedImage::pixmap(QStringLiteral("duplicates-icon")));
    m_titleText = ToolScreenStyle::makeLabel(this);
    m_titleText->setObjectName(QStringLiteral("titleText"));
    m_titleText->setFont(ToolScreenStyle::face(QStringLiteral("Helvetica Neue UltraLight"), 24));
    setColor(m_titleText, ToolScreenStyle::titleColor());

    m_cleaningView = new QWidget(this);
    // The running text is a child of m_cleaningView, so hiding that view hides it too. The three
    // summary labels hang on m_cleanedView in the same way.
    m_cleaningText = ToolScreenStyle::makeLabel(m_cleaningView);
    m_cleaningText->setObjectName(QStringLiteral("cleaningText"));
    m_cleaningText->setFont(ToolScreenStyle::face(QStringLiteral("Helvetica Neue UltraLight"), 24));
    setColor(m_cleaningText, ToolScreenStyle::titleColor());
    m_cleaningText->setText(localized("Cleaning duplicate files..."));

    m_cleanedView = new QWidget(this);
    m_cleanSizeText = ToolScreenStyle::makeLabel(m_cleanedView);
    m_cleanSizeText->setObjectName(QStringLiteral("cleanSizeText"));
    m_cleanSizeText->setFont(ToolScreenStyle::face(QStringLiteral("Helvetica Neue UltraLight"), 28));
    setColor(m_cleanSizeText, ToolScreenStyle::sizeBlue());
    m_cleanSizeText2 = ToolScreenStyle::makeLabel(m_cleanedView);
    m_cleanSizeText2->setObjectName(QStringLiteral("cleanSizeText2"));
    m_cleanSizeText2->setFont(ToolScreenStyle::face(QStringLiteral("Helvetica Neue UltraLight"), 14));
    setColor(m_cleanSizeText2, ToolScreenStyle::textColor());
    m_manuSIzeText = ToolScreenStyle::makeLabel(m_cleanedView);
    m_manuSIzeText->setObjectName(QStringLiteral("manuSIzeText"));
    m_manuSIzeText->setWordWrap(true);
    setColor(m_manuSIzeText, ToolScreenStyle::textColor());

    m_stayedText = ToolScreenStyle::makeLabel(this);
    m_stayedText->setObjectName(QStringLiteral("stayedText"));
    m_stayedText->setWordWrap(true);
    m_stayedText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setColor(m_stayedText, QColor(236, 134, 118));
    // The label is given space in layoutParts only while it is not hidden, so it starts hidden and
    // endClean shows it when it has lines.
    m_stayedText->hide();

    m_detailButton = new QPushButton(localized("DETAIL"), this);
    m_detailButton->setObjectName(QStringLiteral("detailButton"));
    m_detailButton->setCursor(Qt::PointingHandCursor);
    // At least 110 wide, but wider when the translated text needs more room.
    m_detailButton->setFixedSize(qMax(110, m_detailButton->sizeHint().width()), 30);
    connect(m_detailButton, &QPushButton::clicked, this, &DuplicateCleanProgressViewController::backFromReomve);

    m_list = new CleanSpinnerList(this);
    m_list->setIdleSpinnersHidden(true);

    m_cleanedView->hide();
    m_detailButton->hide();
}

void DuplicateCleanProgressViewController::startClean()
{
    // Set before reloadRows, which passes this flag to the list along with the paths.
    m_isCleaning = true;
    m_datas = DuplicateFile::shareDuplicateFile()->cleanData();
    m_cleaningView->show();
    m_cleanedView->hide();
    m_detailButton->hide();
    // Texts of an earlier clean are emptied so that a second run does not start with the first
    // one's title, sizes or reasons.
    m_titleText->clear();
    m_manuSIzeText->clear();
    m_stayedText->clear();
    m_stayedText->hide();
    m_cleanSizeText->clear();
    m_cleanSizeText2->clear();
    reloadRows();
}

void DuplicateCleanProgressViewController::endClean(qint64 removedBytes, bool stopped)
{
    m_isCleaning = false;
    // Only what left the disk is listed as cleaned; what stayed says why.
    m_datas.clear();
    QStringList stayed;
    for (const DuplicateFile::Outcome &outcome : DuplicateFile::shareDuplicateFile()->lastOutcomes()) {
        // The last path component: "/a/b.txt" gives "b.txt".
        const QString name = outcome.copy->path().section(QLatin1Char('/'), -1);
        // A removed copy goes into the list, and it also gets a line in the text below when its
        // outcome carries a reason. Any other state gives only a line, worded as kept or not
        // removed.
        if (outcome.state == DuplicateFile::Outcome::Removed) {
            m_datas.append(outcome.copy);
            // Moved to a Trash on another disk that did not keep all it carried.
            if (!outcome.reason.isEmpty())
                stayed << QStringLiteral("%1  %2: %3").arg(localized("Moved to Trash"), name, ReasonText::localized(outcome.reason));
            continue;
        }
        const QString state = outcome.state == DuplicateFile::Outcome::Kept ? localized("Kept") : localized("Not removed");
        stayed << QStringLiteral("%1  %2: %3").arg(state, name, ReasonText::localized(outcome.reason));
    }
    m_stayedText->setText(stayed.join(QLatin1Char('\n')));
    m_stayedText->setVisible(!stayed.isEmpty());
    reloadRows();
    // The views are switched before layoutParts runs, because it starts the list at 210 rather
    // than 90 once the summary is no longer hidden.
    m_cleaningView->hide();
    m_cleanedView->show();
    m_detailButton->show();
    m_titleText->setText(localized(stopped ? "Clean Stopped" : "Clean Complete"));
    m_cleanSizeText->setText(CommonFunction::getSizeString(removedBytes));
    m_cleanSizeText2->setText(localized("   files cleaned"));
    // The text carries a "%@" marker, which QString::arg does not recognise, so the size is put in
    // by plain replacement.
    QString manual = localized("There are %@ junk files needs to deeply clean by manual");
    manual.replace(QLatin1String("%@"), CommonFunction::getSizeString(DuplicateFile::shareDuplicateFile()->allFileSizeWithoutCheck()));
    m_manuSIzeText->setText(manual);
    layoutParts();
}

bool DuplicateCleanProgressViewController::wheelScrollEnabled() const
{
    return m_list->enable();
}

void DuplicateCleanProgressViewController::reloadRows()
{
    // Rows are rebuilt as a whole from m_datas, so a caller changes m_datas and m_isCleaning first
    // and calls this afterwards.
    QStringList paths;
    for (const auto &item : std::as_const(m_datas))
        paths << item->path();
    m_list->setPaths(paths, m_isCleaning);
}

void DuplicateCleanProgressViewController::resizeEvent(QResizeEvent *)
{
    layoutParts();
}

void DuplicateCleanProgressViewController::layoutParts()
{
    const int w = width();
    const int h = height();
    m_imageView->setGeometry(24, 16, 64, 64);
    // The title and the running text take the same rectangle; startClean empties the title, so the
    // two do not overlap while cleaning.
    m_titleText->setGeometry(100, 24, w - 124, 40);
    m_cleaningView->setGeometry(100, 24, w - 124, 40);
    m_cleaningText->setGeometry(m_cleaningView->rect());
    m_cleanedView->setGeometry(24, 90, w - 48, 110);
    // The size label is only as wide as its text plus 12 pixels, so the words after it begin right
    // behind the number. The width depends on the current text, which is why endClean lays out
    // again after setting it.
    const int sizeWidth = m_cleanSizeText->fontMetrics().horizontalAdvance(m_cleanSizeText->text()) + 12;
    m_cleanSizeText->setGeometry(0, 0, sizeWidth, 44);
    m_cleanSizeText2->setGeometry(sizeWidth, 8, qMax(0, m_cleanedView->width() - sizeWidth), 36);
    m_manuSIzeText->setGeometry(0, 50, m_cleanedView->width(), 50);
    m_detailButton->move((w - m_detailButton->width()) / 2, h - m_detailButton->height() - 20);
    // isHidden tells what was asked for, not what is on screen, so the layout is also right before
    // the pane itself is shown.
    int listTop = m_cleanedView->isHidden() ? 90 : 210;
    if (!m_stayedText->isHidden()) {
        // The reasons get the height their wrapped text needs, up to a limit that leaves space for
        // the list. With h = 500 and listTop = 210 the limit is 190; the list then starts at 406
        // and keeps 24 pixels.
        const int stayedHeight = qMin(m_stayedText->heightForWidth(w - 48), qMax(0, h - listTop - 100));
        m_stayedText->setGeometry(24, listTop, w - 48, stayedHeight);
        listTop += stayedHeight + 6;
    }
    // The 70 pixels kept free hold the button, which is 30 high and ends 20 above the bottom, and
    // a gap of 20 over it.
    m_list->setGeometry(24, listTop, w - 48, qMax(0, h - listTop - 70));
}
