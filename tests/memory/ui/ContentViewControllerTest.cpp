/*
 * Drives the memory popup, its status item and the tray ring without real memory figures or real
 * waiting for timers. PopupTest builds the popup on a ManualClock, so a test moves refreshes and
 * timeouts by advancing it, while the helper is a script that runs as a real process and is waited
 * for through the event loop. The script appends a line to a file and the reader derives free
 * memory from the line count, which makes the amount freed predictable. The tray ring tests
 * instead sample painted pixels and compare their lightness on several panel colours.
 */
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

#include "memory/CPUData.h"
#include "memory/Function.h"
#include "memory/ui/ContentViewController.h"
#include "memory/ui/RingView.h"
#include "memory/ui/TrayRingIcon.h"
#include "platform/UserDefaults.h"
#include "public/CommonFunction.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ImageView.h"
#include "public/ui/TrackView.h"
#include "support/HelperFolder.h"
#include "support/ManualClock.h"
#include "support/PainterWarnings.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"
#include "support/TextContrast.h"
#include "support/TextFit.h"
#include "vc/InfoViewController.h"
#include "vc/JoStatusItemPopup.h"
#include "vc/MenuVC.h"

namespace {

// The figures are page counts. Compressed stays 0 where shares are worked out by hand, as in
// 250000 free out of 250000 + 500000 + 150000 + 100000, which is 25.0%.
MemoryData reading(double free, double active, double inactive, double wired, double compressed = 0)
{
    MemoryData data;
    data.setFree(free);
    data.setActive(active);
    data.setInactive(inactive);
    data.setWired(wired);
    data.setCompressed(compressed);
    return data;
}

// The popup content on a hand-moved clock, reading a stand-in memory whose
// free count grows by 100 pages with every run of the stand-in light helper.
class PopupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        helpers.isolateProcesses();
        runs = helpers.path() + QStringLiteral("/runs");
        content = std::make_unique<ContentViewController>(nullptr, clock);
        // Free memory follows the number of lines in the runs file: 200000 pages before the first
        // run, 200100 after it. The difference between a reading before a free and one after it is
        // therefore known in advance.
        content->setReader([this]() -> std::optional<MemoryData> {
            if (refused)
                return std::nullopt;
            return reading(freeBase + 100.0 * runCount(), 300000, 100000, 80000, 20000);
        });
        content->updateMemoryInfo(false, reading(freeBase, 300000, 100000, 80000, 20000));
    }

    // Counts newlines, one for each helper run. Before the first run the file does not exist,
    // which reads as 0.
    int runCount() const
    {
        QFile file(runs);
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
    }
    void growingHelper() const { helpers.add(QStringLiteral("purgelite"), "echo run >> \"" + runs.toUtf8() + "\""); }
    template <typename T> T *child(const char *name) const { return content->findChild<T *>(QString::fromLatin1(name)); }
    QString text(const char *name) const { return child<QLabel>(name)->text(); }
    // Waits in real time with the event loop running, since the helper is a real process that the
    // manual clock does not move. False means it was still working after 10 seconds.
    bool finish()
    {
        return QTest::qWaitFor([this] { return !content->isWorking(); }, 10000);
    }

    HelperFolder helpers;
    QString runs;
    ManualClock clock;
    double freeBase = 200000;
    bool refused = false;
    // Declared last so that it is destroyed first, while the clock, the helper folder and the
    // members its reader uses still exist.
    std::unique_ptr<ContentViewController> content;
};

} // namespace

TEST(PopupTimeLimit, FollowsTheShareInUseAndTheLastLimitReached)
{
    // 750 of 1000 pages are in use. Without an earlier time the result is 13, and an empty reading
    // in the same case gives 7, so the share in use adds 6 here. The earlier time then moves the
    // result in steps: 0 and 119 seconds both give 8, 180 gives 9, and 600 gives the same 13 as no
    // earlier time.
    const MemoryData threeQuarters = reading(250, 500, 150, 100);
    const struct
    {
        std::optional<qint64> seconds;
        float expected;
    } cases[] = {
        {std::nullopt, 13.0f},
        {0, 8.0f},
        {119, 8.0f},
        {180, 9.0f},
        {300, 10.0f},
        {420, 11.0f},
        {540, 12.0f},
        {600, 13.0f},
    };
    for (const auto &c : cases)
        EXPECT_FLOAT_EQ(ContentViewController::calSpeed(threeQuarters, c.seconds), c.expected) << (c.seconds ? *c.seconds : -1);
    // A total of 0 takes a base of 0, never NaN.
    const float empty = ContentViewController::calSpeed(MemoryData(), std::nullopt);
    EXPECT_FALSE(std::isnan(empty));
    EXPECT_FLOAT_EQ(empty, 7.0f);
}

