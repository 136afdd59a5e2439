/*
 * Follows one removal from start to summary. startClean() copies the engine's list of checked
 * files and builds a row for each, and endClean() rebuilds rows from that same copy, so files that
 * have gone are still listed beside those that stayed. m_isCleaning decides what a row shows, so
 * both methods set it before they call reloadRows(). The summary figures come from the engine and
 * from the copied records together, which is why endClean() relies on a startClean() before it.
 */
#include "large-old/ui/OldCleanViewController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSet>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "large-old/OldFileScan.h"
#include "platform/ui/Workspace.h"
#include "public/AttributedText.h"
#include "public/CommonFunction.h"
#include "public/LanguageSetting.h"
#include "public/ReasonText.h"
#include "public/StringAddition.h"
#include "public/ui/DisableScrollView.h"
#include "public/ui/ImageAnimiView.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ImageView.h"
#include "public/ui/StyleTable.h"
#include "public/ui/ViewTag.h"
#include "toolscreen/ToolScreenStyle.h"

namespace {

QString localized(const char *key)
{
    return ToolScreenStyle::localized(key);
}

// Japanese titles read better thinner and larger.
QFont titleFace(qreal size)
{
    // The size argument counts only outside Japanese: titleFace(16) and titleFace(20) both give 24
    // points there.
    return CommonFunction::isJa() ? ToolScreenStyle::face(QStringLiteral("Helvetica Neue UltraLight"), 24)
                                  : ToolScreenStyle::face(QStringLiteral("Helvetica Neue Light"), size);
}

AttributedText::Attributes sized(qreal points, const AttributedText::Color &color, AttributedText::Alignment alignment)
{
    AttributedText::Attributes style;
    style.font = AttributedText::Font{QStringLiteral("Helvetica Neue UltraLight"), points, 200};
    style.color = color;
    style.kern = 2;
    style.alignment = alignment;
    return style;
}

} // namespace

OldCleanViewController::OldCleanViewController(QWidget *parent)
    : QWidget(parent)
    , m_faces(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("oldCleanPanel"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 20, 20, 12);
    outer->setSpacing(10);
    // The header changes face; the file lines stay below it in both.
    outer->addWidget(m_faces);

    auto *cleaning = new QWidget(m_faces);
    auto *cleaningLayout = new QVBoxLayout(cleaning);
    cleaningLayout->setContentsMargins(0, 0, 0, 0);
    cleaningLayout->setSpacing(10);
    m_imageView = new ImageView(cleaning);
    m_imageView->setObjectName(QStringLiteral("oldCleanImage"));
    m_imageView->setFixedSize(64, 64);
    m_imageView->setImageNamed(QStringLiteral("old-icon"));
    cleaningLayout->addWidget(m_imageView, 0, Qt::AlignHCenter);
    m_cleaningText = ToolScreenStyle::makeLabel(cleaning);
    m_cleaningText->setObjectName(QStringLiteral("oldCleaningText"));
    m_cleaningText->setWordWrap(true);
    ToolScreenStyle::label(
        m_cleaningText, localized("Cleaning files..."), LabelStyle::KernString, titleFace(16), ToolScreenStyle::titleColor());
    m_cleaningText->setAlignment(Qt::AlignCenter);
    cleaningLayout->addWidget(m_cleaningText);
    cleaningLayout->addStretch();
    // Added first, so this is page 0, which startClean() selects. The summary added below becomes
    // page 1, the index that endClean() selects and isSummaryShown() tests; swapping the two calls
    // would swap the faces.
    m_faces->addWidget(cleaning);

    auto *cleaned = new QWidget(m_faces);
    auto *cleanedLayout = new QVBoxLayout(cleaned);
    cleanedLayout->setContentsMargins(0, 0, 0, 0);
    cleanedLayout->setSpacing(8);
    m_titleText = ToolScreenStyle::makeLabel(cleaned);
    m_titleText->setObjectName(QStringLiteral("oldCompleteText"));
    cleanedLayout->addWidget(m_titleText);
    // The size over its words, so a narrow column holds both.
    m_cleanSizeText = ToolScreenStyle::makeLabel(cleaned);
    m_cleanSizeText->setObjectName(QStringLiteral("oldCompleteSize"));
    cleanedLayout->addWidget(m_cleanSizeText, 0, Qt::AlignHCenter);
    m_cleanSizeText2 = ToolScreenStyle::makeLabel(cleaned);
    m_cleanSizeText2->setObjectName(QStringLiteral("oldCompleteSizeSuffix"));
    m_cleanSizeText2->setWordWrap(true);
    cleanedLayout->addWidget(m_cleanSizeText2);
    m_manuSizeText = ToolScreenStyle::makeLabel(cleaned);
    m_manuSizeText->setObjectName(QStringLiteral("oldRemainText"));
    m_manuSizeText->setWordWrap(true);
    cleanedLayout->addWidget(m_manuSizeText);
    m_detailButton = ToolScreenStyle::makePrimaryButton(cleaned);
    m_detailButton->setObjectName(QStringLiteral("oldBackToResultsButton"));
    StyleTable::apply(m_detailButton, localized("DETAIL"),
        StyleTable::label(LabelStyle::ButtonTitle).withFont(ToolScreenStyle::face(QStringLiteral("Helvetica Neue Light"), 12)));
    // A long translation of the title needs more than the button's own width, so the minimum is
    // the larger of that width and the size hint plus 24 pixels.
    m_detailButton->setMinimumWidth(qMax(m_detailButton->width(), m_detailButton->sizeHint().width() + 24));
    connect(m_detailButton, &QAbstractButton::clicked, this, &OldCleanViewController::onDetail);
    cleanedLayout->addSpacing(6);
    cleanedLayout->addWidget(m_detailButton, 0, Qt::AlignHCenter);
    m_faces->addWidget(cleaned);
    // There are no results to go back to until a removal has ended; endClean() shows the button
    // and startClean() hides it again.
    m_detailButton->hide();
    // Maximum keeps the header from growing past its size hint, so the spare height goes to the
    // list, which is added with stretch 1.
    m_faces->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    m_scrollView = new DisableScrollView(this);
    m_scrollView->setObjectName(QStringLiteral("oldCleanList"));
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setEnable(false);
    // Made without a parent because setWidget() below hands it to the scroll view, which then owns
    // it.
    m_tableView = new QWidget;
    ToolScreenStyle::fillBackground(m_tableView, QColor(53, 53, 59));
    m_scrollView->setWidget(m_tableView);
    m_scrollView->setWidgetResizable(true);
    auto *rows = new QVBoxLayout(m_tableView);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // This stretch stays the last item of the layout and pushes the rows to the top. reloadRows()
    // counts on it when it works out where to insert a row.
    rows->addStretch();
    outer->addWidget(m_scrollView, 1);
}

