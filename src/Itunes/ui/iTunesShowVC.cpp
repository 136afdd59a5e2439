/*
 * Shows the engine's results by category and lets the user choose what to clean. The check flags
 * stay in the engine; this page keeps the widgets, the selected index and the panes, and reads the
 * engine again after a change. A click on a box changes flags there, updateCheck() redraws the
 * left side from them, and the open pane is then told to follow. The page is the delegate of its
 * panes, and it reports to its own delegate whether anything is checked and when an item was
 * ignored.
 */
#include "Itunes/ui/iTunesShowVC.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "Itunes/ItunesScanner.h"
#include "Itunes/ui/OutlineRightVC.h"
#include "Itunes/ui/TableRightVC.h"
#include "Itunes/ui/iTunesShowDelegate.h"
#include "public/CommonFunction.h"
#include "public/SoundPlayer.h"
#include "public/ui/ClickRowView.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ImageView.h"
#include "public/ui/NamedImage.h"
#include "public/ui/StyleTable.h"
#include "toolscreen/ToolScreenStyle.h"

namespace {

QString localized(const char *key)
{
    return ToolScreenStyle::localized(key);
}

ItunesScanner &engine()
{
    return *ItunesScanner::shareInstance();
}

} // namespace

iTunesShowVC::iTunesShowVC(QObject *parent)
    : QObject(parent)
{ }

iTunesShowVC::~iTunesShowVC()
{
    // The panes are made without a QObject parent, so they have to be deleted here. Categories
    // never opened have a null entry, which delete accepts. The panes go before m_view, whose
    // right side holds their widgets.
    for (OutlineRightVC *pane : m_panes)
        delete pane;
    delete m_view;
}

QWidget *iTunesShowVC::view()
{
    if (m_view)
        return m_view;
    m_view = new QWidget;
    ToolScreenStyle::fillBackground(m_view, Qt::white);
    auto *layout = new QHBoxLayout(m_view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *left = new QWidget(m_view);
    left->setFixedWidth(310);
    ToolScreenStyle::fillBackground(left, QColor(244, 244, 246));
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 6, 0, 6);
    leftLayout->setSpacing(0);
    for (int module = 0; module < ItunesScanner::kModuleCount; ++module) {
        Row &row = m_rows[module];
        // The module number is captured by value, so each row keeps its own after the loop has
        // moved on.
        row.view = new ClickRowView(left, [this, module] { selectModule(module); });
        row.view->setFixedHeight(56);
        auto *rowLayout = new QHBoxLayout(row.view);
        rowLayout->setContentsMargins(10, 0, 10, 0);
        row.box = ToolScreenStyle::makeImageButton(row.view, QStringLiteral("unselect"), QStringLiteral("select-click"));
        row.box->setFixedSize(16, 16);
        connect(row.box, &QAbstractButton::clicked, this, [this, module] { onCheck(module); });
        rowLayout->addWidget(row.box);
        row.icon = new ImageView(row.view);
        row.icon->setFixedSize(32, 32);
        rowLayout->addWidget(row.icon);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        row.name = ToolScreenStyle::makeLabel(row.view);
        row.size = ToolScreenStyle::makeLabel(row.view);
        texts->addWidget(row.name);
        texts->addWidget(row.size);
        rowLayout->addLayout(texts, 1);
        leftLayout->addWidget(row.view);
    }
    leftLayout->addStretch(1);

    auto *bottom = new QWidget(left);
    auto *bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(10, 0, 10, 0);
    // Three buttons stand for one control; setCheckButton() decides which of them shows.
    m_allCheckButton = ToolScreenStyle::makeImageButton(bottom, QStringLiteral("unselect"), QStringLiteral("select-click"));
    m_allDecheckButton = ToolScreenStyle::makeImageButton(bottom, QStringLiteral("select"), QStringLiteral("select-click"));
    m_halfSelectButton = ToolScreenStyle::makeImageButton(bottom, QStringLiteral("select-unselect"), QStringLiteral("select-click"));
    for (ImageButton *button : {m_allCheckButton, m_allDecheckButton, m_halfSelectButton}) {
        button->setFixedSize(16, 16);
        bottomLayout->addWidget(button);
    }
    connect(m_allCheckButton, &QAbstractButton::clicked, this, &iTunesShowVC::onCheckAll);
    connect(m_allDecheckButton, &QAbstractButton::clicked, this, &iTunesShowVC::onDecheckAll);
    // The partial state checks everything, as the check-all button does.
    connect(m_halfSelectButton, &QAbstractButton::clicked, this, &iTunesShowVC::onCheckAll);
    // Its look follows the count of checked files; cleaning starts from the screen's bar.
    m_cleanButton = new ImageButton(bottom);
    m_cleanButton->setFixedSize(84, 26);
    bottomLayout->addWidget(m_cleanButton);
    m_cleanText = ToolScreenStyle::makeLabel(bottom);
    m_cleanText->setMinimumWidth(180);
    bottomLayout->addWidget(m_cleanText, 1);
    leftLayout->addWidget(bottom);
    layout->addWidget(left);

    m_rightParentView = new QWidget(m_view);
    auto *rightLayout = new QVBoxLayout(m_rightParentView);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_rightParentView, 1);

    // Both calls write into the widgets made above, so they come last. reloadData() leaves the
    // count text and the clean button alone, hence the separate call.
    setSelectCountText();
    reloadData();
    return m_view;
}

