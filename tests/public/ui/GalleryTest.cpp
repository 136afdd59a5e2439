// Renders the toolkit's widgets offscreen, alone and laid out as a screen,
// into the artefact folder for a person to look at.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include "public/LanguageSetting.h"
#include "public/ui/BottomTileView.h"
#include "public/ui/ButtonAddation.h"
#include "public/ui/ClipImageView.h"
#include "public/ui/ColorAddation.h"
#include "public/ui/ColorView.h"
#include "public/ui/CusScroller.h"
#include "public/ui/CustomSliderCell.h"
#include "public/ui/CustomSpliteView.h"
#include "public/ui/CustomTableRowView.h"
#include "public/ui/CustomTextField.h"
#include "public/ui/DateTableRowView.h"
#include "public/ui/FontMapping.h"
#include "public/ui/GrayView.h"
#include "public/ui/IgnoreBkView.h"
#include "public/ui/IgnoreLightView.h"
#include "public/ui/ImageAnimiView.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ImageView.h"
#include "public/ui/IndexButton.h"
#include "public/ui/IphotoTableRowView.h"
#include "public/ui/KindView.h"
#include "public/ui/LeftTableRowView.h"
#include "public/ui/LeftTileView.h"
#include "public/ui/MainTileView.h"
#include "public/ui/MaskView.h"
#include "public/ui/MySplitView.h"
#include "public/ui/NSSwitch.h"
#include "public/ui/NamedImage.h"
#include "public/ui/ProgereeParentView.h"
#include "public/ui/ProgressView.h"
#include "public/ui/ReportView.h"
#include "public/ui/RightOverlayScroller.h"
#include "public/ui/RoundView.h"
#include "public/ui/ScrollProgressView.h"
#include "public/ui/SwitchBkView2.h"
#include "public/ui/TextFieldAddation.h"
#include "public/ui/TileView.h"
#include "public/ui/TopTileView.h"
#include "public/ui/TopTileView2.h"
#include "public/ui/TrackingButton.h"
#include "public/ui/TrackingView.h"
#include "public/ui/TransformedImageView.h"
#include "public/ui/WaitImageAnimiView.h"
#include "public/ui/WhiteViewWithCorn.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"

namespace {

// The English text itself is the lookup key, so the strings passed in have to match the keys of
// the translation table letter for letter.
QString tr(const char *english)
{
    return LanguageSetting::localizedString(QString::fromUtf8(english));
}

// Places a label by hand, since the gallery uses fixed frames instead of layouts. The background
// is translucent so that the row or panel beneath shows through. The text is left to the caller,
// who sets it through TextFieldAddation.
QLabel *label(QWidget *parent, const QRect &frame)
{
    auto *l = new QLabel(parent);
    l->setGeometry(frame);
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->setAlignment(Qt::AlignVCenter);
    return l;
}

// Returns a view that belongs to the parent, so callers that have no more to do with it can drop
// the pointer.
ImageView *icon(QWidget *parent, const QString &name, const QRect &frame)
{
    auto *view = new ImageView(parent);
    view->setImageNamed(name);
    view->setGeometry(frame);
    return view;
}

// A rounded face for buttons that have no image of their own in the gallery.
QPixmap pillFace(const QSize &size, const QColor &colour)
{
    // A new pixmap has undefined content, so it is cleared to transparent first; otherwise the
    // corners outside the curve would show garbage. A radius of half the height turns the ends
    // into semicircles: a face of 160 by 44 gets a radius of 22.
    QPixmap face(size);
    face.fill(Qt::transparent);
    QPainter p(&face);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), size.height() / 2.0, size.height() / 2.0);
    return face;
}

// Puts a common prefix and the extension around the name, so "report" is stored as
// gallery-report.png. A failed save is recorded without ending the test, and the following
// pictures are still made.
void save(QWidget &widget, const QString &name)
{
    // Samples of the toolkit's pieces on a test's own panel, not a page of Moravel.
    EXPECT_TRUE(Screenshot::save(
        &widget, QStringLiteral("gallery-") + name + QStringLiteral(".png"), Screenshot::Taken::Now, Screenshot::Texts::NotJudged));
}

