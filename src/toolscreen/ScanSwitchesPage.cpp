/*
 * Ties a column of check boxes to a set of scan switches, where m_switches holds the state and
 * m_boxes finds the box of a row. A click goes to onCheck(), which writes the switch or puts the
 * box back when the write is refused. "Select All" goes the other way: it changes the switches,
 * then reloadData() copies them to the boxes. The constructor leaves the row list empty for the
 * subclass to fill.
 */
#include "toolscreen/ScanSwitchesPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/AlertPanel.h"
#include "public/LanguageSetting.h"
#include "public/ui/IndexButton.h"
#include "public/ui/NamedImage.h"
#include "shell/ScanSwitches.h"
#include "toolscreen/SettingsRowList.h"
#include "toolscreen/SettingsStyle.h"

namespace {

QString localized(const char *english)
{
    return LanguageSetting::localizedString(QString::fromUtf8(english));
}

} // namespace

ScanSwitchesPage::ScanSwitchesPage(const QStringList &keys, const QString &title, const QString &text, int rowHeight, QWidget *parent)
    : QWidget(parent)
    , m_switches(std::make_unique<ScanSwitches>(keys))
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
    SettingsStyle::setText(m_titleText, title, 16, SettingsStyle::textColor());
    m_detailText = new QLabel(this);
    SettingsStyle::setText(m_detailText, text, 12, SettingsStyle::secondaryColor());
    texts->addWidget(m_titleText);
    texts->addWidget(m_detailText);
    // The stretch gives the texts the spare width and keeps the button at the far end.
    header->addLayout(texts, 1);
    m_selectAllButton = SettingsStyle::button(localized("Select All"), this);
    // Room past the measured title and the sheet's padding: a face drawn a
    // little wider than measured must not lose its last letter.
    m_selectAllButton->setMinimumWidth(m_selectAllButton->fontMetrics().horizontalAdvance(m_selectAllButton->text()) + 2 * 14 + 2 + 16);
    header->addWidget(m_selectAllButton, 0, Qt::AlignBottom);
    column->addLayout(header);
    column->addSpacing(6);

    m_tableView = new SettingsRowList(this);
    m_tableView->setRowHeight(rowHeight);
    m_tableView->setSelectionMode(SettingsRowList::Selection::Single);
    column->addWidget(m_tableView, 1);
    connect(m_selectAllButton, &QPushButton::clicked, this, &ScanSwitchesPage::onSelectAll);
}

// Defined here because ScanSwitches is only declared in the header, and the unique_ptr needs the
// full type to delete it.
ScanSwitchesPage::~ScanSwitchesPage() = default;

// The new box does not show its switch yet; reloadData() has to run after the rows are made.
IndexButton *ScanSwitchesPage::checkBoxForRow(int row, QWidget *line)
{
    auto *box = new IndexButton(line);
    box->setObjectName(QStringLiteral("check"));
    box->setIndex(row);
    SettingsStyle::makeCheckBox(box);
    // clicked comes from the user and not from setChecked(), so reloadData() does not run
    // onCheck().
    connect(box, &QAbstractButton::clicked, this, [this, box] { onCheck(box); });
    // Rows may come in any order: asking for row 3 first grows the list to 4 entries, the first
    // three null, which reloadData() skips.
    if (m_boxes.size() <= row)
        m_boxes.resize(row + 1);
    m_boxes[row] = box;
    return box;
}

void ScanSwitchesPage::reloadData()
{
    for (int row = 0; row < m_boxes.size(); ++row) {
        if (m_boxes[row])
            m_boxes[row]->setChecked(m_switches->isOn(row));
    }
}

void ScanSwitchesPage::onCheck(IndexButton *box)
{
    const int row = int(box->index());
    if (m_switches->setOn(row, box->isChecked()))
        return;
    // The box had already changed when clicked came, so a refused switch needs it checked again.
    box->setChecked(true);
    showAlert(localized("You must select one item to scan"), localized("Check Error"));
}

void ScanSwitchesPage::onSelectAll()
{
    m_switches->selectAll();
    reloadData();
}

void ScanSwitchesPage::showAlert(const QString &message, const QString &title)
{
    AlertRequest request;
    // The title becomes the alert's main line and the message the smaller text beneath it.
    request.messageText = title;
    request.informativeText = message;
    request.buttons = QStringList{localized("Cancel")};
    request.icon = NamedImage::pixmap(QStringLiteral("iconWarning"));
    request.windowSize = AlertPanel::sheetSize();
    AlertPanel::runSheet(window(), request, [](const AlertResult &) {});
}