void iTunesShowVC::reloadData()
{
    // Before the view is built there is nothing to fill; view() calls this itself when it has made
    // the widgets.
    if (!m_view)
        return;
    setCheckButton();
    for (int module = 0; module < ItunesScanner::kModuleCount; ++module)
        setCell(module);
    // Until a category is selected there is no pane, and the left side alone is refreshed.
    if (OutlineRightVC *pane = currentPane())
        pane->update();
}

void iTunesShowVC::setCell(int module)
{
    Row &row = m_rows[module];
    const ScaneOuputObjectList items = engine().dataWithModule(module);
    row.icon->setImageNamed(ItunesScanner::moduleImage(module));
    ToolScreenStyle::label(row.name, ItunesScanner::moduleName(module), LabelStyle::ShadowsTitle,
        ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 13), ToolScreenStyle::listSecondaryColor());
    ToolScreenStyle::label(row.size, CommonFunction::getSizeString(ItunesScanner::allSizeWithObj(items)), LabelStyle::ShadowsTitle2,
        ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 12), QColor(91, 92, 99));
    // Status 2 is fully checked and 1 partly checked; other values show the empty box. The number
    // is also kept as a property, so the state can be read back from the button.
    const int status = ItunesScanner::checkStatus(items);
    row.box->setImage(NamedImage::pixmap(status == 2 ? QStringLiteral("select")
            : status == 1                            ? QStringLiteral("select-unselect")
                                                     : QStringLiteral("unselect")));
    row.box->setProperty("checkStatus", status);
    // The highlight depends on m_currentIndex, so a change of selection needs this method for the
    // old row and for the new one.
    ToolScreenStyle::fillBackground(row.view, module == m_currentIndex ? QColor(226, 230, 238) : QColor(244, 244, 246));
}

void iTunesShowVC::setCheckButton()
{
    // At most one button shows. With n = 5, k = 0 shows check-all, k = 5 decheck-all and k = 2 the
    // partial one. With n = 0 all three are hidden and the delegate is told false.
    const qint64 n = engine().count();
    const qint64 k = engine().selectCount();
    m_allCheckButton->setVisible(n > 0 && k == 0);
    m_allDecheckButton->setVisible(n > 0 && k == n);
    m_halfSelectButton->setVisible(n > 0 && k > 0 && k < n);
    if (m_delegate)
        m_delegate->allHasCheck(n > 0 && k > 0);
}

void iTunesShowVC::setSelectCountText()
{
    // One count picks the normal image, the pressed image and the title ink. At k = 0 both images
    // are the disabled one, so a press does not change the picture.
    const qint64 k = selectImagesCount();
    m_cleanButtonImage = k > 0 ? QStringLiteral("rename-normal") : QStringLiteral("clean-disable");
    m_cleanButton->setImage(NamedImage::pixmap(m_cleanButtonImage));
    m_cleanButton->setAlternateImage(NamedImage::pixmap(k > 0 ? QStringLiteral("rename-click") : QStringLiteral("clean-disable")));
    // Both pills are light: the title takes a dark ink of its own.
    StyleTable::apply(m_cleanButton, localized("Clean"),
        StyleTable::button(ButtonStyle::ShadowsTitleWithCentre).withColor(k > 0 ? QColor(20, 20, 20) : QColor(99, 99, 99)));
    // With nothing checked the text stays blank instead of reading "0 files".
    if (k <= 0) {
        m_cleanText->clear();
        return;
    }
    // The singular has a key of its own: k = 1 gives "1 file", k = 3 gives "3 files". The number
    // goes in by text replacement, as %ld is not a marker that QString::arg() knows.
    const QString format = localized(k == 1 ? "%ld file" : "%ld files");
    ToolScreenStyle::label(m_cleanText, QString(format).replace(QStringLiteral("%ld"), QString::number(k)), LabelStyle::KernString,
        ToolScreenStyle::face(QStringLiteral("Helvetica Neue Light"), 15), ToolScreenStyle::linkColor());
}

