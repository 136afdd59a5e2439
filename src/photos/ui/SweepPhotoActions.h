#pragma once

#include <QString>

#include <functional>
#include <memory>

class CustomerImage;
using CustomerImagePtr = std::shared_ptr<CustomerImage>;
class SweepImageShowVC;

// What the photo menu does to the photo it acts on: show it in its folder,
// open it, move or copy it to a chosen folder, remove it (never a group's
// last photo) and show its information window, which may rename it.
class SweepPhotoActions
{
public:
    static void onFinder(SweepImageShowVC &b);
    static void onViewer(SweepImageShowVC &b);
    // The target folder of a move or of a copy (`copy`), asked in a panel
    // titled for it.
    static QString chooseFolder(SweepImageShowVC &b, bool copy);
    static void onMove(SweepImageShowVC &b);
    static void onCopy(SweepImageShowVC &b);
    // Move and Copy: the chosen folder, the engine's act, a sheet when it fails.
    static void toChosenFolder(SweepImageShowVC &b, bool copy, const char *failureTitle,
        const std::function<bool(CustomerImage &, const QString &, QString *)> &act);
    // The sheet after a failed move, copy or removal: what was asked, and
    // why it failed (the engine's English reason, translated here).
    static void showFailure(SweepImageShowVC &b, const QString &title, const QString &subject, const QString &why);
    static void onRemove(SweepImageShowVC &b);
    static void onInfo(SweepImageShowVC &b);
    // The information window renamed its photo: its row, path and preview follow.
    static void changeName(SweepImageShowVC &b);
    // A photo moved or renamed: its tile or row, path and preview follow.
    static void showNewPath(SweepImageShowVC &b, const CustomerImagePtr &photo);
};
