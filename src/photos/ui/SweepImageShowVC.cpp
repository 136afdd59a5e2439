#include "photos/ui/SweepImageShowVC.h"

#include <QLabel>
#include <QVBoxLayout>

#include "photos/SweepImageScanner.h"
#include "photos/ui/SweepImageShowDelegate.h"

SweepImageShowVC::SweepImageShowVC(QWidget *parent)
    : QWidget(parent)
    , m_label(new QLabel(this))
{
    setObjectName(QStringLiteral("SweepImageShowVC"));
    auto *layout = new QVBoxLayout(this);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setStyleSheet(QStringLiteral("color: rgb(202, 202, 202);"));
    layout->addWidget(m_label);
}

void SweepImageShowVC::setScanner(SweepImageScanner *scanner)
{
    m_scanner = scanner;
    reloadData();
}

void SweepImageShowVC::reloadData()
{
    const qsizetype groups = m_scanner ? m_scanner->imageArrays().size() : 0;
    m_label->setText(QStringLiteral("%1 groups").arg(groups));
    if (m_delegate)
        m_delegate->allHasCheck(m_scanner && m_scanner->selectCount() > 0);
}