qint64 iTunesShowVC::selectImagesCount() const
{
    return engine().selectCount();
}

void iTunesShowVC::updateCheck()
{
    // Redraws what depends on the check flags on the left side, and through setCheckButton()
    // informs the delegate. The open pane is not touched here; onCheck(), onCheckAll() and
    // onDecheckAll() refresh it themselves.
    setSelectCountText();
    setCheckButton();
    for (int module = 0; module < ItunesScanner::kModuleCount; ++module)
        setCell(module);
}

void iTunesShowVC::updateWithIgnore()
{
    // The rows and counts are redrawn first, so the page already shows the new results when the
    // delegate is told.
    updateCheck();
    if (m_delegate)
        m_delegate->updateWithIgnore();
}

OutlineRightVC *iTunesShowVC::rightVCForModule(int module)
{
    // Keeps a bad number away from the fixed arrays; selectModule() relies on the null it gets
    // back.
    if (module < 0 || module >= ItunesScanner::kModuleCount)
        return nullptr;
    if (!m_panes[module]) {
        const bool grouped = module == ItunesScanner::Backups || module == ItunesScanner::Updates;
        m_panes[module] = grouped ? new OutlineRightVC : new TableRightVC;
    }
    // The index has to be set before the pane is loaded: TableRightVC decides from it whether to
    // show the warning icon.
    m_panes[module]->setDelegate(this);
    m_panes[module]->setIndex(module);
    return m_panes[module];
}

OutlineRightVC *iTunesShowVC::currentPane() const
{
    // An index of -1 means no selection and must not reach the array. For a selected category the
    // entry is set, since selectModule() gets the pane before it moves the index.
    return m_currentIndex >= 0 ? m_panes[m_currentIndex] : nullptr;
}

void iTunesShowVC::selectModule(int module)
{
    // The pane is fetched before anything changes, so a number out of range leaves the current
    // selection as it was.
    OutlineRightVC *pane = rightVCForModule(module);
    if (!pane)
        return;
    // A category can be selected before the page was ever shown; the rows and the right side must
    // exist from here on.
    view();
    // The old pane is hidden, not destroyed, so its view is there on return. Selecting the current
    // category again hides it here and shows it below.
    if (OutlineRightVC *previous = currentPane(); previous && previous->view())
        previous->view()->hide();
    const int previousIndex = m_currentIndex;
    // The index moves before both setCell() calls, because they compare against it: the old row
    // loses its highlight and the new one gains it.
    m_currentIndex = module;
    if (previousIndex >= 0)
        setCell(previousIndex);
    setCell(module);
    QWidget *paneView = pane->loadView();
    // The view joins the layout on its first selection; after that its parent already matches.
    if (paneView->parentWidget() != m_rightParentView)
        m_rightParentView->layout()->addWidget(paneView);
    paneView->show();
    // Needed on each selection: check changes are passed on to the open pane alone, so a hidden
    // one may show old boxes.
    pane->update();
}

void iTunesShowVC::onCheck(int module)
{
    const ScaneOuputObjectList items = engine().dataWithModule(module);
    // Off, partly or fully checked: the box cycles on, on, off.
    const bool check = ItunesScanner::checkStatus(items) != 2;
    // The flags change first, because updateCheck() reads them back from the engine. The open pane
    // is refreshed even when it shows another category.
    ItunesScanner::setCheck(items, check);
    updateCheck();
    if (OutlineRightVC *pane = currentPane())
        pane->updateWithCheck();
}

void iTunesShowVC::onCheckAll()
{
    SoundPlayer::player().playLittleButtonSound();
    // Works on the engine's data as a whole, not on the open category, so the left rows and the
    // pane both have to be refreshed.
    engine().setDataCheck(true);
    updateCheck();
    if (OutlineRightVC *pane = currentPane())
        pane->updateWithCheck();
}

void iTunesShowVC::onDecheckAll()
{
    SoundPlayer::player().playLittleButtonSound();
    // The button for this shows when every item is checked; a partial selection goes to
    // onCheckAll() instead.
    engine().setDataCheck(false);
    updateCheck();
    if (OutlineRightVC *pane = currentPane())
        pane->updateWithCheck();
}