// The tool list down the left side.
void buildToolList(QWidget *window)
{
    // The panel takes the left 200 pixels over the full window height of 580. The rows are its
    // children, so their positions count from the panel's corner.
    auto *panel = new LeftTileView(window);
    panel->setGeometry(0, 0, 200, 580);
    struct Tool
    {
        const char *name;
        const char *normal;
        const char *selected;
        // An empty text means that the row gets no badge.
        const char *badge;
    } tools[] = {{"System Junks", "leftbutton-sys-normal", "leftbutton-sys-click", "1.2 GB"},
        {"Privacy", "leftbutton-broswer-normal", "leftbutton-broswer-click", "312"},
        {"Duplicates", "leftbutton-duplicate-normal", "leftbutton-duplicate-click", ""},
        {"Large & Old", "leftbutton-old-normal", "leftbutton-old-click", ""},
        {"Startup", "leftbutton-startup-normal", "leftbutton-startup-click", "7"},
        {"Uninstaller", "leftbutton-uninstall-normal", "leftbutton-uninstall-click", ""},
        {"Photo Cleaner", "similarclean_normal", "similarclean_click", ""}};
    // The bound has to match the number of entries in tools. Rows are 56 high and start at 60, so
    // the last one begins at 60 + 6 * 56 = 396 and ends at 452, well inside the panel.
    for (int i = 0; i < 7; ++i) {
        auto *row = new LeftTableRowView(panel);
        row->setGeometry(0, 60 + i * 56, 200, 56);
        // The first row is drawn selected, which switches its picture, its title style and its
        // badge pictures together, so both looks appear side by side.
        const bool selected = i == 0;
        row->setSelected(selected);
        icon(row, QString::fromUtf8(selected ? tools[i].selected : tools[i].normal), QRect(18, 14, 28, 28));
        auto *name = label(row, QRect(56, 8, 100, 40));
        if (selected)
            TextFieldAddation::setShadowsTitleForLeftSelect(name, tr(tools[i].name));
        else
            TextFieldAddation::setShadowsTitleForLeft(name, tr(tools[i].name));
        // Set after the title call, so that this alignment stands whatever the call leaves behind.
        name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Looks at the first character, which is the terminating zero for an empty string.
        if (*tools[i].badge) {
            auto *badge = new QWidget(row);
            badge->setGeometry(140, 19, 50, 18);
            // The selected look uses the same three picture names with "-click" added.
            const QString suffix = selected ? QStringLiteral("-click") : QString();
            // The badge is put together from three slices, 8 + 34 + 8 = 50 pixels wide. The ends
            // keep their size and the middle is stretched by scaled contents. The text label
            // covers the whole width and is created last, because later siblings are drawn above
            // earlier ones.
            auto *left = icon(badge, QStringLiteral("number-panel-left") + suffix, QRect(0, 0, 8, 18));
            auto *mid = new QLabel(badge);
            mid->setGeometry(8, 0, 34, 18);
            mid->setScaledContents(true);
            mid->setPixmap(NamedImage::pixmap(QStringLiteral("number-panel-mid") + suffix));
            icon(badge, QStringLiteral("number-panel-right") + suffix, QRect(42, 0, 8, 18));
            auto *text = label(badge, QRect(0, 0, 50, 18));
            TextFieldAddation::setShadowsTitleWithColor(text, QString::fromUtf8(tools[i].badge), QColor(234, 234, 234));
            // The pointer is not needed again; this keeps the compiler from warning about it.
            Q_UNUSED(left);
        }
    }
}

