/*
 * Builds a fixed-size card with two stacked pages, an offer that lists applications and a report
 * of the bytes removed, and moves it on and off the primary screen with one shared position
 * animation. present() fills the offer and slides the card in; onClean() rebuilds the rows with
 * spinners and hands the list to the delegate on a background queue. The result returns to the
 * main thread, and after a delay showReport() swaps the pages. The offer counter ties a report to
 * the list it came from, so each new list has to go through updateData().
 */
#include "uninstaller/ui/KypNoticeWindowController.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/Dispatch.h"
#include "platform/UserDefaults.h"
#include "public/CleanFinishedNotice.h"
#include "public/CommonFunction.h"
#include "public/LanguageSetting.h"
#include "public/StringAddition.h"
#include "public/ui/ButtonAddation.h"
#include "public/ui/CommonFunctionUi.h"
#include "public/ui/FontMapping.h"
#include "public/ui/ImageAnimiView.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ImageView.h"
#include "public/ui/NamedImage.h"
#include "public/ui/StyleTable.h"
#include "public/ui/ViewTag.h"
#include "uninstaller/KestruneInstaller.h"

namespace {
const QString kCleanCount = QStringLiteral("cleanCount");
constexpr int kWidth = 380;
constexpr int kHeight = 300;
constexpr int kRowHeight = 44;
// The list's width less room for its scroll bar.
constexpr int kListWidth = kWidth - 24 - 14;
constexpr int kSizeTag = 100;
constexpr int kHiddenTag = 101;
constexpr int kSpinnerTag = 103;

QString localized(const char *key)
{
    return LanguageSetting::localizedString(QString::fromUtf8(key));
}

// The colour goes into the palette, not a style sheet, so a style applied to the label later can
// replace it.
QLabel *label(QWidget *parent, const QFont &font, const QColor &color)
{
    auto *text = new QLabel(parent);
    text->setFont(font);
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, color);
    text->setPalette(palette);
    return text;
}
} // namespace

