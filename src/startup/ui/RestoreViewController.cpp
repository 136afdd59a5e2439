/*
 * Builds the page that lists the startup items now switched off and lets the user switch one back
 * on. The rows are made from the engine's disableObjs(), and each row keeps its own item, so
 * Restore works on what was clicked rather than on a list position. A restore goes through
 * setObjEnable(), then the rows are rebuilt and startupUpdate is posted with this page as sender.
 * The same notification from another sender makes the page read the engine's list again, without a
 * new scan of the files.
 */
#include "startup/ui/RestoreViewController.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/NotificationCenter.h"
#include "public/LanguageSetting.h"
#include "public/SettingModel.h"
#include "startup/StartupFunction.h"
#include "startup/ui/StartupItemCell.h"
#include "toolscreen/SettingTableRowView.h"
#include "toolscreen/SettingsRowList.h"
#include "toolscreen/SettingsStyle.h"

namespace {

QString localized(const char *english)
{
    return LanguageSetting::localizedString(QString::fromUtf8(english));
}

const QString kStartupUpdate = QStringLiteral("startupUpdate");
constexpr int rowHeight = 34;
constexpr int iconSide = 22;
constexpr int typeWidth = 84;

// Leaves the label empty and keeps the whole text in the "plain" property; paint() and elide()
// read it from there, so a shortened text is never taken for the full one.
QLabel *cellText(QWidget *row, const QString &name, const QString &text, int tag)
{
    auto *label = new QLabel(row);
    label->setObjectName(name);
    label->setProperty("tag", tag);
    label->setProperty("plain", text);
    return label;
}

// One row: icon, name, company (tag 100) and type (tag 101); texts are cut
// to their room with the whole text as tool tip.
class RestoreRow : public SettingTableRowView
{
public:
    explicit RestoreRow(const StartObjectPtr &shown)
        : m_item(shown)
    {
        const StartObject &item = *shown;
        m_icon = new QLabel(this);
        m_icon->setScaledContents(true);
        m_icon->setPixmap(StartupItemCell::itemIcon(item, iconSide, QStringLiteral("leftbutton-startup-click")));
        // The order matters: paint() treats index 0 as the name and gives it the main text colour,
        // and resizeEvent() places name, company and type by index.
        m_texts = {cellText(this, QStringLiteral("text"), item.name(), 0), cellText(this, QStringLiteral("company"), item.company(), 100),
            cellText(this, QStringLiteral("type"), item.isLogin() ? QStringLiteral("Application") : QStringLiteral("Server"), 101)};
        paint(false);
    }

    const StartObjectPtr &item() const { return m_item; }

    // The blue of a selected row wants white text.
    void paint(bool selected)
    {
        for (QLabel *label : std::as_const(m_texts)) {
            const QColor colour
                = selected ? QColor(255, 255, 255) : (label == m_texts[0] ? SettingsStyle::textColor() : SettingsStyle::secondaryColor());
            // This sets the whole text again, so elide() has to follow to cut it back to the
            // label's width.
            SettingsStyle::setText(label, label->property("plain").toString(), 12, colour);
            elide(label);
        }
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        SettingTableRowView::resizeEvent(event);
        const int w = width();
        const int h = height();
        m_icon->setGeometry(12, (h - iconSide) / 2, iconSide, iconSide);
        const int textX = 12 + iconSide + 10;
        const int typeX = w - 12 - typeWidth;
        // Name and company share the room left of the type column 5 to 4. With w = 500, textX is
        // 44 and typeX is 404, so companyX is 44 + 360 * 5 / 9 = 244; the name gets 190 and the
        // company 150, each after a gap of 10. In a very narrow row qMax stops the widths at 0.
        const int companyX = textX + (typeX - textX) * 5 / 9;
        m_texts[0]->setGeometry(textX, 0, qMax(0, companyX - textX - 10), h);
        m_texts[1]->setGeometry(companyX, 0, qMax(0, typeX - companyX - 10), h);
        m_texts[2]->setGeometry(typeX, 0, typeWidth, h);
        for (QLabel *label : std::as_const(m_texts))
            elide(label);
    }

private:
    // Measures from the whole text each time, so a label that grows wider shows more of it again.
    // The tool tip is cleared when nothing is cut.
    static void elide(QLabel *label)
    {
        const QString text = label->property("plain").toString();
        const QString shown = label->fontMetrics().elidedText(text, Qt::ElideRight, label->contentsRect().width());
        label->setText(shown);
        label->setToolTip(shown == text ? QString() : text);
    }

    StartObjectPtr m_item;
    QLabel *m_icon = nullptr;
    QList<QLabel *> m_texts;
};

} // namespace

