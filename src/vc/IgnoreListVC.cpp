/*
 * Builds and runs the editor of one ignore list, with the catalog row deciding which parts are
 * shown and which keys the store is asked for. Path edits follow one route: write to the store,
 * read the list back into m_datas, rebuild the table in updateUI, so row n of the table is entry n
 * of m_datas. A notification joins that route in reload, while extensions are read in the
 * constructor and after an addition. Both kinds of reset pass through askToReset, which runs the
 * action directly or from the sheet's answer.
 */
#include "vc/IgnoreListVC.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/UtiTypes.h"
#include "platform/ui/AlertPanel.h"
#include "platform/ui/OpenPanel.h"
#include "platform/ui/Workspace.h"
#include "public/FileManagerAddation.h"
#include "public/LanguageSetting.h"
#include "public/StringAddition.h"
#include "public/ui/ImageButton.h"
#include "public/ui/NamedImage.h"
#include "shell/IgnoreListStore.h"
#include "toolscreen/SettingTableRowView.h"
#include "toolscreen/SettingsRowList.h"
#include "toolscreen/SettingsStyle.h"
#include "vc/ExtensionSettingVC.h"

namespace {

// The English text itself is the lookup key, so rewording a caption also changes the entry it is
// looked up by.
QString localized(const char *english)
{
    return LanguageSetting::localizedString(QString::fromUtf8(english));
}

constexpr int pathRowHeight = 28;

} // namespace

IgnoreListVC::IgnoreListVC(int row, QWidget *parent)
    : QWidget(parent)
    , m_row(row)
    , m_config(IgnoreListCatalog::row(row))
    , m_store(std::make_unique<IgnoreListStore>())
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    // Paths.
    m_topView = new QWidget(this);
    auto *top = new QVBoxLayout(m_topView);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(6);
    m_addFileLabel = new QLabel(m_topView);
    const char *pathText = m_config.applicationsOnly ? "Add APPs to be ignored"
        : m_row == 1                                 ? "Manage files and APPs to be ignored"
                                                     : "Add files, APPs and folders to be ignored";
    SettingsStyle::setText(m_addFileLabel, localized(pathText), 12, SettingsStyle::textColor());
    top->addWidget(m_addFileLabel);
    m_topTable = new SettingsRowList(m_topView);
    m_topTable->setRowHeight(pathRowHeight);
    m_topTable->setSelectionMode(SettingsRowList::Selection::Single);
    top->addWidget(m_topTable, 1);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    m_addButton = SettingsStyle::plusButton(m_topView);
    m_topdelButton = SettingsStyle::minusButton(m_topView);
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_topdelButton);
    buttons->addStretch(1);
    m_addFileReset = SettingsStyle::button(localized("Reset"), m_topView);
    buttons->addWidget(m_addFileReset);
    top->addLayout(buttons);
    m_systemAppCheck = new QCheckBox(localized("Ignore system applications"), m_topView);
    m_systemAppCheck->setFont(SettingsStyle::font(12));
    top->addWidget(m_systemAppCheck);
    // The check box is made for every list and merely hidden where it does not apply, which lets
    // resetAll use it without a null test.
    m_systemAppCheck->setVisible(m_config.applicationsOnly);
    m_systemAppCheck->setChecked(m_store->ignoreSystemApp());
    column->addWidget(m_topView, 1);

    // Extensions.
    m_bottomView = new QWidget(this);
    auto *bottom = new QVBoxLayout(m_bottomView);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(6);
    m_extensionLabel = new QLabel(m_bottomView);
    SettingsStyle::setText(m_extensionLabel, localized("Add file types to be ignored"), 12, SettingsStyle::textColor());
    bottom->addWidget(m_extensionLabel);
    auto *frame = new QWidget(m_bottomView);
    frame->setObjectName(QStringLiteral("extesionParentView"));
    frame->setAttribute(Qt::WA_StyledBackground);
    // The #extesionParentView selector keeps the border and background to the frame; without it
    // the widgets inside would take them too.
    frame->setStyleSheet(
        QStringLiteral("QWidget#extesionParentView { background: white; border: 1px solid rgb(222,222,228); border-radius: 6px; }"));
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(2, 4, 2, 4);
    frame->setFixedHeight(96);
    bottom->addWidget(frame);
    auto *extensionButtons = new QHBoxLayout;
    extensionButtons->setSpacing(4);
    m_extensionAddButton = SettingsStyle::plusButton(m_bottomView);
    m_extensionReButton = SettingsStyle::minusButton(m_bottomView);
    m_extensionReButton->setEnabled(false);
    extensionButtons->addWidget(m_extensionAddButton);
    extensionButtons->addWidget(m_extensionReButton);
    extensionButtons->addStretch(1);
    m_extensionReset = SettingsStyle::button(localized("Reset"), m_bottomView);
    extensionButtons->addWidget(m_extensionReset);
    bottom->addLayout(extensionButtons);
    column->addWidget(m_bottomView);

    auto *allRow = new QHBoxLayout;
    allRow->addStretch(1);
    m_resetButton = SettingsStyle::button(localized("Reset All"), this);
    allRow->addWidget(m_resetButton);
    column->addLayout(allRow);

    // m_settingVC exists exactly when the list has an extension key. Without one it stays null and
    // m_extension stays empty, which is why the removal and reset methods test the pointer first.
    if (!m_config.extensionKey.isEmpty()) {
        m_extension = m_store->extensions(m_config.extensionKey);
        m_settingVC = new ExtensionSettingVC(frame);
        m_settingVC->setDelegate(this);
        frameLayout->addWidget(m_settingVC);
        m_settingVC->addExtension(m_extension);
        // "Reset" of the extension area resets the whole list.
        m_addFileReset->hide();
    } else {
        // This hides the lower Reset as well, so the upper one stays: a list shows exactly one of
        // the two, and both call onResetAddFile.
        m_bottomView->hide();
    }
    if (m_config.noAdd) {
        // The remove button takes the add button's place.
        m_addButton->hide();
        SettingsStyle::setMinusImages(m_topdelButton);
    }

    connect(m_addButton, &QAbstractButton::clicked, this, &IgnoreListVC::onAddFiles);
    connect(m_topdelButton, &QAbstractButton::clicked, this, &IgnoreListVC::onRemoveFile);
    connect(m_addFileReset, &QAbstractButton::clicked, this, &IgnoreListVC::onResetAddFile);
    connect(m_extensionReset, &QAbstractButton::clicked, this, &IgnoreListVC::onResetAddFile);
    // setChecked does not send clicked, so unticking the box in reset and resetAll does not write
    // the setting through onSystemApp.
    connect(m_systemAppCheck, &QAbstractButton::clicked, this, &IgnoreListVC::onSystemApp);
    connect(m_extensionAddButton, &QAbstractButton::clicked, this, &IgnoreListVC::onAddExtension);
    connect(m_extensionReButton, &QAbstractButton::clicked, this, &IgnoreListVC::onRemoveExtension);
    connect(m_resetButton, &QAbstractButton::clicked, this, &IgnoreListVC::onAllReset);
    connect(m_topTable, &SettingsRowList::selectionChanged, this, &IgnoreListVC::redrawRows);

    // The callback holds a bare this, so the destructor has to remove the observer before the
    // object goes. The first reload comes last because updateUI needs the finished widgets.
    NotificationCenter::defaultCenter().addObserver(this, m_config.notName, [this](const Notification &) { reload(); });
    reload();
}

