/*
 * Builds the removal report as two pages in one layout, one visible at a time, and fills them from
 * a Source and from the removed objects set as datas. startClean drops the cached rows, reads them
 * again and shows them with spinners; endClean matches those cached rows against datas to name
 * what went, and asks the source what stayed. The result page holds a top and a bottom view, which
 * onTop and onButtom swap by m_isTop. The lists are scroll areas whose rows are deleted and built
 * again on each reload. The source is made on first use, so the mode has to be settled before
 * that.
 */
#include "uninstaller/ui/UninstallerReportViewController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

#include "platform/ui/Workspace.h"
#include "public/AttributedText.h"
#include "public/CommonFunction.h"
#include "public/LanguageSetting.h"
#include "public/StringAddition.h"
#include "public/ui/DisableScrollView.h"
#include "public/ui/ImageAnimiView.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ImageView.h"
#include "public/ui/IndexButton.h"
#include "public/ui/NamedImage.h"
#include "toolscreen/ToolScreenStyle.h"
#include "uninstaller/SearchApplications.h"
#include "uninstaller/UninstallCleanLines.h"
#include "uninstaller/ui/AppDetailFileViewController.h"

namespace {

QFont face(const char *name, qreal size)
{
    return ToolScreenStyle::face(QString::fromLatin1(name), size);
}

// The uninstaller's and the extensions page's lists.
class EngineSource : public UninstallerReportViewController::Source
{
public:
    // The engine is held as a plain pointer and is not owned, so it has to outlive this source.
    // The flag picks only which list cleanData reads; the left rows come from the same two calls
    // in both modes.
    EngineSource(SearchApplications *engine, bool extensions)
        : m_engine(engine)
        , m_extensions(extensions)
    { }

    QList<UninstallerReportViewController::CleaningRow> cleanData() const override
    {
        QList<UninstallerReportViewController::CleaningRow> rows;
        // The tokens are taken along with the name here, so that removedNames can later tell from
        // datas whether this item went, without asking the engine again.
        for (const AppItemPtr &item : m_extensions ? m_engine->cleanExtensionData() : m_engine->cleanData())
            rows.append({item->name(), item->image(), UninstallCleanLines::removalTokens(item)});
        return rows;
    }

    QList<UninstallerReportViewController::LeftRow> cannotObjs() const override
    {
        // What the Stop kept first, each once.
        QList<UninstallerReportViewController::LeftRow> rows;
        QStringList listed;
        // A path found in both lists gives one row, and the stopped one wins because it comes
        // first, with its own reason. For example, stopped rows A and B with left rows B and C
        // give A, B, C.
        for (const SubAppFileObjPtr &row : m_engine->stoppedRows() + m_engine->cannotObjs()) {
            if (!listed.contains(row->path()))
                rows.append({row->path(), row->name(), row->size(), row->icon(), row->whyStayed()});
            listed.append(row->path());
        }
        return rows;
    }

