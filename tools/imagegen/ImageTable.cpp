// The table of every interface image. To add one: add a row with its exact
// name, its size in points and one of the painters below.
#include "ImageTable.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QtMath>

#include "Glyphs.h"

namespace {

using Painter = std::function<void(QPainter &, const QRectF &)>;

// The palette every image draws from.
namespace Ink {
const QColor chrome(39, 39, 43); // left panel
const QColor panel(53, 53, 59); // main panel
const QColor raised(65, 65, 73); // selected tool row, badges
const QColor accent(74, 220, 191); // selection accent
const QColor accentDeep(38, 168, 142); // pressed accent
const QColor blue(45, 140, 236); // progress and check boxes
const QColor blueDeep(28, 108, 196); // pressed blue
const QColor success(52, 190, 130); // finished
const QColor warning(240, 138, 36); // attention
const QColor danger(226, 82, 72); // failure
const QColor idle(150, 150, 165); // icons at rest on the dark panel
const QColor muted(120, 120, 132); // icons at rest on light panels
const QColor line(226, 226, 232); // separators on light lists
const QColor paper(255, 255, 255);
const QColor paperAlt(246, 246, 249);
} // namespace Ink

QColor withAlpha(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

Painter solid(const QColor &c)
{
    return [c](QPainter &p, const QRectF &r) { p.fillRect(r, c); };
}

Painter vertical(const QColor &top, const QColor &bottom)
{
    return [top, bottom](QPainter &p, const QRectF &r) {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, top);
        g.setColorAt(1, bottom);
        p.fillRect(r, g);
    };
}

// A row background: a fill with a one-point separator along the bottom.
Painter rowWithLine(const QColor &fill, const QColor &separator)
{
    return [fill, separator](QPainter &p, const QRectF &r) {
        p.fillRect(r, fill);
        p.fillRect(QRectF(r.left(), r.bottom() - 1, r.width(), 1), separator);
    };
}

// Glyph alone, centred, at the given share of the image.
Painter glyph(Glyph g, const QColor &c, qreal share = 1.0, qreal weight = 1.8)
{
    return [=](QPainter &p, const QRectF &r) {
        const qreal side = qMin(r.width(), r.height()) * share;
        Glyphs::draw(p, g, QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side), c, weight);
    };
}

enum class Shape { Circle, Rounded, Square };

// A filled shape with a glyph on it: check marks, category icons.
Painter badge(Shape shape, const QColor &fill, Glyph g, const QColor &ink = Ink::paper, qreal glyphShare = 0.62, qreal weight = 2.0)
{
    return [=](QPainter &p, const QRectF &r) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const QRectF body = r.adjusted(0.5, 0.5, -0.5, -0.5);
        QLinearGradient g2(body.topLeft(), body.bottomLeft());
        g2.setColorAt(0, fill.lighter(108));
        g2.setColorAt(1, fill);
        p.setBrush(g2);
        if (shape == Shape::Circle)
            p.drawEllipse(body);
        else if (shape == Shape::Rounded)
            p.drawRoundedRect(body, body.width() * 0.24, body.height() * 0.24);
        else
            p.drawRect(body);
        p.restore();
        const qreal side = qMin(r.width(), r.height()) * glyphShare;
        Glyphs::draw(p, g, QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side), ink, weight);
    };
}

// An outlined circle with a glyph: help buttons at rest.
Painter outlined(const QColor &c, Glyph g)
{
    return [=](QPainter &p, const QRectF &r) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(c, 1.2));
        p.drawEllipse(r.adjusted(1, 1, -1, -1));
        p.restore();
        const qreal side = qMin(r.width(), r.height()) * 0.62;
        Glyphs::draw(p, g, QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side), c, 2.2);
    };
}