TEST_F(PopupTest, TheReadoutShowsTheSharesAndAmounts)
{
    // The expected amounts come from the same formatters the application provides, so this checks
    // which figure lands in which label: 250000 free, 750000 in use, 1000000 in total.
    content->updateMemoryInfo(false, reading(250000, 500000, 150000, 100000));
    EXPECT_EQ(text("freeText1"), "25.0%");
    EXPECT_EQ(text("freeText2"), "FREE MEMORY AVALIABLE");
    EXPECT_EQ(text("report1Value"), CommonFunction::getMemorySizeString(250000));
    EXPECT_EQ(text("report2Value"), CommonFunction::getMemorySizeString(750000));
    const QString freeNumber = CommonFunction::getMemorySizeString4(250000);
    const QString freeUnit = CommonFunction::getMemorySizeString8(250000);
    EXPECT_EQ(text("freeSizeText"), freeNumber + " " + freeUnit + " FREE");
    EXPECT_EQ(text("freeSizeText2"), CommonFunction::getMemorySizeString9(1000000));
    EXPECT_EQ(content->memoryText(), freeNumber + " " + freeUnit);
    EXPECT_FLOAT_EQ(content->usedFraction(), 0.75f);

    // A refused reading: 0 everywhere, no NaN.
    content->updateMemoryInfo(false, MemoryData());
    EXPECT_EQ(text("freeText1"), "0.0%");
    EXPECT_FLOAT_EQ(content->usedFraction(), 0.0f);
}

TEST_F(PopupTest, TheFirstRefreshShowsMemoryOnlyAndTheRatesFollowASecondLater)
{
    // SetUp has already shown a first reading. The rate labels stay empty until the clock brings
    // the next refresh.
    EXPECT_TRUE(content->timerRunning());
    EXPECT_TRUE(text("CUPDataLabel").isEmpty());
    EXPECT_TRUE(text("downloadDataLabel").isEmpty());
    EXPECT_FALSE(text("freeText1").isEmpty());
    clock.advance(1000);
    EXPECT_FALSE(content->downloadText().isEmpty());
    EXPECT_FALSE(content->uploadText().isEmpty());
    if (CPUData::getNumCPUs() > 0) {
        // The load needs ticks to pass between two samples.
        EXPECT_TRUE(QTest::qWaitFor(
            [this] {
                // Each poll advances the manual clock by a second to trigger another sample, while
                // qWaitFor lets real time pass, because the processor's own counters do not follow
                // the manual clock.
                clock.advance(1000);
                return !text("CUPDataLabel").isEmpty();
            },
            3000));
    }
}

TEST_F(PopupTest, FreeUpRunsOneFreeFreezesTheRefreshAndMeasuresWhatItFreed)
{
    content->show();
    // The sleep keeps the helper running long enough for the checks of the working state below;
    // the line is written at its end, just before the free completes.
    helpers.add(QStringLiteral("purgelite"), "sleep 0.3\necho run >> \"" + runs.toUtf8() + "\"");
    // FREE UP is offered while the pointer is over the memory area.
    EXPECT_FALSE(child<ImageButton>("freeButton")->isVisibleTo(content.get()));
    content->mouseEnter(child<TrackView>("tackView"));
    ASSERT_TRUE(child<ImageButton>("freeButton")->isVisibleTo(content.get()));
    QTest::mouseClick(child<ImageButton>("freeButton"), Qt::LeftButton);
    QTest::mouseClick(child<ImageButton>("freeButton"), Qt::LeftButton);
    // A direct call gets past the button, so it is the working state itself that has to refuse a
    // second free. The run count of 1 further down proves it for this call and the second click.
    content->freeMemory();
    EXPECT_TRUE(content->isWorking());
    EXPECT_FALSE(content->timerRunning());
    EXPECT_EQ(text("freeText1"), "OPTIMIZE");
    EXPECT_TRUE(child<ImageButton>("stopButton")->isVisibleTo(content.get()));
    EXPECT_FALSE(child<ImageButton>("freeButton")->isVisibleTo(content.get()));
    // No FREE UP offer while freeing.
    content->mouseExit(child<TrackView>("tackView"));
    content->mouseEnter(child<TrackView>("tackView"));
    EXPECT_FALSE(child<ImageButton>("freeButton")->isVisibleTo(content.get()));
    // A refresh while freeing leaves the figures as they were.
    content->updateMemoryInfo(false, reading(1, 1, 1, 1));
    EXPECT_EQ(text("freeText1"), "OPTIMIZE");
    ASSERT_TRUE(finish());
    EXPECT_EQ(runCount(), 1);
    // One run raised free memory from 200000 to 200100 pages.
    EXPECT_DOUBLE_EQ(content->freeValue(), 100);
    EXPECT_FALSE(child<ImageButton>("stopButton")->isVisibleTo(content.get()));
    // The last pointer event was an enter, so the offer comes back by itself once the free is
    // over, without the pointer moving.
    EXPECT_TRUE(child<ImageButton>("freeButton")->isVisibleTo(content.get()));
    content->mouseExit(child<TrackView>("tackView"));
    EXPECT_FALSE(child<ImageButton>("freeButton")->isVisibleTo(content.get()));
    EXPECT_FALSE(content->timerRunning());
    // The refresh does not resume as soon as the free ends; it takes a delay on the clock, which
    // has passed after 5 seconds.
    clock.advance(5000);
    EXPECT_TRUE(content->timerRunning());
}

