/*
 * Builds the similar-photos settings page and keeps its controls and the stored defaults in step.
 * The constructor lays out two sections, loads the stored index and level, lets setMode switch on
 * boxes and sliders, and connects the signals last. From then on the box slots work out a mode
 * from both check states, and the slider slots refresh their label and store their position. Reset
 * bypasses the slider slots and writes mode, index and level itself.
 */
#include "photos/ui/SweepSettingVC.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "photos/SweepCommonFunction.h"
#include "platform/UserDefaults.h"
#include "public/LanguageSetting.h"
#include "public/ui/ImageButton.h"
#include "toolscreen/SettingsStyle.h"

namespace {

QString localized(const char *english)
{
    return LanguageSetting::localizedString(QString::fromUtf8(english));
}

void store(const QString &key, qint64 value)
{
    UserDefaults::standard().setValue(key, value);
    UserDefaults::standard().synchronize();
}

// Positions are whole indexes from 0 to maximum inclusive: 13 gives 14 stops, 2 gives three. Arrow
// keys and page steps both move one stop.
QSlider *makeSlider(int maximum, QWidget *parent)
{
    auto *slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(0, maximum);
    slider->setSingleStep(1);
    slider->setPageStep(1);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(1);
    slider->setMinimumWidth(180);
    return slider;
}

} // namespace

SweepSettingVC::SweepSettingVC(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SweepSettingVC"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 14, 24, 14);
    column->setSpacing(6);

    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    SettingsStyle::setText(m_titleLabel, localized("Photo Cleaner"), 15, SettingsStyle::textColor());
    column->addWidget(m_titleLabel);
    m_destLabel = SettingsStyle::note(
        localized("The two settings below decide how similar photos are searched for and how precisely they are compared."), this);
    m_destLabel->setObjectName(QStringLiteral("destLabel"));
    column->addWidget(m_destLabel);
    column->addSpacing(6);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);

    // Takes the member pointers by reference because they are not set until this assigns them. A
    // section uses three rows plus an 8-pixel spacer row, which is why the second one starts at
    // row 4.
    const auto section = [this, grid](int row, ImageButton *&box, QLabel *&title, QLabel *&dest, QSlider *&slider, QLabel *&value,
                             const char *titleText, const char *destText, int maximum) {
        box = new ImageButton(this);
        SettingsStyle::makeCheckBox(box);
        title = new QLabel(this);
        SettingsStyle::setText(title, localized(titleText), 13, SettingsStyle::textColor());
        dest = SettingsStyle::note(localized(destText), this);
        slider = makeSlider(maximum, this);
        value = new QLabel(this);
        SettingsStyle::setText(value, QString(), 12, SettingsStyle::textColor());
        value->setMinimumWidth(150);
        grid->addWidget(box, row, 0, Qt::AlignVCenter);
        grid->addWidget(title, row, 1);
        grid->addWidget(dest, row + 1, 1, 1, 2);
        auto *line = new QHBoxLayout;
        line->setSpacing(12);
        line->addWidget(slider, 1);
        line->addWidget(value);
        grid->addLayout(line, row + 2, 1, 1, 2);
        grid->setRowMinimumHeight(row + 3, 8);
    };
    section(0, m_timeCheck, m_timeTitle, m_timeDest, m_timeSlider, m_timeText, "Time Inerval",
        "It determines an interval between photos, you can set its value from 0 second to 6 hours and less.", kLastTimeIndex);
    section(4, m_simliarCheck, m_simarTitle, m_simliarDest, m_slimliarSlider, m_sliarText, "Matching Level",
        "It determines a similarity level between photos, it can be changed in results on the fly.", 2);
    m_timeCheck->setObjectName(QStringLiteral("timeCheck"));
    m_simliarCheck->setObjectName(QStringLiteral("simliarCheck"));
    m_timeSlider->setObjectName(QStringLiteral("timeSlider"));
    m_slimliarSlider->setObjectName(QStringLiteral("slimliarSlider"));
    m_timeText->setObjectName(QStringLiteral("timeText"));
    m_sliarText->setObjectName(QStringLiteral("sliarText"));

    column->addStretch();
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    m_resetButton = SettingsStyle::button(localized("Reset"), this);
    m_resetButton->setObjectName(QStringLiteral("resetButton"));
    bottom->addWidget(m_resetButton);
    column->addLayout(bottom);

    // setMode only switches things on, so both sliders have to start disabled.
    m_timeSlider->setEnabled(false);
    m_slimliarSlider->setEnabled(false);
    // Stands as the level when none is stored; the branch for that case below sets just the label.
    m_slimliarSlider->setValue(1);

    UserDefaults &defaults = UserDefaults::standard();
    if (defaults.contains(SweepCommonFunction::kSweepTimeKey)) {
        // The slider clamps to 0..13 and the text is made from its value, not the stored one: a
        // stored 20 is shown as index 13.
        m_timeSlider->setValue(int(defaults.integerForKey(SweepCommonFunction::kSweepTimeKey)));
        m_timeText->setText(SweepCommonFunction::secondToString(SweepCommonFunction::sweepTime(m_timeSlider->value())));
    } else {
        m_timeSlider->setValue(kDefaultTimeIndex);
        // Translated with the placeholder still in the key, then filled in. The 10 is written out
        // rather than taken from the interval table, here and in onReset, so both must follow a
        // change of kDefaultTimeIndex.
        m_timeText->setText(localized("%ld seconds and less").replace(QLatin1String("%ld"), QStringLiteral("10")));
    }
    if (defaults.contains(SweepCommonFunction::kSimilarKey)) {
        m_slimliarSlider->setValue(int(defaults.integerForKey(SweepCommonFunction::kSimilarKey)));
        m_sliarText->setText(hisType(defaults.integerForKey(SweepCommonFunction::kSimilarKey)));
    } else {
        m_sliarText->setText(localized("Medium"));
    }
    setMode();

    // Connected after the values are loaded: the setValue calls above would otherwise run the
    // slider slots and store settings nobody had chosen.
    connect(m_timeCheck, &QAbstractButton::clicked, this, &SweepSettingVC::onTimer);
    connect(m_simliarCheck, &QAbstractButton::clicked, this, &SweepSettingVC::onSimliar);
    connect(m_timeSlider, &QSlider::valueChanged, this, &SweepSettingVC::onTimrSlider);
    connect(m_slimliarSlider, &QSlider::valueChanged, this, &SweepSettingVC::inSimliarSkider);
    connect(m_resetButton, &QPushButton::clicked, this, &SweepSettingVC::onReset);
}

