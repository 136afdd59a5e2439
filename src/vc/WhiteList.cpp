/*
 * Builds the settings page that pairs a column of ignore lists with the editor of the chosen one.
 * The row number ties everything together: it indexes IgnoreListCatalog for names and images, it
 * is the position in the table, and it is what the editor is constructed with. A change of
 * selection repaints the rows through redraw() and then swaps the editor through setSubVC(). The
 * page holds one editor at a time and keeps no list contents itself.
 */
#include "vc/WhiteList.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "public/LanguageSetting.h"
#include "public/ui/NamedImage.h"
#include "shell/IgnoreListCatalog.h"
#include "toolscreen/SettingTableRowView.h"
#include "toolscreen/SettingsRowList.h"
#include "toolscreen/SettingsStyle.h"
#include "vc/IgnoreListVC.h"

namespace {

QString localized(const char *english)
{
    return LanguageSetting::localizedString(QString::fromUtf8(english));
}

} // namespace

// Only the title is translated. The other lookups by row return the catalog's strings as they
// stand, so keys and image names do not change with the language. The row goes to the catalog
// unchecked, so callers keep it from 0 to rowCount - 1.
QString WhiteList::nameWithRow(int row)
{
    return LanguageSetting::localizedString(IgnoreListCatalog::row(row).title);
}

QString WhiteList::imageWithRow(int row)
{
    return IgnoreListCatalog::row(row).image;
}

QString WhiteList::lightImageWithRow(int row)
{
    return IgnoreListCatalog::row(row).lightImage;
}

QString WhiteList::keyWithRow(int row)
{
    return IgnoreListCatalog::row(row).saveKey;
}

QString WhiteList::notNameWithRow(int row)
{
    return IgnoreListCatalog::row(row).notName;
}

QString WhiteList::extensionWithRow(int row)
{
    return IgnoreListCatalog::row(row).extensionKey;
}

WhiteList::WhiteList(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("settingsPage"));
    // A QWidget subclass does not paint a style sheet background by itself; this attribute makes
    // it do so.
    setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(4);

    m_titleLable = new QLabel(this);
    SettingsStyle::setText(m_titleLable,
        localized("The folders, files and the file types with specified extensions you add to the list will not be searched."), 12,
        SettingsStyle::textColor(), Qt::AlignLeft, true);
    column->addWidget(m_titleLable);
    m_warningText = new QLabel(this);
    SettingsStyle::setText(m_warningText, localized("Current setting will be effective in the next scan"), 11, QColor(170, 85, 10));
    column->addWidget(m_warningText);
    column->addSpacing(10);

    auto *body = new QHBoxLayout;
    body->setSpacing(18);
    m_tableView = new SettingsRowList(this);
    m_tableView->setRowHeight(40);
    m_tableView->setSelectionMode(SettingsRowList::Selection::Single);
    // Room for the longest list name in every language.
    m_tableView->setFixedWidth(196);
    // Rows are added in catalog order, so a table row can be used directly as a catalog row in
    // redraw() and setSubVC().
    for (int row = 0; row < IgnoreListCatalog::rowCount; ++row) {
        auto *line = new SettingTableRowView;
        SettingsStyle::fillRow(line, NamedImage::pixmap(imageWithRow(row)), QSize(22, 22), nameWithRow(row), SettingsStyle::textColor());
        line->setToolTip(nameWithRow(row));
        m_tableView->addRow(line);
    }
    m_tableView->setSelectedRows({0});
    body->addWidget(m_tableView, 0, Qt::AlignTop);
    m_tableView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll bar is off, so the fixed height must hold all the rows. The 40 repeats the row
    // height set above and has to change with it: seven rows would give 40 * 7 + 4 = 284 pixels.
    m_tableView->setFixedHeight(40 * IgnoreListCatalog::rowCount + 4);

    m_subParentView = new QWidget(this);
    auto *holder = new QVBoxLayout(m_subParentView);
    holder->setContentsMargins(0, 0, 0, 0);
    body->addWidget(m_subParentView, 1);
    column->addLayout(body, 1);

    // Connected only after row 0 was selected, so that first selection does not reach the slot.
    // The two calls below do its work by hand for the first row.
    connect(m_tableView, &SettingsRowList::selectionChanged, this, &WhiteList::tableViewSelectionDidChange);
    redraw();
    setSubVC(0);
}

void WhiteList::redraw()
{
    const int selected = m_tableView->selectedRow();
    for (int row = 0; row < m_tableView->count(); ++row) {
        QWidget *line = m_tableView->row(row);
        const bool on = row == selected;
        // The labels are looked up by object name, and a row without one of them is passed over.
        if (auto *image = line->findChild<QLabel *>(QStringLiteral("image")))
            image->setPixmap(NamedImage::pixmap(on ? lightImageWithRow(row) : imageWithRow(row)));
        if (auto *text = line->findChild<QLabel *>(QStringLiteral("text")))
            SettingsStyle::setText(text, nameWithRow(row), 12, on ? QColor(255, 255, 255) : SettingsStyle::textColor());
    }
}

void WhiteList::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The rows' colours are set again once the window's style has reached them.
    redraw();
}

void WhiteList::tableViewSelectionDidChange()
{
    redraw();
    setSubVC(m_tableView->selectedRow());
}

// A row outside the catalog leaves the present editor in place. Otherwise the old editor is
// deleted at once, so a pointer taken from currentVC() is good only until the next call.
void WhiteList::setSubVC(int row)
{
    if (row < 0 || row >= IgnoreListCatalog::rowCount)
        return;
    // Deleting the widget also takes it out of the holder's layout, so editors do not pile up
    // there. On the first call the pointer is null and the delete does nothing.
    delete m_currentVC;
    m_currentVC = new IgnoreListVC(row, m_subParentView);
    m_subParentView->layout()->addWidget(m_currentVC);
    // A child created under a parent that is already on screen starts hidden, so it has to be
    // shown explicitly.
    m_currentVC->show();
}