// The memory rises with every run; only a helper that dropped caches may
// count the rise as what it freed.
TEST_F(PopupTest, OnlyAHelperThatDroppedCachesCountsWhatItFreed)
{
    const struct
    {
        QByteArray ending;
        double freed;
    } cases[] = {{"exit 0", 100}, {"exit 3", 0}, {"exit 1", 0}, {"kill -KILL $$", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ending.toStdString());
        // The line is written before the ending, so free memory rises by 100 in all four cases and
        // the exit status alone decides whether it counts. The last ending has the shell kill
        // itself, which leaves no exit code.
        helpers.add(QStringLiteral("purgelite"), "echo run >> \"" + runs.toUtf8() + "\"\n" + c.ending);
        // The runs file carries over from case to case, so the count is compared with its value
        // before this run.
        const int before = runCount();
        content->freeMemory();
        ASSERT_TRUE(finish());
        EXPECT_EQ(runCount(), before + 1);
        EXPECT_DOUBLE_EQ(content->freeValue(), c.freed);
    }
}

TEST_F(PopupTest, AHelperAlreadyRunningCompletesAtOnce)
{
    // This helper would add a line and 100 pages if it were started, so the two zeros below show
    // that it was not.
    growingHelper();
    // A free started elsewhere: a process of the helper's name.
    helpers.pretendRunning(QStringLiteral("purgelite"));
    content->freeMemory();
    ASSERT_TRUE(finish());
    EXPECT_EQ(runCount(), 0);
    EXPECT_DOUBLE_EQ(content->freeValue(), 0);
}

TEST_F(PopupTest, StopEndsTheFree)
{
    helpers.add(QStringLiteral("purgelite"), HelperFolder::sleeper());
    content->freeMemory();
    // Stop is clicked only once the task reports a running process, so the test covers ending a
    // live helper and not one that has yet to start.
    ASSERT_TRUE(QTest::qWaitFor([] {
        const auto task = Function::shareMemoryFunction().localTask();
        return task && task->running;
    }));
    QTest::mouseClick(child<ImageButton>("stopButton"), Qt::LeftButton);
    ASSERT_TRUE(finish());
    EXPECT_DOUBLE_EQ(content->freeValue(), 0);
}

TEST_F(PopupTest, AGoneExecutableEndsMoravel)
{
    const QString executable = TestEnvironment::root() + QStringLiteral("/moravel-copy");
    TestFiles::write(executable);
    content->setExecutablePath(executable);
    int gone = 0;
    QObject::connect(content.get(), &ContentViewController::applicationGone, [&] { ++gone; });
    // The first second passes with the file in place, which shows that a refresh alone does not
    // raise the signal; after the removal the next one does.
    clock.advance(1000);
    EXPECT_EQ(gone, 0);
    QFile::remove(executable);
    clock.advance(1000);
    EXPECT_EQ(gone, 1);
}

class PopupLanguageTest : public PopupTest, public ::testing::WithParamInterface<const char *>
{
protected:
    void SetUp() override
    {
        // Set before the base SetUp, because that is where the popup and its texts are created.
        UserDefaults::standard().setValue("LanguageSetting", GetParam());
        PopupTest::SetUp();
    }
};

