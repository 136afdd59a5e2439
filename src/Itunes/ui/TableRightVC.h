#pragma once

#include <QIcon>

#include "Itunes/ui/OutlineRightVC.h"

// The flat result pane of the iTunes junk categories without groups
// (application archives, broken downloads, the artwork cache): the tree pane
// with one row per item and each row's icon. Archive icons come from the
// engine's cached files and the list reloads when the engine posts
// "LoadingImageFinish"; the artwork cache shows no warning icon. Its context
// menu asks before it ignores, and a folder revealed from the path bar ends
// the row's hover.
class TableRightVC : public OutlineRightVC
{
    Q_OBJECT
public:
    explicit TableRightVC(QObject *parent = nullptr);
    ~TableRightVC() override;

    // The icon a row shows: a cached icon file, a named image, or the file
    // manager's icon for the path.
    static QIcon iconFor(const ScaneOuputObjectPtr &item);

    // The path bar revealed a folder: the row's hover ends.
    void goFolder() override;

protected:
    bool isFlat() const override { return true; }
    bool showsWarningIcon() const override;
    bool asksBeforeIgnoreOnRight() const override { return true; }
    QIcon iconOf(const ScaneOuputObjectPtr &item) const override { return iconFor(item); }
};
