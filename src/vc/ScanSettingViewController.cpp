/*
 * Builds the page from rowCount rows, each with a check box, an icon and a category name. One
 * index ties it together: categoryKeys hands the keys to the base class in module order, and the
 * constructor uses the same number for the row's check box, image and text. The selection handler
 * then recolours the names, and reloadData runs once every row is in the table.
 */
#include "vc/ScanSettingViewController.h"

#include <QHBoxLayout>
#include <QLabel>

#include "ScanCode/KypCleanManager.h"
#include "public/LanguageSetting.h"
#include "public/ui/IndexButton.h"
#include "public/ui/NamedImage.h"
#include "toolscreen/SettingTableRowView.h"
#include "toolscreen/SettingsRowList.h"
#include "toolscreen/SettingsStyle.h"

namespace {

QString localized(const char *english)
{
    return LanguageSetting::localizedString(QString::fromUtf8(english));
}

} // namespace

QStringList ScanSettingViewController::categoryKeys()
{
    QStringList keys;
    for (int module = 0; module < rowCount; ++module)
        keys.append(KypCleanManager::convertModule(module));
    return keys;
}

ScanSettingViewController::ScanSettingViewController(QWidget *parent)
    : ScanSwitchesPage(categoryKeys(), localized("System Junks"), localized("Only the following items will be scanned"), 30, parent)
{
    for (int row = 0; row < rowCount; ++row) {
        auto *line = new SettingTableRowView;
        auto *layout = new QHBoxLayout(line);
        layout->setContentsMargins(12, 0, 12, 0);
        layout->setSpacing(10);
        layout->addWidget(checkBoxForRow(row, line));
        auto *icon = new QLabel(line);
        icon->setFixedSize(22, 22);
        icon->setScaledContents(true);
        icon->setPixmap(NamedImage::pixmap(KypCleanManager::convertImageModule(row)));
        layout->addWidget(icon);
        auto *name = new QLabel(line);
        // The selection handler finds this label again by its object name, so the two strings must
        // stay equal.
        name->setObjectName(QStringLiteral("text"));
        SettingsStyle::setText(name, KypCleanManager::convertModule(row), 12, SettingsStyle::textColor());
        layout->addWidget(name, 1);
        tableView()->addRow(line);
    }
    connect(tableView(), &SettingsRowList::selectionChanged, this, [this] {
        // The blue of a selected row wants white text.
        for (int row = 0; row < rowCount; ++row) {
            auto *name = tableView()->row(row)->findChild<QLabel *>(QStringLiteral("text"));
            const bool selected = tableView()->row(row)->isSelected();
            // Every row is set, not just the one clicked, so a name that was white returns to the
            // normal colour when its row loses the selection.
            SettingsStyle::setText(name, name->text(), 12, selected ? QColor(255, 255, 255) : SettingsStyle::textColor());
        }
    });
    reloadData();
}
