/*
 * Feeds one preview widget real files from a temporary directory and checks which look it takes
 * for each. The first test reuses a single view for a picture, a text, a binary and a missing
 * file, so it also covers switching from one look to the next. The second makes the loader throw
 * through a hook that belongs to the class, then clears it and loads the same file again.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

#include "duplicates/ui/DuplicatePreviewView.h"

namespace {

// The file closes when the local QFile goes out of scope, so the content is on disk before a
// caller hands the path to a view.
QString write(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return path;
}

} // namespace

// The stand-in for the system preview: a picture, a text's first lines, or
// the icon and name; a failure only logs its line.
TEST(DuplicatePreviewView, ShowsAPictureATextOrTheIconAndName)
{
    QTemporaryDir dir;
    const QString picture = dir.filePath("sunset.png");
    QImage image(640, 320, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(picture));
    QByteArray lines;
    for (int i = 0; i < 5000; ++i)
        lines += "line " + QByteArray::number(i) + "\n";
    const QString text = write(dir, "notes.txt", lines);
    const QString other = write(dir, "archive.bin", QByteArray(4096, '\x01'));

    DuplicatePreviewView view;
    view.resize(300, 300);

    view.setPreviewItem(picture);
    EXPECT_EQ(view.look(), DuplicatePreviewView::Image);
    // Scaled to fit, the proportions kept.
    const QSize shown = view.imageLabel()->pixmap().size();
    // The picture is 2:1, so a width of 284 in the 300 pixel view would come with a height of 142.
    EXPECT_LE(shown.width(), 284);
    EXPECT_EQ(shown.width(), 2 * shown.height());

    view.setPreviewItem(text);
    EXPECT_EQ(view.look(), DuplicatePreviewView::Text);
    EXPECT_TRUE(view.textLabel()->text().startsWith("line 0\nline 1\n"));
    // A bounded read: the last lines never come.
    EXPECT_FALSE(view.textLabel()->toolTip().contains("line 4999"));

    view.setPreviewItem(other);
    EXPECT_EQ(view.look(), DuplicatePreviewView::Icon);
    EXPECT_EQ(view.textLabel()->text(), "archive.bin");

    // This path was never written. The check only rules out the picture look, which would mean the
    // sunset had stayed from before.
    view.setPreviewItem(dir.filePath("gone.png"));
    EXPECT_NE(view.look(), DuplicatePreviewView::Image);
}

TEST(DuplicatePreviewView, AFailingPreviewIsLoggedAndLeavesTheViewEmpty)
{
    QTemporaryDir dir;
    const QString text = write(dir, "notes.txt", "hello\n");
    DuplicatePreviewView::setLoaderHook([](const QString &) { throw std::runtime_error("preview failed"); });
    DuplicatePreviewView view;
    view.resize(300, 300);
    testing::internal::CaptureStderr();
    view.setPreviewItem(text);
    const std::string log = testing::internal::GetCapturedStderr();
    // The hook is static and would outlast this test. It must be cleared before the second load
    // below, which would otherwise throw again.
    DuplicatePreviewView::setLoaderHook({});
    EXPECT_NE(log.find("self.qlPreviewView.previewItem crash"), std::string::npos);
    EXPECT_EQ(view.look(), DuplicatePreviewView::Empty);
    // The next item shows again.
    view.setPreviewItem(text);
    EXPECT_EQ(view.look(), DuplicatePreviewView::Text);
}
