/*
 * Fills a two-column results view: the list of add-on kinds on the left and a detail pane for the
 * chosen kind on the right. One index, 0 to 5, ties it together: it picks the row, the texts, the
 * image and the engine's item list. A click and a call to selectRow share one path, since the
 * list's currentRowChanged signal leads back into selectRow, which builds the pane. Check mark
 * changes go the other way, from the pane through updateModueSize to the delegate.
 */
#include "uninstaller/ui/ExtensionShowVC.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "public/LanguageSetting.h"
#include "toolscreen/ToolScreenStyle.h"
#include "uninstaller/SearchApplications.h"
#include "uninstaller/ui/ExtensionDetailFileViewController.h"
#include "uninstaller/ui/ExtensionViewController.h"

namespace {

constexpr int listWidth = 220;

QString localized(const char *key)
{
    return LanguageSetting::localizedString(QString::fromUtf8(key));
}

// Compares at the full 64 bits, so a huge value is refused before selectRow narrows it to int.
// With kindCount 6, 5 passes, while 6 and -1 fail.
bool inRange(qint64 index)
{
    return index >= 0 && index < ExtensionShowVC::kindCount;
}

} // namespace

ExtensionShowVC::ExtensionShowVC(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ExtensionShowVC"));
    build();
    // Runs before the owner can call setDelegate, so an updateModueSize during this first
    // selection finds a null delegate and does nothing.
    selectRow(0);
}

ExtensionShowVC::~ExtensionShowVC()
{
    // The pane has this object as its delegate, so it is deleted while this object is still whole.
    // If the pane is already gone, data() is null and the delete does nothing.
    delete m_detailFileVC.data();
}

ExtensionDetailFileViewController *ExtensionShowVC::detailFileVC() const
{
    return m_detailFileVC;
}

QString ExtensionShowVC::nameWithIndex(qint64 index)
{
    static const char *const names[]
        = {"Safari Extensions", "Chrome Extensions", "Firefox Extensions", "Widgets", "Plugin", "Preference Panes"};
    // The order of the names is the kind numbering that the switches below also use. The range
    // check comes first, so 6 or -1 gives an empty string and never reaches the array.
    return inRange(index) ? localized(names[index]) : QString();
}

QString ExtensionShowVC::destWithIndex(qint64 index)
{
    // Kinds 1 and 2 swap the browser's name inside the translated Safari sentence. A translation
    // must therefore keep the word "Safari" in this spelling, or replace finds nothing and the
    // text stays as it is.
    const QString safari = localized("Remove or disable third parties' extensions of Safari.");
    switch (index) {
    case 0:
        return safari;
    case 1:
        return QString(safari).replace(QStringLiteral("Safari"), QStringLiteral("Chrome"));
    case 2:
        return QString(safari).replace(QStringLiteral("Safari"), QStringLiteral("Firefox"));
    case 3:
        return localized("Any Dashboard widgets installed on Mac operating system or developed by third parties, such as those for weather "
                         "or securities.");
    case 4:
        return localized("Certain functional plugins of the application which may be left after the removal of the main application.");
    case 5:
        return localized("Disable and remove some applications mainly for setting and their bundled supporting files.");
    default:
        return QString();
    }
}

QString ExtensionShowVC::destWithIndex2(qint64 index)
{
    switch (index) {
    case 0:
    case 1:
    case 2:
        return localized("Please keep important extensions and remove unnecessary ones");
    case 3:
        return localized("Please keep important widgets and remove unnecessary ones");
    case 4:
        return localized("Please keep important plugins and remove unnecessary ones");
    case 5:
        return localized("If necessary, please use selective clean");
    default:
        return QString();
    }
}

QString ExtensionShowVC::imageWithIndex(qint64 index)
{
    switch (index) {
    case 0:
        return QStringLiteral("extension-safari-icon");
    case 1:
        return QStringLiteral("extension-chrome-icon");
    case 2:
        return QStringLiteral("extension-firfox-icon");
    case 3:
        return QStringLiteral("wiget-icon");
    case 5:
        return QStringLiteral("perferences-icon");
    default:
        // The full-width dash is part of the image's name.
        return QStringLiteral("extension\uFF0Dicon");
    }
}

