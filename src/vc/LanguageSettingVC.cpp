/*
 * Shows one row per language and keeps the pending choice in m_chooseLanguage, which starts as the
 * stored language. A left-button release on a row passes through eventFilter() to choose(), which
 * moves the mark but stores nothing. OK asks for a restart, and only a confirmed answer writes the
 * choice to LanguageSetting. The mark label inside each row, found by its object name, is what
 * both the display and isMarked() rely on.
 */
#include "vc/LanguageSettingVC.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/AlertPanel.h"
#include "public/LanguageSetting.h"
#include "public/ui/NamedImage.h"
#include "shell/SingleInstance.h"
#include "toolscreen/SettingsStyle.h"

namespace {

QString localized(const char *english)
{
    return LanguageSetting::localizedString(QString::fromUtf8(english));
}

// rowView() compares these exactly, and the chosen one is what setShowLanguage() receives. A
// stored code spelled in another way, such as "zh", would find no row.
const QString english = QStringLiteral("en");
const QString japanese = QStringLiteral("ja");
const QString chinese = QStringLiteral("zh-Hans");

QWidget *languageRow(const QString &code, const QString &flag, const QString &name, QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("languageRow"));
    row->setProperty("code", code);
    // The fill and border come from the languageRow rule in the constructor's style sheet, and
    // this attribute has Qt paint them on a plain widget.
    row->setAttribute(Qt::WA_StyledBackground);
    row->setCursor(Qt::PointingHandCursor);
    row->setFixedHeight(40);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(14, 0, 14, 0);
    line->setSpacing(12);
    auto *image = new QLabel(row);
    image->setFixedSize(22, 16);
    image->setScaledContents(true);
    image->setPixmap(NamedImage::pixmap(flag));
    line->addWidget(image);
    auto *label = new QLabel(row);
    label->setObjectName(QStringLiteral("name"));
    SettingsStyle::setText(label, name, 14, SettingsStyle::textColor());
    line->addWidget(label, 1);
    auto *mark = new QLabel(row);
    mark->setObjectName(QStringLiteral("mark"));
    mark->setFixedSize(16, 16);
    mark->setScaledContents(true);
    mark->setPixmap(NamedImage::pixmap(QStringLiteral("select")));
    // Each row starts unmarked. The constructor shows the mark of the stored language, and
    // choose() moves it later.
    mark->hide();
    line->addWidget(mark);
    return row;
}

} // namespace

