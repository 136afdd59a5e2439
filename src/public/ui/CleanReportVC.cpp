/*
 * Runs a clean on screen: it observes its own tracker and turns the callbacks into changes of the
 * list, the spinner, the module header and the scroll position. The first show starts the tracker,
 * once only, so the lines should be set by then. While it runs, currentLineChanged() moves header
 * and spinner along and scrollOneRow() moves the list. At the end pollingEnded() stops the
 * animations, reportEnded() gives the user a scroll bar and cleanCompleted() sets the final title.
 */
#include "public/ui/CleanReportVC.h"

#include "public/CleanReportDelegate.h"
#include "public/LanguageSetting.h"
#include "public/ui/CleanReportListView.h"
#include "public/ui/FontMapping.h"
#include "public/ui/ImageAnimiView.h"
#include "public/ui/NamedImage.h"
#include "public/ui/TextFieldAddation.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <functional>

namespace {

constexpr int waitFrameInterval = 200;
constexpr int scrollDuration = 100;
constexpr int moduleIconSize = 32;

const QColor screenColor(246, 246, 249);
const QColor titleColor(46, 46, 52);
const QColor moduleColor(88, 88, 98);
const QColor separatorColor(222, 222, 228);

// The styles set kern but no face: give the text the screen's face and colour
// while keeping the style's letter spacing.
void dress(QLabel *label, const QFont &face, const QColor &color)
{
    QFont font = face;
    // Read from the label before setFont() below replaces its font, so dress() has to run after
    // the style was applied.
    font.setLetterSpacing(QFont::AbsoluteSpacing, label->font().letterSpacing());
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    label->setPalette(palette);
}

QFont titleFont()
{
    return FontMapping::font(QStringLiteral("Helvetica Neue Light"), 24);
}

QFont moduleFont()
{
    return FontMapping::font(QStringLiteral("Helvetica Neue"), 14);
}

// Calls back whenever the watched widget is resized.
class ResizeWatch : public QObject
{
public:
    ResizeWatch(QObject *parent, std::function<void()> resized)
        : QObject(parent)
        , m_resized(std::move(resized))
    { }

protected:
    // Only listens: the base class result lets the event go on to the watched widget, whose
    // geometry is already the new one here.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            m_resized();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_resized;
};

} // namespace

// The spinner is a child of the list, not of this screen, so it scrolls with the rows and is
// placed in the list's coordinates.
CleanReportVC::CleanReportVC(QWidget *parent, RunLoopClock &clock)
    : QWidget(parent)
    , m_clock(clock)
    , m_tracker(clock)
    , m_titleLabel(new QLabel(this))
    , m_moduleImage(new QLabel(this))
    , m_moduleName(new QLabel(this))
    , m_lineView(new QWidget(this))
    , m_scrollView(new QScrollArea(this))
    , m_listView(new CleanReportListView(m_tracker, m_scrollView))
    , m_animiView(new ImageAnimiView(m_listView))
    , m_scrollAnimation(new QVariantAnimation(this))
{
    m_tracker.setObserver(this);

    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, screenColor);
    setPalette(palette);

    m_moduleImage->setFixedSize(moduleIconSize, moduleIconSize);
    m_moduleImage->setScaledContents(true);

    m_lineView->setFixedHeight(1);
    m_lineView->setAutoFillBackground(true);
    QPalette linePalette = m_lineView->palette();
    linePalette.setColor(QPalette::Window, separatorColor);
    m_lineView->setPalette(linePalette);

    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setWidgetResizable(true);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list follows the current row by itself until the clean has ended.
    m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Viewport and list paint no background, so the screen's own colour shows through behind the
    // rows.
    m_scrollView->viewport()->setAutoFillBackground(false);
    m_scrollView->setWidget(m_listView);
    m_listView->setAutoFillBackground(false);

    m_animiView->setFixedSize(CleanReportListView::statusSize, CleanReportListView::statusSize);
    m_animiView->hide();
    // The list takes its width from the scroll area once laid out, after the
    // spinner was first placed: it follows to the status column.
    m_listView->installEventFilter(new ResizeWatch(this, [this] {
        // Before the start the spinner is hidden and there is no current row to follow.
        if (m_started)
            placeSpinner();
    }));

    m_scrollAnimation->setDuration(scrollDuration);
    m_scrollAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    // Each animation value goes to the scroll bar, which keeps it within its range when the target
    // lies beyond the end.
    connect(m_scrollAnimation, &QVariantAnimation::valueChanged, this,
        [this](const QVariant &value) { m_scrollView->verticalScrollBar()->setValue(value.toInt()); });

    auto *moduleRow = new QHBoxLayout;
    moduleRow->setSpacing(10);
    moduleRow->addWidget(m_moduleImage);
    moduleRow->addWidget(m_moduleName, 1);

    auto *column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->addWidget(m_titleLabel);
    column->addSpacing(14);
    column->addLayout(moduleRow);
    column->addSpacing(12);
    column->addWidget(m_lineView);
    column->addWidget(m_scrollView, 1);
    // Comes after the column layout is created, because it sets the margins on layout().
    applyLayout();

    setTitle(QStringLiteral("CLEANING..."));
}

CleanReportVC::~CleanReportVC()
{
    // The timer's callback uses this object, so it must not outlive it.
    if (m_waitTimer)
        m_clock.cancel(m_waitTimer);
    m_animiView->stopAnimi();
}