// The scan page: heading, progress, module rows with share bars.
void buildScanPane(QWidget *window)
{
    // Starts 16 pixels to the right of the 200 pixel tool list. 216 + 648 = 864 and 16 + 548 = 564
    // leave the same 16 pixels at the right and lower edges of the 880 by 580 window.
    auto *pane = new WhiteViewWithCorn(window);
    pane->setGeometry(216, 16, 648, 548);

    icon(pane, QStringLiteral("home-icon"), QRect(24, 24, 64, 64));
    auto *title = label(pane, QRect(104, 28, 400, 28));
    TextFieldAddation::setShadowsTitleWithAttribute(
        title, tr("Scanning..."), Qt::AlignLeft, LineBreakMode::TruncatingTail, QColor(52, 52, 60));
    // The label hands out its font as read-only, so a copy is changed and set back. This comes
    // after the title call, so the 22 pixel size is the one that stays.
    QFont big = title->font();
    big.setPixelSize(22);
    title->setFont(big);
    // The path is cut in the middle when it does not fit, which keeps both its start and its last
    // part readable, while the heading above loses its tail.
    auto *path = label(pane, QRect(104, 58, 420, 18));
    TextFieldAddation::setShadowsTitleWithAttribute(path, QStringLiteral("~/Library/Caches/com.example.editor/fsCachedData/8F2C"),
        Qt::AlignLeft, LineBreakMode::TruncatingMiddle, QColor(150, 150, 160));
    auto *spinner = new ImageAnimiView(pane);
    // The frames are advanced by direct calls. No event loop runs between start and stop, so no
    // timer can add a step of its own and the spinner takes the same 25 steps on each run.
    spinner->setGeometry(600, 36, 24, 24);
    spinner->startAnimi();
    for (int i = 0; i < 25; ++i)
        spinner->tick();
    spinner->stopAnimi();

    auto *track = new QWidget(pane);
    track->setGeometry(24, 100, 600, 6);
    // A plain widget paints its own palette's window colour just when this is set; without it the
    // grey track would not appear behind the bar.
    track->setAutoFillBackground(true);
    QPalette trackPalette = track->palette();
    trackPalette.setColor(QPalette::Window, QColor(232, 232, 238));
    track->setPalette(trackPalette);
    // The bar is a child of the track and has the same 600 by 6 size, so whatever it leaves
    // unpainted shows the track's grey.
    auto *bar = new ProgereeParentView(track);
    bar->setGeometry(0, 0, 600, 6);
    // Speed and target are set before the start, and the seven updates are then made by hand,
    // again without waiting for a timer.
    bar->setSpeed(0.1f);
    bar->setProgress(0.62f);
    bar->startAnimi();
    for (int i = 0; i < 7; ++i)
        bar->update(nullptr);

    struct Module
    {
        const char *name;
        const char *image;
        const char *size;
        float share;
        QColor colour;
        int state; // 0 done, 1 running, 2 waiting
    } modules[] = {{"User Cache", "user-cache-icon", "842.3 MB", 0.62f, QColor(45, 140, 236), 0},
        {"User Log", "user-log-icon", "96.1 MB", 0.09f, QColor(98, 112, 146), 0},
        {"Trash", "trash-icon", "210.7 MB", 0.2f, QColor(226, 92, 88), 1},
        {"Mail Attachments Cache", "mail-icon", "", 0.0f, QColor(36, 168, 226), 2},
        {"iPhoto Cache", "iphoto-icon", "", 0.0f, QColor(244, 140, 52), 2},
        {"Broken LoginItems", "broken-login-icon", "", 0.0f, QColor(228, 168, 40), 2}};
    // Six rows of 48 starting at 128 end at 416, which leaves 20 pixels before the controls at
    // 436. The bound has to follow the number of modules.
    for (int i = 0; i < 6; ++i) {
        auto *row = new CustomTableRowView(pane);
        row->setGeometry(8, 128 + i * 48, 632, 48);
        // The selected row is the third, which is also the one in the running state, so the
        // highlight and the waiting picture are seen together.
        row->setSelected(i == 2);
        auto *check = new IndexButton(row);
        check->setGeometry(16, 16, 16, 16);
        // One row, the fourth, is shown unticked so that both check pictures are loaded and drawn.
        check->setImage(NamedImage::pixmap(i == 3 ? QStringLiteral("unselect") : QStringLiteral("select")));
        icon(row, QString::fromUtf8(modules[i].image), QRect(44, 8, 32, 32));
        auto *name = label(row, QRect(88, 8, 260, 32));
        TextFieldAddation::setShadowsTitleWithOK(name, tr(modules[i].name), QColor(52, 52, 60));
        auto *share = new KindView(row);
        // The bar is 6 high at 21, so its middle is at 24, half the row height of 48.
        share->setGeometry(330, 21, 140, 6);
        share->setColor(modules[i].colour);
        share->setCurrentProgress(modules[i].share);
        auto *size = label(row, QRect(480, 8, 100, 32));
        TextFieldAddation::setSizeWithColor(size, QString::fromUtf8(modules[i].size), QColor(90, 90, 100));
        // Finished rows get the check picture and the running row a wait picture held after one
        // tick. State 2 matches neither branch, so a waiting row leaves this corner empty, just as
        // its size text is empty.
        if (modules[i].state == 0) {
            icon(row, QStringLiteral("check-ok"), QRect(600, 16, 16, 16));
        } else if (modules[i].state == 1) {
            auto *wait = new WaitImageAnimiView(row);
            wait->setGeometry(600, 16, 16, 16);
            wait->startAnimi(0);
            wait->tick();
            wait->stopAnimi();
        }
    }

    auto *controls = new TopTileView(pane);
    // 436 + 112 = 548 puts the strip exactly on the pane's lower edge. The button is centred in
    // it: 244 + 160 + 244 = 648 across and 34 + 44 + 34 = 112 down.
    controls->setGeometry(0, 436, 648, 112);
    auto *stop = new ImageButton(controls);
    stop->setGeometry(244, 34, 160, 44);
    stop->setImage(pillFace(QSize(160, 44), QColor(25, 111, 94)));
    // The pill picture carries no text, so the caption is set separately, in white to stand out
    // from the dark green.
    ButtonAddation::setTitleWithColor(
        stop, tr("STOP"), QColor(255, 255, 255), FontMapping::font(QStringLiteral("Helvetica Neue Light"), 15));
}

} // namespace