// Both pages are laid out by hand in window coordinates, which works because the window size is
// fixed. The report page is made after the offer page and so lies above it; only one of the two is
// shown at a time.
KypNoticeWindowController::KypNoticeWindowController(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("KypNoticeWindowController"));
    // Without this the corners outside the rounded card drawn by paintEvent() would be filled.
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(kWidth, kHeight);

    m_contentView = new QWidget(this);
    m_contentView->setObjectName(QStringLiteral("contentView"));
    m_contentView->setGeometry(0, 0, kWidth, kHeight);

    m_infoText = label(m_contentView, FontMapping::font(QStringLiteral("Helvetica Neue Light"), 14), QColor(239, 239, 239));
    m_infoText->setObjectName(QStringLiteral("infoText"));
    m_infoText->setWordWrap(true);
    // present() sets HTML here, so the format is fixed and not left to detection.
    m_infoText->setTextFormat(Qt::RichText);
    m_infoText->setGeometry(20, 14, kWidth - 40, 58);

    m_tableView = new QScrollArea(m_contentView);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    // The list is 300 - 78 - 58 = 164 points high, room for three whole rows of 44 and part of a
    // fourth; longer lists scroll.
    m_tableView->setGeometry(12, 78, kWidth - 24, kHeight - 78 - 58);
    m_tableView->setFrameShape(QFrame::NoFrame);
    m_tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableView->setWidgetResizable(true);
    m_tableView->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    m_rows = new QWidget;
    m_rows->setAutoFillBackground(false);
    m_rowsLayout = new QVBoxLayout(m_rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    // The stretch keeps a short list at the top. It stays the last item of the layout, and
    // reloadTable() counts on it being there.
    m_rowsLayout->addStretch(1);
    // The scroll area takes ownership of the rows widget, which was made without a parent.
    m_tableView->setWidget(m_rows);

    m_cancelButton = new ImageButton(m_contentView);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setImage(NamedImage::pixmap(QStringLiteral("bottom-button-secondary")));
    m_cancelButton->setAlternateImage(NamedImage::pixmap(QStringLiteral("bottom-button-secondary-click")));
    // Cancel starts at 380 - 20 - 120 - 12 - 120 = 108 and Clean at 240, which leaves 12 points
    // between them.
    m_cancelButton->setGeometry(kWidth - 20 - 120 - 12 - 120, kHeight - 46, 120, 30);
    m_cleanButton = new ImageButton(m_contentView);
    m_cleanButton->setObjectName(QStringLiteral("cleanButton"));
    m_cleanButton->setImage(NamedImage::pixmap(QStringLiteral("bottom-button-primary")));
    m_cleanButton->setAlternateImage(NamedImage::pixmap(QStringLiteral("bottom-button-primary-click")));
    m_cleanButton->setGeometry(kWidth - 20 - 120, kHeight - 46, 120, 30);

    m_reportView = new QWidget(this);
    m_reportView->setObjectName(QStringLiteral("reportView"));
    m_reportView->setGeometry(0, 0, kWidth, kHeight);
    auto *icon = new ImageView(m_reportView);
    icon->setImageNamed(QStringLiteral("complete-icon"));
    icon->setGeometry((kWidth - 64) / 2, 30, 64, 64);
    m_reportTitle = label(m_reportView, FontMapping::systemFont(12), QColor(239, 239, 239));
    m_reportTitle->setObjectName(QStringLiteral("reportTitle"));
    m_reportTitle->setGeometry(20, 104, kWidth - 40, 30);
    m_reportSizeText = label(m_reportView, FontMapping::font(QStringLiteral("Helvetica Neue Light"), 30), QColor(44, 148, 255));
    m_reportSizeText->setObjectName(QStringLiteral("reportSizeText"));
    m_reportSizeText->setAlignment(Qt::AlignCenter);
    m_reportSizeText->setGeometry(20, 136, kWidth - 40, 44);
    m_reportSizeDest = label(m_reportView, FontMapping::systemFont(12), QColor(200, 200, 206));
    m_reportSizeDest->setObjectName(QStringLiteral("reportSizeDest"));
    m_reportSizeDest->setGeometry(20, 182, kWidth - 40, 26);
    m_reportOkButton = new ImageButton(m_reportView);
    m_reportOkButton->setObjectName(QStringLiteral("reportOkButton"));
    m_reportOkButton->setImage(NamedImage::pixmap(QStringLiteral("bottom-button-primary")));
    m_reportOkButton->setAlternateImage(NamedImage::pixmap(QStringLiteral("bottom-button-primary-click")));
    m_reportOkButton->setGeometry((kWidth - 120) / 2, kHeight - 56, 120, 30);
    m_reportView->hide();

    connect(m_cleanButton, &QAbstractButton::clicked, this, &KypNoticeWindowController::onClean);
    connect(m_cancelButton, &QAbstractButton::clicked, this, &KypNoticeWindowController::colseWindow);
    connect(m_reportOkButton, &QAbstractButton::clicked, this, &KypNoticeWindowController::colseWindow);

    // One animation serves every slide, so a new move has to stop the one under way; slideTo()
    // does that.
    m_slide = new QPropertyAnimation(this, "pos", this);
    m_slide->setDuration(400);
    m_slide->setEasingCurve(QEasingCurve::InOutQuad);

    // Sets the button titles, so it has to run after all three buttons exist.
    windowDidLoad();
}

void KypNoticeWindowController::windowDidLoad()
{
    const QFont font = FontMapping::font(QStringLiteral("Lucida Grande"), 12);
    ButtonAddation::setTitleWithColor(m_cleanButton, localized("Clean"), Qt::white, font);
    // Quieter than Clean, yet readable on the dark secondary pill.
    const QColor grey(200, 200, 200);
    ButtonAddation::setTitleWithColor(m_cancelButton, localized("Cancel"), grey, font);
    ButtonAddation::setAlternateTitleWithColor(m_cancelButton, localized("Cancel"), Qt::white, font);
    ButtonAddation::setTitleWithColor(m_reportOkButton, QStringLiteral("OK"), Qt::white, font);
}

void KypNoticeWindowController::paintEvent(QPaintEvent *)
{
    // The window itself is clear; the panel is a rounded, slightly see-through card.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // The half-point inset centres the one-point outline on whole pixels and keeps it inside the
    // window.
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(card, QColor(43, 43, 49, 240));
    painter.setPen(QColor(80, 80, 90));
    painter.drawPath(card);
}

bool KypNoticeWindowController::reportShown() const
{
    // Asks for the page's own hidden flag, since isVisible() would also be false while the whole
    // window is hidden.
    return !m_reportView->isHidden();
}

