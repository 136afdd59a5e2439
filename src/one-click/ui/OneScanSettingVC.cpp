#include "one-click/ui/OneScanSettingVC.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "one-click/OneScanModules.h"
#include "platform/ui/AlertPanel.h"
#include "public/LanguageSetting.h"
#include "public/ui/IndexButton.h"
#include "public/ui/NamedImage.h"
#include "shell/ScanSwitches.h"
#include "vc/SettingTableRowView.h"
#include "vc/window/SettingsRowList.h"
#include "vc/window/SettingsStyle.h"

namespace {

QString localized(const char *english)
{
    return LanguageSetting::localizedString(QString::fromUtf8(english));
}

struct RowInfo
{
    const char *name;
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
    : QWidget(parent)
    , m_switches(std::make_unique<ScanSwitches>(OneScanModules::keys()))
{
    setObjectName(QStringLiteral("settingsPage"));
    setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(28, 18, 28, 20);
    column->setSpacing(6);

    auto *header = new QHBoxLayout;
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_titleText = new QLabel(this);
    m_titleText->setObjectName(QStringLiteral("oneScanSettingTitle"));
    SettingsStyle::setText(m_titleText, localized("Onekey Scan"), 16, SettingsStyle::textColor());
    m_destText = new QLabel(this);
    m_destText->setObjectName(QStringLiteral("oneScanSettingText"));
    m_destText->setWordWrap(true);
    SettingsStyle::setText(m_destText, localized("The checked module in the list will be scanned"), 12, SettingsStyle::secondaryColor());
    texts->addWidget(m_titleText);
    texts->addWidget(m_destText);
    header->addLayout(texts, 1);
    m_selectAllButton = SettingsStyle::button(localized("Select All"), this);
    header->addWidget(m_selectAllButton, 0, Qt::AlignBottom);
    column->addLayout(header);
    column->addSpacing(6);

    m_tableView = new SettingsRowList(this);
    m_tableView->setRowHeight(40);
    m_tableView->setSelectionMode(SettingsRowList::Selection::Single);
    column->addWidget(m_tableView, 1);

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
        auto *box = new IndexButton(line);
        box->setObjectName(QStringLiteral("check"));
        box->setIndex(row);
        SettingsStyle::makeCheckBox(box);
        connect(box, &QAbstractButton::clicked, this, [this, box] { onCheck(box); });
        layout->addWidget(box);
        m_boxes << box;
        m_icons << icon;
        m_names << name;
        m_tableView->addRow(line);
    }
    // Choosing a row changes only how the rows are drawn.
    connect(m_tableView, &SettingsRowList::selectionChanged, this, &OneScanSettingVC::reloadData);
    connect(m_selectAllButton, &QPushButton::clicked, this, &OneScanSettingVC::onSelectAll);
    reloadData();
}

OneScanSettingVC::~OneScanSettingVC() = default;

void OneScanSettingVC::reloadData()
{
    const int selected = m_tableView->selectedRow();
    for (int row = 0; row < rowCount; ++row) {
        m_boxes[row]->setChecked(m_switches->isOn(row));
        const bool isSelected = row == selected;
        m_icons[row]->setPixmap(NamedImage::pixmap(isSelected ? lightImageWithRow(row) : imageWithRow(row)));
        SettingsStyle::setText(m_names[row], nameWithIndex(row), 12, isSelected ? QColor(255, 255, 255) : QColor(56, 56, 56));
    }
}

void OneScanSettingVC::onCheck(IndexButton *box)
{
    const int row = int(box->index());
    if (m_switches->setOn(row, box->isChecked()))
        return;
    box->setChecked(true);
    showAlert(localized("You must select one item to scan"), localized("Check Error"));
}

void OneScanSettingVC::onSelectAll()
{
    m_switches->selectAll();
    reloadData();
}

void OneScanSettingVC::showAlert(const QString &message, const QString &title)
{
    AlertRequest request;
    request.messageText = title;
    request.informativeText = message;
    request.buttons = QStringList{localized("Cancel")};
    request.icon = NamedImage::pixmap(QStringLiteral("iconWarning"));
    AlertPanel::runSheet(window(), request, [](const AlertResult &) {});
}