    void updateCannotObj() override { m_engine->updateCannotObj(); }

private:
    SearchApplications *m_engine;
    bool m_extensions;
};

// Makes an empty scrolling list. The returned widget is the parent for the rows; the scroll area
// and the layout come back through the pointers. The layout ends in a stretch that keeps the rows
// at the top, and clearList and the insertWidget calls count on it being the last entry.
QWidget *makeList(QWidget *parent, DisableScrollView **scroll, QVBoxLayout **layout)
{
    *scroll = new DisableScrollView(parent);
    (*scroll)->setFrameShape(QFrame::NoFrame);
    (*scroll)->setWidgetResizable(true);
    (*scroll)->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent because setWidget below hands it to the scroll area, which then owns
    // and deletes it.
    auto *list = new QWidget;
    ToolScreenStyle::fillBackground(list, QColor(53, 53, 59));
    *layout = new QVBoxLayout(list);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(0);
    (*layout)->addStretch();
    (*scroll)->setWidget(list);
    // The wheel scrolls whenever rows lie out of view, however the room came to be short.
    DisableScrollView *view = *scroll;
    // The range is known only once the layout has run, and it changes again with each resize, so
    // the wheel follows this signal. A maximum of 0 means that all rows fit.
    QObject::connect(view->verticalScrollBar(), &QScrollBar::rangeChanged, view, [view](int, int most) { view->setEnable(most > 0); });
    return list;
}

void clearList(QVBoxLayout *layout)
{
    // Stops at one entry to leave the trailing stretch in place. Rows are deleted at once rather
    // than later, so a search for child rows straight after a reload finds the new ones only. For
    // the same reason a reload must not run from a signal of a button inside a row, as it would
    // delete the sender.
    while (layout->count() > 1) {
        QLayoutItem *entry = layout->takeAt(0);
        if (QWidget *row = entry->widget())
            delete row;
        delete entry;
    }
}

// Up to `cap` of the list shows; where the page has less room the list takes
// what is there (one row at least) and scrolls to the rest.
void fitList(DisableScrollView *scroll, int rows, int rowHeight, int cap)
{
    // With rows of 42 and a cap of 168, 3 rows give a height between 42 and 126, and 6 rows (252)
    // one between 42 and 168. No rows give 0 for both, so an empty list takes no height.
    const int height = rows * rowHeight;
    scroll->setMinimumHeight(qMin(height, rowHeight));
    scroll->setMaximumHeight(qMin(height, cap));
    // Covers the case where the range does not change and so sends no signal; a later layout pass
    // corrects the value through rangeChanged.
    scroll->setEnable(scroll->verticalScrollBar()->maximum() > 0);
}

QLabel *label(QWidget *parent, const QString &text, LabelStyle style, const QFont &font, const QColor &color)
{
    QLabel *view = ToolScreenStyle::makeLabel(parent);
    ToolScreenStyle::label(view, text, style, font, color);
    return view;
}

QWidget *line(QWidget *parent)
{
    QWidget *rule = ToolScreenStyle::makeLine(parent, ToolScreenStyle::lineColor());
    rule->setFixedHeight(1);
    return rule;
}

} // namespace

std::shared_ptr<UninstallerReportViewController::Source> UninstallerReportViewController::engineSource(
    SearchApplications *engine, bool extensions)
{
    return std::make_shared<EngineSource>(engine, extensions);
}

UninstallerReportViewController::UninstallerReportViewController(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("UninstallerReportViewController"));
    ToolScreenStyle::fillBackground(this, QColor(53, 53, 59));
    // build has to come first: applyMode writes to the labels, the icon and the top button that
    // build creates. Neither asks for the source, so the mode can still be set after construction.
    build();
    applyMode();
}

QString UninstallerReportViewController::localized(const char *key) const
{
    return LanguageSetting::localizedString(QString::fromUtf8(key));
}

QString UninstallerReportViewController::noticeOf(bool stopped) const
{
    // After a Stop what stayed is not for want of permissions: each row's tip says why.
    return localized(stopped ? "The removal was stopped; these items stayed. Point at one to see why, or click the magnifying glass "
                               "button to reveal it."
                             : "Due to we not having system permissions. These items require your manual removal using the OS X "
                               "Finder. Click magnifying glass button to reveal them in Finder.");
}

void UninstallerReportViewController::setAdware(bool adware)
{
    m_adware = adware;
    applyMode();
}

void UninstallerReportViewController::setExtensions(bool extensions)
{
    m_extensions = extensions;
    applyMode();
}

// Makes the engine source on first use and keeps it. A later setExtensions changes the words but
// not a source already made. In adware mode nothing is made here, so the result is null until
// setSource was called; the callers treat null as empty lists.
std::shared_ptr<UninstallerReportViewController::Source> UninstallerReportViewController::source()
{
    if (!m_source && !m_adware)
        m_source = engineSource(
            m_extensions ? SearchApplications::shareSearchApplicationsForExtesion() : SearchApplications::shareSearchApplications(),
            m_extensions);
    return m_source;
}