// A check box: empty, checked, mixed, or pressed.
Painter checkBox(const QColor &fill, Glyph mark)
{
    return [=](QPainter &p, const QRectF &r) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = r.adjusted(1.5, 1.5, -1.5, -1.5);
        if (fill.isValid()) {
            p.setPen(Qt::NoPen);
            p.setBrush(fill);
        } else {
            p.setPen(QPen(QColor(176, 176, 186), 1.2));
            p.setBrush(Ink::paper);
        }
        p.drawRoundedRect(box, 3, 3);
        p.restore();
        if (mark != Glyph::None)
            Glyphs::draw(p, mark, box.adjusted(1, 1, -1, -1), Ink::paper, 2.6);
    };
}

// Seamless 45-degree stripes; the tile is square or its width a multiple of its height.
Painter stripes(const QColor &base, const QColor &stripe)
{
    return [=](QPainter &p, const QRectF &r) {
        p.fillRect(r, base);
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setClipRect(r);
        p.setPen(Qt::NoPen);
        p.setBrush(stripe);
        const qreal h = r.height();
        for (qreal x = -h; x < r.width() + h; x += h) {
            QPainterPath band;
            band.moveTo(x, r.bottom());
            band.lineTo(x + h / 2, r.bottom());
            band.lineTo(x + h, r.top());
            band.lineTo(x + h / 2, r.top());
            band.closeSubpath();
            p.drawPath(band);
        }
        QLinearGradient shine(r.topLeft(), r.bottomLeft());
        shine.setColorAt(0, QColor(255, 255, 255, 40));
        shine.setColorAt(1, QColor(0, 0, 0, 25));
        p.fillRect(r, shine);
        p.restore();
    };
}

// The caps and middle of a horizontal pill, for three-part bars.
enum class Part { Left, Mid, Right };
Painter pillPart(Part part, const QColor &c)
{
    return [=](QPainter &p, const QRectF &r) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        const qreal radius = r.height() / 2;
        if (part == Part::Mid) {
            p.drawRect(r);
        } else {
            // Draw a pill twice as wide and keep the half that is this cap.
            p.setClipRect(r);
            const QRectF pill = part == Part::Left
                ? QRectF(r.left(), r.top(), r.width() * 2 + radius, r.height())
                : QRectF(r.right() - r.width() * 2 - radius, r.top(), r.width() * 2 + radius, r.height());
            p.drawRoundedRect(pill, radius, radius);
        }
        p.restore();
    };
}

// A ring of dashes or a solid ring: the drop area around the folder.
Painter ring(const QColor &c, bool dashed, qreal width)
{
    return [=](QPainter &p, const QRectF &r) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(c, width, dashed ? Qt::DashLine : Qt::SolidLine, Qt::RoundCap);
        if (dashed)
            pen.setDashPattern({3.0, 2.5});
        p.setPen(pen);
        p.drawEllipse(r.adjusted(width, width, -width, -width));
        p.restore();
    };
}

// A busy ring: a faint track with a brighter arc whose tail fades.
Painter spinnerRing(const QColor &c, qreal arcDegrees)
{
    return [=](QPainter &p, const QRectF &r) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        const qreal w = r.width() * 0.11;
        const QRectF ringRect = r.adjusted(w, w, -w, -w);
        p.setPen(QPen(withAlpha(c, 50), w));
        p.drawEllipse(ringRect);
        if (arcDegrees > 0) {
            QConicalGradient g(ringRect.center(), 90);
            g.setColorAt(0, c);
            g.setColorAt(arcDegrees / 360.0, withAlpha(c, 0));
            g.setColorAt(1, withAlpha(c, 0));
            p.setPen(QPen(QBrush(g), w, Qt::SolidLine, Qt::RoundCap));
            p.drawArc(ringRect, 90 * 16, int(-arcDegrees * 16));
        }
        p.restore();
    };
}

// Four dots round a circle; frame n lights dot n.
Painter waitFrame(int frame)
{
    return [=](QPainter &p, const QRectF &r) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const QPointF centre = r.center();
        const qreal radius = r.width() * 0.3;
        for (int i = 0; i < 4; ++i) {
            const qreal a = qDegreesToRadians(-90.0 + i * 90.0);
            const int distance = (frame - i + 4) % 4;
            const int alpha = distance == 0 ? 255 : distance == 1 ? 150 : 70;
            p.setBrush(withAlpha(Ink::blue, alpha));
            p.drawEllipse(QPointF(centre.x() + radius * qCos(a), centre.y() + radius * qSin(a)), r.width() * 0.12, r.width() * 0.12);
        }
        p.restore();
    };
}

