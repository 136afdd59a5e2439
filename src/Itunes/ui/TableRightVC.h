#pragma once

#include "Itunes/ui/OutlineRightVC.h"

// The flat result pane of the iTunes junk categories without groups
// (application archives, broken downloads, the artwork cache): the tree pane
// with one row per item and each row's icon. Archive icons come from the
// engine's cached files and the list reloads when the engine posts
// "LoadingImageFinish"; the artwork cache shows no warning icon.
class TableRightVC : public OutlineRightVC
{
    Q_OBJECT
public:
    explicit TableRightVC(QObject *parent = nullptr);
    ~TableRightVC() override;

    // The icon a row shows: a cached icon file, a named image, or the file
    // manager's icon for the path.
    static QIcon iconFor(const ScaneOuputObjectPtr &item);

protected:
    bool isFlat() const override { return true; }
    bool showsIcons() const override { return true; }
    void decorate(QTreeWidgetItem *row, const ScaneOuputObjectPtr &item) const override;
};