void UninstallerReportViewController::build()
{
    // Both pages sit in this one layout, and hiding one gives its room to the other. The cleaning
    // page is the one visible until endClean.
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(40, 24, 40, 16);

    // The cleaning state.
    m_cleaningView = new QWidget(this);
    auto *cleaning = new QVBoxLayout(m_cleaningView);
    cleaning->setContentsMargins(0, 0, 0, 0);
    cleaning->setSpacing(14);
    auto *heading = new QHBoxLayout;
    m_imageView = new ImageView(m_cleaningView);
    m_imageView->setFixedSize(64, 64);
    heading->addWidget(m_imageView);
    m_cleaningText
        = label(m_cleaningView, QString(), LabelStyle::KernString, face("Helvetica Neue UltraLight", 24), ToolScreenStyle::titleColor());
    heading->addWidget(m_cleaningText, 1);
    cleaning->addLayout(heading);
    m_cleaningList = makeList(m_cleaningView, &m_scrollView2, &m_cleaningLayout);
    // The list may grow, but only up to the maximum fitList gives it; the stretch added last takes
    // the remaining height, so the content stays at the top of the page.
    cleaning->addWidget(m_scrollView2, 1);
    cleaning->addWidget(line(m_cleaningView));
    cleaning->addStretch();
    root->addWidget(m_cleaningView);

    // The result state.
    m_cleandView = new QWidget(this);
    auto *result = new QVBoxLayout(m_cleandView);
    result->setContentsMargins(0, 0, 0, 0);
    result->setSpacing(10);

    // Over both states: a stopped removal says so also when items stayed.
    m_noItemTitle = label(
        m_cleandView, localized("Clean Complete"), LabelStyle::KernString, face("Helvetica Neue Light", 20), ToolScreenStyle::titleColor());
    result->addWidget(m_noItemTitle);
    m_noItemView = new QWidget(m_cleandView);
    auto *noItem = new QVBoxLayout(m_noItemView);
    noItem->setContentsMargins(0, 0, 0, 0);
    auto *noItemSizes = new QHBoxLayout;
    m_noItemSize = ToolScreenStyle::makeLabel(m_noItemView);
    m_noItemSize->setObjectName(QStringLiteral("noItemSize"));
    m_noItemSize2 = ToolScreenStyle::makeLabel(m_noItemView);
    noItemSizes->addWidget(m_noItemSize);
    noItemSizes->addWidget(m_noItemSize2);
    noItemSizes->addStretch();
    noItem->addLayout(noItemSizes);
    result->addWidget(m_noItemView);

    m_itemView = new QWidget(m_cleandView);
    auto *item = new QVBoxLayout(m_itemView);
    item->setContentsMargins(0, 0, 0, 0);
    auto *sizes = new QHBoxLayout;
    m_reportSizeText = ToolScreenStyle::makeLabel(m_itemView);
    m_reportSizeText->setObjectName(QStringLiteral("reportSizeText"));
    m_reportSize2 = ToolScreenStyle::makeLabel(m_itemView);
    sizes->addWidget(m_reportSizeText);
    sizes->addWidget(m_reportSize2);
    sizes->addStretch();
    item->addLayout(sizes);
    m_reportCountText = ToolScreenStyle::makeLabel(m_itemView);
    m_reportCountText->setWordWrap(true);
    item->addWidget(m_reportCountText);
    m_reportLine1 = line(m_itemView);
    item->addWidget(m_reportLine1);
    result->addWidget(m_itemView);

    // The two pages and the buttons that switch them.
    auto *pages = new QHBoxLayout;
    // The two pages are switched by their titles, as links.
    const auto pageButton = [this](const QString &title, const char *name) {
        auto *button = new ImageButton(m_cleandView);
        button->setObjectName(QString::fromLatin1(name));
        button->setCursor(Qt::PointingHandCursor);
        ToolScreenStyle::button(
            button, title, ButtonStyle::TitleWithColorTextColor, face("Helvetica Neue", 12), ToolScreenStyle::accentColor());
        // The size is fixed from the title, with 8 pixels to spare, so it has to be worked out
        // again whenever the title changes, as applyMode does for the top button.
        button->setFixedSize(button->sizeHint().width() + 8, 28);
        return button;
    };
    m_topButton = pageButton(localized("Apps removed and related items"), "reportTopButton");
    connect(m_topButton, &QAbstractButton::clicked, this, &UninstallerReportViewController::onTop);
    m_bottomButton = pageButton(localized("Items required to be manually removed"), "reportBottomButton");
    connect(m_bottomButton, &QAbstractButton::clicked, this, &UninstallerReportViewController::onButtom);
    pages->addWidget(m_topButton);
    pages->addWidget(m_bottomButton);
    m_animiBottomView = new ImageView(m_cleandView);
    // The member is kept as a plain QWidget, hence the cast. It starts hidden; updateCanobj shows
    // it while items are left, and onButtom hides it once their page is opened.
    static_cast<ImageView *>(m_animiBottomView)->setImageNamed(QStringLiteral("check-problem"));
    m_animiBottomView->setFixedSize(16, 16);
    m_animiBottomView->hide();
    pages->addWidget(m_animiBottomView);
    pages->addStretch();
    result->addLayout(pages);

    m_topView = new QWidget(m_cleandView);
    auto *top = new QVBoxLayout(m_topView);
    top->setContentsMargins(0, 0, 0, 0);
    m_topText = label(m_topView, QString(), LabelStyle::ShadowsTitle, face("Helvetica Neue", 13), ToolScreenStyle::titleColor());
    top->addWidget(m_topText);
    m_topNoItem = label(m_topView, localized("No items were removed"), LabelStyle::ShadowsTitle2, face("Helvetica Neue", 12),
        ToolScreenStyle::secondaryColor());
    top->addWidget(m_topNoItem);
    m_removedList = makeList(m_topView, &m_removedScroll, &m_removedLayout);
    top->addWidget(m_removedScroll, 1);
    top->addStretch();
    result->addWidget(m_topView, 1);

    m_bottonView = new QWidget(m_cleandView);
    auto *bottom = new QVBoxLayout(m_bottonView);
    bottom->setContentsMargins(0, 0, 0, 0);
    m_bottomTitleText = label(m_bottonView, localized("Items required to be manually removed"), LabelStyle::ShadowsTitle,
        face("Helvetica Neue", 13), ToolScreenStyle::titleColor());
    bottom->addWidget(m_bottomTitleText);
    m_noticeText
        = label(m_bottonView, noticeOf(false), LabelStyle::ShadowsTitle2, face("Helvetica Neue", 11), ToolScreenStyle::secondaryColor());
    m_noticeText->setWordWrap(true);
    bottom->addWidget(m_noticeText);
    m_bottomNoItem = label(m_bottonView, localized("No items were removed"), LabelStyle::ShadowsTitle2, face("Helvetica Neue", 12),
        ToolScreenStyle::secondaryColor());
    m_bottomNoItem->hide();
    bottom->addWidget(m_bottomNoItem);
    m_leftList = makeList(m_bottonView, &m_scrollView3, &m_leftLayout);
    bottom->addWidget(m_scrollView3, 1);
    bottom->addStretch();
    // Hidden to match m_isTop, which starts as true. The two have to agree, since onTop and
    // onButtom decide by the flag and not by what is visible.
    m_bottonView->hide();
    result->addWidget(m_bottonView, 1);

    auto *back = new QHBoxLayout;
    back->addStretch();
    m_backButton = ToolScreenStyle::makeSecondaryButton(m_cleandView);
    ToolScreenStyle::secondaryTitle(
        m_backButton, localized("Detail"), ButtonStyle::ShadowsTitleWithCentre, face("Helvetica Neue Thin", 12));
    m_backButton->setObjectName(QStringLiteral("reportBackButton"));
    connect(m_backButton, &QAbstractButton::clicked, this, &UninstallerReportViewController::onBack);
    back->addWidget(m_backButton);
    result->addLayout(back);

    m_cleandView->hide();
    root->addWidget(m_cleandView, 1);
}