RestoreViewController::RestoreViewController(QWidget *parent)
    : QWidget(parent)
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // A notification whose object holds no QObject pointer arrives as a null sender, which never
    // equals this page and so leads to a reload.
    center.addObserver(this, kStartupUpdate, [this](const Notification &note) { reloadStartup(note.object.value<QObject *>()); });
    // Without this setting the page shows the list the engine already holds.
    if (SettingModel::shareSettingModel().selectFile())
        StartupFunction::shareStartupFunction()->scanObjects();
    // The widgets do not exist yet, so this page must not react to its own post; the sender check
    // in reloadStartup() sees to that.
    center.post(kStartupUpdate, QVariant::fromValue<QObject *>(this));

    setObjectName(QStringLiteral("settingsPage"));
    // A QWidget subclass needs this attribute to draw a background given by a style sheet.
    setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(28, 16, 28, 16);
    column->setSpacing(6);
    m_titleLabel = new QLabel(this);
    SettingsStyle::setText(m_titleLabel, localized("Startup Optimizer"), 16, SettingsStyle::textColor());
    column->addWidget(m_titleLabel);
    m_destLabel = SettingsStyle::note(
        localized("The following is prohibited startup project when turning on or restarting Mac. Click the restore button, and these "
                  "items will be restored startup."),
        this);
    column->addWidget(m_destLabel);
    column->addSpacing(4);

    // The notice sits over the empty list, in the same cell.
    auto *listCell = new QGridLayout;
    m_tableView = new SettingsRowList(this);
    m_tableView->setRowHeight(rowHeight);
    m_tableView->setSelectionMode(SettingsRowList::Selection::Single);
    listCell->addWidget(m_tableView, 0, 0);
    m_noItmeText = new QLabel(this);
    // Lets clicks through to the list underneath.
    m_noItmeText->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The ignored horizontal size hint keeps a long translation from forcing the page wider.
    m_noItmeText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    SettingsStyle::setText(m_noItmeText, localized("There is no startup project that needs to be reset."), 13,
        SettingsStyle::secondaryColor(), Qt::AlignCenter, true);
    listCell->addWidget(m_noItmeText, 0, 0);
    column->addLayout(listCell, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_restoreButton = SettingsStyle::button(localized("Restore"), this);
    buttons->addWidget(m_restoreButton);
    column->addLayout(buttons);

    connect(m_tableView, &SettingsRowList::selectionChanged, this, &RestoreViewController::tableViewSelectionDidChange);
    connect(m_restoreButton, &QPushButton::clicked, this, &RestoreViewController::onRestore);
    reloadData();
    showCount();
}

RestoreViewController::~RestoreViewController()
{
    // The observer's lambda captures this, so it must not outlive the page.
    NotificationCenter::defaultCenter().removeObserver(this);
}

int RestoreViewController::numberOfRows() const
{
    return int(StartupFunction::shareStartupFunction()->disableObjs().size());
}

void RestoreViewController::reloadData()
{
    m_tableView->clear();
    for (const StartObjectPtr &item : StartupFunction::shareStartupFunction()->disableObjs())
        m_tableView->addRow(new RestoreRow(item));
}

void RestoreViewController::showCount()
{
    // Enables the button as soon as there are rows, even with none selected; onRestore() then
    // simply returns.
    const bool any = numberOfRows() > 0;
    m_restoreButton->setEnabled(any);
    m_noItmeText->setVisible(!any);
}

void RestoreViewController::paintSelection()
{
    for (int row = 0; row < m_tableView->count(); ++row) {
        if (auto *line = dynamic_cast<RestoreRow *>(m_tableView->row(row)))
            line->paint(line->isSelected());
    }
}

void RestoreViewController::tableViewSelectionDidChange()
{
    const int row = m_tableView->selectedRow();
    m_restoreButton->setEnabled(row >= 0 && row < numberOfRows());
    paintSelection();
}

void RestoreViewController::onRestore()
{
    // The row's own item: the engine's list may have changed since the rows were made.
    const auto *line = dynamic_cast<RestoreRow *>(m_tableView->row(m_tableView->selectedRow()));
    if (!line)
        return;
    // Taken out of the row before reloadData() clears the table. An item switched on elsewhere in
    // the meantime is not switched again, but the page still refreshes and posts.
    const StartObjectPtr item = line->item();
    // A write that failed leaves the item off and listed; the console log says why.
    if (item->disable())
        StartupFunction::shareStartupFunction()->setObjEnable(item, false);
    reloadData();
    showCount();
    NotificationCenter::defaultCenter().post(kStartupUpdate, QVariant::fromValue<QObject *>(this));
}

void RestoreViewController::reloadStartup(QObject *sender)
{
    if (sender == this)
        return;
    showCount();
    reloadData();
}