TEST_P(PopupLanguageTest, TextsFitAndPaintCleanly)
{
    PainterWarnings painter;
    // Two refreshes bring in the rates, so the fit is checked with those labels filled and not
    // empty.
    clock.advance(2000);
    content->show();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !content->isDiskBusy(); }, 20000));
    QCoreApplication::processEvents();
    TextFit::expectFits(content.get(), QStringLiteral("popup, %1").arg(GetParam()));
    Screenshot::save(content.get(), QStringLiteral("memory-popup-%1.png").arg(GetParam()), Screenshot::Taken::Now);
    painter.expectNone("popup");

    // Moravel, Quit and the gear side by side, each whole inside the popup.
    const QList<QWidget *> row = {content->findChild<QWidget *>("mainWindowButton"), content->findChild<QWidget *>("exitButton"),
        content->findChild<QWidget *>("settingButton")};
    QList<QRect> places;
    for (QWidget *widget : row) {
        ASSERT_NE(widget, nullptr);
        // Mapped into the popup's coordinates, since positions relative to different parents could
        // not be compared with each other.
        places.append(QRect(widget->mapTo(content.get(), QPoint(0, 0)), widget->size()));
        EXPECT_TRUE(content->rect().contains(places.last())) << widget->objectName().toStdString();
    }
    for (int i = 0; i < places.size(); ++i) {
        for (int j = i + 1; j < places.size(); ++j)
            EXPECT_FALSE(places[i].intersects(places[j]))
                << row[i]->objectName().toStdString() << " and " << row[j]->objectName().toStdString();
    }
    for (QWidget *pill : {row[0], row[1]})
        EXPECT_GE(TextContrast::ratioOf(content.get(), pill), 4.5) << pill->objectName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, PopupLanguageTest, ::testing::Values("en", "ja", "zh-Hans"));

TEST_F(PopupTest, TheStatusItemCarriesTheReadoutWithOrWithoutATray)
{
    auto *popupContent = new ContentViewController(nullptr, clock);
    JoStatusItemPopup item(popupContent, "s-icon", "s-icon-click", nullptr, clock);
    EXPECT_TRUE(item.isInStatusBar());
    EXPECT_TRUE(item.readoutImage().isNull());
    EXPECT_EQ(item.toolTip(), "Moravel");

    item.setReadout("1.2 K/s", "0.3 K/s", "781.3 MB", 0.75f);
    EXPECT_EQ(item.toolTip(), "Moravel\n\u2193 1.2 K/s   \u2191 0.3 K/s\nFree memory: 781.3 MB");
    const QImage idle = item.readoutImage().toImage();
    ASSERT_FALSE(idle.isNull());
    // The whole readout, drawn at twice its points.
    EXPECT_EQ(idle.size(), QSize(2 * MenuVC::kWidth, 2 * MenuVC::kHeight));
    MenuVC *readout = item.menuVC();
    EXPECT_EQ(readout->downloadLabel()->text(), "1.2 K/s");
    EXPECT_EQ(readout->uploadLabel()->text(), "0.3 K/s");
    EXPECT_EQ(readout->memoryLabel()->text(), "781.3 MB");
    EXPECT_FLOAT_EQ(readout->ringView()->degree(), 0.75f);
    EXPECT_FALSE(readout->isTextSelected());
    EXPECT_EQ(readout->downloadImage()->imageName(), "menu-download-normal");
    EXPECT_EQ(readout->uploadImage()->imageName(), "menu-upload-normal");
    TextFit::expectFits(readout, "status-bar readout");

    // Open, the ring is highlighted; closed again, it is as before.
    item.showPopover();
    EXPECT_TRUE(item.isPopoverShown());
    const QImage open = item.readoutImage().toImage();
    // The open image has to differ from the idle one, and after closing it must equal it pixel for
    // pixel, so no part of the highlight may stay behind.
    EXPECT_NE(open, idle);
    EXPECT_TRUE(readout->isTextSelected());
    EXPECT_EQ(readout->downloadImage()->imageName(), "menu-download-click");
    EXPECT_EQ(readout->uploadImage()->imageName(), "menu-upload-click");
    EXPECT_TRUE(readout->ringView()->isSelected());
    EXPECT_EQ(readout->memoryLabel()->palette().color(QPalette::WindowText), QColor(Qt::white));
    item.hidePopover();
    EXPECT_FALSE(item.isPopoverShown());
    EXPECT_EQ(item.readoutImage().toImage(), idle);
    EXPECT_FALSE(readout->isTextSelected());
    item.readoutImage().save(TestEnvironment::artifactDir() + "/memory-tray-icon.png");
    open.save(TestEnvironment::artifactDir() + "/memory-tray-icon-open.png");

    item.removeMenu();
    EXPECT_FALSE(item.isInStatusBar());

    // Without an alternate image the highlighted item shows the normal one.
    JoStatusItemPopup plain(new ContentViewController(nullptr, clock), "s-icon", QString(), nullptr, clock);
    EXPECT_EQ(plain.alternateImageName(), "s-icon");
    EXPECT_EQ(item.alternateImageName(), "s-icon-click");
}