void UninstallerReportViewController::applyMode()
{
    if (CommonFunction::isJa())
        m_cleaningText->setFont(face("Helvetica Neue UltraLight", 24));
    // Adware is tested first here, for the icon and in source(), so it wins when both flags are
    // set.
    const char *text = m_adware ? "Cleaning adware files..." : (m_extensions ? "Uninstall extensions..." : "Uninstall applications...");
    ToolScreenStyle::label(m_cleaningText, localized(text), LabelStyle::KernString, m_cleaningText->font(), ToolScreenStyle::titleColor());
    m_imageView->setImageNamed(
        m_adware ? QStringLiteral("malware-icon") : (m_extensions ? QStringLiteral("extension-icon") : QStringLiteral("uninstall-icon")));
    // The extensions page words its report as the uninstaller does.
    const QString removed = localized(m_adware ? "Adware removed and related items" : "Apps removed and related items");
    m_topText->setText(removed);
    m_topButton->setText(removed);
    // The adware title differs in length from the one build measured, so without this the button
    // would keep the old width.
    m_topButton->setFixedSize(m_topButton->sizeHint().width() + 8, 28);
}

QList<UninstallerReportViewController::CleaningRow> UninstallerReportViewController::cleanData()
{
    // The rows are read once per removal and kept. endClean and removedNames therefore work on the
    // list as it stood when startClean read it, whatever the source would answer later. The flag
    // is separate from the list because an empty list is a valid answer too.
    if (!m_hasCleaningData) {
        const std::shared_ptr<Source> lists = source();
        m_cleaningData = lists ? lists->cleanData() : QList<CleaningRow>();
        m_hasCleaningData = true;
    }
    return m_cleaningData;
}

