/*
 * Lays out a row of four groups, each a swatch, a name and a size, and later rewrites only the
 * sizes. Colours, names and values are matched by position alone, so their order must stay the
 * same in the constructor and in setData().
 */
#include "memory/ui/MemoryColorVC.h"

#include <QHBoxLayout>
#include <QLabel>

#include "memory/ui/GaugePalette.h"
#include "public/CommonFunction.h"
#include "public/LanguageSetting.h"
#include "public/ui/ColorView.h"
#include "public/ui/FontMapping.h"

MemoryColorVC::MemoryColorVC(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("memoryColorVC"));
    const QList<QColor> colors = GaugePalette::colors();
    const QStringList names{QStringLiteral("Wired"), QStringLiteral("Active"), QStringLiteral("Inactive"), QStringLiteral("Compressed")};
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // Object names count from 1 while the arrays count from 0, so sizeText1 is m_sizeText[0].
    for (int i = 0; i < 4; ++i) {
        auto *swatch = new ColorView(this);
        swatch->setFixedSize(10, 10);
        swatch->setColor(colors.value(i));
        m_colorView[size_t(i)] = swatch;
        auto *name = new QLabel(LanguageSetting::localizedString(names[i]), this);
        name->setObjectName(QStringLiteral("colorName%1").arg(i + 1));
        name->setFont(FontMapping::font(QStringLiteral("Helvetica Neue"), 12));
        name->setStyleSheet(QStringLiteral("color: rgb(186, 186, 186);"));
        auto *size = new QLabel(this);
        size->setObjectName(QStringLiteral("sizeText%1").arg(i + 1));
        size->setFont(FontMapping::font(QStringLiteral("Helvetica Neue"), 12));
        size->setStyleSheet(QStringLiteral("color: white;"));
        m_sizeText[size_t(i)] = size;
        layout->addWidget(swatch);
        layout->addWidget(name);
        layout->addWidget(size);
        if (i < 3)
            layout->addSpacing(14);
    }
    layout->addStretch(1);
    // An empty reading gives the size labels text from the start.
    setData(MemoryData());
}

// Needs the labels the constructor made, and changes text only, leaving swatches and names alone.
void MemoryColorVC::setData(const MemoryData &data)
{
    const double values[4] = {data.wired(), data.active(), data.inactive(), data.compressed()};
    for (int i = 0; i < 4; ++i)
        m_sizeText[size_t(i)]->setText(CommonFunction::getMemorySizeString7(values[i]));
}
