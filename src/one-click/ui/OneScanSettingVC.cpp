/*
 * Builds the settings page that lists the modules of the one-click scan, with an icon, a name and
 * a check box in each row. The row number ties everything together: it picks the entry in kRows,
 * the switch key and the labels kept in m_icons and m_names. The check boxes and switches come
 * from ScanSwitchesPage; this class adds the rows and redraws them when the selection changes.
 */
#include "one-click/ui/OneScanSettingVC.h"

#include <QHBoxLayout>
#include <QLabel>

#include "one-click/OneScanModules.h"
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

struct RowInfo
{
    // A key for the translation, looked up at each redraw rather than stored translated.
    const char *name;
    // Only the first part of an image name: row 0 becomes "set－system－nomal", or
    // "set－system－click" when selected.
    const char *image;
};

// The image names keep their full-width hyphens.
constexpr RowInfo kRows[OneScanSettingVC::rowCount] = {
    {"System Junks", "set－system－"},
    {"Adware Cleanup", "set－adware－"},
    {"Duplicates", "set－duplicate－"},
    {"Old Files", "set－old－"},
    {"Startup Optimizer", "set－starup－"},
};

bool known(int row)
{
    return row >= 0 && row < OneScanSettingVC::rowCount;
}

} // namespace

QString OneScanSettingVC::nameWithIndex(int row)
{
    return known(row) ? localized(kRows[row].name) : QString();
}

QString OneScanSettingVC::imageWithRow(int row)
{
    return known(row) ? QString::fromUtf8(kRows[row].image) + QStringLiteral("nomal") : QString();
}

QString OneScanSettingVC::lightImageWithRow(int row)
{
    return known(row) ? QString::fromUtf8(kRows[row].image) + QStringLiteral("click") : QString();
}

QString OneScanSettingVC::keyWithIndex(int row)
{
    return OneScanModules::keyWithIndex(row);
}

OneScanSettingVC::OneScanSettingVC(QWidget *parent)
    : ScanSwitchesPage(
        OneScanModules::keys(), localized("Onekey Scan"), localized("The checked module in the list will be scanned"), 40, parent)
{
    m_titleText->setObjectName(QStringLiteral("oneScanSettingTitle"));
    m_detailText->setObjectName(QStringLiteral("oneScanSettingText"));
    m_detailText->setWordWrap(true);

    // Row order must match the order of OneScanModules::keys(), or a name would stand beside
    // another module's check box.
    for (int row = 0; row < rowCount; ++row) {
        auto *line = new SettingTableRowView;
        auto *layout = new QHBoxLayout(line);
        layout->setContentsMargins(12, 0, 12, 0);
        layout->setSpacing(10);
        auto *icon = new QLabel(line);
        icon->setFixedSize(28, 28);
        icon->setScaledContents(true);
        layout->addWidget(icon);
        auto *name = new QLabel(line);
        name->setObjectName(QStringLiteral("text"));
        layout->addWidget(name, 1);
        layout->addWidget(checkBoxForRow(row, line));
        m_icons << icon;
        m_names << name;
        tableView()->addRow(line);
    }
    // Choosing a row changes only how the rows are drawn.
    connect(tableView(), &SettingsRowList::selectionChanged, this, &OneScanSettingVC::reloadData);
    // Needs the complete lists, as it indexes the labels of every row.
    reloadData();
}

void OneScanSettingVC::reloadData()
{
    ScanSwitchesPage::reloadData();
    const int selected = tableView()->selectedRow();
    for (int row = 0; row < rowCount; ++row) {
        // With row 2 selected, that row gets its "click" image and white text and the others the
        // plain look. A selection that matches no row leaves them all plain.
        const bool isSelected = row == selected;
        m_icons[row]->setPixmap(NamedImage::pixmap(isSelected ? lightImageWithRow(row) : imageWithRow(row)));
        SettingsStyle::setText(m_names[row], nameWithIndex(row), 12, isSelected ? QColor(255, 255, 255) : QColor(56, 56, 56));
    }
}