// Lightness 0..255 of a pixel drawn over a panel of the given colour.
int overPanel(const QImage &icon, int x, int y, QColor panel)
{
    const QColor c = icon.pixelColor(x, y);
    const double a = c.alphaF();
    // Blends one channel by the pixel's alpha: a fully transparent pixel yields the panel itself,
    // and half-opaque white over black about 127. The weights in the return add up to 1, which
    // keeps the result within 0 to 255.
    const auto mix = [a](int top, int bottom) { return top * a + bottom * (1 - a); };
    // Premultiplied reads come back unpremultiplied from pixelColor.
    return int(0.299 * mix(c.red(), panel.red()) + 0.587 * mix(c.green(), panel.green()) + 0.114 * mix(c.blue(), panel.blue()));
}

// A point on the icon's ring, at `degrees` counter-clockwise from three o'clock.
QPoint onRing(int side, double degrees)
{
    const double stroke = TrayRingIcon::ringStroke(side);
    // The middle line of the stroke: half the side, less a pixel of margin, less half the stroke
    // width. A point there stays clear of the softened edges of the ring.
    const double radius = (side - 1.0) / 2 - 1.0 - stroke / 2;
    const double centre = side / 2.0;
    const double rad = degrees * M_PI / 180;
    // Image rows grow downwards, so the sine is subtracted: 270 degrees lands at the bottom, 90 at
    // the top.
    return QPoint(int(centre + radius * std::cos(rad)), int(centre - radius * std::sin(rad)));
}

// A tray of square slots (the usual XEmbed or StatusNotifier tray gives
// about 22 x 30 pixels) gets a ring that reads at 22 and at 32 pixels on a
// light and on a dark panel: the share in use bright, the free share faint,
// the free per cent in the middle.
TEST(TrayRingIconTest, TheSquareIconIsLegibleAt22And32PixelsOnLightAndDarkPanels)
{
    // The text is the free share, 100 - 75 = 25, and shares outside 0 to 1 are clamped before it
    // is formed.
    EXPECT_EQ(TrayRingIcon::freePercentText(0.75f), "25");
    EXPECT_EQ(TrayRingIcon::freePercentText(1.5f), "0");
    EXPECT_EQ(TrayRingIcon::freePercentText(-1.0f), "100");
    for (const int side : {22, 32}) {
        SCOPED_TRACE(side);
        const QImage icon = TrayRingIcon::paint(side, 0.75f, false);
        ASSERT_EQ(icon.size(), QSize(side, side));
        icon.save(TestEnvironment::artifactDir() + QStringLiteral("/memory-tray-ring-%1.png").arg(side));
        TrayRingIcon::paint(side, 0.75f, true)
            .save(TestEnvironment::artifactDir() + QStringLiteral("/memory-tray-ring-%1-open.png").arg(side));
        // Used from nine o'clock counter-clockwise: six o'clock and three
        // o'clock are in use, half past ten (the last quarter) is free.
        const QPoint used = onRing(side, 270);
        const QPoint used2 = onRing(side, 0);
        const QPoint freeShare = onRing(side, 135);
        for (const QColor panel : {QColor(Qt::white), QColor(Qt::black), QColor(128, 128, 128)}) {
            SCOPED_TRACE(panel.name().toStdString());
            // Inside the ring, above the digits.
            const double stroke = TrayRingIcon::ringStroke(side);
            // Starts at the top of the ring's middle line, goes down half a stroke to its inner
            // edge and 1.5 pixels further. For both sizes this comes to 3 plus the stroke width,
            // cut to a whole row.
            const int discY = int(side / 2.0 - ((side - 1.0) / 2 - 1.0 - stroke / 2) + stroke / 2 + 1.5);
            const int disc = overPanel(icon, side / 2, discY, panel);
            // The share in use stands out from the disc and from the free share.
            EXPECT_GT(overPanel(icon, used.x(), used.y(), panel) - disc, 150);
            EXPECT_GT(overPanel(icon, used2.x(), used2.y(), panel) - disc, 150);
            EXPECT_GT(overPanel(icon, used.x(), used.y(), panel) - overPanel(icon, freeShare.x(), freeShare.y(), panel), 100);
            // This matters most on the white panel: a see-through pixel would read 255 there, so
            // the free share has to bring its own dark tone.
            EXPECT_LT(overPanel(icon, freeShare.x(), freeShare.y(), panel), 140);
        }
        // The digits: bright pixels in the middle, on a dark disc.
        int bright = 0;
        // Scans the middle third of the rows and the middle half of the columns, for side 22 rows
        // 7 to 13 and columns 5 to 15. Each pixel brighter than 180 adds 1, and more than 11 of
        // them must be found.
        for (int y = side / 3; y < 2 * side / 3; ++y) {
            for (int x = side / 4; x < 3 * side / 4; ++x)
                bright += overPanel(icon, x, y, Qt::white) > 180;
        }
        EXPECT_GT(bright, side / 2);
    }
}