// Defined here, where IgnoreListStore is a complete type; the header only declares it, and
// unique_ptr could not delete it there.
IgnoreListVC::~IgnoreListVC()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

void IgnoreListVC::reload()
{
    m_datas = m_store->paths(m_config.saveKey);
    updateUI();
}

void IgnoreListVC::updateUI()
{
    // The old index belongs to rows that are about to go; -1 makes redrawRows skip it at the next
    // selection.
    m_selectedBefore = -1;
    m_topTable->clear();
    for (const QString &path : std::as_const(m_datas)) {
        auto *row = new SettingTableRowView;
        SettingsStyle::fillRow(
            row, Workspace::iconForPath(path).pixmap(QSize(18, 18), 2.0), QSize(18, 18), path, SettingsStyle::textColor());
        if (auto *text = row->findChild<QLabel *>(QStringLiteral("text")))
            text->setToolTip(path);
        m_topTable->addRow(row);
    }
    m_topdelButton->setEnabled(!m_datas.isEmpty());
}

void IgnoreListVC::redrawRows()
{
    // Only the previous and the new selection change their text colour.
    const int selected = m_topTable->selectedRow();
    // After a move from row 2 to row 5 the loop gives row 2 the normal colour and row 5 white. An
    // index of -1, as the old one is on the first selection after a rebuild, is skipped.
    for (int index : {m_selectedBefore, selected}) {
        if (index < 0 || index >= m_topTable->count())
            continue;
        auto *text = m_topTable->row(index)->findChild<QLabel *>(QStringLiteral("text"));
        SettingsStyle::setText(text, text->text(), 12, index == selected ? QColor(255, 255, 255) : SettingsStyle::textColor());
    }
    m_selectedBefore = selected;
}

void IgnoreListVC::onAddFiles()
{
    OpenPanelOptions options;
    options.allowsMultipleSelection = true;
    options.prompt = localized("Add");
    if (m_config.applicationsOnly) {
        // Applications are folders whose names end in ".app".
        options.directory = QStringLiteral("/Applications");
        options.canChooseFiles = false;
        options.canChooseDirectories = true;
        options.shouldEnable = [](const QString &path) { return UtiTypes::isApplication(path); };
    } else {
        options.directory = FileManagerAddation::homePath();
        options.canChooseFiles = true;
        options.canChooseDirectories = true;
    }
    const QStringList chosen = OpenPanel::run(window(), options);
    if (chosen.isEmpty())
        return;
    m_store->addPaths(m_config.saveKey, chosen);
    // Read back rather than appended to, so m_datas matches what the store holds, in the store's
    // order.
    m_datas = m_store->paths(m_config.saveKey);
    updateUI();
}