void KypNoticeWindowController::present(const AppItemList &records, qint64 total)
{
    // Holds the offered total for now; showReport() replaces it with the bytes really removed.
    setSize(total);
    const QString sizeText = CommonFunction::getSizeString(total);
    const QString sentence
        = StringAddition::stringWithFormat(localized("%@  of unneeded files were removed from your system and applications."), {sizeText});
    // The size text is passed a second time so that this part of the sentence can be picked out in
    // blue and larger type.
    const AttributedText styled = StringAddition::getAttrStr2(sentence, sizeText, QString(),
        AttributedText::Color{44 / 255.0, 148 / 255.0, 1, 1}, AttributedText::Font{QStringLiteral("Helvetica Neue Light"), 18, 300});
    FontMapping::installSubstitutions();
    m_infoText->setText(styled.toHtml());
    updateData(records);

    // In from above the top edge, to 10 points below it, flush right.
    m_slide->stop();
    // Placed before show(), so the card does not flash at its last position, and because slideTo()
    // starts from wherever the window is.
    move(hiddenAbovePosition());
    show();
    slideTo(shownPosition());
}

// Works from the full geometry of the primary screen, or 1280 by 800 when there is none. On a
// 1440-point-wide screen at the origin the card lands at x = 1440 - 380 = 1060, y = 10.
QPoint KypNoticeWindowController::shownPosition() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1280, 800);
    return QPoint(area.x() + area.width() - width(), area.y() + 10);
}

QPoint KypNoticeWindowController::hiddenAbovePosition() const
{
    // With the screen's top at 0 this gives y = 10 - 10 - 300 - 300 = -600, so the lower edge
    // starts 300 points above the screen.
    const QPoint shown = shownPosition();
    return QPoint(shown.x(), shown.y() - 10 - height() - 300);
}

// Starts from the current position, so a slide that interrupts another carries on from where the
// card is and does not jump.
void KypNoticeWindowController::slideTo(const QPoint &target)
{
    m_slide->stop();
    m_slide->setStartValue(pos());
    m_slide->setEndValue(target);
    m_slide->start();
}

void KypNoticeWindowController::orderFront()
{
    raise();
    activateWindow();
}

// Leaves to the right at its present height, ending one card width beyond the screen edge. It only
// moves the window; closeNotice() is what hides it.
void KypNoticeWindowController::slideOut()
{
    if (isHidden())
        return;
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1280, 800);
    slideTo(QPoint(area.x() + area.width() + width(), y()));
}

void KypNoticeWindowController::closeNotice()
{
    // Stopped first so that no slide goes on moving a hidden window.
    m_slide->stop();
    hide();
}

// Resets the window from any state, including a report on show. The state has to be Offer before
// reloadTable() runs, because cell() reads it to choose between size and spinner.
void KypNoticeWindowController::updateData(const AppItemList &records)
{
    ++m_offer;
    m_contentView->show();
    m_reportView->hide();
    m_cancelButton->show();
    m_cleanButton->show();
    m_state = Offer;
    m_array = records;
    reloadTable();
}

void KypNoticeWindowController::reloadTable()
{
    // Stops at one item to spare the trailing stretch. takeAt() only detaches an entry, so the row
    // widget and its layout item are deleted separately.
    while (m_rowsLayout->count() > 1) {
        QLayoutItem *item = m_rowsLayout->takeAt(0);
        delete item->widget();
        delete item;
    }
    for (qsizetype i = 0; i < m_array.size(); ++i) {
        QWidget *row = cell(m_array.at(i));
        // Inserting at the index puts the row in front of the stretch and keeps the order of the
        // records.
        m_rowsLayout->insertWidget(int(i), row);
        row->show();
    }
}

