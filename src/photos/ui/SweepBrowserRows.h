#pragma once

#include <QPixmap>
#include <QRect>
#include <QString>

#include "photos/CustomerImage.h"

class QPainter;
class SweepImageShowVC;

// The browser's two painted lists: a row per group (check box, name,
// checked / all) and a row per shown photo of the selected group (check box,
// thumbnail, name), filled from the browser's groups. Thumbnails load when
// their row is first painted.
class SweepBrowserRows
{
public:
    static void reloadGroupRows(SweepImageShowVC &b);
    static void fillGroupRow(SweepImageShowVC &b, int row);
    static void reloadPhotoRows(SweepImageShowVC &b);
    static void fillPhotoRow(SweepImageShowVC &b, int row);
    // A thumbnail came in: its row is painted again when it is shown.
    static void loadFinish(SweepImageShowVC &b, const CustomerImagePtr &photo);
    // Hands the two lists their painters and check clicks.
    static void connectLists(SweepImageShowVC &b);

    // What a row shows.
    static int groupCheckState(const SweepImageShowVC &b, int row);
    static QString groupText(const SweepImageShowVC &b, int row);
    // Rich text: the checked count in orange, " / all" in grey.
    static QString groupCountText(const SweepImageShowVC &b, int row);
    static int photoCheckState(const SweepImageShowVC &b, int row);
    // The name as the row shows it, cut in the middle when too long.
    static QString photoNameText(const SweepImageShowVC &b, int row);
    // Null until the photo's thumbnail is loaded.
    static QPixmap photoThumbnail(const SweepImageShowVC &b, int row);

private:
    static void paintGroupRow(SweepImageShowVC &b, QPainter *painter, const QRect &rect, int row, bool selected);
    static void paintPhotoRow(SweepImageShowVC &b, QPainter *painter, const QRect &rect, int row, bool selected);
};
