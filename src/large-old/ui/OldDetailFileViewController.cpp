#include "large-old/ui/OldDetailFileViewController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "public/CommonFunction.h"
#include "public/DataSource.h"
#include "public/SettingModel.h"
#include "public/StringAddition.h"
#include "vc/systemjunk/JunkScreenStyle.h"

namespace {

QString localized(const char *key)
{
    return JunkScreenStyle::localized(key);
}

// A row's name cut to its room, with the whole name as the tool tip.
class NameLabel : public QLabel
{
public:
    NameLabel(const QString &text, QWidget *parent)
        : QLabel(parent)
        , m_text(text)
    {
        setMinimumWidth(40);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        JunkScreenStyle::elide(this, m_text);
    }

private:
    QString m_text;
};

} // namespace

OldDetailFileViewController::OldDetailFileViewController(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("oldFilePane"));
    JunkScreenStyle::fillBackground(this, QColor(242, 242, 246));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    auto *top = new QHBoxLayout;
    top->addStretch();
    m_sortPopup = new QComboBox(this);
    m_sortPopup->setObjectName(QStringLiteral("oldSortPopup"));
    m_sortPopup->addItem(localized("Size (Largest First)"));
    m_sortPopup->addItem(localized("Size (Smallest First)"));
    m_sortPopup->addItem(localized("Name (A to Z)"));
    m_sortPopup->addItem(localized("Name (Z to A)"));
    m_sortPopup->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(m_sortPopup, &QComboBox::activated, this, [this](int index) { sortBy(index / 2, index == 0 || index == 3); });
    top->addWidget(m_sortPopup);
    layout->addLayout(top);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rowsHost = new QWidget;
    m_rows = new QVBoxLayout(m_rowsHost);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    m_rows->addStretch();
    scroll->setWidget(m_rowsHost);
    layout->addWidget(scroll, 1);

    m_emptyText = JunkScreenStyle::makeLabel(this);
    m_emptyText->setObjectName(QStringLiteral("oldFileEmptyText"));
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setWordWrap(true);
    m_emptyText->setText(localized("No unneeded item to be removed"));
    m_emptyText->hide();
    layout->addWidget(m_emptyText);
}

void OldDetailFileViewController::setGroup(const OldTypePtr &group)
{
    m_group = group;
    // Every group opens largest first, as its pop-up says.
    sortBy(0, true);
}

void OldDetailFileViewController::sortBy(int key, bool descending)
{
    // The records compare by the shared sort choice, read at every comparison.
    const qint64 type = key == 1 ? DataSource::Name : DataSource::Size;
    // For sizes the stored direction "Ascending" means largest first.
    const bool largestFirst = key == 0 && descending;
    const qint64 direction = key == 0 ? (largestFirst ? DataSource::Ascending : DataSource::Descending)
                                      : (descending ? DataSource::Descending : DataSource::Ascending);
    m_source->setType(type);
    m_source->setAsc(direction);
    SettingModel::shareSettingModel().setSource(m_source);
    m_sortPopup->setCurrentIndex(key * 2 + ((key == 0) != descending ? 1 : 0));
    if (m_group)
        m_group->sortData();
    rebuildRows();
}

void OldDetailFileViewController::rebuildRows()
{
    qDeleteAll(m_rowWidgets);
    m_rowWidgets.clear();
    m_boxes.clear();
    const CustomFileInfoList files = m_group ? m_group->files() : CustomFileInfoList();
    for (const CustomFileInfoPtr &file : files) {
        auto *row = new QWidget(m_rowsHost);
        row->setObjectName(QStringLiteral("oldFileRow"));
        row->setFixedHeight(36);
        row->setToolTip(file->path());
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(6, 0, 6, 0);
        auto *box = new QCheckBox(row);
        box->setChecked(file->isCheck());
        connect(box, &QCheckBox::toggled, this, [this, file](bool on) {
            file->setIsCheck(on);
            if (m_checkChanged)
                m_checkChanged();
        });
        line->addWidget(box);
        auto *name = new NameLabel(StringAddition::lastPathComponent(file->path()), row);
        name->setObjectName(QStringLiteral("oldFileName"));
        QPalette palette = name->palette();
        palette.setColor(QPalette::WindowText, JunkScreenStyle::listTextColor());
        name->setPalette(palette);
        line->addWidget(name, 1);
        if (file->cannotRemoved()) {
            auto *mark = JunkScreenStyle::makeLabel(row);
            mark->setObjectName(QStringLiteral("cannotRemoveMark"));
            mark->setProperty("tag", 205);
            mark->setText(QStringLiteral("\u26A0"));
            mark->setToolTip(localized("Could not be removed"));
            line->addWidget(mark);
        }
        auto *size = JunkScreenStyle::makeLabel(row);
        size->setText(CommonFunction::getSizeString(file->size()));
        size->setPalette(palette);
        line->addWidget(size);
        m_rows->insertWidget(m_rows->count() - 1, row);
        row->show();
        m_rowWidgets.append(row);
        m_boxes.append(box);
    }
    m_emptyText->setVisible(m_group && files.isEmpty());
}

QStringList OldDetailFileViewController::shownNames() const
{
    QStringList names;
    if (m_group) {
        for (const CustomFileInfoPtr &file : m_group->files())
            names << StringAddition::lastPathComponent(file->path());
    }
    return names;
}

QCheckBox *OldDetailFileViewController::boxOf(int row) const
{
    return row >= 0 && row < m_boxes.size() ? m_boxes.at(row) : nullptr;
}

QWidget *OldDetailFileViewController::rowAt(int row) const
{
    return row >= 0 && row < m_rowWidgets.size() ? m_rowWidgets.at(row) : nullptr;
}