// Builds two large panels from the toolkit's widgets and saves each as a picture. Apart from the
// saves, what can fail is the check at the end that no picture name was missing.
TEST(Gallery, ScreensOfTheToolkit)
{
    // Installed on the application before a widget exists, so that the widgets made below start
    // out with these colours.
    ColorAddation::installSystemColors(*qApp);

    QWidget window;
    window.resize(880, 580);
    // The background is created first, because later siblings are stacked above it; created last,
    // it would cover the tool list and the scan pane.
    auto *main = new MainTileView(&window);
    main->setGeometry(0, 0, 880, 580);
    buildToolList(&window);
    buildScanPane(&window);
    // The window is never shown by this test; the picture is taken from the laid-out widget.
    save(window, QStringLiteral("scan-screen"));

    // A report pane with the pie chart, switches and photo rows.
    QWidget report;
    report.resize(880, 420);
    // Like the main view above, this ground has to come before its siblings to stay behind them.
    auto *ground = new TileView(&report);
    ground->setGeometry(0, 0, 880, 420);
    auto *pie = new ReportView(&report);
    pie->setGeometry(20, 50, 300, 300);
    // The six shares add up to 1, so they describe a full circle.
    pie->setData({0.41f, 0.22f, 0.16f, 0.09f, 0.07f, 0.05f});
    auto *heading = label(&report, QRect(360, 24, 480, 30));
    TextFieldAddation::setKernString(heading, tr("Startup"));
    // Five rows of 40 starting at 64 end at 264, just above the date row at 270.
    for (int i = 0; i < 5; ++i) {
        auto *row = new IphotoTableRowView(&report);
        row->setGeometry(360, 64 + i * 40, 500, 40);
        // The row number is passed on besides the position, since the row view cannot derive it
        // from its geometry alone. The second row is selected, and its text turns white to stay
        // readable on the highlight.
        row->setRow(i);
        row->setSelected(i == 1);
        row->setEmphasized(true);
        auto *name = label(row, QRect(16, 0, 300, 40));
        TextFieldAddation::setShadowsTitleWithOK(
            name, QStringLiteral("com.example.helper%1.plist").arg(i + 1), i == 1 ? QColor(255, 255, 255) : QColor(52, 52, 60));
        auto *toggle = new NSSwitch(row);
        toggle->setGeometry(380, 12, 110, 15);
        // Rows 0, 2 and 4 are switched on and the others off, which shows both states in one
        // column.
        toggle->setState(i % 2 == 0);
    }
    auto *date = new DateTableRowView(&report);
    date->setGeometry(360, 270, 500, 24);
    auto *dateText = label(date, QRect(16, 0, 300, 24));
    TextFieldAddation::setShadowsTitleWithSort(dateText, QStringLiteral("2024-05-01"));
    auto *three = new ProgressView(&report);
    three->setGeometry(360, 320, 500, 12);
    three->setSpeed(0.35f);
    // Two steps are made by hand after speed and target are set, so the bar is pictured after a
    // fixed number of steps.
    three->setProgress(1.0f);
    three->updateStep();
    three->updateStep();
    auto *stripes = new ScrollProgressView(&report);
    stripes->setGeometry(360, 350, 500, 12);
    stripes->startAnimi();
    auto *tabs = new QWidget(&report);
    tabs->setGeometry(360, 372, 500, 40);
    const char *tabNames[] = {"System Junk", "Duplicates", "Large & Old"};
    // One face serves the three tabs; copying a QPixmap shares its data. At 130 by 34 it is as
    // wide as a tab and 6 pixels lower.
    const QPixmap tabFace = pillFace(QSize(130, 34), QColor(53, 53, 59));
    for (int i = 0; i < 3; ++i) {
        auto *tab = new TrackingButton(tabs);
        // Tabs are 130 wide at a spacing of 140, which leaves gaps of 10 and ends the third at
        // 410, inside the 500 wide holder.
        tab->setGeometry(i * 140, 0, 130, 40);
        tab->setTitleStr(tr(tabNames[i]));
        tab->setSelectImage(tabFace);
        tab->setSelected(i == 0);
    }
    save(report, QStringLiteral("report"));

    // Asked last, when the pictures of both panels have been requested. A mistyped or absent
    // picture would otherwise just leave a blank spot in the gallery; here the missing names are
    // printed with the failure.
    EXPECT_TRUE(NamedImage::missingNames().isEmpty()) << NamedImage::missingNames().join(QStringLiteral(", ")).toStdString();
}