QList<UninstallerReportViewController::LeftRow> UninstallerReportViewController::cannotObjs() const
{
    // The cast is needed because source() may fill m_source on first use. Unlike cleanData, the
    // left rows are not cached: each call asks the source again.
    const std::shared_ptr<Source> lists = const_cast<UninstallerReportViewController *>(this)->source();
    return lists ? lists->cannotObjs() : QList<LeftRow>();
}

qint64 UninstallerReportViewController::size() const
{
    // -1 stands for no saved size. A saved 0 counts as given, so a removal that freed nothing
    // shows 0 rather than the sum of datas.
    if (m_savedSize >= 0)
        return m_savedSize;
    qint64 total = 0;
    // An entry may be an application, a file row or a map with a "size" in it. A null pointer adds
    // nothing, and neither does a map without that key, since its missing value converts to 0.
    for (const QVariant &item : m_datas) {
        if (item.canConvert<AppItemPtr>()) {
            if (const AppItemPtr app = item.value<AppItemPtr>())
                total += app->size();
        } else if (item.canConvert<SubAppFileObjPtr>()) {
            // Files, folders and an agent's property list; entries in lists have no size.
            const SubAppFileObjPtr row = item.value<SubAppFileObjPtr>();
            if (row && (row->type() == SubAppFileObj::File || row->type() == SubAppFileObj::LaunchAgent))
                total += row->size();
        } else {
            total += item.toMap().value(QStringLiteral("size")).toLongLong();
        }
    }
    return total;
}

void UninstallerReportViewController::startClean()
{
    // The cache is dropped and the flag set before the reload, which needs both: the first for
    // fresh rows, the second to start the spinners. Datas and the saved size are not reset here,
    // so they keep the last removal's values until the owner sets new ones.
    m_hasCleaningData = false;
    m_isCleaning = true;
    m_cleandView->hide();
    m_cleaningView->show();
    reloadCleaning();
    fitList(m_scrollView2, int(cleanData().size()), rowHeight, listCap);
}