// A window button: a small circle, with its mark while the mouse is over it.
Painter windowButton(const QColor &fill, Glyph mark)
{
    return [=](QPainter &p, const QRectF &r) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF body(r.center().x() - 6, r.center().y() - 6, 12, 12);
        p.setPen(QPen(fill.darker(130), 0.6));
        p.setBrush(fill);
        p.drawEllipse(body);
        p.restore();
        if (mark != Glyph::None)
            Glyphs::draw(p, mark, body.adjusted(2.2, 2.2, -2.2, -2.2), QColor(70, 20, 20, 200), 3.0);
    };
}

// A round knob with a soft rim.
Painter knob(const QColor &rim)
{
    return [=](QPainter &p, const QRectF &r) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 40));
        p.drawEllipse(r.adjusted(0.5, 1.0, -0.5, 0));
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, Ink::paper);
        g.setColorAt(1, QColor(238, 238, 242));
        p.setBrush(g);
        p.setPen(QPen(rim, 0.8));
        p.drawEllipse(r.adjusted(0.8, 0.6, -0.8, -1.0));
        p.restore();
    };
}

// A rounded panel with a hairline border: drop-down backgrounds.
Painter framedPanel(const QColor &fill, const QColor &border, qreal radius)
{
    return [=](QPainter &p, const QRectF &r) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(border, 1));
        p.setBrush(fill);
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        p.restore();
    };
}

// Overlay two painters.
Painter both(Painter a, Painter b)
{
    return [=](QPainter &p, const QRectF &r) {
        a(p, r);
        b(p, r);
    };
}

// A fade from clear to the list's white, laid over the bottom of a list.
Painter fade(const QColor &c)
{
    return [=](QPainter &p, const QRectF &r) {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, withAlpha(c, 0));
        g.setColorAt(1, c);
        p.fillRect(r, g);
    };
}

// A thin vertical hairline centred in the image: the split-view divider mark.
Painter centreHairline(const QColor &c)
{
    return [=](QPainter &p, const QRectF &r) { p.fillRect(QRectF(r.center().x() - 0.5, r.top(), 1, r.height()), c); };
}

void addToolIcons(std::vector<ImageRecipe> &t, const QString &normal, const QString &selected, Glyph g)
{
    t.push_back({normal, {28, 28}, glyph(g, Ink::idle, 0.86, 1.7)});
    t.push_back({selected, {28, 28}, glyph(g, Ink::accent, 0.86, 1.7)});
}

void addSettingsTab(std::vector<ImageRecipe> &t, const QString &key, Glyph g)
{
    t.push_back({QStringLiteral("set－%1－nomal").arg(key), {32, 32}, glyph(g, Ink::muted, 0.8, 1.7)});
    t.push_back({QStringLiteral("set－%1－click").arg(key), {32, 32}, badge(Shape::Rounded, Ink::accentDeep, g, Ink::paper, 0.66, 1.8)});
}

void addWindowButtons(std::vector<ImageRecipe> &t, const QString &prefix, const QColor &colour, Glyph mark)
{
    const QColor resting(96, 96, 104);
    t.push_back({prefix + QStringLiteral("normal_10"), {18, 18}, windowButton(colour, Glyph::None)});
    t.push_back({prefix + QStringLiteral("activenokey_10"), {18, 18}, windowButton(resting, Glyph::None)});
    t.push_back({prefix + QStringLiteral("click_10"), {18, 18}, windowButton(colour.darker(125), mark)});
    t.push_back({prefix + QStringLiteral("light_10"), {18, 18}, windowButton(colour, mark)});
}

void addRowSlices(std::vector<ImageRecipe> &t, const QString &prefix, const QString &suffix, const Painter &fill)
{
    t.push_back({prefix + QStringLiteral("left") + suffix, {2, 40}, fill});
    t.push_back({prefix + QStringLiteral("mid") + suffix, {4, 40}, fill});
    t.push_back({prefix + QStringLiteral("right") + suffix, {2, 40}, fill});
}