// Collects the remaining panels and controls on one sheet. Unlike the first gallery test it shows
// the window, because the scroller and the text field need a live window to reach the look that is
// to be pictured.
TEST(Gallery, PanelsScrollersAndSmallControls)
{
    ColorAddation::installSystemColors(*qApp);
    QWidget sheet;
    sheet.resize(880, 400);
    auto *ground = new GrayView(&sheet);
    ground->setGeometry(0, 0, 880, 400);

    // A navigation bar over a list with an overlay scroller and a fading foot.
    auto *nav = new TopTileView2(&sheet);
    nav->setGeometry(20, 20, 260, 40);
    auto *navTitle = label(nav, QRect(12, 0, 236, 40));
    TextFieldAddation::setKernString2(navTitle, tr("Large & Old"));
    auto *list = new QListWidget(&sheet);
    list->setGeometry(20, 60, 260, 220);
    list->setFrameShape(QFrame::NoFrame);
    // Made without a parent because setVerticalScrollBar takes ownership and deletes the list's
    // former bar. The pointer stays valid for the wait below as long as the list lives.
    auto *overlay = new RightOverlayScroller;
    list->setVerticalScrollBar(overlay);
    // Thirty entries are more than 220 pixels can show, so the list has a range to scroll through.
    for (int i = 0; i < 30; ++i)
        list->addItem(QStringLiteral("Movie %1.mov").arg(i + 1));
    auto *mask = new MaskView(&sheet);
    // Covers the lowest 60 pixels of the list, from 220 to 280. It is 250 wide over a 260 wide
    // list, which leaves the scroller's strip on the right uncovered, and it is created after the
    // list so that it lies on top.
    mask->setGeometry(20, 220, 250, 60);
    auto *bottom = new BottomTileView(&sheet);
    bottom->setGeometry(20, 280, 260, 50);
    auto *slider = new CustomSliderCell(bottom);
    slider->setGeometry(20, 15, 160, 20);
    slider->setRange(0, 100);
    slider->setValue(35);

    // Ignore-list box with one highlighted row, a rounded frame and coloured panes.
    auto *box = new IgnoreBkView(&sheet);
    box->setGeometry(300, 20, 260, 150);
    auto *light = new IgnoreLightView(box);
    // Inset by 1 pixel on each side of the 260 wide box, so the box's edge stays visible. The
    // plain row above runs from 1 to 31 and the highlight starts where it ends.
    light->setGeometry(1, 31, 258, 30);
    // Its x of 10 counts from the highlight, which itself starts at 1, so the text lines up with
    // the plain row's label at 11 in the box.
    auto *rowText = label(light, QRect(10, 0, 240, 30));
    TextFieldAddation::setShadowsTitleWithOK(rowText, QStringLiteral("~/Library/Caches/com.example.keep"), QColor(255, 255, 255));
    auto *other = label(box, QRect(11, 1, 240, 30));
    TextFieldAddation::setShadowsTitleWithOK(other, QStringLiteral("~/Library/Logs/Example"), QColor(70, 70, 80));
    auto *frame = new RoundView(&sheet);
    frame->setGeometry(300, 190, 120, 90);
    auto *colour = new ColorView(frame);
    // Leaves 10 pixels on each side of the 120 by 90 frame, so the rounded border is not painted
    // over.
    colour->setGeometry(10, 10, 100, 70);
    colour->setColor(QColor(228, 246, 242));
    auto *clip = new ClipImageView(&sheet);
    clip->setGeometry(440, 190, 120, 90);
    clip->setImage(NamedImage::pixmap(QStringLiteral("iphoto-icon")));

    // Split view, a text field with its grey insertion point, a turning image and tracks.
    auto *split = new MySplitView(Qt::Horizontal, &sheet);
    split->setGeometry(580, 20, 280, 120);
    // The panes are created without a parent or a geometry; the split view adopts them in
    // addWidget and sizes them itself. The order of the calls decides which pane is on the left.
    auto *leftPane = new ColorView;
    leftPane->setColor(QColor(255, 255, 255));
    auto *rightPane = new ColorView;
    rightPane->setColor(QColor(246, 246, 249));
    split->addWidget(leftPane);
    split->addWidget(rightPane);
    auto *stack = new CustomSpliteView(Qt::Vertical, &sheet);
    stack->setGeometry(580, 150, 280, 80);
    auto *upper = new ColorView;
    upper->setColor(QColor(255, 255, 255));
    auto *lower = new ColorView;
    lower->setColor(QColor(255, 255, 255));
    stack->addWidget(upper);
    stack->addWidget(lower);
    auto *field = new CustomTextField(&sheet);
    field->setGeometry(580, 245, 200, 26);
    field->setText(QStringLiteral("cookie domain"));
    auto *busy = new TransformedImageView(&sheet);
    busy->setGeometry(800, 245, 26, 26);
    // The dash in this name is the full-width character, not the ASCII hyphen. Typing an ordinary
    // one would ask for a different picture and show up in missingNames below.
    busy->setImageNamed(QStringLiteral("wait－000"));
    busy->setTransform(QTransform().rotate(-40));
    auto *trackOff = new SwitchBkView2(&sheet);
    trackOff->setGeometry(580, 290, 50, 20);
    auto *tabItem = new TrackingView(&sheet);
    tabItem->setGeometry(640, 285, 125, 70);
    // The two faces differ in colour, light and dark, so the picture shows which one the selected
    // state uses.
    tabItem->setString(tr("Safari"), pillFace(QSize(125, 25), QColor(200, 200, 210)), pillFace(QSize(125, 25), QColor(53, 53, 59)),
        NamedImage::pixmap(QStringLiteral("Internet Cache")));
    tabItem->setSelected(true);

    // The order matters from here on: the sheet is shown, the list is scrolled, and the picture
    // waits until the scroller's knob is fully opaque.
    sheet.show();
    list->verticalScrollBar()->setValue(6);
    // Runs the event loop for up to two seconds, so the knob can finish fading in. Saving earlier
    // could catch it half transparent, and the picture would differ from run to run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return overlay->knobOpacity() == 1.0; }, 2000));
    // Focus is given after the sheet is shown and just before the picture, so that the field is
    // drawn with its insertion point.
    field->setFocus();
    save(sheet, QStringLiteral("panels-and-controls"));
    EXPECT_TRUE(NamedImage::missingNames().isEmpty()) << NamedImage::missingNames().join(QStringLiteral(", ")).toStdString();
}