void UninstallerReportViewController::reloadCleaning()
{
    clearList(m_cleaningLayout);
    const QList<CleaningRow> rows = cleanData();
    for (int i = 0; i < rows.size(); ++i) {
        auto *row = new QWidget(m_cleaningList);
        row->setObjectName(QStringLiteral("cleaningRow"));
        row->setFixedHeight(rowHeight);
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(8, 0, 8, 0);
        auto *spinner = new ImageAnimiView(row);
        spinner->setFixedSize(20, 20);
        layout->addWidget(spinner);
        auto *icon = new ImageView(row);
        icon->setFixedSize(28, 28);
        icon->setImage(m_adware ? NamedImage::pixmap(QStringLiteral("malware_icon"))
                                : AppDetailFileViewController::iconOf(rows.at(i).image, QString(), 28));
        layout->addWidget(icon);
        QLabel *name = label(row, QString(), LabelStyle::ShadowsTitle2, face("Helvetica Neue", 13), ToolScreenStyle::titleColor());
        ToolScreenStyle::elideOnResize(name, rows.at(i).name);
        name->setMinimumWidth(0);
        layout->addWidget(name, 1);
        if (m_isCleaning)
            spinner->startAnimi();
        else
            spinner->hide();
        // Index i keeps the source's order and puts the row above the trailing stretch.
        m_cleaningLayout->insertWidget(i, row);
    }
}

void UninstallerReportViewController::reloadRemoved()
{
    clearList(m_removedLayout);
    const QStringList names = removedNames();
    for (int i = 0; i < names.size(); ++i) {
        QLabel *name = label(m_removedList, QString(), LabelStyle::ShadowsTitle2, face("Helvetica Neue", 12), ToolScreenStyle::textColor());
        name->setObjectName(QStringLiteral("removedName"));
        name->setFixedHeight(rowHeight / 2);
        name->setMinimumWidth(0);
        ToolScreenStyle::elideOnResize(name, names.at(i));
        m_removedLayout->insertWidget(i, name);
    }
    // Names take half a row, 21 pixels, and have no cap of their own: 10 names may use 210 pixels
    // if the page has them, and otherwise the list scrolls.
    fitList(m_removedScroll, int(names.size()), rowHeight / 2, QWIDGETSIZE_MAX);
}

QStringList UninstallerReportViewController::removedNames() const
{
    // Only what this removal took away: an item gone before it came is not listed.
    QStringList names;
    // Empty while a removal runs, even if datas already holds something, so endClean has to clear
    // m_isCleaning before it asks for the names.
    if (m_isCleaning || m_datas.isEmpty())
        return names;
    for (const CleaningRow &row : const_cast<UninstallerReportViewController *>(this)->cleanData()) {
        // A row without tokens cannot be matched, so it counts as removed; the check above has
        // already made sure that something was. A row with tokens needs at least one of them among
        // datas.
        if (row.tokens.isEmpty() || UninstallCleanLines::anyRemoved(row.tokens, m_datas))
            names.append(row.name);
    }
    return names;
}