void IgnoreListVC::onRemoveFile()
{
    const int selected = m_topTable->selectedRow();
    if (selected < 0 || selected >= m_datas.size())
        return;
    m_store->removePath(m_config.saveKey, m_datas.at(selected));
    m_datas = m_store->paths(m_config.saveKey);
    updateUI();
}

void IgnoreListVC::onSystemApp()
{
    m_store->setIgnoreSystemApp(m_systemAppCheck->isChecked());
}

void IgnoreListVC::onAddExtension()
{
    // This test also covers m_settingVC, which the constructor makes for a non-empty key, so the
    // call at the end needs no check of its own.
    if (m_config.extensionKey.isEmpty())
        return;
    OpenPanelOptions options;
    options.canChooseFiles = true;
    options.canChooseDirectories = false;
    options.allowsMultipleSelection = true;
    options.prompt = localized("Add");
    options.directory = FileManagerAddation::homePath();
    const QStringList chosen = OpenPanel::run(window(), options);
    if (chosen.isEmpty())
        return;
    // The chosen files only serve to supply their extensions. The chip editor gets the ones
    // returned by this call, having been given the earlier ones already, while m_extension is read
    // again in full.
    const QStringList added = m_store->addExtensionsOfFiles(m_config.extensionKey, chosen);
    m_extension = m_store->extensions(m_config.extensionKey);
    m_settingVC->addExtension(added);
}

void IgnoreListVC::onRemoveExtension()
{
    if (!m_settingVC)
        return;
    // The chip editor goes first: what is saved next is m_extension as this call leaves it. The
    // other order would write the list from before the removal.
    m_settingVC->removeExtension(m_extension);
    m_store->setExtensions(m_config.extensionKey, m_extension);
    m_extensionReButton->setEnabled(false);
}

void IgnoreListVC::selectCell(bool selected)
{
    m_extensionReButton->setEnabled(selected);
}

void IgnoreListVC::onResetAddFile()
{
    askToReset(IgnoreListCatalog::resetHiddenKey, localized("Are you sure to reset the current ignore list?"),
        localized("After resetting, projects previously added to the ignore list can be scanned or removed by Moravel."),
        &IgnoreListVC::reset);
}

void IgnoreListVC::onAllReset()
{
    askToReset(IgnoreListCatalog::allResetHiddenKey, localized("Are you sure to reset all ignore lists?"),
        localized("All previous ignore lists will be reset and those reset projects can be scanned or removed by Moravel."),
        &IgnoreListVC::resetAll);
}

// Runs action, which is reset or resetAll, directly when the question has been switched off under
// hiddenKey; otherwise it is left to the sheet's callback, which may come after this method has
// returned.
void IgnoreListVC::askToReset(const QString &hiddenKey, const QString &message, const QString &information, void (IgnoreListVC::*action)())
{
    if (UserDefaults::standard().boolForKey(hiddenKey)) {
        (this->*action)();
        return;
    }
    AlertRequest request;
    request.messageText = message;
    // The text goes in as an argument, so a percent sign in a translation is not read as a format.
    request.informativeText = StringAddition::stringWithFormat(QStringLiteral("%@"), {information});
    request.buttons = QStringList{localized("YES"), localized("NO")};
    request.icon = NamedImage::pixmap(QStringLiteral("iconWarning"));
    request.showsSuppressionButton = true;
    request.suppressionText = localized("Do not show this warning again");
    // The editor may be deleted while the sheet is open; the guarded pointer is then null and
    // nothing is reset. The callback also keeps its own copy of hiddenKey, as the caller's string
    // may be gone by then.
    QPointer<IgnoreListVC> self(this);
    AlertPanel::runSheet(window(), request, [self, hiddenKey, action](const AlertResult &result) {
        if (result.suppressed) {
            UserDefaults &defaults = UserDefaults::standard();
            defaults.setBool(hiddenKey, true);
            defaults.synchronize();
        }
        // Buttons count from 0 in the order given above: YES is 0 and NO is 1, so only YES runs
        // the action.
        if (self && result.buttonIndex == 0)
            (self.data()->*action)();
    });
}

void IgnoreListVC::reset()
{
    m_store->reset(m_row);
    m_datas.clear();
    updateUI();
    if (m_config.applicationsOnly)
        m_systemAppCheck->setChecked(false);
    if (m_settingVC) {
        m_settingVC->removeAllExtension(m_extension);
        m_extensionReButton->setEnabled(false);
    }
}

void IgnoreListVC::resetAll()
{
    m_store->resetAll();
    m_datas.clear();
    updateUI();
    if (m_settingVC) {
        m_settingVC->removeAllExtension(m_extension);
        m_extensionReButton->setEnabled(false);
    }
    // Needs no applicationsOnly test as in reset: this covers all lists, including the one the
    // switch belongs to, and elsewhere the box is hidden.
    m_systemAppCheck->setChecked(false);
}
