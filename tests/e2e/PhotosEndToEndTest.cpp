/*
 * Draws six small JPEGs into a throwaway home, runs the built executable over it as a child
 * process and compares what it printed with what is left on the disk. The pictures come in
 * families that share a seed and differ in JPEG quality, so the expected groups are known
 * beforehand. The sizes of the copies are summed before the start, because the run moves those
 * files away. The output is parsed only after the process has ended, and the file checks come
 * last.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "TestBuildPaths.h"
#include "support/ThrowAwayHome.h"

namespace {

// A smooth scene in one brightness band, as a JPEG of that quality.
void writeShot(const QString &path, int seed, int low, int high, int quality)
{
    QDir().mkpath(QFileInfo(path).path());
    // The noise is only 80 by 60 pixels; enlarging it eight times each way turns every random
    // pixel into a soft patch. The same seed and band give the same scene again.
    cv::Mat small(60, 80, CV_8UC3);
    cv::RNG rng(seed);
    rng.fill(small, cv::RNG::UNIFORM, low, high);
    cv::Mat big;
    cv::resize(small, big, cv::Size(640, 480), 0, 0, cv::INTER_CUBIC);
    ASSERT_TRUE(cv::imwrite(QFile::encodeName(path).toStdString(), big, {cv::IMWRITE_JPEG_QUALITY, quality})) << path.toStdString();
}

} // namespace

// The moravel executable over a home of its own: the similar photos page
// scans Pictures, marks, lets the copy rule check the copies, moves them to
// the Trash and quits. The disk is the proof: the copies are in .Trash and
// every group still has a photo in place.
TEST(PhotosEndToEnd, TheExecutableTrashesTheCopiesAndKeepsOnePhotoOfEachGroup)
{
    const ThrowAwayHome root;
    ASSERT_TRUE(root.isValid());
    const QString home = root.home();
    const QString runtime = root.runtime();

    const QString pictures = home + "/Pictures";
    // One scene at three qualities: the pixels match closely while the files differ, with the
    // highest quality under the plain name.
    writeShot(pictures + "/beach.jpg", 1, 170, 255, 95);
    writeShot(pictures + "/beach copy.jpg", 1, 170, 255, 85);
    writeShot(pictures + "/Trip/beach copy 2.jpg", 1, 170, 255, 75);
    writeShot(pictures + "/forest.jpg", 2, 0, 80, 95);
    writeShot(pictures + "/forest copy.jpg", 2, 0, 80, 80);
    writeShot(pictures + "/city.jpg", 3, 90, 160, 90);
    // Bare names, because the Trash is checked as one flat folder: the copy from Trip is expected
    // there without its subfolder.
    const QStringList copies = {"beach copy.jpg", "beach copy 2.jpg", "forest copy.jpg"};
    qint64 copyBytes = 0;
    for (const QString &path : {pictures + "/beach copy.jpg", pictures + "/Trip/beach copy 2.jpg", pictures + "/forest copy.jpg"})
        copyBytes += QFileInfo(path).size();

    // Starts empty rather than from the system environment, so the child sees only what is
    // inserted here.
    QProcessEnvironment environment;
    environment.insert("PATH", qEnvironmentVariable("PATH"));
    for (const char *name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS"}) {
        if (qEnvironmentVariableIsSet(name))
            environment.insert(QString::fromLatin1(name), qEnvironmentVariable(name));
    }
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("MORAVEL_AUTOMATION", "similar-photos-trash");
    environment.insert("MORAVEL_HOME", home);
    environment.insert("HOME", home);
    environment.insert("XDG_DATA_HOME", home + "/.local/share");
    environment.insert("XDG_CONFIG_HOME", home + "/.config");
    environment.insert("XDG_CACHE_HOME", home + "/.cache");
    environment.insert("XDG_RUNTIME_DIR", runtime);
    environment.insert("MORAVEL_WEB_HOST", "http://127.0.0.1:1");

    QProcess moravel;
    moravel.setProcessEnvironment(environment);
    moravel.setWorkingDirectory(home);
    moravel.start(QStringLiteral(MORAVEL_EXECUTABLE), {});
    ASSERT_TRUE(moravel.waitForStarted(10000));
    // The result is kept so that a hung process is killed and its output read before the assertion
    // leaves the test.
    const bool ended = moravel.waitForFinished(120000);
    if (!ended)
        moravel.kill();
    const QString out = QString::fromUtf8(moravel.readAllStandardOutput());
    ASSERT_TRUE(ended) << "moravel did not quit; it said: " << out.toStdString();
    EXPECT_EQ(moravel.exitCode(), 0) << QString::fromUtf8(moravel.readAllStandardError()).toStdString();

    const QRegularExpressionMatch found = QRegularExpression("similar groups (\\d+) photos (\\d+), checked (\\d+)").match(out);
    ASSERT_TRUE(found.hasMatch()) << out.toStdString();
    // Three beach and two forest photos make 2 groups of 5; city matches neither. Keeping one per
    // group leaves 5 - 2 = 3 checked.
    EXPECT_EQ(found.captured(1).toInt(), 2);
    EXPECT_EQ(found.captured(2).toInt(), 5);
    EXPECT_EQ(found.captured(3).toInt(), 3);
    const QRegularExpressionMatch removed = QRegularExpression("removed (\\d+) bytes").match(out);
    ASSERT_TRUE(removed.hasMatch()) << out.toStdString();
    EXPECT_EQ(removed.captured(1).toLongLong(), copyBytes);

    for (const QString &name : copies)
        EXPECT_TRUE(QFileInfo::exists(home + "/.Trash/" + name)) << name.toStdString();
    EXPECT_FALSE(QFileInfo::exists(pictures + "/beach copy.jpg"));
    EXPECT_FALSE(QFileInfo::exists(pictures + "/Trip/beach copy 2.jpg"));
    EXPECT_FALSE(QFileInfo::exists(pictures + "/forest copy.jpg"));
    // One photo of each group, and the lone one, stay in place.
    EXPECT_TRUE(QFileInfo::exists(pictures + "/beach.jpg"));
    EXPECT_TRUE(QFileInfo::exists(pictures + "/forest.jpg"));
    EXPECT_TRUE(QFileInfo::exists(pictures + "/city.jpg"));
}
