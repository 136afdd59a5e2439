#include "vc/ScanSettingViewController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ScanCode/KypCleanManager.h"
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

} // namespace

QStringList ScanSettingViewController::categoryKeys()
{
    QStringList keys;
    for (int module = 0; module < rowCount; ++module)
        keys.append(KypCleanManager::convertModule(module));
    return keys;
}

ScanSettingViewController::ScanSettingViewController(QWidget *parent)
    : QWidget(parent)
    , m_switches(std::make_unique<ScanSwitches>(categoryKeys()))
{
    setObjectName(QStringLiteral("settingsPage"));
    setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(28, 18, 28, 20);
    column->setSpacing(6);

    auto *header = new QHBoxLayout;
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_systemCleanupText = new QLabel(this);
    SettingsStyle::setText(m_systemCleanupText, localized("System Junks"), 16, SettingsStyle::textColor());
    m_detailText = new QLabel(this);
    SettingsStyle::setText(m_detailText, localized("Only the following items will be scanned"), 12, SettingsStyle::secondaryColor());
    texts->addWidget(m_systemCleanupText);
    texts->addWidget(m_detailText);
    header->addLayout(texts, 1);
    m_selectAllButton = SettingsStyle::button(localized("Select All"), this);
    header->addWidget(m_selectAllButton, 0, Qt::AlignBottom);
    column->addLayout(header);
    column->addSpacing(6);

    m_tableView = new SettingsRowList(this);
    m_tableView->setRowHeight(30);
    m_tableView->setSelectionMode(SettingsRowList::Selection::Single);
    column->addWidget(m_tableView, 1);

    for (int row = 0; row < rowCount; ++row) {
        auto *box = new IndexButton;
        box->setObjectName(QStringLiteral("check"));
        box->setIndex(row);
        SettingsStyle::makeCheckBox(box);
        connect(box, &QAbstractButton::clicked, this, [this, box] { onCheck(box); });
        m_boxes.append(box);

        auto *line = new SettingTableRowView;
        auto *layout = new QHBoxLayout(line);
        layout->setContentsMargins(12, 0, 12, 0);
        layout->setSpacing(10);
        box->setParent(line);
        layout->addWidget(box);
        auto *icon = new QLabel(line);
        icon->setFixedSize(22, 22);
        icon->setScaledContents(true);
        icon->setPixmap(NamedImage::pixmap(KypCleanManager::convertImageModule(row)));
        layout->addWidget(icon);
        auto *name = new QLabel(line);
        name->setObjectName(QStringLiteral("text"));
        SettingsStyle::setText(name, KypCleanManager::convertModule(row), 12, SettingsStyle::textColor());
        layout->addWidget(name, 1);
        m_tableView->addRow(line);
    }
    connect(m_tableView, &SettingsRowList::selectionChanged, this, [this] {
        // The blue of a selected row wants white text.
        for (int row = 0; row < rowCount; ++row) {
            auto *name = m_tableView->row(row)->findChild<QLabel *>(QStringLiteral("text"));
            const bool selected = m_tableView->row(row)->isSelected();
            SettingsStyle::setText(name, name->text(), 12, selected ? QColor(255, 255, 255) : SettingsStyle::textColor());
        }
    });
    connect(m_selectAllButton, &QPushButton::clicked, this, &ScanSettingViewController::onSelectAll);
    reloadData();
}

ScanSettingViewController::~ScanSettingViewController() = default;

void ScanSettingViewController::reloadData()
{
    for (int row = 0; row < rowCount; ++row)
        m_boxes[row]->setChecked(m_switches->isOn(row));
}

void ScanSettingViewController::onCheck(IndexButton *box)
{
    const int index = int(box->index());
    if (m_switches->setOn(index, box->isChecked()))
        return;
    box->setChecked(true);
    showAlert(localized("You must select one item to scan"), localized("Check Error"));
}

void ScanSettingViewController::onSelectAll()
{
    m_switches->selectAll();
    reloadData();
}

void ScanSettingViewController::showAlert(const QString &message, const QString &title)
{
    AlertRequest request;
    request.messageText = title;
    request.informativeText = message;
    request.buttons = QStringList{localized("Cancel")};
    request.icon = NamedImage::pixmap(QStringLiteral("iconWarning"));
    AlertPanel::runSheet(window(), request, [](const AlertResult &) {});
}
