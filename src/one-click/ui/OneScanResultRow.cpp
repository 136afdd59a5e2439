/*
 * Shows one tool's result on the one-click page and turns into a progress line while the clean
 * runs. The constructor builds all the widgets once, and setData fills them again on each redraw,
 * so a row can stand for another module later. Only the row number stays fixed, and it is what a
 * click reports.
 */
#include "one-click/ui/OneScanResultRow.h"

#include <QHBoxLayout>
#include <QLabel>

#include "public/ui/ImageAnimiView.h"
#include "public/ui/ImageButton.h"
#include "public/ui/NamedImage.h"
#include "toolscreen/ToolScreenStyle.h"

OneScanResultRow::OneScanResultRow(int row, QWidget *parent)
    : QWidget(parent)
    , m_row(row)
{
    setObjectName(QStringLiteral("oneScanRow"));
    setFixedHeight(rowHeight);
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(8, 0, 8, 0);
    line->setSpacing(12);
    m_icon = new QLabel(this);
    m_icon->setFixedSize(28, 28);
    m_icon->setScaledContents(true);
    line->addWidget(m_icon);
    m_name = ToolScreenStyle::makeLabel(this);
    m_name->setObjectName(QStringLiteral("oneScanRowName"));
    // The stretch gives the name all spare width, which keeps the widgets after it at the right
    // edge.
    line->addWidget(m_name, 1);
    m_size = ToolScreenStyle::makeLabel(this);
    m_size->setObjectName(QStringLiteral("oneScanRowSize"));
    line->addWidget(m_size);
    m_spinner = new ImageAnimiView(this);
    m_spinner->setFixedSize(20, 20);
    m_spinner->hide();
    line->addWidget(m_spinner);
    m_detail = ToolScreenStyle::makeSecondaryButton(this);
    m_detail->setObjectName(QStringLiteral("oneScanRowDetail"));
    m_detail->setFixedSize(90, 26);
    StyleTable::apply(m_detail, ToolScreenStyle::localized("Detail"),
        StyleTable::label(LabelStyle::KernStringWithCenter)
            .withFont(ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 11))
            .withColor(ToolScreenStyle::titleColor()));
    // A long translation widens the button: a hint of 100 gives 116, while a hint of 60 gives 76
    // and the 90 stays.
    m_detail->setMinimumWidth(qMax(90, m_detail->sizeHint().width() + 16));
    connect(m_detail, &QAbstractButton::clicked, this, [this] { emit detailClicked(m_row); });
    line->addWidget(m_detail);
}

void OneScanResultRow::setData(int module, const QString &icon, const QString &name, const QString &sizeText, bool cleaning)
{
    m_module = module;
    m_icon->setPixmap(NamedImage::pixmap(icon));
    ToolScreenStyle::label(
        m_name, name, LabelStyle::KernString2, ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 13), ToolScreenStyle::titleColor());
    ToolScreenStyle::label(m_size, sizeText, LabelStyle::KernString2, ToolScreenStyle::face(QStringLiteral("Helvetica Neue Light"), 13),
        ToolScreenStyle::sizeBlue());
    // Size and Detail make room for the spinner, so no tool can be opened from a row during a
    // clean.
    m_size->setVisible(!cleaning);
    m_detail->setVisible(!cleaning);
    m_spinner->setVisible(cleaning);
    if (cleaning)
        m_spinner->startAnimi();
    else
        m_spinner->stopAnimi();
}