void addBadgeSlices(std::vector<ImageRecipe> &t, const QString &suffix, const QColor &c)
{
    t.push_back({QStringLiteral("number-panel-left") + suffix, {8, 18}, pillPart(Part::Left, c)});
    t.push_back({QStringLiteral("number-panel-mid") + suffix, {2, 18}, pillPart(Part::Mid, c)});
    t.push_back({QStringLiteral("number-panel-right") + suffix, {8, 18}, pillPart(Part::Right, c)});
}

} // namespace

std::vector<ImageRecipe> imageTable()
{
    std::vector<ImageRecipe> t;

    // States of lines, categories and empty lists.
    t.push_back({QStringLiteral("check-ok"), {16, 16}, badge(Shape::Circle, Ink::success, Glyph::Check)});
    t.push_back({QStringLiteral("check-problem"), {16, 16}, badge(Shape::Circle, Ink::danger, Glyph::Exclaim)});
    t.push_back({QStringLiteral("chek"), {16, 16}, glyph(Glyph::Check, Ink::success, 1.0, 2.6)});
    t.push_back({QStringLiteral("complete-icon"), {64, 64}, badge(Shape::Circle, Ink::success, Glyph::Check, Ink::paper, 0.5, 2.2)});
    t.push_back({QStringLiteral("interrupt-icon"), {64, 64}, badge(Shape::Circle, Ink::warning, Glyph::Pause, Ink::paper, 0.5, 2.4)});
    t.push_back({QStringLiteral("iconWarning"), {64, 64}, badge(Shape::Rounded, Ink::warning, Glyph::Exclaim, Ink::paper, 0.56, 2.4)});
    t.push_back({QStringLiteral("home-icon"), {64, 64}, badge(Shape::Circle, Ink::accentDeep, Glyph::House, Ink::paper, 0.52, 1.8)});

    // Check boxes and the drop-down's tick.
    t.push_back({QStringLiteral("select"), {16, 16}, checkBox(Ink::blue, Glyph::Check)});
    t.push_back({QStringLiteral("unselect"), {16, 16}, checkBox(QColor(), Glyph::None)});
    t.push_back({QStringLiteral("select-unselect"), {16, 16}, checkBox(Ink::blue, Glyph::Minus)});
    t.push_back({QStringLiteral("select-click"), {16, 16}, checkBox(Ink::blueDeep, Glyph::None)});
    t.push_back({QStringLiteral("filter－check"), {12, 12}, glyph(Glyph::Check, Ink::blue, 1.0, 2.6)});

    // Progress bars and busy indicators.
    t.push_back({QStringLiteral("progress-blue"), {12, 12}, stripes(Ink::blue, Ink::blue.lighter(115))});
    t.push_back({QStringLiteral("progress-bar－left"), {6, 12}, pillPart(Part::Left, Ink::accentDeep)});
    t.push_back({QStringLiteral("progress-bar－mid"), {2, 12}, pillPart(Part::Mid, Ink::accentDeep)});
    t.push_back({QStringLiteral("progress-bar－right"), {6, 12}, pillPart(Part::Right, Ink::accentDeep)});
    t.push_back({QStringLiteral("progress-bar－texture"), {44, 12}, stripes(Ink::accentDeep, Ink::accent)});
    t.push_back({QStringLiteral("cheking－000"), {24, 24}, spinnerRing(Ink::blue, 0)});
    t.push_back({QStringLiteral("searchhing-icon"), {24, 24}, spinnerRing(Ink::blue, 270)});
    t.push_back({QStringLiteral("wait－000"), {24, 24}, spinnerRing(Ink::muted, 270)});
    for (int frame = 0; frame < 4; ++frame)
        t.push_back({QStringLiteral("list-waitting00%1").arg(frame), {16, 16}, waitFrame(frame)});

    // List rows and their separators.
    t.push_back({QStringLiteral("listline"), {4, 1}, solid(QColor(48, 48, 54))});
    t.push_back({QStringLiteral("list-right"), {4, 40}, rowWithLine(Ink::paper, Ink::line)});
    t.push_back({QStringLiteral("list-right-select"), {4, 40}, rowWithLine(QColor(228, 246, 242), QColor(200, 236, 228))});
    t.push_back({QStringLiteral("selectlist-mid"), {4, 40}, solid(QColor(228, 246, 242))});
    t.push_back({QStringLiteral("list-control-date"), {4, 24}, rowWithLine(QColor(240, 240, 244), Ink::line)});
    addRowSlices(t, QStringLiteral("list2-white-"), QString(), solid(Ink::paper));
    addRowSlices(t, QStringLiteral("list2-black-"), QString(), solid(Ink::paperAlt));
    addRowSlices(t, QStringLiteral("list-select-"), QString(), solid(Ink::blue));
    addRowSlices(t, QStringLiteral("list-select-"), QStringLiteral("-nokey1"), solid(QColor(212, 212, 220)));
    t.push_back({QStringLiteral("removinglist-mask"), {16, 60}, fade(Ink::paper)});

    // Panels, bars and dividers.
    t.push_back({QStringLiteral("main-leftpanel"), {8, 8}, solid(Ink::chrome)});
    t.push_back({QStringLiteral("main-panel－mid"), {8, 8}, solid(Ink::panel)});
    t.push_back({QStringLiteral("background－mid"), {8, 8}, solid(QColor(243, 243, 246))});
    t.push_back({QStringLiteral("searchlist-navigation2"), {8, 40}, vertical(QColor(250, 250, 252), QColor(238, 238, 243))});
    t.push_back({QStringLiteral("_control-panel－mid"), {8, 8}, solid(QColor(246, 246, 249))});
    t.push_back({QStringLiteral("hepl-panel"), {8, 8}, solid(QColor(250, 250, 252))});
    t.push_back({QStringLiteral("list-control－2-mid"), {4, 30},
        both(vertical(QColor(250, 250, 252), QColor(240, 240, 244)), rowWithLine(QColor(0, 0, 0, 0), Ink::line))});
    t.push_back({QStringLiteral("set_title"), {8, 78}, vertical(QColor(60, 60, 67), QColor(46, 46, 52))});
    t.push_back({QStringLiteral("split"), {4, 4}, solid(QColor(222, 222, 228))});
    t.push_back({QStringLiteral("dup-drag-icon"), {7, 24}, centreHairline(QColor(200, 200, 208))});

    // Controls drawn from images.
    t.push_back({QStringLiteral("onoff-normal"), {15, 15}, knob(QColor(0, 0, 0, 30))});
    t.push_back({QStringLiteral("slider-button"), {14, 14}, knob(QColor(0, 0, 0, 60))});
    t.push_back({QStringLiteral("zoom-slider"), {100, 4}, framedPanel(QColor(210, 210, 216), QColor(196, 196, 204), 2)});
    t.push_back({QStringLiteral("sort-nomal"), {120, 22}, framedPanel(Ink::paper, QColor(214, 214, 222), 4)});
    t.push_back({QStringLiteral("sort-click"), {120, 160}, framedPanel(Ink::paper, QColor(190, 190, 200), 4)});
    t.push_back({QStringLiteral("sort-by-up"), {10, 10}, glyph(Glyph::ArrowUp, Ink::muted, 1.0, 2.6)});
    t.push_back({QStringLiteral("sort-by-down"), {10, 10}, glyph(Glyph::ArrowDown, Ink::muted, 1.0, 2.6)});
    t.push_back({QStringLiteral("sortby-normal"), {16, 16}, glyph(Glyph::SortLines, Ink::muted, 1.0, 2.0)});
    t.push_back({QStringLiteral("sortby-click"), {16, 16}, glyph(Glyph::SortLines, Ink::blue, 1.0, 2.0)});
    addBadgeSlices(t, QString(), Ink::raised);
    addBadgeSlices(t, QStringLiteral("-click"), Ink::accentDeep);
    t.push_back({QStringLiteral("helptips-icon"), {20, 20}, outlined(Ink::muted, Glyph::Question)});
    t.push_back({QStringLiteral("helptips-icon-click"), {20, 20}, badge(Shape::Circle, Ink::blue, Glyph::Question)});
    t.push_back({QStringLiteral("notice-icon-1"), {20, 20}, outlined(Ink::muted, Glyph::Question)});
    t.push_back({QStringLiteral("notice-icon-2"), {20, 20}, badge(Shape::Circle, Ink::accentDeep, Glyph::Question)});
    t.push_back({QStringLiteral("set－cookie－del－nomal"), {20, 20},
        badge(Shape::Rounded, QColor(228, 228, 234), Glyph::Minus, Ink::muted, 0.7, 2.4)});
    t.push_back({QStringLiteral("set－cookie－del－click"), {20, 20},
        badge(Shape::Rounded, QColor(200, 200, 208), Glyph::Minus, QColor(70, 70, 78), 0.7, 2.4)});

    // Drop area of the selection panel.
    t.push_back({QStringLiteral("out-circle"), {120, 120}, ring(QColor(190, 190, 200), true, 1.5)});
    t.push_back({QStringLiteral("line-drag-2"), {120, 120}, ring(Ink::blue, true, 2.0)});
    t.push_back({QStringLiteral("folder-drag-black"), {48, 48}, glyph(Glyph::Folder, QColor(96, 96, 108), 1.0, 1.4)});
    t.push_back({QStringLiteral("drag-pulse"), {120, 120}, badge(Shape::Circle, withAlpha(Ink::blue, 46), Glyph::None)});

    // Home-folder grant and the selection panel's list.
    t.push_back({QStringLiteral("home-proceed"), {160, 36}, framedPanel(Ink::paper, QColor(190, 190, 200), 6)});
    t.push_back({QStringLiteral("home-proceed-click"), {160, 36}, framedPanel(QColor(228, 246, 242), Ink::accentDeep, 6)});
    t.push_back({QStringLiteral("fileselect-button"), {90, 26}, framedPanel(Ink::raised, QColor(88, 88, 98), 4)});
    t.push_back({QStringLiteral("fileselect-button-click"), {90, 26}, framedPanel(Ink::accentDeep, Ink::accentDeep, 4)});
    t.push_back({QStringLiteral("fileselect-first"), {8, 8}, badge(Shape::Circle, Ink::accentDeep, Glyph::None)});
    t.push_back({QStringLiteral("fileselect-reveal"), {20, 20}, outlined(Ink::muted, Glyph::Folder)});
    t.push_back({QStringLiteral("fileselect-reveal-click"), {20, 20}, badge(Shape::Circle, Ink::blue, Glyph::Folder)});
    t.push_back({QStringLiteral("fileselect-scanning"), {12, 12}, badge(Shape::Circle, Ink::blue, Glyph::None)});

    // Window buttons and the status-bar item.
    addWindowButtons(t, QStringLiteral("exit-"), QColor(237, 95, 88), Glyph::Cross);
    addWindowButtons(t, QStringLiteral("min-"), QColor(245, 190, 60), Glyph::Minus);
    addWindowButtons(t, QStringLiteral("max-"), QColor(98, 200, 85), Glyph::Plus);
    t.push_back({QStringLiteral("s-icon"), {18, 18}, glyph(Glyph::Sparkle, QColor(40, 40, 44), 0.9, 1.8)});
    t.push_back({QStringLiteral("s-icon-click"), {18, 18}, glyph(Glyph::Sparkle, Ink::paper, 0.9, 1.8)});

    // Tool list icons, normal and selected.
    addToolIcons(t, QStringLiteral("leftbutton-sys-normal"), QStringLiteral("leftbutton-sys-click"), Glyph::Sparkle);
    addToolIcons(t, QStringLiteral("leftbutton-broswer-normal"), QStringLiteral("leftbutton-broswer-click"), Glyph::Globe);
    addToolIcons(t, QStringLiteral("leftbutton-duplicate-normal"), QStringLiteral("leftbutton-duplicate-click"), Glyph::Documents);
    addToolIcons(t, QStringLiteral("leftbutton-old-normal"), QStringLiteral("leftbutton-old-click"), Glyph::Clock);
    addToolIcons(t, QStringLiteral("leftbutton-startup-normal"), QStringLiteral("leftbutton-startup-click"), Glyph::Power);
    addToolIcons(t, QStringLiteral("leftbutton-uninstall-normal"), QStringLiteral("leftbutton-uninstall-click"), Glyph::AppBox);
    addToolIcons(t, QStringLiteral("leftbutton-adware-normal"), QStringLiteral("leftbutton-adware-click"), Glyph::Shield);
    addToolIcons(t, QStringLiteral("leftbutton-eraser-normal"), QStringLiteral("leftbutton-eraser-click"), Glyph::Shredder);
    addToolIcons(t, QStringLiteral("similarclean_normal"), QStringLiteral("similarclean_click"), Glyph::Photos);
    addToolIcons(t, QStringLiteral("extensionclean_normal"), QStringLiteral("extensionclean_click"), Glyph::Puzzle);
    addToolIcons(t, QStringLiteral("itunesclean_normal"), QStringLiteral("itunesclean_click"), Glyph::Note);
    t.push_back({QStringLiteral("leftbutton-home-normal"), {28, 28}, glyph(Glyph::House, Ink::idle, 0.86, 1.7)});

    // Settings tabs of the ignore lists.
    addSettingsTab(t, QStringLiteral("system"), Glyph::Sparkle);
    addSettingsTab(t, QStringLiteral("itunes"), Glyph::Note);
    addSettingsTab(t, QStringLiteral("duplicate"), Glyph::Documents);
    addSettingsTab(t, QStringLiteral("old"), Glyph::Clock);
    addSettingsTab(t, QStringLiteral("uninstaller"), Glyph::AppBox);
    addSettingsTab(t, QStringLiteral("sweeper"), Glyph::Photos);
    addSettingsTab(t, QStringLiteral("adware"), Glyph::Shield);

    // Junk category icons.
    const struct
    {
        const char *name;
        QColor colour;
        Glyph glyph;
    } categories[] = {
        {"user-cache-icon", QColor(45, 140, 236), Glyph::Stack},
        {"user-log-icon", QColor(98, 112, 146), Glyph::Lines},
        {"trash-icon", QColor(226, 92, 88), Glyph::Trash},
        {"mail-icon", QColor(36, 168, 226), Glyph::Envelope},
        {"iphoto-icon", QColor(244, 140, 52), Glyph::Photo},
        {"ios-software-update-icon", QColor(96, 104, 222), Glyph::PhoneUpdate},
        {"iosphoto-cache-icon", QColor(222, 104, 168), Glyph::PhonePhoto},
        {"broken-login-icon", QColor(228, 168, 40), Glyph::BrokenLink},
        {"binary-icon", QColor(58, 150, 150), Glyph::Binary},
        {"system-log-icon", QColor(112, 112, 128), Glyph::Lines},
        {"system-cache-icon", QColor(140, 100, 212), Glyph::Gear},
        {"broken-preference-icon", QColor(204, 118, 70), Glyph::Sliders},
        {"language1-icon", QColor(78, 170, 92), Glyph::Speech},
        {"app-image-icon", QColor(38, 168, 190), Glyph::AppGrid},
        {"Bad Alias", QColor(160, 92, 200), Glyph::Alias},
        {"User Downloads", QColor(36, 178, 148), Glyph::Download},
        {"Cookie", QColor(200, 138, 70), Glyph::Cookie},
        {"History", QColor(88, 128, 192), Glyph::Clock},
        {"Session", QColor(58, 160, 120), Glyph::Tabs},
        {"Internet Cache", QColor(50, 110, 200), Glyph::Globe},
    };
    for (const auto &c : categories)
        t.push_back({QString::fromUtf8(c.name), {32, 32}, badge(Shape::Rounded, c.colour, c.glyph, Ink::paper, 0.62, 1.9)});

    return t;
}
