#pragma once

#include <QList>
#include <QMutex>
#include <QPoint>
#include <QSize>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "photos/SweepImageScanner.h"
#include "photos/ui/SweepImageShowDelegate.h"
#include "platform/UserNotifier.h"
#include "support/Screenshot.h"

class SweepImageShowVC;

// The similar photos browser over groups of exact copies found by a real
// scan of generated JPEGs in the temporary home. Group g holds its original
// "g<g>.jpg" and the copies "g<g> copy<i>.jpg", so the copy rule checks the
// copies. The browser is driven with the mouse where a person would click.
class PhotoBrowserTest : public ::testing::Test, public SweepImageShowDelegate
{
public:
    void allHasCheck(bool hasCheck) override { hasCheckCalls.append(hasCheck); }
    void setSelectString(const QString &text, const CustomerImagePtr &image) override
    {
        statusTexts.append(text);
        statusImages.append(image);
    }

protected:
    void TearDown() override;

    static SweepImageScanner *engine() { return SweepImageScanner::shareInstance(); }
    // Scans groups of copies; dims[g] (default 64 x 48) is the picture size of group g.
    void scanGroups(const QList<int> &counts, const QList<QSize> &dims = {});
    CustomerImagePtr photo(int group, int index) const;
    // A browser made in the screen's order and shown at 960 x 640.
    void openBrowser();
    void waitForThumbnails();
    static void process(int ms = 30);

    // The grid tile's centre, check corner and folder corner in viewport coordinates.
    QPoint tileCentre(int index) const;
    QPoint tileCheck(int index) const;
    QPoint tileFinder(int index) const;
    void clickGrid(const QPoint &point, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // A click on a group's check box, where its row paints it.
    void clickGroupBox(int row);
    void dragGrid(const QPoint &from, const QPoint &to);
    void shiftKey(bool down);
    QList<bool> checks() const;
    void saveScreenshot(QWidget *widget, const QString &name, Screenshot::Texts texts = Screenshot::Texts::Judged) const;

    std::unique_ptr<SweepImageShowVC> browser;
    QList<bool> hasCheckCalls;
    QStringList statusTexts;
    QList<CustomerImagePtr> statusImages;
};

// Keeps the user notifications it is handed (any thread).
class RecordingNotifier : public UserNotifier
{
public:
    void deliver(const QString &title, const QString &text) override
    {
        QMutexLocker locker(&lock);
        delivered.append({title, text});
    }
    QList<QPair<QString, QString>> all() const
    {
        QMutexLocker locker(&lock);
        return delivered;
    }

private:
    mutable QMutex lock;
    QList<QPair<QString, QString>> delivered;
};
