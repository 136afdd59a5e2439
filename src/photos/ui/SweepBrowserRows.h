#pragma once

#include <QListWidget>
#include <QSize>

#include "photos/CustomerImage.h"
#include "public/ui/CustomTableRowView.h"

class IndexButton;
class QLabel;
class SweepImageShowVC;

// The browser's two lists: a row per group (check box, name, checked / all)
// and a row per shown photo of the selected group (check box, thumbnail,
// name), filled from the browser's groups.
class SweepBrowserRows
{
public:
    static void reloadGroupRows(SweepImageShowVC &b);
    static void fillGroupRow(SweepImageShowVC &b, int row);
    static void reloadPhotoRows(SweepImageShowVC &b);
    static void fillPhotoRow(SweepImageShowVC &b, int row);
    // A thumbnail came in: its row is filled again when it is shown.
    static void loadFinish(SweepImageShowVC &b, const CustomerImagePtr &photo);
    // A list row with its check box; the caller adds the rest, then sets it as the item's widget.
    static CustomTableRowView *newCheckRow(
        SweepImageShowVC &b, QListWidget *list, int row, QSize size, int checkX, void (SweepImageShowVC::*onClick)(int));
    static CustomTableRowView *rowView(QListWidget *list, int row);
    template <typename T> static T *rowPart(QListWidget *list, int row, const char *name)
    {
        QWidget *view = rowView(list, row);
        return view ? view->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    }
    static IndexButton *groupCheckButton(const SweepImageShowVC &b, int row);
    static QLabel *groupCountLabel(const SweepImageShowVC &b, int row);
    static IndexButton *photoCheckButton(const SweepImageShowVC &b, int row);
    static QLabel *photoNameLabel(const SweepImageShowVC &b, int row);
    static QLabel *photoThumbnail(const SweepImageShowVC &b, int row);
};
