/*
 * Draws one category row and turns a left press into the clicked signal with the category's
 * number. The row keeps only its category and whether it is selected; setCell reads counts and
 * check state from the shared engine, so it must be called after each change to the lists. Ticking
 * the box changes nothing here: the owner connects to it, updates the engine and calls setCell
 * again.
 */
#include "alias-shredder/ui/AliasModuleCell.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "alias-shredder/AliasHelper.h"
#include "alias-shredder/ui/AliasProgressRow.h"
#include "public/ui/ImageView.h"
#include "public/ui/IndexButton.h"
#include "public/ui/NamedImage.h"
#include "public/ui/ViewTag.h"
#include "toolscreen/ToolScreenStyle.h"

// Sets up only the fixed parts. Title, count and the box's image are missing until the first
// setCell.
AliasModuleCell::AliasModuleCell(int category, QWidget *parent)
    : QWidget(parent)
    , m_category(category)
    , m_icon(new ImageView(this))
    , m_title(ToolScreenStyle::makeLabel(this))
    , m_checkBox(new IndexButton(this))
    , m_count(ToolScreenStyle::makeLabel(this))
    , m_status(new ImageView(this))
{
    setFixedHeight(rowHeight);
    setCursor(Qt::PointingHandCursor);
    ViewTag::set(m_checkBox, 100);
    ViewTag::set(m_count, 101);
    ViewTag::set(m_status, 102);
    m_icon->setImageNamed(AliasProgressRow::imageName(category));
    m_checkBox->setIndex(category);
    m_checkBox->setFixedSize(18, 18);
    m_checkBox->setAlternateImage(NamedImage::pixmap(QStringLiteral("select-click")));
    m_count->setFont(ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 11));
}

void AliasModuleCell::setCell(bool selected)
{
    m_selected = selected;
    const AliasHelper *engine = AliasHelper::shareAliasHelper();
    const bool broken = m_category == 0;
    ToolScreenStyle::label(m_title, AliasProgressRow::title(m_category), LabelStyle::ShadowsTitle,
        ToolScreenStyle::face(QStringLiteral("Helvetica Neue Light"), 14), selected ? QColor(235, 235, 235) : QColor(165, 165, 165));
    // n is the number of entries in the category, k the number of checked ones.
    const qint64 n = broken ? engine->breakAliasCount() : engine->aliasCount();
    const qint64 k = broken ? engine->breakAliasCountWithCheck() : engine->aliasCountWithCheck();
    if (n > 0) {
        m_count->show();
        m_checkBox->setEnabled(true);
        m_status->hide();
        QPalette palette = m_count->palette();
        palette.setColor(QPalette::WindowText, k > 0 ? QColor(202, 202, 202) : QColor(165, 165, 165));
        m_count->setPalette(palette);
        // Shows the checked count if there is one, else the total: 12 entries with none checked
        // read "12 Items" in the dimmer grey, with 5 checked "5 Items" in the brighter one. The
        // placeholder is replaced as plain text after localizing, so a translation has to keep
        // "%ld" unchanged.
        m_count->setText(ToolScreenStyle::localized("%ld Items").replace(QLatin1String("%ld"), QString::number(k > 0 ? k : n)));
    } else {
        // An empty category has nothing to check, so the box is disabled and the status image
        // takes the count's place.
        m_count->hide();
        m_checkBox->setEnabled(false);
        m_status->show();
        m_status->setImageNamed(engine->bFinish() ? QStringLiteral("iconWarning") : QStringLiteral("chek"));
    }
    const int status = engine->checkStatus(broken);
    // Status 2 shows the full tick, 1 the mixed image and anything else the empty box.
    m_checkBox->setImage(NamedImage::pixmap(status == 2 ? QStringLiteral("select")
            : status == 1                               ? QStringLiteral("select-unselect")
                                                        : QStringLiteral("unselect")));
    // Keeps the raw status on the box, where it can be read without comparing images.
    m_checkBox->setProperty("checkState", status);
    // The selection colours are drawn in paintEvent, so a changed m_selected needs a repaint.
    update();
}

// Reacts to the press, not the release, and ignores other buttons.
void AliasModuleCell::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked(m_category);
}

void AliasModuleCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_selected ? QColor(58, 58, 66) : QColor(45, 45, 51));
    painter.fillRect(QRect(0, height() - 1, width(), 1), QColor(33, 33, 38));
    // Drawn last so that the 3-pixel accent bar lies over both the background and the bottom line.
    if (m_selected)
        painter.fillRect(QRect(0, 0, 3, height()), ToolScreenStyle::accentColor());
}

void AliasModuleCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int h = height();
    m_checkBox->move(14, (h - 18) / 2);
    m_icon->setGeometry(42, (h - 32) / 2, 32, 32);
    m_title->setGeometry(84, 10, qMax(0, width() - 84 - 10), 22);
    m_count->setGeometry(84, 32, qMax(0, width() - 84 - 10), 18);
    // Sits at the start of the count's area; setCell shows only one of the two.
    m_status->setGeometry(84, 33, 16, 16);
}