// Builds a row for the current state; rows are never updated in place, so a state change needs
// reloadTable(). The children belong to the row and go with it.
QWidget *KypNoticeWindowController::cell(const AppItemPtr &record)
{
    auto *row = new QWidget(m_rows);
    row->setObjectName(QStringLiteral("cell"));
    row->setFixedHeight(kRowHeight);
    // Of the 342 points the name takes 48 to 232 and the size 236 to 332, so the two never
    // overlap.
    const int width = kListWidth;

    auto *image = new ImageView(row);
    image->setImage(CommonFunctionUi::imageForPath(record->image()).pixmap(QSize(32, 32)));
    image->setGeometry(8, (kRowHeight - 32) / 2, 32, 32);

    auto *name = label(row, FontMapping::font(QStringLiteral("Helvetica Neue"), 13), QColor(239, 239, 239));
    name->setGeometry(48, 0, width - 48 - 110, kRowHeight);
    const QString nameText = record->name();
    // Needs the geometry set above, as the text is cut to the label's width. The tool tip is added
    // only when something was cut.
    name->setText(name->fontMetrics().elidedText(nameText, Qt::ElideMiddle, name->width()));
    if (name->text() != nameText)
        name->setToolTip(nameText);

    auto *size = label(row, FontMapping::font(QStringLiteral("Helvetica Neue"), 13), QColor(44, 148, 255));
    ViewTag::set(size, kSizeTag);
    size->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    size->setGeometry(width - 106, 0, 96, kRowHeight);
    auto *hidden = new QLabel(row);
    ViewTag::set(hidden, kHiddenTag);
    hidden->hide();
    auto *spinner = new ImageAnimiView(row);
    ViewTag::set(spinner, kSpinnerTag);
    // Shares its right edge, 332, with the size label; the state decides which of the two shows.
    spinner->setGeometry(width - 34, (kRowHeight - 24) / 2, 24, 24);

    if (m_state == Offer) {
        size->setText(CommonFunction::getSizeString(record->size()));
        size->show();
        spinner->hide();
        spinner->stopAnimi();
    } else {
        size->hide();
        spinner->show();
        spinner->startAnimi();
    }
    return row;
}

void KypNoticeWindowController::onClean()
{
    // Lets one offer start one clean; a repeated call finds the state at Cleaning and does nothing
    // until updateData() resets it.
    if (m_state != Offer)
        return;
    // Neither button can be pressed while the removal runs; updateData() brings them back.
    m_cancelButton->hide();
    m_cleanButton->hide();
    m_state = Cleaning;
    // Runs after the state change, so that the rebuilt rows show spinners in place of sizes.
    reloadTable();

    UserDefaults &defaults = UserDefaults::standard();
    // Counts cleans begun, whatever they remove, since it is stored before the removal starts.
    defaults.setInteger(kCleanCount, defaults.integerForKey(kCleanCount) + 1);
    defaults.synchronize();

    // The background work gets copies of what it needs, so it reads no members of this window,
    // which may meanwhile take a new list or be destroyed.
    const int offer = m_offer;
    const AppItemList offered = m_array;
    QPointer<KypNoticeWindowController> self(this);
    QPointer<KestruneInstaller> watcher = m_delegate;
    const int delay = m_reportDelay;
    const CleanChanged changed = m_cleanChanged;
    if (changed)
        changed(true);
    // Without a delegate the removal counts as 0 bytes and the rest still runs. The window pointer
    // is only passed through here and first used on the main thread.
    Dispatch::async([self, watcher, offer, offered, delay, changed] {
        const qint64 removed = watcher ? watcher->onClean(offered) : 0;
        // The clean ends as the removal returns; the report comes later.
        Dispatch::mainAsync([self, offer, removed, delay, changed] {
            // Uses the copied callback, so the listener hears the end of the clean even when the
            // window is gone.
            if (changed)
                changed(false);
            CleanFinishedNotice::post();
            // If offer 3 started this clean and present() has since raised the counter to 4, the
            // report for 3 is dropped.
            Dispatch::after(delay, [self, offer, removed] {
                // A newer offer took the window meanwhile.
                if (self && self->m_offer == offer)
                    self->showReport(removed);
            });
        });
    });
}

// Leaves the state at Cleaning, so onClean() stays shut until the next updateData(). The figure
// shown may differ from the total that was offered.
void KypNoticeWindowController::showReport(qint64 removed)
{
    setSize(removed);
    m_contentView->hide();
    m_reportView->show();
    m_reportSizeText->setText(CommonFunction::getSizeString(m_size));
    // A style replaces the label's colour: the light one of the dark card goes with it.
    StyleTable::apply(
        m_reportTitle, localized("Clean Complete"), StyleTable::label(LabelStyle::KernString2).withColor(QColor(239, 239, 239)));
    m_reportTitle->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    StyleTable::apply(m_reportSizeDest, localized("Junk Files Cleaned"),
        StyleTable::label(LabelStyle::KernStringWithRight2).withColor(QColor(200, 200, 206)));
    m_reportSizeDest->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}

// Serves both Cancel and OK. The window does not close itself but asks the delegate to; with no
// delegate nothing happens.
void KypNoticeWindowController::colseWindow()
{
    if (m_delegate)
        m_delegate->coloseWindows();
}
