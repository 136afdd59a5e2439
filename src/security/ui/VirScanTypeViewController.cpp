#include "security/ui/VirScanTypeViewController.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "public/SoundPlayer.h"
#include "public/ui/ImageView.h"
#include "public/ui/NamedImage.h"
#include "security/VirtualScan.h"
#include "toolscreen/SecurityStyle.h"
#include "toolscreen/ToolScreenStyle.h"

namespace {

// A chooser row: reports pointer entry, exit and clicks; its light fills it.
class TypeRow : public QWidget
{
public:
    TypeRow(QWidget *parent, VirScanTypeViewController *owner, int row, ImageView **light)
        : QWidget(parent)
        , m_owner(owner)
        , m_row(row)
    {
        setCursor(Qt::PointingHandCursor);
        m_light = new ImageView(this);
        m_lightImage = NamedImage::pixmap(row == 0 ? QStringLiteral("home-list1-light") : QStringLiteral("home-list3-light"));
        m_light->hide();
        m_light->lower();
        *light = m_light;
    }

protected:
    void enterEvent(QEnterEvent *) override { m_owner->enterCell(m_row); }
    void leaveEvent(QEvent *) override { m_owner->exitCell(m_row); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_owner->selectRow(m_row);
    }
    void resizeEvent(QResizeEvent *) override
    {
        // The light is a swatch: stretched over the whole row, never drawn
        // at its own small size in the middle of it.
        m_light->setGeometry(rect());
        QPixmap filled = m_lightImage.scaled(size(), Qt::IgnoreAspectRatio);
        filled.setDevicePixelRatio(1);
        m_light->setImage(filled);
    }

private:
    QPixmap m_lightImage;
    VirScanTypeViewController *m_owner;
    int m_row;
    ImageView *m_light = nullptr;
};

} // namespace

VirScanTypeViewController::VirScanTypeViewController(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("VirScanTypeViewController"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(60, 30, 60, 20);
    layout->setSpacing(6);
    m_titleText = SecurityStyle::label(this, QString(), 22, ToolScreenStyle::listTextColor(), true);
    m_detailText = SecurityStyle::label(this, QString(), 13, ToolScreenStyle::listSecondaryColor(), true);
    m_detailText->setWordWrap(true);
    layout->addWidget(m_titleText);
    layout->addWidget(m_detailText);
    layout->addSpacing(18);

    // The two rows, one block the first-run guide can point at.
    m_listView = new QWidget(this);
    m_listView->setObjectName(QStringLiteral("typeList"));
    auto *list = new QVBoxLayout(m_listView);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(layout->spacing());
    layout->addWidget(m_listView);
    for (int row = 0; row < numberOfRows(); ++row) {
        auto *cell = new TypeRow(m_listView, this, row, &m_lights[row]);
        cell->setFixedHeight(86);
        auto *cellLayout = new QHBoxLayout(cell);
        cellLayout->setContentsMargins(20, 8, 20, 8);
        cellLayout->setSpacing(16);
        auto *image = new ImageView(cell);
        image->setImageNamed(VirtualScan::typeImage(row));
        image->setFixedSize(56, 56);
        cellLayout->addWidget(image);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        QLabel *name = SecurityStyle::label(cell, VirtualScan::typeName(row), 16, ToolScreenStyle::listTextColor());
        QLabel *des = SecurityStyle::label(cell, VirtualScan::typeDes(row), 12, ToolScreenStyle::listSecondaryColor());
        des->setWordWrap(true);
        texts->addStretch(1);
        texts->addWidget(name);
        texts->addWidget(des);
        texts->addStretch(1);
        cellLayout->addLayout(texts, 1);
        m_rows[row] = cell;
        list->addWidget(cell);
        // The line between the two rows belongs to the first.
        if (row == 0) {
            QWidget *rule = ToolScreenStyle::makeLine(m_listView, QColor(226, 226, 232));
            rule->setFixedHeight(1);
            list->addWidget(rule);
        }
    }

    m_warningView = new QWidget(this);
    auto *warningLayout = new QHBoxLayout(m_warningView);
    warningLayout->setContentsMargins(0, 6, 0, 0);
    m_warningText = SecurityStyle::label(
        m_warningView, SecurityStyle::localized("Selection is not your home folder."), 13, QColor(226, 82, 72), true);
    m_warningText->setWordWrap(true);
    warningLayout->addWidget(m_warningText);
    m_warningView->hide();
    layout->addWidget(m_warningView);
    layout->addStretch(1);
}

void VirScanTypeViewController::setTitles(const QString &title, const QString &detail)
{
    m_titleText->setText(title);
    m_detailText->setText(detail);
}

bool VirScanTypeViewController::isLit(int row) const
{
    return row >= 0 && row < 2 && !m_lights[row]->isHidden();
}

void VirScanTypeViewController::enterCell(int row)
{
    if (row < 0 || row >= numberOfRows())
        return;
    if (m_currentRow >= 0 && m_currentRow != row)
        m_lights[m_currentRow]->hide();
    m_lights[row]->show();
    m_currentRow = row;
}

void VirScanTypeViewController::exitCell(int row)
{
    if (row < 0 || row >= numberOfRows())
        return;
    m_lights[row]->hide();
    m_currentRow = -1;
}

void VirScanTypeViewController::selectRow(int row)
{
    if (row < 0 || row >= numberOfRows())
        return;
    SoundPlayer::player().playLittleButtonSound();
    if (m_selectTypeRow)
        m_selectTypeRow(row);
    // The row under the pointer loses its light; currentRow stays.
    if (m_currentRow >= 0)
        m_lights[m_currentRow]->hide();
}
