#include "memory/ui/MemoryColorVC.h"

#include <QLabel>

#include "memory/ui/GaugePalette.h"
#include "public/CommonFunction.h"
#include "public/ui/ColorView.h"
#include "vc/systemjunk/JunkScreenStyle.h"

namespace {

const char *const kNames[] = {"Wired", "Active", "Inactive", "Compressed"};

} // namespace

MemoryColorVC::MemoryColorVC(QWidget *parent)
    : QWidget(parent)
{
    const QList<QColor> colours = GaugePalette::colors();
    for (int i = 0; i < 4; ++i) {
        auto *swatch = new ColorView(this);
        swatch->setColor(colours.value(i));
        m_swatches.append(swatch);
        QLabel *name = JunkScreenStyle::makeLabel(this);
        JunkScreenStyle::label(name, JunkScreenStyle::localized(kNames[i]), LabelStyle::KernString2,
            JunkScreenStyle::face(QStringLiteral("Helvetica Neue Light"), 12), JunkScreenStyle::secondaryColor());
        m_names.append(name);
        m_sizes.append(JunkScreenStyle::makeLabel(this));
    }
    setData(MemoryData());
}

void MemoryColorVC::setData(const MemoryData &data)
{
    const double pages[] = {data.wired(), data.active(), data.inactive(), data.compressed()};
    for (int i = 0; i < 4; ++i) {
        JunkScreenStyle::label(m_sizes[i], CommonFunction::getMemorySizeString7(pages[i]), LabelStyle::KernString2,
            JunkScreenStyle::face(QStringLiteral("Helvetica Neue"), 13), JunkScreenStyle::titleColor());
    }
}

void MemoryColorVC::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int column = width() / 4;
    for (int i = 0; i < 4; ++i) {
        const int x = i * column;
        m_swatches[i]->setGeometry(x, 4, 10, 10);
        m_names[i]->setGeometry(x + 16, 0, qMax(0, column - 20), 18);
        m_sizes[i]->setGeometry(x + 16, 20, qMax(0, column - 20), 20);
    }
}