void CleanReportVC::setDatas(const CleanDataList &datas)
{
    // The tracker comes first: reload() takes the number of rows from it.
    m_tracker.setDatas(datas);
    m_listView->reload();
}

void CleanReportVC::setOnScan(bool onScan)
{
    m_onScan = onScan;
    applyLayout();
}

void CleanReportVC::applyLayout()
{
    // A tool page leaves wide margins around the list; the one-click page
    // embeds the screen in a narrow area of its own.
    if (m_onScan)
        layout()->setContentsMargins(16, 12, 16, 8);
    else
        layout()->setContentsMargins(106, 34, 106, 24);
}

QString CleanReportVC::title() const
{
    return m_titleLabel->text();
}

QString CleanReportVC::moduleNameText() const
{
    return m_moduleName->text();
}

void CleanReportVC::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    start();
}

void CleanReportVC::start()
{
    // A widget gets a show event each time it reappears, and the clean must not start again then.
    if (m_started)
        return;
    m_started = true;

    m_animiView->show();
    m_animiView->startAnimi();
    const CleanDataList lines = m_tracker.datas();
    if (!lines.isEmpty())
        showModule(*lines.first());
    m_listView->reload();
    // The first row carries the path label until currentLineChanged() moves it on.
    if (m_tracker.animPath())
        m_listView->setPathAnimiRow(0);
    placeSpinner();

    // Header, list and spinner are ready before this call, so callbacks made from it find them in
    // place.
    m_tracker.start();
    // Created before finish() is checked, so that pollingEnded() finds the timer and cancels it if
    // the work is already over.
    m_waitTimer = m_clock.repeat(waitFrameInterval, [this] { m_listView->advanceWaitFrame(); });
    // Shown only after the work had returned.
    if (m_tracker.finish())
        pollingEnded();
}

void CleanReportVC::showModule(const CleanData &line)
{
    // An empty icon or name leaves the previous one standing, so lines of one module need not
    // repeat them.
    if (!line.moduleIcon().isEmpty()) {
        m_moduleIcon = line.moduleIcon();
        m_moduleImage->setPixmap(NamedImage::pixmap(m_moduleIcon));
    }
    if (!line.moduleName().isEmpty()) {
        TextFieldAddation::setKernString2(m_moduleName, line.moduleName());
        dress(m_moduleName, moduleFont(), moduleColor);
    }
}

void CleanReportVC::placeSpinner()
{
    // With no lines or after the end there is no current row, so the spinner is hidden instead of
    // moved.
    if (m_tracker.datas().isEmpty() || m_tracker.finish()) {
        m_animiView->hide();
        return;
    }
    // The position is a snapshot: it has to be set again whenever the index or the list's width
    // changes.
    m_animiView->move(m_listView->statusRect(m_tracker.index()).topLeft());
    m_animiView->raise();
}

void CleanReportVC::currentLineChanged(qint64 previous, qint64 current)
{
    // The index must be that of an existing line. Both rows are repainted because the previous one
    // now gets its mark and the current one loses its waiting image.
    showModule(*m_tracker.datas().at(current));
    m_listView->updateRow(previous);
    m_listView->updateRow(current);
    if (m_tracker.animPath())
        m_listView->setPathAnimiRow(current);
    placeSpinner();
}

void CleanReportVC::scrollOneRow()
{
    QScrollBar *bar = m_scrollView->verticalScrollBar();
    const int from = bar->value();
    // A step that arrives during an animation adds to its target, not to the position reached, so
    // no row is lost: at 20 on the way to 48 the next target is 96. The movement still starts from
    // 20, without a jump.
    const int base = m_scrollAnimation->state() == QAbstractAnimation::Running ? m_scrollTarget : from;
    m_scrollTarget = base + CleanReportListView::rowHeight;
    m_scrollAnimation->stop();
    m_scrollAnimation->setStartValue(from);
    m_scrollAnimation->setEndValue(m_scrollTarget);
    m_scrollAnimation->start();
}

void CleanReportVC::showCleanPath(const QString &path)
{
    // The text appears in the row last given to setPathAnimiRow(), and setting it repaints that
    // row only.
    m_listView->setPathAnimiText(path);
}

void CleanReportVC::pollingEnded()
{
    if (m_waitTimer) {
        m_clock.cancel(m_waitTimer);
        // Zero means no timer, which keeps a second call and the destructor from cancelling it
        // again.
        m_waitTimer = 0;
    }
    m_animiView->stopAnimi();
    m_animiView->hide();
    m_listView->update();
}

void CleanReportVC::reportEnded()
{
    // Until now the bar was off because scrollOneRow() moved the list; from here on the user can
    // look through the rows.
    m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void CleanReportVC::clearCleanPath()
{
    // Empties the detail text but leaves the path label on its row.
    m_listView->setPathAnimiText(QString());
}

void CleanReportVC::cleanCompleted()
{
    // After a Stop the rows left show as not removed: the title says so too.
    setTitle(stop() ? QStringLiteral("Clean Stopped") : QStringLiteral("Clean Complete"));
}

void CleanReportVC::setTitle(const QString &englishText)
{
    // The English text is the lookup key for the translation. The style is applied first, since
    // dress() keeps the letter spacing it finds in the label.
    TextFieldAddation::setShadowsTitle(m_titleLabel, LanguageSetting::localizedString(englishText));
    dress(m_titleLabel, titleFont(), titleColor);
}