bool OldCleanViewController::isSummaryShown() const
{
    return m_faces->currentIndex() == 1;
}

// Call it while the engine still lists the checked files, since the rows are built from that list
// and it is not read again for them later. The panel is reused, so the texts of an earlier summary
// are cleared here.
void OldCleanViewController::startClean()
{
    m_isCleaning = true;
    // The list is copied but its records are shared, so what the removal notes on a record can be
    // read from m_datas in endClean().
    m_datas = OldFileScan::shareOldFileScan()->cleanData();
    m_faces->setCurrentIndex(0);
    m_detailButton->hide();
    for (QLabel *label : {m_titleText, m_manuSizeText, m_cleanSizeText, m_cleanSizeText2})
        label->clear();
    reloadRows();
}

// Builds all rows anew from m_datas instead of updating them. The lists of names, marks, stayed
// marks and reasons get one entry per file, in the order of m_datas, so one index fits them all.
void OldCleanViewController::reloadRows()
{
    // Deleting a row also deletes the labels and marks inside it and takes it out of the layout.
    // The other lists then hold dead pointers, so they are emptied before anything reads them.
    qDeleteAll(m_rows);
    m_rows.clear();
    m_names.clear();
    m_marks.clear();
    m_stayedMarks.clear();
    m_reasons.clear();
    // The constructor installed a QVBoxLayout on m_tableView, which this cast depends on.
    auto *rows = static_cast<QVBoxLayout *>(m_tableView->layout());
    int height = 0;
    for (const CustomFileInfoPtr &file : std::as_const(m_datas)) {
        // A file the removal left says why on a line of its own, as does one
        // moved to a disk that did not keep all it carried.
        const QString why = !m_isCleaning ? ReasonText::localized(file->cannotRemoveWhy()) : QString();
        auto *row = new QWidget(m_tableView);
        // A plain row is 30 pixels high and one with a reason 46. The height is fixed, so the sum
        // taken below matches what the list has to show.
        row->setFixedHeight(why.isEmpty() ? rowHeight : rowHeight + reasonHeight);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(6, 0, 6, 0);
        line->setSpacing(8);
        auto *icon = new ImageView(row);
        icon->setFixedSize(20, 20);
        icon->setImage(Workspace::iconForPath(file->path()).pixmap(20, 20));
        line->addWidget(icon);
        auto *name = ToolScreenStyle::makeLabel(row);
        name->setMinimumWidth(20);
        // With the Ignored policy a long file name does not widen the row; the label takes the
        // width that is left and the name is shortened to fit it.
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        QPalette palette = name->palette();
        palette.setColor(QPalette::WindowText, ToolScreenStyle::textColor());
        name->setPalette(palette);
        name->setFont(ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 12));
        ToolScreenStyle::elideOnResize(name, StringAddition::lastPathComponent(file->path()));
        auto *texts = new QVBoxLayout;
        texts->setContentsMargins(0, 0, 0, 0);
        texts->setSpacing(0);
        texts->addWidget(name);
        QLabel *reason = ToolScreenStyle::makeLabel(row);
        reason->setObjectName(QStringLiteral("cannotRemoveReason"));
        reason->setMinimumWidth(20);
        reason->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        ToolScreenStyle::label(
            reason, why, LabelStyle::KernString2, ToolScreenStyle::face(QStringLiteral("Helvetica Neue Light"), 11), QColor(236, 134, 118));
        ToolScreenStyle::elideOnResize(reason, why);
        // The label is made even when there is no reason and merely hidden, which keeps m_reasons
        // in step with m_rows.
        reason->setVisible(!why.isEmpty());
        texts->addWidget(reason);
        line->addLayout(texts, 1);
        m_reasons.append(reason);
        // What the removal left in place says so once it is over.
        auto *stayed = new ImageView(row);
        ViewTag::set(stayed, 205);
        stayed->setObjectName(QStringLiteral("cannotRemoveMark"));
        stayed->setFixedSize(16, 16);
        stayed->setImageNamed(QStringLiteral("check-problem"));
        stayed->setToolTip(why);
        stayed->setVisible(!m_isCleaning && file->cannotRemoved());
        line->addWidget(stayed);
        m_stayedMarks.append(stayed);
        auto *mark = new ImageAnimiView(row);
        ViewTag::set(mark, 100);
        mark->setFixedSize(16, 16);
        mark->setImageNamed(QStringLiteral("searchhing-icon"));
        if (m_isCleaning)
            mark->startAnimi();
        else
            mark->stopAnimi();
        mark->setVisible(m_isCleaning);
        line->addWidget(mark);
        // The index is the place just before the closing stretch. With no rows the count is 1 and
        // the row goes in at 0; with two rows the count is 3 and it goes in at 2, so the file
        // order is kept.
        rows->insertWidget(rows->count() - 1, row);
        m_rows.append(row);
        m_names.append(name);
        m_marks.append(mark);
        height += row->height();
    }
    // Scrolling only once the rows overflow the list (from six plain rows).
    m_scrollView->setEnable(height >= 151);
    // Five plain rows add up to 150 and leave scrolling off. Five rows of which one carries a
    // reason make 166 and turn it on.
    m_scrollView->setVerticalScrollBarPolicy(m_scrollView->enable() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void OldCleanViewController::endClean(qint64 cleaned, bool stopped)
{
    // Cleared before reloadRows(), which otherwise would start the turning marks again and leave
    // out the reasons and the marks of files that stayed.
    m_isCleaning = false;
    reloadRows();
    m_faces->setCurrentIndex(1);
    m_detailButton->show();
    ToolScreenStyle::label(m_titleText, localized(stopped ? "Clean Stopped" : "Clean Complete"), LabelStyle::KernStringWithCenter,
        titleFace(20), ToolScreenStyle::titleColor());
    m_titleText->setAlignment(Qt::AlignCenter);
    ToolScreenStyle::setAttributedText(m_cleanSizeText,
        AttributedText(CommonFunction::getSizeString(cleaned),
            sized(28, AttributedText::Color{65 / 255.0, 154 / 255.0, 244 / 255.0, 1}, AttributedText::Alignment::Left)));
    ToolScreenStyle::setAttributedText(m_cleanSizeText2,
        AttributedText(localized("   files cleaned"),
            sized(14, AttributedText::Color{202 / 255.0, 202 / 255.0, 202 / 255.0, 1}, AttributedText::Alignment::Center)));
    m_cleanSizeText2->setAlignment(Qt::AlignCenter);
    // What is left for the user: everything still in the result, checked or
    // not, and what the removal left of the checked items (with the size that
    // stayed), which the result no longer lists.
    const OldFileScan *engine = OldFileScan::shareOldFileScan();
    // For example, if the result still holds 3 GB and a checked file of 500 MB stayed on disk but
    // is no longer listed, the text reports the size of both together.
    qint64 stayed = engine->allSize();
    // Records are told apart by address, not by path, so only the very same record counts as
    // listed.
    QSet<const CustomFileInfo *> listed;
    for (const CustomFileInfoPtr &file : engine->cleanData())
        listed.insert(file.get());
    // A record the engine still lists is already part of allSize(); adding it here too would count
    // its size twice.
    for (const CustomFileInfoPtr &file : std::as_const(m_datas))
        if (file->cannotRemoved() && !listed.contains(file.get()))
            stayed += file->size();
    ToolScreenStyle::label(m_manuSizeText,
        StringAddition::stringWithFormat(
            localized("There are %@ junk files needs to deeply clean by manual"), {CommonFunction::getSizeString(stayed)}),
        LabelStyle::KernStringWithCenter, ToolScreenStyle::face(QStringLiteral("Helvetica Neue Light"), 13),
        ToolScreenStyle::secondaryColor());
    m_manuSizeText->setAlignment(Qt::AlignCenter);
}

void OldCleanViewController::onDetail()
{
    // The call-back is optional, and without one DETAIL does nothing.
    if (m_back)
        m_back();
}
