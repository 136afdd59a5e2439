/*
 * Runs a page where folders, and files if allowed, are picked or dropped into a list, scanned, and
 * the result shown in a band at the bottom. The list itself is the owner's string list, reached
 * through m_datas: edits change it first, save() stores it under the page's key, and
 * tableViewReloadData() then brings the row widgets into line. m_mode, 0 for editing and 1 for
 * scanning, is handed to the rows by rebuildCells(), so it must be set before that call.
 * m_scanView is the area that gives way to the result band in endScan() and comes back in
 * onRestart().
 */
#include "public/ui/SelectFilleViewController.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <functional>

#include "platform/UserDefaults.h"
#include "platform/ui/OpenPanel.h"
#include "platform/ui/Workspace.h"
#include "public/CommonFunction.h"
#include "public/FileManagerAddation.h"
#include "public/LanguageSetting.h"
#include "public/SoundPlayer.h"
#include "public/WebHost.h"
#include "public/ui/BounceView.h"
#include "public/ui/CusScroller.h"
#include "public/ui/DisableScrollView.h"
#include "public/ui/DragView.h"
#include "public/ui/FontMapping.h"
#include "public/ui/HomeFloderViewController.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ImageDrawing.h"
#include "public/ui/ImageView.h"
#include "public/ui/MailLink.h"
#include "public/ui/NamedImage.h"
#include "public/ui/OpacityEffect.h"
#include "public/ui/SelectFilleCell.h"
#include "public/ui/SelectFilleDelegate.h"
#include "public/ui/StyleTable.h"
#include "public/ui/TextFieldAddation.h"

namespace {

// Rows are placed by hand at multiples of this height, and the list shows at most visibleRows of
// them: 3 * 40 = 120 points, with the rest reached by scrolling.
const int rowHeight = 40;
const int visibleRows = 3;
// The header and the bottom band are fixed; layoutParts() gives the list what is left of the
// page's height. A page 303 high leaves 303 - 80 - 60 = 163.
const int headerHeight = 80;
const int bandHeight = 60;
const int margin = 20;

QString localized(const char *english)
{
    return LanguageSetting::localizedString(QString::fromUtf8(english));
}

// A rounded panel: the dark band the scan result is shown on, and the frame
// drawn round the list while it has entries.
class RoundedPanel : public QWidget
{
public:
    RoundedPanel(QWidget *parent, const QColor &fill, const QColor &border)
        : QWidget(parent)
        , m_fill(fill)
        , m_border(border)
    { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // An invalid colour, as the result band passes, means no outline.
        painter.setPen(m_border.isValid() ? QPen(m_border, 1) : QPen(Qt::NoPen));
        painter.setBrush(m_fill);
        // The half-point inset keeps the one-point outline wholly inside the widget; centred on
        // the bare edge, half of it would be clipped.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }

private:
    QColor m_fill;
    QColor m_border;
};

// Calls back when the watched widget changes size.
class ViewportWidth : public QObject
{
public:
    // The parent is also the widget to watch, so the filter lives exactly as long as it can be
    // needed. The caller still has to install it.
    ViewportWidth(QObject *parent, std::function<void()> resized)
        : QObject(parent)
        , m_resized(std::move(resized))
    { }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent() && event->type() == QEvent::Resize)
            m_resized();
        // The event is only observed; returning true would keep the resize from the viewport
        // itself.
        return false;
    }

private:
    std::function<void()> m_resized;
};

// The title and subtitle faces; Japanese gets lighter, larger ones.
QFont titleFont()
{
    return CommonFunction::isJa() ? FontMapping::font(QStringLiteral("Helvetica Neue UltraLight"), 24)
                                  : FontMapping::font(QStringLiteral("Helvetica Neue Light"), 22);
}

QFont subtitleFont()
{
    return CommonFunction::isJa() ? FontMapping::font(QStringLiteral("Helvetica Neue UltraLight"), 12)
                                  : FontMapping::font(QStringLiteral("Helvetica Neue"), 13);
}

void setTitle(QLabel *label, const QString &text, const QColor &ink)
{
    StyleTable::apply(label, text, StyleTable::label(LabelStyle::KernString).withFont(titleFont()).withColor(ink));
}

