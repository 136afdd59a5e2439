/*
 * Builds and fills the hover half of a file row. The parts find each other by object name: make
 * creates "hover" and "pathHolder", and showPath looks these up in the cell, so make must have run
 * there first. The cell must also hold ImageButtons named "finder" and "viewer", because the
 * lookups are not checked for null.
 */
#include "uninstaller/ui/FileRowHover.h"

#include <QHBoxLayout>

#include "public/LanguageSetting.h"
#include "public/ui/ImageButton.h"
#include "public/ui/NamedImage.h"
#include "public/ui/PathControl.h"

QWidget *FileRowHover::make(QWidget *cell)
{
    auto *hover = new QWidget(cell);
    hover->setObjectName(QStringLiteral("hover"));
    auto *layout = new QHBoxLayout(hover);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *holder = new QWidget(hover);
    holder->setObjectName(QStringLiteral("pathHolder"));
    holder->setFixedHeight(24);
    layout->addWidget(holder, 1);
    return hover;
}

void FileRowHover::styleButton(ImageButton *button, const char *name, const QString &image)
{
    button->setObjectName(QString::fromLatin1(name));
    button->setImage(NamedImage::pixmap(image));
    button->setAlternateImage(NamedImage::pixmap(image + QStringLiteral("-click")));
    button->setFixedSize(24, 24);
    button->setCursor(Qt::PointingHandCursor);
}

PathControl *FileRowHover::showPath(QWidget *cell, PathControlDelegate *delegate, qint64 index, const QString &path)
{
    auto *hover = cell->findChild<QWidget *>(QStringLiteral("hover"));
    auto *holder = cell->findChild<QWidget *>(QStringLiteral("pathHolder"));
    // The holder has its width only once the half is laid out.
    hover->layout()->activate();
    // The width is at least 40, so a holder that is still 0 wide gives a bar of 40.
    auto *bar = new PathControl(QRect(0, 0, qMax(40, holder->width()), holder->height()), holder);
    bar->setDelegate(delegate);
    bar->setIndex(index);
    bar->setPath(path);
    // A child added to a parent that is already visible stays hidden until it is shown.
    bar->show();
    cell->findChild<ImageButton *>(QStringLiteral("finder"))
        ->setToolTip(LanguageSetting::localizedString(QStringLiteral("Show in Finder")));
    cell->findChild<ImageButton *>(QStringLiteral("viewer"))->setToolTip(LanguageSetting::localizedString(QStringLiteral("Viewer")));
    return bar;
}