void UninstallerReportViewController::endClean(bool stopped)
{
    // Cleared first, since reloadCleaning and removedNames below both read it: the one would start
    // the spinners again, the other would return no names. Datas and any saved size have to be set
    // before this call, because the report is drawn from them here.
    m_isCleaning = false;
    ToolScreenStyle::label(m_noItemTitle, localized(stopped ? "Clean Stopped" : "Clean Complete"), LabelStyle::KernString,
        face("Helvetica Neue Light", 20), ToolScreenStyle::titleColor());
    ToolScreenStyle::label(
        m_noticeText, noticeOf(stopped), LabelStyle::ShadowsTitle2, face("Helvetica Neue", 11), ToolScreenStyle::secondaryColor());
    m_noticeText->setWordWrap(true);
    // Left items that are gone by now are dropped before they are counted, so the number and the
    // list below agree.
    if (const std::shared_ptr<Source> lists = source())
        lists->updateCannotObj();
    m_cleandView->show();
    m_cleaningView->hide();
    // Builds the rows of the now hidden page again from the cached data, this time with no spinner
    // running.
    reloadCleaning();
    reloadRemoved();

    const QString sizeString = CommonFunction::getSizeString(size());
    AttributedText::Attributes sizeStyle;
    sizeStyle.font = AttributedText::Font{QStringLiteral("Helvetica Neue UltraLight"), 28, 200};
    sizeStyle.color = AttributedText::Color{65 / 255.0, 154 / 255.0, 244 / 255.0, 1};
    sizeStyle.kern = 2;
    sizeStyle.alignment = AttributedText::Alignment::Left;
    // The same size goes to both states' labels; the number of left items decides further down
    // which of the two shows.
    ToolScreenStyle::setAttributedText(m_reportSizeText, AttributedText(sizeString, sizeStyle));
    ToolScreenStyle::setAttributedText(m_noItemSize, AttributedText(sizeString, sizeStyle));
    AttributedText::Attributes savedStyle;
    savedStyle.font = AttributedText::Font{QStringLiteral("Helvetica Neue UltraLight"), 14, 200};
    // Light enough to read at this size on the dark page (4.5:1).
    savedStyle.color = AttributedText::Color{160 / 255.0, 163 / 255.0, 166 / 255.0, 1};
    savedStyle.kern = 2;
    savedStyle.alignment = AttributedText::Alignment::Right;
    ToolScreenStyle::setAttributedText(m_noItemSize2, AttributedText(localized("   saved"), savedStyle));
    ToolScreenStyle::setAttributedText(m_reportSize2, AttributedText(localized("   saved"), savedStyle));

    const qint64 left = cannotObjs().size();
    const QString number = QString::number(left);
    // The number is put in by hand after translation. 1 gives "There are still 1 item need to
    // remove by manual.", 3 takes the "items" form.
    const QString count
        = localized(left < 2 ? "There are still %ld item need to remove by manual." : "There are still %ld items need to remove by manual.")
              .replace(QStringLiteral("%ld"), number);
    AttributedText::Attributes countStyle;
    countStyle.kern = 1;
    countStyle.color = AttributedText::Color{202 / 255.0, 202 / 255.0, 202 / 255.0, 1};
    AttributedText countText(count, countStyle);
    const qsizetype at = count.indexOf(number);
    // The digits get their own style where they first occur: in the English text with 12 left that
    // is position 16, length 2. A translation without %ld gives -1 and stays in one style.
    if (at >= 0) {
        AttributedText::Attributes digit;
        digit.color = AttributedText::Color{235 / 255.0, 235 / 255.0, 235 / 255.0, 1};
        digit.font = AttributedText::Font{QStringLiteral("Helvetica Neue UltraLight"), 13, 200};
        countText.setAttributes(at, number.size(), digit);
    }
    ToolScreenStyle::setAttributedText(m_reportCountText, countText);
    reloadLeft();

    // With items left the title shows only after a Stop, so "Clean Complete" never stands over a
    // list of things that stayed.
    m_noItemTitle->setVisible(left == 0 || stopped);
    if (left > 0) {
        m_noItemView->hide();
        m_itemView->show();
        m_reportLine1->show();
        m_bottomButton->show();
    } else {
        m_noItemView->show();
        m_itemView->hide();
        // The text was set above for 0 items as well, so it is emptied here.
        m_reportCountText->clear();
        m_reportLine1->hide();
        m_bottomButton->hide();
    }
    // Also when what went lists no item whole (a Stop kept the application).
    m_topNoItem->setVisible(removedNames().isEmpty());
    // onTop switches to the other page when m_isTop is already true, so the flag is cleared first
    // to make sure the report opens on the removed items, whichever page was last shown.
    m_isTop = false;
    onTop();
}