void setSubtitle(QLabel *label, const QString &text, LabelStyle style, const QColor &ink)
{
    // A long description takes a second line at the window's narrowest.
    StyleTable::apply(
        label, text, StyleTable::label(style).withFont(subtitleFont()).withColor(ink).withLineBreak(LineBreakMode::WordWrapping));
    // The style's horizontal alignment is kept, but the text is held to the top so that a first
    // line stays in place whether or not a second follows.
    label->setAlignment((label->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
    // The label has a fixed height, so a text too long for it can still be read in full here.
    label->setToolTip(text);
}

ImageButton *textButton(QWidget *parent, const QString &objectName, const QString &title, const QFont &font)
{
    auto *button = new ImageButton(parent);
    button->setObjectName(objectName);
    button->setImage(NamedImage::pixmap(QStringLiteral("fileselect-button")));
    button->setAlternateImage(NamedImage::pixmap(QStringLiteral("fileselect-button-click")));
    button->setCursor(Qt::PointingHandCursor);
    StyleTable::apply(button, title, StyleTable::label(LabelStyle::ButtonTitleWithFont).withFont(font));
    // The frame's width at least, wider where a title needs room on either
    // side of it ("リストを消去"); the frame grows with the button.
    const int titleMargin = 12;
    // The title is measured after its font is applied. With a picture 70 wide, a title of 40 gives
    // max(70, 64) = 70, and a title of 90 gives 114.
    const int width
        = qMax(qRound(button->image().deviceIndependentSize().width()), button->fontMetrics().horizontalAdvance(title) + 2 * titleMargin);
    button->resize(width, 26);
    // Both pictures are widened to the same width, so the frame does not change size while the
    // button is pressed.
    button->setImage(ImageDrawing::widened(button->image(), width));
    button->setAlternateImage(ImageDrawing::widened(button->alternateImage(), width));
    return button;
}

} // namespace

SelectFilleViewController::SelectFilleViewController(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SelectFilleViewController"));
    resize(600, 215);

    // Everything sits on the drop target, so a drag anywhere over the page reaches it.
    m_dragView = new DragView(this);
    m_dragView->setObjectName(QStringLiteral("dragView"));
    m_dragView->setDelegate(this);

    m_imageView = new ImageView(m_dragView);
    m_titleView = new QLabel(m_dragView);
    m_titleView->setObjectName(QStringLiteral("titleView"));
    m_detailView = new QLabel(m_dragView);
    m_detailView->setObjectName(QStringLiteral("detailView"));
    m_detailView->setWordWrap(true);
    m_detailView->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_frameImageView = new RoundedPanel(m_dragView, Qt::white, QColor(214, 214, 222));
    m_frameImageView->hide();

    m_fileSelectView = new QWidget(m_dragView);
    m_fileSelectView->setObjectName(QStringLiteral("fileSelectView"));
    m_scrollView = new DisableScrollView(m_fileSelectView);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    // The desktop's own scroller would draw a white track over the list's frame.
    m_scrollView->setVerticalScrollBar(new CusScroller(m_scrollView));
    m_tableView = new QWidget;
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_scrollView->setWidget(m_tableView);
    // The scroll area must not size the table, because its height is always set here as entries
    // times rowHeight.
    m_scrollView->setWidgetResizable(false);
    // Scrolling moves rows under a resting pointer, so the button shown for the hovered row is
    // hidden instead of travelling along with it.
    connect(m_scrollView->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { hideRevealOfCurrentRow(); });
    // A panel laid out while hidden learns the list's real width only when
    // it shows: the rows follow the viewport, or they stay squashed.
    m_scrollView->viewport()->installEventFilter(new ViewportWidth(m_scrollView->viewport(), [this] {
        const int width = m_scrollView->viewport()->width();
        m_tableView->resize(width, m_tableView->height());
        for (SelectFilleCell *cell : std::as_const(m_cells))
            cell->resize(width, rowHeight);
    }));

    m_lineView = new QWidget(m_fileSelectView);
    m_lineView->setAutoFillBackground(true);
    QPalette linePalette = m_lineView->palette();
    linePalette.setColor(QPalette::Window, QColor(226, 226, 232));
    m_lineView->setPalette(linePalette);

    m_downView = new QWidget(m_fileSelectView);
    m_downView->setObjectName(QStringLiteral("downView"));
    m_addFileText = new QLabel(m_downView);
    m_addFileText->setObjectName(QStringLiteral("addFileText"));
    const QFont buttonFont = FontMapping::font(QStringLiteral("Helvetica Neue Light"), 12);
    m_addButton = textButton(m_downView, QStringLiteral("addButton"), localized("ADD"), buttonFont);
    connect(m_addButton, &QAbstractButton::clicked, this, &SelectFilleViewController::addFile);
    m_selectListButton = textButton(m_downView, QStringLiteral("selectListButton"), localized("Clear List"), buttonFont);
    connect(m_selectListButton, &QAbstractButton::clicked, this, &SelectFilleViewController::onAllClean);

    m_pathLabel = new QLabel(m_fileSelectView);
    m_pathLabel->setObjectName(QStringLiteral("pathLabel"));
    m_pathLabel->setTextFormat(Qt::PlainText);
    m_pathLabel->hide();

    m_dragAnimiView = new QWidget(m_dragView);
    m_dragAnimiView->setObjectName(QStringLiteral("dragAnimiView"));
    m_dragAnimiView->hide();

    m_myScanView = new QWidget(m_dragView);
    m_myScanView->setObjectName(QStringLiteral("myScanView"));
    // The scan area starts as the default one; applyRole() later swaps it for the adware area or
    // for none.
    m_scanView = m_myScanView;

    m_adwareView = new QWidget(m_dragView);
    m_adwareView->setObjectName(QStringLiteral("adwareView"));
    m_adwareSubmitButton = new ImageButton(m_adwareView);
    m_adwareSubmitButton->setObjectName(QStringLiteral("adwareSubmitButton"));
    m_adwareSubmitButton->setCursor(Qt::PointingHandCursor);
    StyleTable::apply(m_adwareSubmitButton, localized("Submit suspected Adware"),
        StyleTable::label(LabelStyle::ButtonTitleWithFont).withFont(FontMapping::font(QStringLiteral("Helvetica Neue Thin"), 13)));
    connect(m_adwareSubmitButton, &QAbstractButton::clicked, this, &SelectFilleViewController::onAdWareSubmit);
    // Where no mail program answers the button, the address to write to.
    m_adwareNote = new QLabel(m_adwareView);
    m_adwareNote->setObjectName(QStringLiteral("adwareNote"));
    m_adwareNote->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_adwareNote->hide();
    m_adwareView->hide();

    m_resultView = new RoundedPanel(m_dragView, QColor(53, 53, 59), QColor());
    m_resultView->setObjectName(QStringLiteral("resultView"));
    m_sizeText = new QLabel(m_resultView);
    m_sizeText->setObjectName(QStringLiteral("sizeText"));
    m_sizeText2 = new QLabel(m_resultView);
    m_sizeText2->setObjectName(QStringLiteral("sizeText2"));
    m_detailButton = textButton(m_resultView, QStringLiteral("detailButton"), localized("DETAIL"), buttonFont);
    connect(m_detailButton, &QAbstractButton::clicked, this, &SelectFilleViewController::ondetail);
    m_detailText = new QLabel(m_resultView);
    m_detailText->setObjectName(QStringLiteral("detailText"));
    // Fills in the default hint. An empty note does not show the label, so its visibility is left
    // to endScan().
    setResultNote(QString());
    m_resultView->hide();

    m_bounceView = new BounceView(this);
    m_bounceView->setObjectName(QStringLiteral("bounceView"));
    m_bounceView->hide();

    // These two calls come last because they reach into the drop target, the hint label, the
    // scroll area, the line and the lower bar, all of which must exist by now.
    setSupportFile(false);
    tableViewReloadData(false);
}

SelectFilleViewController::~SelectFilleViewController()
{
    // The list is the owner's; the page only forgets it and never deletes it.
    m_datas = nullptr;
}

void SelectFilleViewController::setDatas(QStringList *datas)
{
    // The pointer is borrowed, so the list must outlive its use here. Setting it redraws the rows,
    // but neither saves the list nor calls the delegate.
    m_datas = datas;
    tableViewReloadData(false);
}

void SelectFilleViewController::setTitleStr(const QString &title)
{
    // Kept apart from the label, since startScan() may put another title there; endScan() and
    // resetFrame() restore this one.
    m_titleStr = title;
    setTitle(m_titleView, title, titleInk());
}

void SelectFilleViewController::setDetailStr(const QString &detail)
{
    // The label may show scan texts for a while; this copy is what resetFrame() and onRestart() go
    // back to, and endScan() too when no completed text was set.
    m_detailStr = detail;
    setSubtitle(m_detailView, detail, LabelStyle::KernString2, subtitleInk());
}

void SelectFilleViewController::setIcon(const QPixmap &icon)
{
    m_imageView->setImage(icon);
}

void SelectFilleViewController::setSupportFile(bool supportFile)
{
    m_supportFile = supportFile;
    // The drop target needs the same rule as the open panel, which reads m_supportFile in
    // addFile(), or files could enter by one way and not by the other.
    m_dragView->setSupportFile(supportFile);
    TextFieldAddation::setKernString2(m_addFileText,
        supportFile ? localized("Please add the file or folder you want to dispose")
                    : localized("Please add the folders you want to scan"));
    inkHints();
}

void SelectFilleViewController::setDarkPage(bool dark)
{
    m_darkPage = dark;
    // The texts are taken from the labels, not from m_titleStr and m_detailStr, so a change of
    // page colour during a scan keeps the scanning texts.
    setTitle(m_titleView, m_titleView->text(), titleInk());
    setSubtitle(m_detailView, m_detailView->text(), LabelStyle::KernString2, subtitleInk());
    inkHints();
    if (m_folderVC)
        m_folderVC->setAddTextColor(titleInk());
}

QColor SelectFilleViewController::titleInk() const
{
    return m_darkPage ? QColor(236, 236, 240) : QColor(40, 40, 46);
}

QColor SelectFilleViewController::subtitleInk() const
{
    return m_darkPage ? QColor(190, 190, 200) : QColor(88, 88, 98);
}

void SelectFilleViewController::inkHints()
{
    // Drawn on the page itself, not on the white list.
    for (QLabel *label : {m_addFileText, m_pathLabel}) {
        QPalette palette = label->palette();
        // The disabled group is left out, so a disabled label keeps its own colour.
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            palette.setColor(group, QPalette::WindowText, subtitleInk());
        label->setPalette(palette);
    }
}

void SelectFilleViewController::setFolderChoice(bool folderChoice)
{
    m_folderChoice = folderChoice;
    m_scrollView->setVisible(folderChoice);
    m_downView->setVisible(folderChoice);
    // The add and clear buttons depend on both the folder choice and the mode, so they are worked
    // out again here; a choice made during a scan leaves them hidden.
    setEditingControlsShown(m_mode == 0);
}

void SelectFilleViewController::setNoSupportDrag(bool noSupportDrag)
{
    m_noSupportDrag = noSupportDrag;
    applyRole();
}

void SelectFilleViewController::setAdware(bool adware)
{
    m_adware = adware;
    applyRole();
}

void SelectFilleViewController::applyRole()
{
    m_dragView->setTargetEnabled(!m_noSupportDrag);
    // Three outcomes: with dragging allowed the default area is used and m_adware has no effect;
    // without it the adware area is used if m_adware is set; otherwise m_scanView is null. Code
    // that uses m_scanView therefore has to test it first.
    if (!m_noSupportDrag) {
        m_scanView = m_myScanView;
        m_myScanView->show();
        m_adwareView->hide();
        return;
    }
    m_myScanView->hide();
    m_scanView = m_adware ? m_adwareView : nullptr;
    m_adwareView->setVisible(m_adware);
}

QString SelectFilleViewController::supportAddress()
{
    return WebHost::supportAddress();
}

// ---- Layout -------------------------------------------------------------

QRect SelectFilleViewController::frameRect() const
{
    // The page grows by 44 for each entry up to a limit: one entry gives 259, four give 391, and
    // five would give 435 but are held to 420. It is then centred vertically in its parent: with
    // two entries in a parent 600 high, the height is 303 and the top is 300 - 151 = 149.
    const int n = entryCount();
    // Without entries the list part holds the drop ring whole, clear of
    // the band below it (where the last result stays).
    const int h = n > 0 ? qMin(215 + 44 * n, 420) : 239;
    const int hostHeight = parentWidget() ? parentWidget()->height() : h;
    return QRect(x(), hostHeight / 2 - h / 2, width(), h);
}

void SelectFilleViewController::resetFrame()
{
    setTitle(m_titleView, m_titleStr, titleInk());
    setSubtitle(m_detailView, m_detailStr, LabelStyle::ShadowsTitle2, subtitleInk());
    // A changed size reaches the parts through resizeEvent(). tableViewReloadData() leaves the
    // page's own height alone, so this has to be called for the page to grow or shrink with the
    // list.
    setGeometry(frameRect());
    m_frameImageView->setVisible(entryCount() > 0);
}

QRect SelectFilleViewController::downViewFrame() const
{
    // The lower bar follows the last visible row with a gap of 7. Two entries put it at 80 + 7 =
    // 87 below the scroll area's top; three or more put it at 127, where it stays while the list
    // scrolls.
    const int rows = qMin(entryCount() * rowHeight, visibleRows * rowHeight);
    return QRect(0, m_scrollView->y() + rows + 7, m_fileSelectView->width(), 30);
}

void SelectFilleViewController::resizeEvent(QResizeEvent *)
{
    layoutParts();
}

void SelectFilleViewController::layoutParts()
{
    const int w = width();
    const int h = height();
    m_dragView->setGeometry(rect());
    m_bounceView->setGeometry(rect());
    m_imageView->setGeometry(margin, 12, 48, 48);
    m_titleView->setGeometry(84, 8, w - 84 - margin, 32);
    // A long description takes a second line, down to the list.
    m_detailView->setGeometry(84, 40, w - 84 - margin, headerHeight - 42);

    // The height is held at 0 or more, for a page still smaller than the header and the band
    // together.
    const QRect listPart(margin, headerHeight, w - 2 * margin, qMax(0, h - headerHeight - bandHeight));
    m_fileSelectView->setGeometry(listPart);
    m_dragAnimiView->setGeometry(listPart);
    if (m_folderVC)
        m_folderVC->setGeometry(m_dragAnimiView->rect());
    // The white frame reaches 8 past the list on either side and ends just below the lower bar, so
    // its height follows the number of entries, not the height of the list part.
    m_frameImageView->setGeometry(listPart.x() - 8, listPart.y() - 6, listPart.width() + 16, downViewFrame().bottom() + 14);

    const int listWidth = listPart.width();
    m_scrollView->setGeometry(0, 0, listWidth, visibleRows * rowHeight);
    // The viewport's width is used, not the scroll area's, so that rows end where the visible area
    // does.
    m_tableView->resize(m_scrollView->viewport()->width(), entryCount() * rowHeight);
    for (SelectFilleCell *cell : std::as_const(m_cells))
        cell->resize(m_tableView->width(), rowHeight);
    const QRect down = downViewFrame();
    m_downView->setGeometry(down);
    m_lineView->setGeometry(0, down.y() - 5, listWidth, 1);
    m_pathLabel->setGeometry(0, down.y(), listWidth, 22);
    // The buttons are placed from the right, each at the width its title asked for, and the hint
    // text gets whatever remains to their left.
    const int clearX = listWidth - m_selectListButton->width();
    const int addX = clearX - 10 - m_addButton->width();
    m_addFileText->setGeometry(0, 0, addX - 10, 30);
    m_addButton->setGeometry(addX, 2, m_addButton->width(), 26);
    m_selectListButton->setGeometry(clearX, 2, m_selectListButton->width(), 26);

    const QRect band(margin, h - bandHeight + 2, w - 2 * margin, bandHeight - 6);
    m_myScanView->setGeometry(band);
    m_adwareView->setGeometry(band);
    // As wide as its title needs, in every language.
    const int submitWidth = qMin(band.width(), qMax(200, m_adwareSubmitButton->sizeHint().width() + 16));
    // Raised to give a note under it a whole line.
    const int submitY = m_adwareNote->isHidden() ? 10 : 2;
    m_adwareSubmitButton->setGeometry((band.width() - submitWidth) / 2, submitY, submitWidth, 30);
    m_adwareNote->setGeometry(0, submitY + 31, band.width(), band.height() - submitY - 31);
    m_resultView->setGeometry(band);
    const int inset = 12;
    m_sizeText->setGeometry(inset, 2, 180, 34);
    // This text fills the space between the size, which is fixed at 180, and the detail button; a
    // wider button title in some language narrows it.
    m_sizeText2->setGeometry(inset + 180, 2, band.width() - 2 * inset - 180 - 10 - m_detailButton->width(), 34);
    m_detailButton->setGeometry(band.width() - inset - m_detailButton->width(), 6, m_detailButton->width(), 26);
    m_detailText->setGeometry(inset, 36, band.width() - 2 * inset, 14);
}

// ---- The list -----------------------------------------------------------

void SelectFilleViewController::rebuildCells()
{
    const int n = entryCount();
    // Cells are kept and refilled instead of being made anew: after a rebuild, cell k shows entry
    // k. Removing the first of three entries moves the other two into cells 0 and 1 and drops the
    // last cell.
    while (m_cells.size() > n)
        delete m_cells.takeLast();
    while (m_cells.size() < n) {
        auto *cell = new SelectFilleCell(this, m_tableView);
        m_cells.append(cell);
    }
    m_tableView->resize(m_scrollView->viewport()->width(), n * rowHeight);
    for (int row = 0; row < n; ++row) {
        SelectFilleCell *cell = m_cells.at(row);
        cell->setGeometry(0, row * rowHeight, m_tableView->width(), rowHeight);
        cell->setEntry(row, m_datas->at(row));
        cell->setMode(m_mode);
        // A reused cell may still show the reveal button of the entry it held before, so each row
        // starts without it.
        cell->setRevealShown(false);
        cell->show();
    }
}

void SelectFilleViewController::tableViewReloadData(bool animate)
{
    const int n = entryCount();
    m_scrollView->setEnable(n > 2);
    m_lineView->setVisible(n > 0);
    const QRect down = downViewFrame();
    // On a hidden page the move would not be seen, so the bar is placed at once. The animation has
    // no start value and therefore sets out from the bar's present position.
    if (animate && isVisible()) {
        auto *move = new QPropertyAnimation(m_downView, "pos", m_downView);
        move->setDuration(200);
        move->setEndValue(down.topLeft());
        move->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        m_downView->setGeometry(down);
    }
    // The line and the path label jump to their new places; only the lower bar slides.
    m_lineView->setGeometry(0, down.y() - 5, m_fileSelectView->width(), 1);
    m_pathLabel->setGeometry(0, down.y(), m_fileSelectView->width(), 22);
    rebuildCells();
}

bool SelectFilleViewController::wheelScrollEnabled() const
{
    return m_scrollView->enable();
}

void SelectFilleViewController::save()
{
    // A page without a key keeps its list in memory only. An emptied list is still written,
    // replacing the entries stored before.
    if (m_saveKey.isEmpty() || !m_datas)
        return;
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setValue(m_saveKey, *m_datas);
    defaults.synchronize();
}

void SelectFilleViewController::sendUpdateFile()
{
    if (m_delegate)
        m_delegate->updateFile(entryCount() > 0);
}

void SelectFilleViewController::showListPart()
{
    // With the list on view and no drop area there is nothing to swap. isVisible() is also false
    // while the whole page is off screen, so the steps below must bear being repeated.
    if (m_fileSelectView->isVisible() && !m_folderVC)
        return;
    OpacityEffect::setOpacity(m_fileSelectView, 1.0);
    m_fileSelectView->show();
    if (m_folderVC) {
        m_folderVC->stopAnimi();
        // Deleted later, not at once, because the page is the drop area's delegate and may be in
        // the middle of a call from it. Clearing m_folderVC tells a running fade that the list is
        // back.
        m_folderVC->deleteLater();
        m_folderVC->hide();
        m_folderVC = nullptr;
    }
    m_dragAnimiView->hide();
}

void SelectFilleViewController::addEntries(const QStringList &paths, bool fromPanel)
{
    // Only the data changes here; callers must reload the rows and tell the delegate afterwards.
    // Each path is appended before the next is checked, so A, B, A adds A and B once.
    if (!m_datas)
        return;
    for (const QString &path : paths) {
        bool listed = false;
        for (const QString &stored : std::as_const(*m_datas)) {
            // Paths from the open panel are compared with the converted form of the stored ones,
            // and dragged paths with the stored text as it is. Either way the match is exact, so
            // another spelling of the same folder counts as a new entry.
            if ((fromPanel ? CommonFunction::switchStandboxPath(stored) : stored) == path) {
                listed = true;
                break;
            }
        }
        if (listed)
            continue;
        showListPart();
        m_datas->append(path);
        // Stored after each new entry, so paths already listed cause no write.
        save();
    }
}

void SelectFilleViewController::addFile()
{
    SoundPlayer::player().playLittleButtonSound();
    OpenPanelOptions options;
    options.canChooseFiles = m_supportFile;
    options.canChooseDirectories = true;
    options.allowsMultipleSelection = true;
    options.prompt = localized("Add");
    options.directory = m_isVir ? QStringLiteral("/") : FileManagerAddation::homePath();
    const QStringList chosen = OpenPanel::run(window(), options);
    // An empty choice, as after a cancel, leaves the list and the delegate untouched.
    if (chosen.isEmpty())
        return;
    addEntries(chosen, true);
    // The entries are in the list at once, but rows and delegate follow half a second later. Until
    // then the list can be longer than m_cells, so a row number valid for one may not be valid for
    // the other. With the page as context, the timer is dropped if the page is destroyed first.
    QTimer::singleShot(500, this, [this] {
        tableViewReloadData(false);
        sendUpdateFile();
    });
}

void SelectFilleViewController::addFileFromDrag(const QStringList &paths)
{
    // Qt sends no leave event after a drop, so the overlay shown by enter() is hidden here as well
    // as in exit().
    m_bounceView->hide();
    addEntries(paths, false);
    // Runs even if every path was already listed; the delegate is then told the same state again.
    tableViewReloadData(true);
    sendUpdateFile();
}

void SelectFilleViewController::addPaths(const QStringList &paths)
{
    addFileFromDrag(paths);
}

void SelectFilleViewController::enter()
{
    m_bounceView->show();
    // The overlay covers the whole page, so it has to stand above the drop target and everything
    // on it.
    m_bounceView->raise();
}

void SelectFilleViewController::exit()
{
    m_bounceView->hide();
}

void SelectFilleViewController::onClean(int row)
{
    SoundPlayer::player().playLittleButtonSound();
    // The row number comes from a cell and is checked against the list before use, as the two can
    // differ for a moment after addFile().
    if (!m_datas || row < 0 || row >= m_datas->size())
        return;
    // Rows below the removed one move up, so a remembered hover row would point at another entry.
    m_currentRow = -1;
    // The removed row slides out to the right as a picture, while the list
    // below is already the new one.
    if (SelectFilleCell *cell = m_cells.value(row); cell && isVisible()) {
        auto *ghost = new QLabel(m_tableView);
        // The picture must be taken before the rebuild, which gives this cell the next entry's
        // content.
        ghost->setPixmap(cell->grab());
        ghost->setGeometry(cell->geometry());
        ghost->show();
        auto *slide = new QPropertyAnimation(ghost, "pos", ghost);
        slide->setDuration(200);
        slide->setEndValue(QPoint(m_tableView->width(), ghost->y()));
        connect(slide, &QAbstractAnimation::finished, ghost, &QObject::deleteLater);
        slide->start(QAbstractAnimation::DeleteWhenStopped);
    }
    m_datas->removeAt(row);
    save();
    rebuildCells();
    // The wait equals the length of the slide, so the lower bar moves up only once the picture has
    // left.
    QTimer::singleShot(200, this, [this] { tableViewReloadData(true); });
    sendUpdateFile();
}

void SelectFilleViewController::onAllClean()
{
    SoundPlayer::player().playLittleButtonSound();
    if (!m_datas)
        return;
    m_currentRow = -1;
    m_datas->clear();
    save();
    tableViewReloadData(true);
    sendUpdateFile();

    // A drop area left from an earlier clearing is used again; showListPart() removes it when an
    // entry is added.
    if (!m_folderVC) {
        m_folderVC = new HomeFloderViewController(m_dragAnimiView);
        m_folderVC->setFolder(true);
        m_folderVC->setAddTextColor(titleInk());
        m_folderVC->setSupportFile(m_supportFile);
        m_folderVC->setDelegate(this);
        m_folderVC->setGeometry(m_dragAnimiView->rect());
        m_folderVC->show();
    }
    OpacityEffect *hostOpacity = OpacityEffect::of(m_dragAnimiView);
    // Set to transparent before it is shown, so the drop area does not flash at full strength
    // before the fade.
    hostOpacity->setOpacity(0.0);
    m_dragAnimiView->show();
    OpacityEffect *listOpacity = OpacityEffect::of(m_fileSelectView);

    // Drop area and list cross-fade together for 400 ms. Neither has a start value, so the list
    // fades from whatever opacity it has at that time.
    auto *group = new QParallelAnimationGroup(this);
    auto *fadeIn = new QPropertyAnimation(hostOpacity, "opacity", group);
    fadeIn->setDuration(400);
    fadeIn->setEasingCurve(QEasingCurve::InOutQuad);
    fadeIn->setEndValue(1.0);
    auto *fadeOut = new QPropertyAnimation(listOpacity, "opacity", group);
    fadeOut->setDuration(400);
    fadeOut->setEasingCurve(QEasingCurve::InOutQuad);
    fadeOut->setEndValue(0.0);
    group->addAnimation(fadeIn);
    group->addAnimation(fadeOut);
    connect(group, &QAbstractAnimation::finished, this, [this] {
        // An entry added during the fade brought the list back; leave it shown.
        if (m_folderVC)
            m_fileSelectView->hide();
        // The drop area carries effects of its own, which stay off while it has one.
        OpacityEffect::setOpacity(m_dragAnimiView, 1.0);
    });
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void SelectFilleViewController::onFinder(int row)
{
    SoundPlayer::player().playLittleButtonSound();
    if (!m_datas || row < 0 || row >= m_datas->size())
        return;
    // The stored path is converted to the same form the row displays before it is revealed.
    Workspace::revealPath(CommonFunction::switchStandboxPath(m_datas->at(row)));
    if (SelectFilleCell *cell = m_cells.value(row))
        cell->setRevealShown(false);
}

void SelectFilleViewController::ondetail()
{
    if (m_delegate)
        m_delegate->enterDetailViewForScan();
}

void SelectFilleViewController::onAdWareSubmit()
{
    // Where nothing here writes mail, the page says so and gives the address to copy.
    const QUrl mail(QStringLiteral("mailto:%1?subject=Submit%20adware%20name%20for%20us").arg(supportAddress()), QUrl::StrictMode);
    // The text passed to the callback goes into the note, while the returned value decides whether
    // the note is seen. In the address above, arg() replaces only the lowest-numbered marker, %1,
    // so each %20 stays an encoded space; a second arg() would consume them.
    const bool opened = MailLink::open(mail, [this](const QString &text) {
        StyleTable::apply(m_adwareNote, text,
            StyleTable::label(LabelStyle::KernStringWithCenterColor).withFont(FontMapping::systemFont(11)).withColor(subtitleInk()));
    });
    m_adwareNote->setVisible(!opened);
    // The button's place depends on whether the note is hidden, so the layout must follow the
    // change of visibility.
    layoutParts();
}

// ---- Hover ---------------------------------------------------------------

void SelectFilleViewController::enterCell(CustomTableCellView *view)
{
    auto *cell = qobject_cast<SelectFilleCell *>(view);
    // Hovering has no effect during a scan, when the spinner takes the reveal button's place.
    if (!cell || m_mode != 0)
        return;
    // At most one row should offer the button, so the previous row gives it up first. value()
    // returns null for a row of -1 or one that no longer exists.
    if (SelectFilleCell *previous = m_cells.value(m_currentRow); previous && previous != cell)
        previous->setRevealShown(false);
    cell->setRevealShown(true);
    m_currentRow = cell->row();
}

void SelectFilleViewController::exitCell(CustomTableCellView *view)
{
    auto *cell = qobject_cast<SelectFilleCell *>(view);
    if (!cell)
        return;
    cell->setRevealShown(false);
    m_currentRow = -1;
}

void SelectFilleViewController::hideRevealOfCurrentRow()
{
    // m_currentRow is kept, so the next row entered still knows which one came before.
    if (SelectFilleCell *cell = m_cells.value(m_currentRow))
        cell->setRevealShown(false);
}

// ---- Scan states ---------------------------------------------------------

void SelectFilleViewController::setEditingControlsShown(bool shown)
{
    // Dropping needs both editing mode and a page that supports it; showing the controls again
    // must not turn it on for a page set up without it.
    m_dragView->setTargetEnabled(shown && !m_noSupportDrag);
    m_addButton->setVisible(shown && m_folderChoice);
    m_selectListButton->setVisible(shown && m_folderChoice);
    m_addFileText->setVisible(shown && m_folderChoice);
    // The path label takes the lower bar's place, so the two alternate: hint and buttons while
    // editing, the label while scanning.
    m_pathLabel->setVisible(!shown);
}

void SelectFilleViewController::startScan()
{
    m_mode = 1;
    setEditingControlsShown(false);
    m_bounceView->hide();
    // Hands the new mode to the rows, which start their spinners and hide the reveal buttons;
    // m_mode has to be set before this.
    rebuildCells();
    // A sweeper page uses its own title and line even if a scanning text was set. Without either,
    // the page keeps its present texts.
    if (m_sweeper) {
        setTitle(m_titleView, localized("Scanning..."), titleInk());
        setSubtitle(
            m_detailView, localized("It may take a while, but it's gonna be worth your while"), LabelStyle::KernString2, subtitleInk());
    } else if (!m_scanningText.isEmpty()) {
        setSubtitle(m_detailView, m_scanningText, LabelStyle::KernString2, subtitleInk());
    }
}

void SelectFilleViewController::setScanTexts(const QString &scanning, const QString &completed, const QString &review)
{
    m_scanningText = scanning;
    m_completedText = completed;
    m_reviewText = review;
    // Refreshes the default hint with the new text. A note set by the owner is left alone, since
    // this call would replace it.
    if (!m_hasNote)
        setResultNote(QString());
}

void SelectFilleViewController::endScan()
{
    m_mode = 0;
    setTitle(m_titleView, m_titleStr, titleInk());
    // The completed text, where one was set, stays until onRestart() or resetFrame() brings the
    // description back.
    setSubtitle(m_detailView, m_completedText.isEmpty() ? m_detailStr : m_completedText, LabelStyle::KernString2, subtitleInk());
    setEditingControlsShown(true);
    rebuildCells();
    // Hiding the scan area is also what hasScan() reads as a finished scan. A page without one
    // shows its result but reports no scan.
    if (m_scanView)
        m_scanView->hide();
    m_resultView->show();
}

void SelectFilleViewController::endScan(qint64 size, const QString &des)
{
    endScan();
    // Decided after the plain endScan(), which shows the whole band. A size of 0 has no details to
    // open, so the button and the default hint go, but a note still shows.
    m_detailButton->setVisible(size != 0);
    m_detailText->setVisible(size != 0 || m_hasNote);
    setResultTexts(size, des);
}

void SelectFilleViewController::setResultNote(const QString &note)
{
    // Set first because colour, text and visibility below all depend on it. The text is the note
    // if there is one, then the owner's review text, then the built-in hint.
    m_hasNote = !note.isEmpty();
    const TextStyle style = StyleTable::label(LabelStyle::KernStringWithCenterColor)
                                .withFont(FontMapping::systemFont(10))
                                .withColor(m_hasNote ? QColor(240, 176, 96) : QColor(202, 202, 202));
    StyleTable::apply(m_detailText,
        m_hasNote ? note
            : m_reviewText.isEmpty()
            ? localized("Please check the scan results, select and delete the files are not needed manually from the list.")
            : m_reviewText,
        style);
    // With an empty note this also clears the tooltip an earlier note left.
    m_detailText->setToolTip(note);
    if (m_hasNote)
        m_detailText->show();
}

void SelectFilleViewController::updateSize(qint64 size, const QString &des)
{
    // Replaces the two texts only; the detail button and the hint stay as the last endScan() left
    // them.
    setResultTexts(size, des);
}

void SelectFilleViewController::setResultTexts(qint64 size, const QString &des)
{
    const TextStyle sizeStyle = TextStyle()
                                    .withAlignment(Qt::AlignLeft | Qt::AlignVCenter)
                                    .withFont(FontMapping::font(QStringLiteral("Helvetica Neue UltraLight"), 28))
                                    .withKern(2)
                                    .withColor(QColor(228, 228, 228));
    StyleTable::apply(
        m_sizeText, CommonFunction::getSizeString4(size) + QLatin1Char(' ') + CommonFunction::getSizeString5(size), sizeStyle);
    const TextStyle desStyle = TextStyle()
                                   .withAlignment(Qt::AlignCenter)
                                   .withFont(FontMapping::font(QStringLiteral("Helvetica Neue UltraLight"), 14))
                                   .withKern(1)
                                   .withColor(QColor(202, 202, 202));
    StyleTable::apply(m_sizeText2, des, desStyle);
}

void SelectFilleViewController::onRestart()
{
    // Undoes the swap made by endScan(), after which hasScan() is false again. The list and the
    // mode are not touched.
    if (m_scanView)
        m_scanView->show();
    m_resultView->hide();
    setSubtitle(m_detailView, m_detailStr, LabelStyle::KernString2, subtitleInk());
}

void SelectFilleViewController::cleanAllData()
{
    m_mode = 0;
    m_dragView->setTargetEnabled(!m_noSupportDrag);
    // Unlike onAllClean(), this brings up no drop area and does not call the delegate, so an owner
    // calling it has to update its own state.
    if (m_datas)
        m_datas->clear();
    save();
    tableViewReloadData(true);
    m_pathLabel->hide();
}

void SelectFilleViewController::reloadData()
{
    // For a list changed from outside: the page goes back to editing and redraws the rows without
    // animation, and the list is neither saved nor reported.
    m_mode = 0;
    m_dragView->setTargetEnabled(!m_noSupportDrag);
    m_addButton->setVisible(m_folderChoice);
    m_selectListButton->setVisible(m_folderChoice);
    tableViewReloadData(false);
}

bool SelectFilleViewController::hasScan() const
{
    // isHidden() is true only for an area hidden on purpose. Testing isVisible() instead would
    // report a scan whenever the page was off screen.
    return m_scanView && m_scanView->isHidden();
}

void SelectFilleViewController::startAnimi()
{
    // Only the drop area left by clearing the list is animated; without one there is nothing to
    // start.
    if (m_folderVC)
        m_folderVC->startAnimi();
}

void SelectFilleViewController::stopAnimi()
{
    if (m_folderVC)
        m_folderVC->stopAnimi();
}