AppItemList ExtensionShowVC::dataWithIndex(qint64 index)
{
    SearchApplications *engine = SearchApplications::shareSearchApplicationsForExtesion();
    switch (index) {
    case 0:
        return engine->allSafariExtensions();
    case 1:
        return engine->allChromeExtensions();
    case 2:
        return engine->allFirefoxExtensions();
    case 3:
        return engine->allWidgets();
    case 4:
        return engine->allPlugins();
    case 5:
        return engine->allPreferences();
    default:
        return AppItemList();
    }
}

void ExtensionShowVC::build()
{
    auto *root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto *left = new QWidget(this);
    left->setFixedWidth(listWidth);
    ToolScreenStyle::fillBackground(left, QColor(44, 44, 50));
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    m_itemText = ToolScreenStyle::makeLabel(left);
    m_itemText->setObjectName(QStringLiteral("itemText"));
    m_itemText->setFixedHeight(ExtensionDetailFileViewController::topHeight);
    m_itemText->setContentsMargins(16, 0, 8, 0);
    ToolScreenStyle::label(m_itemText, localized("Items"), LabelStyle::ShadowsTitle2,
        ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 12), ToolScreenStyle::secondaryColor());
    leftLayout->addWidget(m_itemText);

    m_tableView = new ExtensionKindList(left);
    m_tableView->setFrameShape(QFrame::NoFrame);
    m_tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableView->setFocusPolicy(Qt::NoFocus);
    QPalette palette = m_tableView->palette();
    palette.setColor(QPalette::Base, QColor(44, 44, 50));
    palette.setColor(QPalette::Highlight, QColor(66, 66, 76));
    m_tableView->setPalette(palette);
    // Must be connected before the constructor calls selectRow(0): when the list is not yet on
    // that row, the first pane is made only through this signal.
    connect(m_tableView, &ExtensionKindList::currentRowChanged, this, [this](int row) { selectRow(row); });
    leftLayout->addWidget(m_tableView, 1);
    root->addWidget(left);
    root->addWidget(ToolScreenStyle::makeLine(this, ToolScreenStyle::lineColor()));

    m_rightParentView = new QWidget(this);
    m_rightParentView->setObjectName(QStringLiteral("rightParentView"));
    auto *rightLayout = new QVBoxLayout(m_rightParentView);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    root->addWidget(m_rightParentView, 1);
}

// With row 0 current, selectRow(3) only moves the list and returns; the signal then calls
// selectRow(3) again, the rows now match, and the pane is built once. Calling it for the row
// already current builds that pane anew.
void ExtensionShowVC::selectRow(qint64 row)
{
    if (!inRange(row))
        return;
    if (m_tableView->currentRow() != row) {
        // The list's own signal comes back here with the same row.
        m_tableView->setCurrentRow(int(row));
        return;
    }
    // Until the assignments at the end, detailFileVC() and currentExName() still answer for the
    // previous kind, even while the new pane runs updateView.
    auto *pane = new ExtensionDetailFileViewController(this);
    pane->setDelegate(this);
    pane->setName(nameWithIndex(row));
    pane->setDest(destWithIndex(row));
    pane->setDest2(destWithIndex2(row));
    pane->setData(dataWithIndex(row));
    m_rightParentView->layout()->addWidget(pane->loadView());
    pane->updateView();
    if (m_detailFileVC)
        delete m_detailFileVC.data();
    m_detailFileVC = pane;
    m_currentExName = row;
}

void ExtensionShowVC::reloadData()
{
    if (!m_detailFileVC)
        return;
    // m_currentExName is set together with the pane, so whenever a pane exists it holds a valid
    // kind.
    m_detailFileVC->setData(dataWithIndex(m_currentExName));
    m_detailFileVC->loadData();
}

void ExtensionShowVC::updateModueSize()
{
    if (m_delegate)
        m_delegate->updateModueSize();
}