LanguageSettingVC::LanguageSettingVC(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("languageChooser"));
    setStyleSheet(SettingsStyle::styleSheet()
        + QStringLiteral("QWidget#languageRow { background: white; border: 1px solid rgb(226,226,232); border-radius: 6px; }"
                         "QWidget#languageRow:hover { border-color: rgb(160,196,236); }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(8);

    m_titleText = new QLabel(this);
    SettingsStyle::setText(m_titleText, localized("Choose Language"), 17, SettingsStyle::textColor(), Qt::AlignHCenter);
    column->addWidget(m_titleText);
    column->addSpacing(6);

    m_enView = languageRow(english, QStringLiteral("flag_us"), localized("English"), this);
    m_jaView = languageRow(japanese, QStringLiteral("flag_jp"), localized("Japanese"), this);
    m_chView = languageRow(chinese, QStringLiteral("flag_cn"), localized("Chinese"), this);
    for (QWidget *row : {m_enView, m_jaView, m_chView}) {
        // The rows are plain widgets without a clicked signal, so the chooser watches their events
        // itself.
        row->installEventFilter(this);
        column->addWidget(row);
    }
    column->addSpacing(8);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_chooseButton = SettingsStyle::button(localized("OK"), this);
    m_chooseButton->setObjectName(QStringLiteral("primaryButton"));
    m_chooseButton->setMinimumWidth(90);
    buttons->addWidget(m_chooseButton);
    column->addLayout(buttons);
    connect(m_chooseButton, &QPushButton::clicked, this, &LanguageSettingVC::onChoose);

    // The stored choice is marked; a code of none of the rows marks nothing
    // but is still what OK offers until a row is chosen.
    m_chooseLanguage = LanguageSetting::showLanguage();
    if (QWidget *row = rowView(m_chooseLanguage))
        row->findChild<QLabel *>(QStringLiteral("mark"))->show();
    // With no stored language OK stays disabled until choose() enables it, so the restart question
    // is not reached from the button with an empty code.
    m_chooseButton->setEnabled(!m_chooseLanguage.isEmpty());
}

// Answers nullptr for a code other than the three, for example "fr". Callers must check before
// they look for the mark inside the row.
QWidget *LanguageSettingVC::rowView(const QString &code) const
{
    if (code == english)
        return m_enView;
    if (code == japanese)
        return m_jaView;
    if (code == chinese)
        return m_chView;
    return nullptr;
}

// Asks isHidden() and not isVisible(), because a child of a window that is not on screen counts as
// not visible even when its mark has been shown. This way the answer is right before the chooser
// appears.
bool LanguageSettingVC::isMarked(const QString &code) const
{
    QWidget *row = rowView(code);
    return row && !row->findChild<QLabel *>(QStringLiteral("mark"))->isHidden();
}

bool LanguageSettingVC::eventFilter(QObject *watched, QEvent *event)
{
    // Acts on the release, not the press, and only for the left button. Other events go on to the
    // base class.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == m_enView)
            onEnglish();
        else if (watched == m_jaView)
            onJapen();
        else if (watched == m_chView)
            onChese();
        else
            return false;
        // The release is used up here, so the row itself does not get it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void LanguageSettingVC::onEnglish()
{
    choose(english);
}

void LanguageSettingVC::onJapen()
{
    choose(japanese);
}

void LanguageSettingVC::onChese()
{
    choose(chinese);
}

// Changes only the pending code and the marks, so closing the chooser or cancelling the restart
// leaves the stored language alone. Each row is compared with the chosen one, which hides the old
// mark in the same pass that shows the new one. Choosing the same row twice changes nothing.
void LanguageSettingVC::choose(const QString &code)
{
    m_chooseLanguage = code;
    m_chooseButton->setEnabled(true);
    for (QWidget *row : {m_enView, m_jaView, m_chView})
        row->findChild<QLabel *>(QStringLiteral("mark"))->setVisible(row == rowView(code));
}

void LanguageSettingVC::onChoose()
{
    showAlert();
}

void LanguageSettingVC::showAlert()
{
    AlertRequest request;
    request.icon = NamedImage::pixmap(QStringLiteral("iconWarning"));
    request.messageText = localized("Restart Moravel");
    request.informativeText = localized("Moravel needs to be restarted to change the language.");
    request.buttons = QStringList{localized("Restart Moravel"), localized("Cancel")};
    request.about = this;
    // Waits for the answer, unlike a sheet opened with runSheet().
    const AlertResult result = AlertPanel::run(window(), request);
    // The index follows the order of request.buttons: 0 is the restart and 1 is Cancel. Any answer
    // but 0 stores nothing and leaves the pending choice marked for another try.
    if (result.buttonIndex != 0)
        return;
    // Copied before the signal, because whoever receives restartConfirmed() puts the chooser away
    // and may delete it. Nothing after the signal may touch a member.
    const QString code = m_chooseLanguage;
    emit restartConfirmed();
    // The socket stays ours until this process ends: the new instance waits
    // for it instead of handing itself over, and a failed restart keeps it.
    QPointer<SingleInstance> instance = SingleInstance::current();
    // Must be set before setShowLanguage(), which starts the restart. The callback holds a
    // QPointer, so it does nothing if the instance object is gone by the time it is called.
    LanguageSetting::setRelaunchHandOver([instance](bool handingOver) {
        if (instance)
            instance->setHandingOver(handingOver);
    });
    LanguageSetting::setShowLanguage(code);
}