void UninstallerReportViewController::reloadLeft()
{
    clearList(m_leftLayout);
    const QList<LeftRow> rows = cannotObjs();
    for (int i = 0; i < rows.size(); ++i) {
        const LeftRow &left = rows.at(i);
        auto *row = new QWidget(m_leftList);
        row->setObjectName(QStringLiteral("leftRow"));
        row->setFixedHeight(rowHeight);
        // The reason is itself a key for the translation. The temporary bytes live until the end
        // of this statement, long enough for localized to copy them into a string.
        row->setToolTip(left.reason.isEmpty() ? QString() : localized(left.reason.toUtf8().constData()));
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(8, 0, 8, 0);
        auto *icon = new ImageView(row);
        icon->setFixedSize(28, 28);
        icon->setImage(AppDetailFileViewController::iconOf(left.icon, left.path, 28));
        layout->addWidget(icon);
        QLabel *name = label(row, QString(), LabelStyle::ShadowsTitle2, face("Helvetica Neue", 13), ToolScreenStyle::titleColor());
        name->setMinimumWidth(0);
        // Outside adware mode the row shows the file's own name from the path, such as "Foo.plist"
        // for "/Library/Foo.plist".
        ToolScreenStyle::elideOnResize(name, m_adware ? left.name : StringAddition::lastPathComponent(left.path));
        layout->addWidget(name, 1);
        QLabel *sizeText = label(row, CommonFunction::getSizeString(left.size), LabelStyle::ShadowsTitle2, face("Helvetica Neue", 11),
            ToolScreenStyle::secondaryColor());
        layout->addWidget(sizeText);
        auto *reveal = new IndexButton(row);
        reveal->setObjectName(QStringLiteral("revealButton"));
        // The button knows its item only by this position, and onFinder looks it up in a fresh
        // cannotObjs list, so the rows must be built in exactly that order.
        reveal->setIndex(i);
        reveal->setImage(NamedImage::pixmap(QStringLiteral("list-finder")));
        reveal->setAlternateImage(NamedImage::pixmap(QStringLiteral("list-finder-click")));
        reveal->setFixedSize(24, 24);
        reveal->setToolTip(localized("Show in Finder"));
        connect(reveal, &QAbstractButton::clicked, this, [this, reveal] { onFinder(reveal->index()); });
        layout->addWidget(reveal);
        m_leftLayout->insertWidget(i, row);
    }
    fitList(m_scrollView3, int(rows.size()), rowHeight, listCap);
    m_bottomNoItem->setVisible(rows.isEmpty());
}

// Runs each time the top page opens, so items the user has removed by hand since then leave the
// list. The mark beside the bottom button is shown again if some remain.
void UninstallerReportViewController::updateCanobj()
{
    if (const std::shared_ptr<Source> lists = source())
        lists->updateCannotObj();
    reloadLeft();
    if (!cannotObjs().isEmpty())
        m_animiBottomView->show();
}

void UninstallerReportViewController::onTop()
{
    // A click on the page already open goes to the other one, so either button works as a toggle.
    // onTop and onButtom call each other, but this cannot loop: each passes on only in the state
    // that the other handles itself.
    if (m_isTop) {
        onButtom();
        return;
    }
    m_isTop = true;
    updateCanobj();
    m_topView->show();
    m_bottonView->hide();
}

void UninstallerReportViewController::onButtom()
{
    if (!m_isTop) {
        onTop();
        return;
    }
    m_isTop = false;
    m_animiBottomView->hide();
    m_topView->hide();
    m_bottonView->show();
}

void UninstallerReportViewController::onFinder(qint64 index)
{
    const QList<LeftRow> rows = cannotObjs();
    // The list may have become shorter since the rows were drawn, so an index past its end is
    // ignored.
    if (index < 0 || index >= rows.size())
        return;
    Workspace::revealPath(rows.at(index).path);
}

void UninstallerReportViewController::onBack()
{
    // The delegate is not owned and may be null, in which case the button does nothing. One that
    // goes away before this view has to be unset first.
    if (m_delegate)
        m_delegate->backFromReomve();
}

QList<QWidget *> UninstallerReportViewController::cleaningRows() const
{
    // Rows are direct children of the list widget, so their inner widgets are not searched. The
    // object name has to match the one set in reloadCleaning.
    return m_cleaningList->findChildren<QWidget *>(QStringLiteral("cleaningRow"), Qt::FindDirectChildrenOnly);
}

QList<QWidget *> UninstallerReportViewController::leftRows() const
{
    return m_leftList->findChildren<QWidget *>(QStringLiteral("leftRow"), Qt::FindDirectChildrenOnly);
}

QList<ImageAnimiView *> UninstallerReportViewController::spinners() const
{
    // Spinners sit inside the rows, so this search goes through all levels. It also returns the
    // hidden ones of a finished removal.
    return m_cleaningList->findChildren<ImageAnimiView *>();
}

QList<ImageButton *> UninstallerReportViewController::revealButtons() const
{
    return m_leftList->findChildren<ImageButton *>(QStringLiteral("revealButton"));
}
