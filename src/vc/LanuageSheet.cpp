/*
 * Lets the user tick languages in a window-modal sheet that works on its own copy of the choices,
 * m_boolDic. beginOnWindow() takes a fresh copy from the KeepLanguageList, builds one row per
 * entry and opens the sheet, and each toggle changes only that copy. OK and Cancel merely emit
 * signals: the receiver calls saveData() to keep the choices and end() to take the sheet down.
 */
#include "vc/LanuageSheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "public/LanguageSetting.h"
#include "public/SettingModel.h"
#include "public/ui/NamedImage.h"
#include "public/ui/ObjectButton.h"
#include "public/ui/TableRowView.h"
#include "shell/KeepLanguageList.h"
#include "toolscreen/SettingsRowList.h"
#include "toolscreen/SettingsStyle.h"
#include "vc/window/SettingsWindowDelegate.h"

namespace {

QString localized(const char *english)
{
    return LanguageSetting::localizedString(QString::fromUtf8(english));
}

constexpr int rowHeight = 30;

} // namespace

LanuageSheet::LanuageSheet(KeepLanguageList &list, QWidget *parent)
    : QDialog(parent, Qt::Sheet)
    , m_list(list)
{
    setObjectName(QStringLiteral("settingsPage"));
    setWindowTitle(localized("Language Files:"));
    setWindowModality(Qt::WindowModal);
    setStyleSheet(SettingsStyle::styleSheet());
    setFixedSize(360, 440);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 16);
    column->setSpacing(10);

    auto *title = new QLabel(this);
    SettingsStyle::setText(title, localized("Select langages to keep:"), 14, SettingsStyle::textColor());
    column->addWidget(title);

    m_table = new SettingsRowList(this);
    m_table->setSelectionMode(SettingsRowList::Selection::None);
    m_table->setRowHeight(rowHeight);
    column->addWidget(m_table, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = SettingsStyle::button(localized("Cancel"), this);
    m_ok = SettingsStyle::button(localized("OK"), this);
    m_ok->setObjectName(QStringLiteral("primaryButton"));
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_ok);
    column->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &LanuageSheet::okClicked);
    connect(m_cancel, &QPushButton::clicked, this, &LanuageSheet::cancelClicked);
    // Escape and the window's close control cancel.
    connect(this, &QDialog::rejected, this, [this] {
        if (m_begun)
            emit cancelClicked();
    });
}

void LanuageSheet::beginOnWindow(QWidget *window)
{
    m_boolDic = m_list.sheetState();
    reload();
    if (m_delegate)
        m_delegate->setMenuItem(false);
    m_begun = true;
    // The flags are passed on because setParent() with a parent alone resets them, which would
    // turn the sheet into a plain child inside the window.
    if (window && window != parentWidget())
        setParent(window, windowFlags());
    if (QWidget *host = parentWidget()) {
        const QRect frame = host->geometry();
        // Centred across the host and 60 below its top. A host at x 100 and 900 wide puts the 360
        // wide sheet at 100 + (900 - 360) / 2 = 370.
        move(frame.x() + (frame.width() - width()) / 2, frame.y() + 60);
    }
    open();
}

// Does nothing unless the sheet was begun, so a second call does not give the menu items back
// twice.
void LanuageSheet::end()
{
    if (!m_begun)
        return;
    m_begun = false;
    if (m_delegate)
        m_delegate->setMenuItem(true);
    // Hides without accept() or reject(), so no cancel is emitted from here. The result is
    // Accepted whichever button was used; the signals tell OK from Cancel.
    hide();
    setResult(QDialog::Accepted);
}

// Hands over the whole map, unchecked languages included, so the list sees what was switched off
// too.
QStringList LanuageSheet::saveData()
{
    return m_list.save(m_boolDic);
}

ObjectButton *LanuageSheet::checkBox(const QString &code) const
{
    return m_boxes.value(code);
}

void LanuageSheet::reload()
{
    m_table->clear();
    // Cleared together with the table, so checkBox() finds only boxes of the present rows.
    m_boxes.clear();
    const QVariantMap infos = SettingModel::shareSettingModel().languageInfos();
    for (auto it = m_boolDic.cbegin(); it != m_boolDic.cend(); ++it) {
        const QString code = it.key();
        const QVariantMap info = infos.value(code).toMap();
        auto *box = new ObjectButton;
        box->setObjectName(QStringLiteral("check"));
        box->setObj(code);
        SettingsStyle::makeCheckBox(box);
        // Set before the connection below, so filling a row does not run onCheck(), which writes
        // to the map this loop is walking through.
        box->setChecked(it.value());
        box->setEnabled(!m_list.isFixedInSheet(code));
        connect(box, &QAbstractButton::toggled, this, [this, code](bool checked) { onCheck(code, checked); });
        m_boxes.insert(code, box);

        auto *row = new TableRowView;
        // A code without an entry in the infos still gets its row and box, with an empty name.
        const QString name = info.value(QStringLiteral("language")).toString();
        const QString flag = info.value(QStringLiteral("country")).toString();
        SettingsStyle::fillRow(row, NamedImage::pixmap(flag), QSize(22, 16),
            name.isEmpty() ? QString() : LanguageSetting::localizedString(name), SettingsStyle::textColor(), box);
        m_table->addRow(row);
    }
}

void LanuageSheet::onCheck(const QString &code, bool checked)
{
    m_boolDic.insert(code, checked);
}