TEST_F(PopupTest, ASquareTraySlotGetsTheRingAndAWideOneTheReadout)
{
    JoStatusItemPopup item(new ContentViewController(nullptr, clock), "s-icon", "s-icon-click", nullptr, clock);
    item.setReadout("1.2 K/s", "0.3 K/s", "781.3 MB", 0.75f);
    // Being wider than tall is not enough for the readout: 60 x 24 still gets the ring, and so
    // does a tray that reports no size.
    const struct
    {
        QSize slot;
        bool wide;
    } cases[] = {
        {QSize(), false}, // the tray does not say
        {QSize(22, 30), false},
        {QSize(32, 32), false},
        {QSize(60, 24), false},
        {QSize(135, 22), true},
    };
    for (const auto &c : cases) {
        item.setSlotSize(c.slot);
        EXPECT_EQ(item.showsWideReadout(), c.wide) << c.slot.width() << "x" << c.slot.height();
        // The rates and free memory are in the tool tip either way.
        EXPECT_EQ(item.toolTip(), "Moravel\n\u2193 1.2 K/s   \u2191 0.3 K/s\nFree memory: 781.3 MB");
    }
}

TEST_F(PopupTest, TheInformationPopoverSaysWhatWasFreedForTwoSecondsAndNeverOverThePopup)
{
    // A page counts as 4 KB: 100 pages are 400 KB and 524288 pages are 2.00 GB. 256 pages make
    // exactly 1024 KB and stay in KB, so MB begins above that value; MB shows one decimal and GB
    // two.
    const struct
    {
        double pages;
        const char *text;
    } cases[] = {
        {100, "Free memory: 400 KB"},
        {256, "Free memory: 1024 KB"},
        {512, "Free memory: 2.0 MB"},
        {524288, "Free memory: 2.00 GB"},
        {0, "Free memory: 0 KB"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(JoStatusItemPopup::infoText(c.pages), c.text);

    JoStatusItemPopup item(new ContentViewController(nullptr, clock), "s-icon", "s-icon-click", nullptr, clock);
    item.showInfoPopover(512);
    ASSERT_NE(item.infoPopover(), nullptr);
    EXPECT_TRUE(item.isInfoPopoverShown());
    EXPECT_EQ(item.infoPopover()->infoLabel()->text(), "Free memory: 2.0 MB");
    TextFit::expectFits(item.infoPopover(), "information popover");
    Screenshot::save(item.infoPopover(), "memory-info-popover.png", Screenshot::Taken::Now);
    // One millisecond short of two seconds it is still shown, and the next one closes it, which
    // pins the limit exactly.
    clock.advance(1999);
    EXPECT_TRUE(item.isInfoPopoverShown());
    clock.advance(1);
    EXPECT_FALSE(item.isInfoPopoverShown());

    item.showPopover();
    EXPECT_TRUE(item.isActive());
    // With the popup open the same call must show nothing, so the freed amount does not cover it.
    item.showInfoPopover(512);
    EXPECT_FALSE(item.isInfoPopoverShown());
    item.hidePopover();
    EXPECT_FALSE(item.isActive());
}
