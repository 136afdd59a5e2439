/*
 * Draws one category as a row and reports clicks on its box and on the rest of it through separate
 * signals. setCell fills the row from the category's data and may be called again on the same row;
 * resizeEvent places the parts and cuts the name to the new width. The cell does not change its
 * own check state on a click: it shows what the next setCell call passes in.
 */
#include "ScanCode/ui/ModuleCell.h"

#include <QLabel>
#include <QMouseEvent>

#include "ScanCode/KypCleanManager.h"
#include "ScanCode/ModuleData.h"
#include "public/CommonFunction.h"
#include "public/LanguageSetting.h"
#include "public/StringAddition.h"
#include "public/ui/ImageView.h"
#include "public/ui/IndexButton.h"
#include "public/ui/NamedImage.h"
#include "public/ui/ViewTag.h"
#include "toolscreen/ToolScreenStyle.h"

namespace {

const QColor kCellGrey(202, 202, 202);

} // namespace

ModuleCell::ModuleCell(QWidget *parent)
    : LeftTableRowView(parent)
    , m_checkBox(new IndexButton(this))
    , m_icon(new ImageView(this))
    , m_nameText(ToolScreenStyle::makeLabel(this))
    , m_sizeText(ToolScreenStyle::makeLabel(this))
    , m_tick(new ImageView(this))
{
    setFixedHeight(rowHeight);
    setCursor(Qt::PointingHandCursor);
    ViewTag::set(m_checkBox, 100);
    ViewTag::set(m_sizeText, 101);
    ViewTag::set(m_tick, 102);
    m_checkBox->setFixedSize(18, 18);
    m_checkBox->setAlternateImage(NamedImage::pixmap(QStringLiteral("select-click")));
    m_tick->setImageNamed(QStringLiteral("chek"));
    m_nameText->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    m_sizeText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(m_checkBox, &QAbstractButton::clicked, this, [this] { emit checkClicked(this); });
}

void ModuleCell::setCell(const ModuleData &data, qint64 row, int checkState)
{
    m_module = data.module();
    setIndex(row);
    m_checkBox->setIndex(row);
    m_icon->setImageNamed(KypCleanManager::convertImageModule(m_module));
    setName(m_nameText, m_module);
    // Redrawn rows (a selection) keep the cut name that fits the list.
    if (m_nameText->width() > 0)
        ToolScreenStyle::elide(m_nameText, KypCleanManager::convertModule(m_module));

    // Bytes come first, then the number of items, then the tick: 0 bytes with 3 items gives a
    // count of 3, and 0 bytes with none shows the tick. The branches set the same three widgets,
    // so a reused row keeps nothing from its last category.
    if (data.sizeNoCheck() > 0) {
        m_checkBox->setEnabled(true);
        m_sizeText->show();
        ToolScreenStyle::label(m_sizeText, CommonFunction::getSizeString(data.sizeNoCheck()), LabelStyle::KernString2,
            ToolScreenStyle::face(QStringLiteral("Helvetica Neue Light"), 12), kCellGrey);
        m_tick->hide();
    } else if (data.issueCountNoCheck() > 0) {
        m_checkBox->setEnabled(true);
        m_sizeText->show();
        // The translated text carries a %ld, which is turned into %@ because the count is passed
        // in as a string.
        const QString files = StringAddition::stringWithFormat(
            LanguageSetting::localizedString(QStringLiteral("%ld files")).replace(QLatin1String("%ld"), QLatin1String("%@")),
            {QString::number(data.issueCountNoCheck())});
        ToolScreenStyle::label(
            m_sizeText, files, LabelStyle::KernString2, ToolScreenStyle::face(QStringLiteral("Helvetica Neue Light"), 12), kCellGrey);
        m_tick->hide();
    } else {
        m_sizeText->hide();
        m_checkBox->setEnabled(false);
        m_tick->show();
    }

    // Any value other than 1 or 2 counts as unchecked, here and for the image below.
    m_checkState = checkState == 2 ? Qt::Checked : checkState == 1 ? Qt::PartiallyChecked : Qt::Unchecked;
    const QString image = checkState == 2 ? QStringLiteral("select")
        : checkState == 1                 ? QStringLiteral("select-unselect")
                                          : QStringLiteral("unselect");
    m_checkBox->setImage(NamedImage::pixmap(image));
    // Hidden rather than disabled: a category that found nothing has no box to tick.
    m_checkBox->setVisible(m_checkBox->isEnabled());
}

void ModuleCell::setName(QLabel *label, int module)
{
    ToolScreenStyle::label(label, KypCleanManager::convertModule(module), LabelStyle::KernString2,
        ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 13), kCellGrey);
}

int ModuleCell::widthForNames()
{
    // The probe gets its style from setName, as the rows do, so it is measured in the font they
    // use.
    QLabel probe;
    int longest = 0;
    for (int module = 0; module < KypCleanManager::kScannedModules; ++module) {
        setName(&probe, module);
        // With a longest name of 140 the result is 86 + 140 + 6 + 10 = 242.
        longest = qMax(longest, probe.fontMetrics().horizontalAdvance(KypCleanManager::convertModule(module)));
    }
    // A few pixels more than the font's advance: a kerned label lays its text out a little wider.
    return textX + longest + 6 + textRightMargin;
}

void ModuleCell::mousePressEvent(QMouseEvent *event)
{
    // Selection happens on the press, not the release; other buttons keep the base row's handling.
    if (event->button() == Qt::LeftButton) {
        emit clicked(this);
        event->accept();
        return;
    }
    LeftTableRowView::mousePressEvent(event);
}

void ModuleCell::resizeEvent(QResizeEvent *event)
{
    LeftTableRowView::resizeEvent(event);
    const int h = height();
    m_checkBox->move(16, (h - m_checkBox->height()) / 2);
    m_tick->setGeometry(17, (h - 16) / 2, 16, 16);
    m_icon->setGeometry(44, (h - 30) / 2, 30, 30);
    // The name sits at the bottom of the upper half and the size at the top of the lower one. At a
    // height of 52 the name takes 0 to 27 and the size 29 to 52.
    m_nameText->setGeometry(textX, 0, qMax(0, width() - textX - textRightMargin), h / 2 + 1);
    // Cut from the full name each time, so a row that grows wider gets its letters back.
    ToolScreenStyle::elide(m_nameText, KypCleanManager::convertModule(m_module));
    m_sizeText->setGeometry(textX, h / 2 + 3, qMax(0, width() - textX - textRightMargin), h / 2 - 3);
}
