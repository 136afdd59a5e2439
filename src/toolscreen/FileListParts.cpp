/*
 * Static helpers that create or configure the widgets of a file list and keep no state of their
 * own. Buttons and the drop-down are created under the parent passed in, while the other helpers
 * only set up widgets the caller already has. routeContextMenu() goes further: it leaves
 * connections behind that turn later right clicks into row numbers.
 */
#include "toolscreen/FileListParts.h"

#include <QAbstractScrollArea>
#include <QLabel>
#include <QMenu>

#include "public/ui/DisableScrollView.h"
#include "public/ui/DropListViewController.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ImageView.h"
#include "public/ui/IndexButton.h"
#include "public/ui/NamedImage.h"
#include "toolscreen/ToolScreenStyle.h"

ImageButton *FileListParts::textButton(QWidget *parent, const char *title)
{
    auto *button = new ImageButton(parent);
    button->setCursor(Qt::PointingHandCursor);
    StyleTable::apply(button, ToolScreenStyle::localized(title),
        StyleTable::button(ButtonStyle::ShadowsTitleWithCentre2)
            .withColor(ToolScreenStyle::linkColor())
            .withFont(ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 12)));
    // The size is fixed last because the hint depends on the title and font applied above; a title
    // changed later does not resize the button.
    button->setFixedSize(button->sizeHint());
    return button;
}

ImageButton *FileListParts::checkButton(QWidget *parent, const char *image, const char *objectName, const char *tip)
{
    ImageButton *button = ToolScreenStyle::makeImageButton(parent, QString::fromLatin1(image), QStringLiteral("select-click"));
    button->setObjectName(QString::fromLatin1(objectName));
    button->setFixedSize(18, 18);
    button->setToolTip(ToolScreenStyle::localized(tip));
    return button;
}

void FileListParts::setUpRowBox(IndexButton *box)
{
    box->setCursor(Qt::PointingHandCursor);
    box->setCheckable(true);
    box->setCheckBoxLook(true);
    box->setAlternateImage(NamedImage::pixmap(QStringLiteral("select-click")));
    box->setFixedSize(18, 18);
}

void FileListParts::setUpScroll(DisableScrollView *scroll, QWidget *rows)
{
    scroll->setEnable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(rows);
    // The rows widget keeps the size its owner gives it, so the owner must resize it as rows come
    // and go.
    scroll->setWidgetResizable(false);
}

DropListViewController *FileListParts::sortDropList(
    QWidget *pane, QAbstractButton *cover, DataSource *data, DropListViewControllerDelegate *delegate, int width)
{
    auto *list = new DropListViewController(pane);
    cover->hide();
    // The list is the connection's context, so the click handler ends with the list even if the
    // cover lives on.
    QObject::connect(cover, &QAbstractButton::clicked, list, [list] { list->setNoDrop(true); });
    list->setDataSource(data);
    list->setIsDate(false);
    list->setHasSize(true);
    list->setDelegate(delegate);
    list->resize(width, DropListViewController::foldedHeight);
    // Raised above the siblings that exist now, so that the header is not hidden behind them.
    list->raise();
    list->setChoicesShown(false);
    return list;
}

void FileListParts::colour(QLabel *label, const QColor &color, double size)
{
    label->setFont(ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), size));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

// The title is the same in both cases; the flag changes only the detail line and the mark.
void FileListParts::showEmpty(QLabel *title, QLabel *detail, ImageView *mark, bool interrupted)
{
    ToolScreenStyle::label(title, ToolScreenStyle::localized("No unneeded item to be removed"), LabelStyle::KernString2,
        ToolScreenStyle::face(QStringLiteral("Helvetica Neue Light"), 18), ToolScreenStyle::listTextColor());
    ToolScreenStyle::label(detail,
        ToolScreenStyle::localized(
            interrupted ? "Scan was interrupted before this section has been completely" : "There are no unneeded Files to removed"),
        LabelStyle::KernString2, ToolScreenStyle::face(QStringLiteral("Helvetica Neue Light"), 12), ToolScreenStyle::listSecondaryColor());
    mark->setImageNamed(interrupted ? QStringLiteral("interrupt-icon") : QStringLiteral("complete-icon"));
}

void FileListParts::routeContextMenu(
    QObject *context, QWidget *rows, QAbstractScrollArea *scroll, int rowHeight, std::function<QMenu *(int row)> menuForRow)
{
    QWidget *viewport = scroll->viewport();
    rows->setContextMenuPolicy(Qt::CustomContextMenu);
    viewport->setContextMenuPolicy(Qt::CustomContextMenu);
    // Mapping into the rows widget takes scrolling into account: with rows 30 high and the list
    // scrolled by 300, a click at 65 in the viewport is at 365, row 12. Negative positions are
    // tested separately because -5 / 30 rounds to 0 and would pass for the first row. The division
    // needs rows of one equal height.
    const auto open = [rows, rowHeight, menuForRow = std::move(menuForRow)](QWidget *from, const QPoint &pos) {
        const QPoint inRows = rows->mapFrom(from, pos);
        const int row = inRows.y() >= 0 && inRows.y() < rows->height() ? inRows.y() / rowHeight : -1;
        // The callback must return a menu for -1 too; an empty one means that nothing pops up.
        // popup() returns at once, so the menu has to outlive this call, and it is not deleted
        // here.
        QMenu *menu = menuForRow(row);
        if (!menu->isEmpty())
            menu->popup(from->mapToGlobal(pos));
    };
    QObject::connect(rows, &QWidget::customContextMenuRequested, context, [open, rows](const QPoint &pos) { open(rows, pos); });
    QObject::connect(viewport, &QWidget::customContextMenuRequested, context, [open, viewport](const QPoint &pos) { open(viewport, pos); });
}