QString SweepSettingVC::hisType(qint64 level)
{
    if (level == 0)
        return localized("Low");
    if (level == 2)
        return localized("High");
    return localized("Medium");
}

void SweepSettingVC::saveSweepMode(qint64 mode)
{
    store(SweepCommonFunction::kSweepModeKey, mode);
}

// Mode 3 turns on both boxes, 2 the time box alone, and any other number the similarity box alone,
// so some box is on whatever was stored. setChecked emits toggled but not clicked, so onTimer and
// onSimliar do not run from here.
void SweepSettingVC::setMode()
{
    const qint64 mode = UserDefaults::standard().integerForKey(SweepCommonFunction::kSweepModeKey);
    if (mode == 3 || mode == 2) {
        m_timeCheck->setChecked(true);
        m_timeSlider->setEnabled(true);
    }
    if (mode != 2) {
        m_simliarCheck->setChecked(true);
        m_slimliarSlider->setEnabled(true);
    }
}

// Runs after the click has flipped the box. From mode 3, clearing the time box leaves similarity
// on and stores 0. From mode 2 the click would leave no box on, so it is undone, with slider and
// stored mode as they were.
void SweepSettingVC::onTimer()
{
    if (m_timeCheck->isChecked()) {
        m_timeSlider->setEnabled(true);
        saveSweepMode(m_simliarCheck->isChecked() ? 3 : 2);
    } else if (m_simliarCheck->isChecked()) {
        m_timeSlider->setEnabled(false);
        saveSweepMode(0);
    } else {
        // The only box on stays on.
        m_timeCheck->setChecked(true);
    }
}

// Mirror of onTimer: from mode 3, clearing this box stores 2, and ticking it again stores 3.
void SweepSettingVC::onSimliar()
{
    if (m_simliarCheck->isChecked()) {
        m_slimliarSlider->setEnabled(true);
        saveSweepMode(m_timeCheck->isChecked() ? 3 : 0);
    } else if (m_timeCheck->isChecked()) {
        m_slimliarSlider->setEnabled(false);
        saveSweepMode(2);
    } else {
        m_simliarCheck->setChecked(true);
    }
}

void SweepSettingVC::onTimrSlider()
{
    const int index = m_timeSlider->value();
    m_timeText->setText(SweepCommonFunction::secondToString(SweepCommonFunction::sweepTime(index)));
    // The index is kept, not the seconds, so reordering the interval table would change what
    // stored settings mean.
    store(SweepCommonFunction::kSweepTimeKey, index);
}

void SweepSettingVC::inSimliarSkider()
{
    const int level = m_slimliarSlider->value();
    m_sliarText->setText(hisType(level));
    store(SweepCommonFunction::kSimilarKey, level);
}

void SweepSettingVC::onReset()
{
    m_timeCheck->setChecked(false);
    m_simliarCheck->setChecked(true);
    m_timeSlider->setEnabled(false);
    m_slimliarSlider->setEnabled(true);
    saveSweepMode(0);
    {
        // With signals blocked the slider slots do not run; labels and keys are written below
        // instead. Relying on the slots would store nothing for a slider already at its default,
        // since setValue then reports no change.
        const QSignalBlocker blockTime(m_timeSlider);
        const QSignalBlocker blockLevel(m_slimliarSlider);
        m_timeSlider->setValue(kDefaultTimeIndex);
        m_slimliarSlider->setValue(1);
    }
    m_timeText->setText(localized("%ld seconds and less").replace(QLatin1String("%ld"), QStringLiteral("10")));
    store(SweepCommonFunction::kSweepTimeKey, kDefaultTimeIndex);
    m_sliarText->setText(localized("Medium"));
    store(SweepCommonFunction::kSimilarKey, 1);
}
