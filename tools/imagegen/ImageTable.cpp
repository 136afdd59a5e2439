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
const QColor accentDeep(25, 111, 94); // pressed accent, and the fill white titles read on
const QColor blue(45, 140, 236); // progress and check boxes
const QColor blueDeep(28, 108, 196); // pressed blue
const QColor success(52, 190, 130); // finished
const QColor warning(240, 138, 36); // attention
const QColor danger(226, 82, 72); // failure
const QColor idle(150, 150, 165); // icons at rest on the dark panel
const QColor muted(120, 120, 132); // icons at rest on light panels
const QColor line(226, 226, 232); // separators on light lists
// Serves two roles: the white fill of list rows and panels, and the default ink of the glyphs that
// badge draws.
const QColor paper(255, 255, 255);
// Fill of the alternate list rows, a shade off paper so that neighbouring rows can be told apart.
const QColor paperAlt(246, 246, 249);
} // namespace Ink

// Works on its own copy, so a palette colour passed in stays as it is. The value replaces the old
// alpha, from 0 for clear to 255 for opaque; it doesn't multiply it.
QColor withAlpha(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

// The lambda keeps its own copy of the colour because it runs after this function has returned. A
// captured reference would point at a dead temporary, such as the QColor(48, 48, 54) passed for
// "listline". The factories below capture by value for the same reason.
Painter solid(const QColor &c)
{
    return [c](QPainter &p, const QRectF &r) { p.fillRect(r, c); };
}

// The gradient is tied to the rectangle's own top and bottom, so both colours reach the edges
// whatever height the table row asks for: 40 points in "searchlist-navigation2", 78 in
// "set_title".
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
        // Has to follow the fill, which covers the whole rectangle. In a 40-point row the line
        // takes the strip from 39 to 40, inside the image, so stacked rows need no extra space for
        // it.
        p.fillRect(QRectF(r.left(), r.bottom() - 1, r.width(), 1), separator);
    };
}

// Glyph alone, centred, at the given share of the image.
Painter glyph(Glyph g, const QColor &c, qreal share = 1.0, qreal weight = 1.8)
{
    return [=](QPainter &p, const QRectF &r) {
        // Taking the shorter side keeps the glyph square in an oblong image. "old-background" is
        // 280 by 180 with a share of 0.8, so the side is 144 and the glyph sits at (68, 18),
        // centred both ways.
        const qreal side = qMin(r.width(), r.height()) * share;
        Glyphs::draw(p, g, QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side), c, weight);
    };
}

// Chooses the outline that badge fills. Circle and Rounded are tested by name there and Square
// falls to the last branch, so a new value would come out as a plain rectangle until it gets a
// branch of its own.
enum class Shape { Circle, Rounded, Square };

// A filled shape with a glyph on it: check marks, category icons.
Painter badge(Shape shape, const QColor &fill, Glyph g, const QColor &ink = Ink::paper, qreal glyphShare = 0.62, qreal weight = 2.0)
{
    return [=](QPainter &p, const QRectF &r) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // The half-point inset keeps the antialiased edge inside the image; drawn right up to the
        // border, curves would look clipped flat at their outermost points.
        const QRectF body = r.adjusted(0.5, 0.5, -0.5, -0.5);
        QLinearGradient g2(body.topLeft(), body.bottomLeft());
        // lighter(108) raises the brightness by 8 percent, so the shape has a faint sheen at the
        // top and the exact fill colour at the bottom.
        g2.setColorAt(0, fill.lighter(108));
        g2.setColorAt(1, fill);
        p.setBrush(g2);
        // The corner radii are a share of the body, so the icon keeps its look at different sizes:
        // a 64-point image has a body of 63 and corners of about 15, a 20-point one has corners of
        // about 4.6.
        if (shape == Shape::Circle)
            p.drawEllipse(body);
        else if (shape == Shape::Rounded)
            p.drawRoundedRect(body, body.width() * 0.24, body.height() * 0.24);
        else
            p.drawRect(body);
        p.restore();
        // Measured on the whole image and not on the inset body: at 16 points and the default
        // share of 0.62 the glyph is 9.92 wide. Glyph::None draws nothing here, which is how the
        // table gets plain dots such as "fileselect-first".
        const qreal side = qMin(r.width(), r.height()) * glyphShare;
        Glyphs::draw(p, g, QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side), ink, weight);
    };
}

// An outlined circle with a glyph: help buttons at rest.
Painter outlined(const QColor &c, Glyph g)
{
    // Sets a pen but no brush, so it needs a painter that arrives with its default empty brush;
    // with another brush set, the circle would be filled.
    return [=](QPainter &p, const QRectF &r) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(c, 1.2));
        // One point of inset leaves room for the outer half of the 1.2 pen, which reaches 0.6
        // beyond the ellipse.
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
        // Leaves a 13-point box in a 16-point image, enough margin for the outline pen of the
        // empty state.
        const QRectF box = r.adjusted(1.5, 1.5, -1.5, -1.5);
        // An invalid colour, as made by QColor(), stands for the unchecked state: a white box with
        // a grey outline. Valid fills are drawn without an outline.
        if (fill.isValid()) {
            p.setPen(Qt::NoPen);
            p.setBrush(fill);
        } else {
            p.setPen(QPen(QColor(176, 176, 186), 1.2));
            p.setBrush(Ink::paper);
        }
        p.drawRoundedRect(box, 3, 3);
        p.restore();
        // A box without a mark is either the empty state or the pressed one, depending on the
        // fill. In a 16-point image the mark gets an 11-point square, where a weight of 2.6 comes
        // out about 1.2 points wide.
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
        // The image height sets the pattern: bands repeat every h and are h / 2 wide, so stripe
        // and base colour take equal shares. In a 12-point tile the band at x = 0 covers 0 to 6
        // along the bottom and 6 to 12 along the top.
        const qreal h = r.height();
        // Runs one period beyond both sides so that slanted bands which only partly enter the
        // image are drawn too; the clip set above cuts off the rest.
        for (qreal x = -h; x < r.width() + h; x += h) {
            QPainterPath band;
            band.moveTo(x, r.bottom());
            band.lineTo(x + h / 2, r.bottom());
            band.lineTo(x + h, r.top());
            band.lineTo(x + h / 2, r.top());
            band.closeSubpath();
            p.drawPath(band);
        }
        // A light top and a darker bottom laid over the finished stripes. It varies from top to
        // bottom only, so it adds no seam when tiles stand side by side.
        QLinearGradient shine(r.topLeft(), r.bottomLeft());
        shine.setColorAt(0, QColor(255, 255, 255, 40));
        shine.setColorAt(1, QColor(0, 0, 0, 25));
        p.fillRect(r, shine);
        p.restore();
    };
}

// The caps and middle of a horizontal pill, for three-part bars.
enum class Part { Left, Mid, Right };
// The three parts are meant to be set in a row: a left cap, a middle that is a plain rectangle and
// so can be stretched without distortion, and a right cap. They join up only if they share height
// and colour.
Painter pillPart(Part part, const QColor &c)
{
    return [=](QPainter &p, const QRectF &r) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        // Half the height makes the cap a half circle. The progress bar's caps are 6 by 12,
        // exactly one radius wide, so their inner edge has the full height of the middle piece.
        const qreal radius = r.height() / 2;
        if (part == Part::Mid) {
            p.drawRect(r);
        } else {
            // Draw a pill twice as wide and keep the half that is this cap.
            p.setClipRect(r);
            // For the 8 by 18 left cap the radius is 9 and the pill is 8 * 2 + 9 = 25 wide,
            // starting at 0. The extra radius keeps the far rounded end, which begins at 16, well
            // outside the clip. The right cap mirrors this: it starts at -17 and ends at 8.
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
        // Dash lengths count in pen widths, so the pattern grows with the line: at width 1.5 a
        // dash is 4.5 points and a gap 3.75. The round caps add half a width to both ends of a
        // dash, which leaves about 2.25 points of visible gap.
        if (dashed)
            pen.setDashPattern({3.0, 2.5});
        p.setPen(pen);
        // Inset by a full pen width, although the stroke reaches out by half of one, so the ring's
        // outer edge keeps clear of the image border.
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
        // The thickness scales with the image, 2.64 points at 24. The ellipse is then inset by the
        // same amount, which leaves half a thickness free outside the ring.
        const qreal w = r.width() * 0.11;
        const QRectF ringRect = r.adjusted(w, w, -w, -w);
        // The track is the same colour at alpha 50, so one colour argument sets both the track and
        // the arc.
        p.setPen(QPen(withAlpha(c, 50), w));
        p.drawEllipse(ringRect);
        // With zero degrees just the faint track remains; "cheking－000" uses this for a ring that
        // isn't busy.
        if (arcDegrees > 0) {
            QConicalGradient g(ringRect.center(), 90);
            g.setColorAt(0, c);
            g.setColorAt(arcDegrees / 360.0, withAlpha(c, 0));
            g.setColorAt(1, withAlpha(c, 0));
            p.setPen(QPen(QBrush(g), w, Qt::SolidLine, Qt::RoundCap));
            // drawArc counts in sixteenths of a degree, with positive spans running
            // counterclockwise. The arc starts at the top, 90 * 16 = 1440, and a 270-degree arc
            // has a span of -4320, which is clockwise.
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
            // Dot 0 is at the top because of the -90. As y grows downward, the following dots go
            // clockwise: right, bottom, left.
            const qreal a = qDegreesToRadians(-90.0 + i * 90.0);
            // Tells how many frames ago this dot was the lit one. Adding 4 keeps the value from
            // going negative, since % keeps the sign in C++: in frame 0, dot 3 gives (0 - 3 + 4) %
            // 4 = 1.
            const int distance = (frame - i + 4) % 4;
            // The current dot is opaque, the previous one is dimmed to 150 and the other two rest
            // at 70. In frame 0 that is 255 for the top, 70 for right and bottom, and 150 for the
            // left, so the light seems to trail.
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
        // The circle is always 12 points wide and centred, whatever the image size. In the
        // 18-point images of the table this leaves 3 points free on all sides.
        const QRectF body(r.center().x() - 6, r.center().y() - 6, 12, 12);
        p.setPen(QPen(fill.darker(130), 0.6));
        p.setBrush(fill);
        p.drawEllipse(body);
        p.restore();
        // The mark has 7.6 points to fit in, so a weight of 3.0 is needed to reach a stroke of
        // about 0.95. Its translucent dark ink lets the button colour show through and so suits
        // all the fills.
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
        // The shadow goes down first and the face covers most of it. In a 15-point image the
        // shadow ends at 15 and the face at 14, so a soft edge stays visible below the knob.
        p.setBrush(QColor(0, 0, 0, 40));
        p.drawEllipse(r.adjusted(0.5, 1.0, -0.5, 0));
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, Ink::paper);
        g.setColorAt(1, QColor(238, 238, 242));
        p.setBrush(g);
        // The rim colour is expected to carry its own alpha: the table passes black at 30 and at
        // 60, which gives a softer and a firmer edge.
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
        // With a 1-point pen the stroke spreads half a point to either side, so the half-point
        // inset makes the border fill exactly the outermost point of the image. Without it half
        // the line would fall outside.
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        p.restore();
    };
}

// Overlay two painters.
Painter both(Painter a, Painter b)
{
    // Both get the same rectangle and the second covers the first, so it must be partly
    // transparent to be of use. The painter isn't saved in between, so the first painter has to
    // leave the state as it found it.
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
        // Starts from the same colour at alpha 0 and not from Qt::transparent, which is
        // transparent black; the blend therefore changes opacity alone and doesn't pass through
        // grey.
        g.setColorAt(0, withAlpha(c, 0));
        g.setColorAt(1, c);
        p.fillRect(r, g);
    };
}

// A thin vertical hairline centred in the image: the split-view divider mark.
Painter centreHairline(const QColor &c)
{
    // The 7-point image puts the centre at 3.5, so the line runs from 3 to 4 and stays sharp at
    // normal scale. An even width would place it across two columns of pixels.
    return [=](QPainter &p, const QRectF &r) { p.fillRect(QRectF(r.center().x() - 0.5, r.top(), 1, r.height()), c); };
}

// A wide pill: the filled main button of a page, or an outlined one.
Painter pill(const QColor &fill, const QColor &border, bool filled)
{
    return [=](QPainter &p, const QRectF &r) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF body = r.adjusted(1, 1, -1, -1);
        // Half the body's height gives round ends at any size: a 36-point button has a body of 34
        // and a radius of 17.
        const qreal radius = body.height() / 2;
        // The flag selects the look, not whether there is a fill. Both branches paint the inside:
        // one with a slight gradient and a 1-point border, the other flat with a border of 1.2.
        if (filled) {
            QLinearGradient g(body.topLeft(), body.bottomLeft());
            // A light top, kept slight: a white title reads at 4.5:1 across the pill.
            g.setColorAt(0, fill.lighter(106));
            g.setColorAt(1, fill);
            p.setPen(QPen(border, 1));
            p.setBrush(g);
        } else {
            p.setPen(QPen(border, 1.2));
            p.setBrush(fill);
        }
        p.drawRoundedRect(body, radius, radius);
        p.restore();
    };
}

// A chevron pointing left: the way back from a list.
Painter chevronLeft(const QColor &c, const QColor &ring)
{
    return [=](QPainter &p, const QRectF &r) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        // An invalid ring colour leaves out the disc and gives a bare chevron.
        if (ring.isValid()) {
            p.setPen(Qt::NoPen);
            p.setBrush(ring);
            p.drawEllipse(r.adjusted(1, 1, -1, -1));
        }
        // Stroke and arms both follow the image width, so the arrow keeps its proportions: at 28
        // points the pen is 2.24 wide.
        QPen pen(c, r.width() * 0.08, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        const QPointF centre = r.center();
        // The unit for the arrow's shape. At 28 points it is 4.48: the tip lies one unit left of
        // the centre, the arms end half a unit right of it and 1.6 units, about 7.2 points, above
        // and below. drawPolyline doesn't fill, so the disc's brush has no effect on it.
        const qreal s = r.width() * 0.16;
        p.drawPolyline(QPolygonF({QPointF(centre.x() + s * 0.5, centre.y() - s * 1.6), QPointF(centre.x() - s, centre.y()),
            QPointF(centre.x() + s * 0.5, centre.y() + s * 1.6)}));
        p.restore();
    };
}

// A round hover button of a result row with its mark drawn by `mark`.
Painter rowButton(const QColor &fill, const QColor &ink, const std::function<void(QPainter &, const QRectF &, const QColor &)> &mark)
{
    // Copies the mark function along with the colours, since the caller's object may be gone by
    // the time the image is painted. The disc belongs to this painter; what goes on it is up to
    // the mark.
    return [=](QPainter &p, const QRectF &r) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawEllipse(r.adjusted(1, 1, -1, -1));
        p.restore();
        // The mark is called after restore, so it starts from the painter's earlier state and has
        // to set its own pen and brush. A 24-point button leaves it 24 - 2 * 6.24 = 11.52 points.
        mark(p, r.adjusted(r.width() * 0.26, r.height() * 0.26, -r.width() * 0.26, -r.height() * 0.26), ink);
    };
}

// Made of a stem from 42 to 95 percent of the height and a dot centred at 12 percent, all relative
// to the rectangle that rowButton hands in.
void infoMark(QPainter &p, const QRectF &r, const QColor &c)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(c, r.width() * 0.16, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(r.center().x(), r.top() + r.height() * 0.42), QPointF(r.center().x(), r.bottom() - r.height() * 0.05));
    // Without this the wide stem pen would also outline the dot and swell it. As it is, the dot is
    // 0.22 of the width across, a little more than the 0.16 stem.
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(r.center().x(), r.top() + r.height() * 0.12), r.width() * 0.11, r.width() * 0.11);
    p.restore();
}

void banMark(QPainter &p, const QRectF &r, const QColor &c)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(c, r.width() * 0.13));
    p.setBrush(Qt::NoBrush);
    // Pulls the ring in by 6 percent, about half its 13 percent pen, so that the stroke stays
    // practically within the rectangle.
    const QRectF ring = r.adjusted(r.width() * 0.06, r.height() * 0.06, -r.width() * 0.06, -r.height() * 0.06);
    p.drawEllipse(ring);
    // 0.707 is the cosine of 45 degrees. Going that share of the radius along both axes puts the
    // ends of the slash on the ring itself, from upper left to lower right.
    const qreal d = ring.width() / 2 * 0.707;
    p.drawLine(QPointF(ring.center().x() - d, ring.center().y() - d), QPointF(ring.center().x() + d, ring.center().y() + d));
    p.restore();
}

// Adapts the glyph to the signature rowButton expects. The can has several lines close together:
// at 11.52 points the scale is 0.48, so its two inner bars are 1.92 apart, and the thin weight
// keeps them from merging.
void trashMark(QPainter &p, const QRectF &r, const QColor &c)
{
    Glyphs::draw(p, Glyph::Trash, r, c, 1.4);
}

// Same adapter with a heavier weight: 2.2 comes out at about 1 point in a row button, which a
// plain outline like this one can carry.
void folderMark(QPainter &p, const QRectF &r, const QColor &c)
{
    Glyphs::draw(p, Glyph::Folder, r, c, 2.2);
}

void aliasMark(QPainter &p, const QRectF &r, const QColor &c)
{
    Glyphs::draw(p, Glyph::Alias, r, c, 2.2);
}

// Both images share glyph, size and weight and differ in colour alone, so switching between them
// on selection doesn't make the icon shift. A share of 0.86 of 28 points is about 24, so a grid
// unit is roughly one point.
void addToolIcons(std::vector<ImageRecipe> &t, const QString &normal, const QString &selected, Glyph g)
{
    t.push_back({normal, {28, 28}, glyph(g, Ink::idle, 0.86, 1.7)});
    t.push_back({selected, {28, 28}, glyph(g, Ink::accent, 0.86, 1.7)});
}

// The two states differ in kind: at rest a bare grey glyph, selected a white glyph on a filled
// tile. The key replaces %1, so "system" gives "set－system－nomal". The separators are full-width
// hyphens and the spelling belongs to the name; an ordinary hyphen would make a different one.
void addSettingsTab(std::vector<ImageRecipe> &t, const QString &key, Glyph g)
{
    t.push_back({QStringLiteral("set－%1－nomal").arg(key), {32, 32}, glyph(g, Ink::muted, 0.8, 1.7)});
    t.push_back({QStringLiteral("set－%1－click").arg(key), {32, 32}, badge(Shape::Rounded, Ink::accentDeep, g, Ink::paper, 0.66, 1.8)});
}

// Adds the four states of one window button. Only the prefix, colour and mark vary; "exit-" leads
// to "exit-normal_10" and so on. The mark appears in the click and light states, and the click
// state is also darkened.
void addWindowButtons(std::vector<ImageRecipe> &t, const QString &prefix, const QColor &colour, Glyph mark)
{
    // The unfocused state is the same grey for all buttons and ignores the colour passed in.
    const QColor resting(96, 96, 104);
    t.push_back({prefix + QStringLiteral("normal_10"), {18, 18}, windowButton(colour, Glyph::None)});
    t.push_back({prefix + QStringLiteral("activenokey_10"), {18, 18}, windowButton(resting, Glyph::None)});
    t.push_back({prefix + QStringLiteral("click_10"), {18, 18}, windowButton(colour.darker(125), mark)});
    t.push_back({prefix + QStringLiteral("light_10"), {18, 18}, windowButton(colour, mark)});
}

// The slices share one painter, which works because the table passes flat fills; a pattern across
// the width would start again in each slice. The suffix comes after the part name, as in
// "list-select-left-nokey1".
void addRowSlices(std::vector<ImageRecipe> &t, const QString &prefix, const QString &suffix, const Painter &fill)
{
    t.push_back({prefix + QStringLiteral("left") + suffix, {2, 40}, fill});
    t.push_back({prefix + QStringLiteral("mid") + suffix, {4, 40}, fill});
    t.push_back({prefix + QStringLiteral("right") + suffix, {2, 40}, fill});
}

// One colour for all three parts, so caps and middle can't drift apart. The suffix separates the
// states: an empty one for rest, "-click" for selected.
void addBadgeSlices(std::vector<ImageRecipe> &t, const QString &suffix, const QColor &c)
{
    t.push_back({QStringLiteral("number-panel-left") + suffix, {8, 18}, pillPart(Part::Left, c)});
    t.push_back({QStringLiteral("number-panel-mid") + suffix, {2, 18}, pillPart(Part::Mid, c)});
    t.push_back({QStringLiteral("number-panel-right") + suffix, {8, 18}, pillPart(Part::Right, c)});
}

// Flags of the kept-language list: simplified, flat, 24 x 16 with a hairline rim.
namespace Flag {

using Draw = std::function<void(QPainter &, const QRectF &)>;

// Lays stripes side by side when vertical is true and on top of one another otherwise. Weights are
// relative, so {1, 2, 1} and {2, 4, 2} look the same. If weights are given, there must be at least
// one for each colour, because they are indexed by the colour's position.
void bands(QPainter &p, const QRectF &r, std::initializer_list<QColor> colours, bool vertical, std::initializer_list<qreal> weights = {})
{
    std::vector<qreal> w(weights);
    // Without weights all the stripes count the same.
    if (w.empty())
        w.assign(colours.size(), 1.0);
    qreal total = 0;
    for (qreal x : w)
        total += x;
    qreal at = 0;
    int i = 0;
    for (const QColor &c : colours) {
        // For {1, 2, 1} the total is 4 and the shares are 0.25, 0.5 and 0.25. The sum of the
        // earlier shares is kept in at, which is where the next stripe starts.
        const qreal share = w[size_t(i++)] / total;
        // The extra 0.01 makes a stripe reach slightly under the next one; with antialiasing on,
        // edges that merely touch could show a thin seam.
        if (vertical)
            p.fillRect(QRectF(r.left() + at * r.width(), r.top(), share * r.width() + 0.01, r.height()), c);
        else
            p.fillRect(QRectF(r.left(), r.top() + at * r.height(), r.width(), share * r.height() + 0.01), c);
        at += share;
    }
}

// A cross shifted towards the left, optionally with a second, narrower cross on top. The order of
// the fills matters: ground, cross, inner.
void nordic(QPainter &p, const QRectF &r, const QColor &ground, const QColor &cross, const QColor &inner = QColor())
{
    p.fillRect(r, ground);
    // An eighth of the height is the unit for both arms, so they are equally thick: with a
    // 15-point body it is 1.875 and an arm is 2.4 units, or 4.5 points.
    const qreal unit = r.height() / 8.0;
    const qreal x = r.left() + r.width() * 0.3;
    p.fillRect(QRectF(x, r.top(), unit * 2.4, r.height()), cross);
    p.fillRect(QRectF(r.left(), r.center().y() - unit * 1.2, r.width(), unit * 2.4), cross);
    // The default QColor() is invalid and means a plain two-colour cross. The inner arm is 1.2
    // units wide and set in by 0.6, which leaves 0.6 of the outer colour on either side.
    if (inner.isValid()) {
        p.fillRect(QRectF(x + unit * 0.6, r.top(), unit * 1.2, r.height()), inner);
        p.fillRect(QRectF(r.left(), r.center().y() - unit * 0.6, r.width(), unit * 1.2), inner);
    }
}

// Leaves its own pen and brush set, as disc does. That is fine inside a flag, because make saves
// the painter before drawing and restores it afterwards, but code that draws outlines next has to
// set its pen again.
void star(QPainter &p, const QPointF &centre, qreal radius, const QColor &c, qreal turn = 0)
{
    QPolygonF points;
    for (int i = 0; i < 10; ++i) {
        // Ten corners at 36-degree steps, alternating between the full radius and 0.4 of it, give
        // five points. The -90 turns the first tip upward, and a positive turn rotates the star
        // clockwise.
        const qreal a = qDegreesToRadians(-90.0 + turn + i * 36.0);
        const qreal rr = i % 2 == 0 ? radius : radius * 0.4;
        points << QPointF(centre.x() + rr * qCos(a), centre.y() + rr * qSin(a));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(points);
}

void disc(QPainter &p, const QPointF &centre, qreal radius, const QColor &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(centre, radius, radius);
}

// The second disc doesn't cut a hole, it paints over the first, so ground has to equal the colour
// already behind the crescent. It reaches 0.28 + 0.8 = 1.08 radii to the right, past the first
// disc's edge, which opens that side and leaves 0.48 of a radius at the thickest point on the
// left.
void crescent(QPainter &p, const QPointF &centre, qreal radius, const QColor &c, const QColor &ground)
{
    disc(p, centre, radius, c);
    disc(p, QPointF(centre.x() + radius * 0.28, centre.y()), radius * 0.8, ground);
}

// The frame common to all flags: it clips to rounded corners, lets the flag draw, then adds the
// rim. The save and restore here are what allow the drawing functions to change pen and brush
// freely.
Painter make(Draw draw)
{
    return [draw](QPainter &p, const QRectF &r) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        // The flag is given this inset body, 23 by 15 for a 24 by 16 image, so offsets inside the
        // flags count from (0.5, 0.5) and not from the image corner.
        const QRectF body = r.adjusted(0.5, 0.5, -0.5, -0.5);
        clip.addRoundedRect(body, 2, 2);
        p.setClipPath(clip);
        draw(p, body);
        // Clipping must be off before the rim is drawn: the rim runs along the clip's own edge,
        // and the outer half of its stroke would be cut away.
        p.setClipping(false);
        p.setPen(QPen(QColor(0, 0, 0, 45), 0.6));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(body, 2, 2);
        p.restore();
    };
}

const QColor white(255, 255, 255), navy(0, 36, 100), yellow(255, 206, 0), black(20, 20, 20), orange(255, 153, 51);

void add(std::vector<ImageRecipe> &t)
{
    // Several flags below use offsets in points and not shares of the rectangle, so they are laid
    // out for this size. Changing it would move the stripes but leave stars, shields and similar
    // details where they are.
    const QSize size(24, 16);
    // Adds one row named "flag_" plus the code. make stores a copy of the drawing function in the
    // row, so nothing in the table refers back to this local helper.
    auto flag = [&](const char *code, Draw draw) { t.push_back({QStringLiteral("flag_") + QLatin1String(code), size, make(draw)}); };
    flag("cn", [](QPainter &p, const QRectF &r) {
        p.fillRect(r, QColor(222, 41, 16));
        star(p, r.topLeft() + QPointF(5, 5), 3, yellow);
        star(p, r.topLeft() + QPointF(9.5, 2.2), 1, yellow, 20);
        star(p, r.topLeft() + QPointF(11, 4.2), 1, yellow, 40);
        star(p, r.topLeft() + QPointF(11, 6.8), 1, yellow);
        star(p, r.topLeft() + QPointF(9.5, 8.8), 1, yellow, 20);
    });
    // The wedge is drawn over the bands. Its tip is at half the width and half the height, so it
    // covers the left end of the line where they meet.
    flag("cz", [](QPainter &p, const QRectF &r) {
        bands(p, r, {white, QColor(215, 20, 26)}, false);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(17, 69, 126));
        p.drawPolygon(QPolygonF({r.topLeft(), QPointF(r.left() + r.width() * 0.5, r.center().y()), r.bottomLeft()}));
    });
    flag("de", [](QPainter &p, const QRectF &r) { bands(p, r, {black, QColor(221, 0, 0), yellow}, false); });
    flag("dk", [](QPainter &p, const QRectF &r) { nordic(p, r, QColor(200, 16, 46), white); });
    flag("es", [](QPainter &p, const QRectF &r) {
        bands(p, r, {QColor(170, 21, 27), QColor(241, 191, 0), QColor(170, 21, 27)}, false, {1, 2, 1});
    });
    flag("fi", [](QPainter &p, const QRectF &r) { nordic(p, r, white, QColor(0, 53, 128)); });
    flag("fr", [](QPainter &p, const QRectF &r) { bands(p, r, {QColor(0, 85, 164), white, QColor(239, 65, 53)}, true); });
    flag("gr", [](QPainter &p, const QRectF &r) {
        const QColor gb(13, 94, 175);
        // Even stripes are blue, so with nine of them both the first and the last are blue.
        for (int i = 0; i < 9; ++i)
            p.fillRect(QRectF(r.left(), r.top() + i * r.height() / 9, r.width(), r.height() / 9 + 0.01), i % 2 ? white : gb);
        // Five stripes high and square. Its cross is a fifth of the canton wide, which is one
        // stripe again: with a 15-point body, 8.33 / 5 = 1.67 = 15 / 9.
        const QRectF canton(r.left(), r.top(), r.height() * 5 / 9, r.height() * 5 / 9);
        p.fillRect(canton, gb);
        p.fillRect(QRectF(canton.center().x() - canton.width() / 10, canton.top(), canton.width() / 5, canton.height()), white);
        p.fillRect(QRectF(canton.left(), canton.center().y() - canton.height() / 10, canton.width(), canton.height() / 5), white);
    });
    flag("hr", [](QPainter &p, const QRectF &r) {
        bands(p, r, {QColor(255, 0, 0), white, QColor(23, 23, 150)}, false);
        // Sized to hold whole squares: four columns of 1.3 make 5.2 and five rows of 1.28 make
        // 6.4. The white base is painted first, so the loop has to add just the red squares,
        // starting in the top left corner.
        const QRectF shield(r.center().x() - 2.6, r.top() + 3.6, 5.2, 6.4);
        p.fillRect(shield, white);
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 4; ++col)
                if ((row + col) % 2 == 0)
                    p.fillRect(QRectF(shield.left() + col * 1.3, shield.top() + row * 1.28, 1.3, 1.28), QColor(255, 0, 0));
    });
    flag("hu", [](QPainter &p, const QRectF &r) { bands(p, r, {QColor(205, 42, 62), white, QColor(67, 111, 77)}, false); });
    flag("id", [](QPainter &p, const QRectF &r) { bands(p, r, {QColor(255, 0, 0), white}, false); });
    flag("il", [](QPainter &p, const QRectF &r) {
        p.fillRect(r, white);
        const QColor ib(0, 56, 184);
        // The upper stripe covers 12 to 26 percent of the height. The lower one starts 26 percent
        // above the bottom and is equally thick, so the two mirror each other.
        p.fillRect(QRectF(r.left(), r.top() + r.height() * 0.12, r.width(), r.height() * 0.14), ib);
        p.fillRect(QRectF(r.left(), r.bottom() - r.height() * 0.26, r.width(), r.height() * 0.14), ib);
        p.setPen(QPen(ib, 0.8));
        p.setBrush(Qt::NoBrush);
        const QPointF c = r.center();
        const qreal rad = 2.8;
        for (int k = 0; k < 2; ++k) {
            QPolygonF tri;
            for (int i = 0; i < 3; ++i) {
                // Three corners 120 degrees apart form a triangle, and k = 1 turns it by 180
                // degrees. The two outlines overlap into a six-pointed star; the empty brush keeps
                // them from hiding each other.
                const qreal a = qDegreesToRadians(-90.0 + k * 180.0 + i * 120.0);
                tri << QPointF(c.x() + rad * qCos(a), c.y() + rad * qSin(a));
            }
            p.drawPolygon(tri);
        }
    });
    flag("in", [](QPainter &p, const QRectF &r) {
        bands(p, r, {orange, white, QColor(19, 136, 8)}, false);
        p.setPen(QPen(navy, 0.7));
        p.setBrush(Qt::NoBrush);
        // The middle band is 5 points high. Radius 2.1 plus half the 0.7 pen reaches 2.45, so the
        // ring just fits inside it.
        p.drawEllipse(r.center(), 2.1, 2.1);
        disc(p, r.center(), 0.6, navy);
    });
    flag("it", [](QPainter &p, const QRectF &r) { bands(p, r, {QColor(0, 146, 70), white, QColor(206, 43, 55)}, true); });
    flag("jp", [](QPainter &p, const QRectF &r) {
        p.fillRect(r, white);
        disc(p, r.center(), r.height() * 0.3, QColor(188, 0, 45));
    });
    flag("kr", [](QPainter &p, const QRectF &r) {
        p.fillRect(r, white);
        const QPointF c = r.center();
        const qreal rad = r.height() * 0.25;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(205, 46, 58));
        p.drawEllipse(c, rad, rad);
        p.setBrush(QColor(0, 71, 160));
        // Paints the lower half of the red disc blue. The angles are in sixteenths of a degree:
        // from 200 the chord runs 180 degrees counterclockwise through the bottom, so the dividing
        // line rises towards the right by 20 degrees.
        p.drawChord(QRectF(c.x() - rad, c.y() - rad, 2 * rad, 2 * rad), 200 * 16, 180 * 16);
        p.setPen(QPen(black, 0.7));
        const QPointF corners[] = {{4, 3.5}, {20, 3.5}, {4, 12.5}, {20, 12.5}};
        // For each corner position three short horizontal bars are drawn, 1.1 points apart and 3.2
        // long, centred on that position.
        for (const QPointF &corner : corners) {
            const QPointF at = r.topLeft() + corner;
            for (int i = -1; i <= 1; ++i)
                p.drawLine(QPointF(at.x() - 1.6, at.y() + i * 1.1), QPointF(at.x() + 1.6, at.y() + i * 1.1));
        }
    });
    flag("my", [](QPainter &p, const QRectF &r) {
        for (int i = 0; i < 14; ++i)
            p.fillRect(
                QRectF(r.left(), r.top() + i * r.height() / 14, r.width(), r.height() / 14 + 0.01), i % 2 ? white : QColor(204, 0, 1));
        // Covers the first eight of the fourteen stripes, so its lower edge falls on a stripe
        // boundary.
        const QRectF canton(r.left(), r.top(), r.width() / 2, r.height() * 8 / 14);
        p.fillRect(canton, QColor(1, 0, 102));
        // The last argument repeats the canton's colour, because the crescent is shaped by
        // painting that colour over a yellow disc. The two have to be changed together.
        crescent(p, QPointF(canton.left() + 4.6, canton.center().y()), 3.0, yellow, QColor(1, 0, 102));
        star(p, QPointF(canton.left() + 8.6, canton.center().y()), 1.8, yellow);
    });
    flag("nl", [](QPainter &p, const QRectF &r) { bands(p, r, {QColor(174, 28, 40), white, QColor(33, 70, 139)}, false); });
    flag("no", [](QPainter &p, const QRectF &r) { nordic(p, r, QColor(186, 12, 47), white, QColor(0, 32, 91)); });
    flag("pl", [](QPainter &p, const QRectF &r) { bands(p, r, {white, QColor(220, 20, 60)}, false); });
    flag("pt", [](QPainter &p, const QRectF &r) {
        // Weights of 2 and 3 put the boundary at 2 / 5 of the width, and the discs below are
        // centred on the same 0.4.
        bands(p, r, {QColor(0, 102, 0), QColor(255, 0, 0)}, true, {2, 3});
        disc(p, QPointF(r.left() + r.width() * 0.4, r.center().y()), 3.0, yellow);
        disc(p, QPointF(r.left() + r.width() * 0.4, r.center().y()), 1.8, QColor(255, 0, 0));
    });
    flag("ro", [](QPainter &p, const QRectF &r) { bands(p, r, {QColor(0, 43, 127), QColor(252, 209, 22), QColor(206, 17, 38)}, true); });
    flag("ru", [](QPainter &p, const QRectF &r) { bands(p, r, {white, QColor(0, 57, 166), QColor(213, 43, 30)}, false); });
    flag("sa", [](QPainter &p, const QRectF &r) {
        p.fillRect(r, QColor(0, 108, 53));
        p.setPen(QPen(white, 0.9, Qt::SolidLine, Qt::RoundCap));
        for (qreal x = 6; x <= 18; x += 2.4)
            p.drawLine(r.topLeft() + QPointF(x, 4.5), r.topLeft() + QPointF(x + 1.2, 7.5));
        p.drawLine(r.topLeft() + QPointF(6, 11), r.topLeft() + QPointF(18, 11));
    });
    flag("se", [](QPainter &p, const QRectF &r) { nordic(p, r, QColor(0, 106, 167), QColor(254, 204, 0)); });
    flag("sk", [](QPainter &p, const QRectF &r) {
        bands(p, r, {white, QColor(11, 78, 162), QColor(238, 28, 37)}, false);
        // The shield has straight sides for the first 5 points. Below that two curves, with their
        // control points at the lower corners of this rectangle, meet in the middle of its bottom
        // edge.
        const QRectF shield(r.left() + 5, r.top() + 3.5, 6, 9);
        QPainterPath body;
        body.moveTo(shield.topLeft());
        body.lineTo(shield.topRight());
        body.lineTo(shield.right(), shield.top() + 5);
        body.quadTo(shield.right(), shield.bottom(), shield.center().x(), shield.bottom());
        body.quadTo(shield.left(), shield.bottom(), shield.left(), shield.top() + 5);
        body.closeSubpath();
        p.setPen(QPen(white, 0.6));
        p.setBrush(QColor(238, 28, 37));
        p.drawPath(body);
        p.fillRect(QRectF(shield.center().x() - 0.5, shield.top() + 1.5, 1, 5.5), white);
        p.fillRect(QRectF(shield.left() + 1.6, shield.top() + 3, shield.width() - 3.2, 0.9), white);
    });
    flag("th", [](QPainter &p, const QRectF &r) {
        // The weights add up to 6, so the middle band takes a third of the height, 5 of 15 points,
        // and the others 2.5 each.
        bands(p, r, {QColor(165, 25, 49), white, QColor(45, 42, 74), white, QColor(165, 25, 49)}, false, {1, 1, 2, 1, 1});
    });
    flag("tr", [](QPainter &p, const QRectF &r) {
        p.fillRect(r, QColor(227, 10, 23));
        crescent(p, QPointF(r.left() + 8.5, r.center().y()), 4.0, white, QColor(227, 10, 23));
        // Turning by -18 places the tips at -108, -36, 36, 108 and 180 degrees. The last one
        // points straight left, towards the opening of the crescent.
        star(p, QPointF(r.left() + 13.2, r.center().y()), 1.9, white, -18);
    });
    flag("ua", [](QPainter &p, const QRectF &r) { bands(p, r, {QColor(0, 87, 183), QColor(255, 215, 0)}, false); });
    flag("us", [](QPainter &p, const QRectF &r) {
        // Thirteen stripes with red on the even ones, so the flag begins and ends with red. The
        // canton below is seven stripes high and therefore ends on a stripe boundary.
        for (int i = 0; i < 13; ++i)
            p.fillRect(
                QRectF(r.left(), r.top() + i * r.height() / 13, r.width(), r.height() / 13 + 0.01), i % 2 ? white : QColor(178, 34, 52));
        const QRectF canton(r.left(), r.top(), r.width() * 0.42, r.height() * 7 / 13);
        p.fillRect(canton, QColor(60, 59, 110));
        // A simplified pattern of four rows of dots. Odd rows move right by 1.2, half the 2.4
        // step, so that they sit between the dots of the rows above and below.
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col)
                disc(p, QPointF(canton.left() + 1.4 + col * 2.4 + (row % 2) * 1.2, canton.top() + 1.2 + row * 1.9), 0.45, white);
    });
    flag("vn", [](QPainter &p, const QRectF &r) {
        p.fillRect(r, QColor(218, 37, 29));
        star(p, r.center(), 4.2, QColor(255, 255, 0));
    });
}

} // namespace Flag

} // namespace

// Builds the whole list anew on each call and returns it by value. Nothing is painted here: a row
// stores a name, a size and a function, and the functions hold copies of their settings, so the
// rows don't depend on each other. Odd spellings in the names are deliberate parts of the keys as
// far as this table goes, so correcting one gives the image another name.
std::vector<ImageRecipe> imageTable()
{
    std::vector<ImageRecipe> t;

    // States of lines, categories and empty lists.
    t.push_back({QStringLiteral("check-ok"), {16, 16}, badge(Shape::Circle, Ink::success, Glyph::Check)});
    t.push_back({QStringLiteral("check-problem"), {16, 16}, badge(Shape::Circle, Ink::danger, Glyph::Exclaim)});
    // A bare tick without a shape behind it. The name is one letter away from "check" further
    // down, which is a filled check box.
    t.push_back({QStringLiteral("chek"), {16, 16}, glyph(Glyph::Check, Ink::success, 1.0, 2.6)});
    // The 64-point images take a share of 0.5 to 0.62. Here the glyph is 32 points wide and its
    // 2.2 weight becomes a stroke of about 2.9.
    t.push_back({QStringLiteral("complete-icon"), {64, 64}, badge(Shape::Circle, Ink::success, Glyph::Check, Ink::paper, 0.5, 2.2)});
    t.push_back({QStringLiteral("interrupt-icon"), {64, 64}, badge(Shape::Circle, Ink::warning, Glyph::Pause, Ink::paper, 0.5, 2.4)});
    t.push_back({QStringLiteral("iconWarning"), {64, 64}, badge(Shape::Rounded, Ink::warning, Glyph::Exclaim, Ink::paper, 0.56, 2.4)});
    t.push_back({QStringLiteral("home-icon"), {64, 64}, badge(Shape::Circle, Ink::accentDeep, Glyph::House, Ink::paper, 0.52, 1.8)});
    // The alias finder's and the shredder's tool icons, also shown small in their lists.
    t.push_back({QStringLiteral("alias-icon"), {64, 64}, badge(Shape::Rounded, QColor(160, 92, 200), Glyph::Alias, Ink::paper, 0.62, 1.9)});
    t.push_back({QStringLiteral("broken-alias-icon"), {64, 64},
        badge(Shape::Rounded, QColor(228, 138, 40), Glyph::BrokenLink, Ink::paper, 0.62, 1.9)});
    t.push_back(
        {QStringLiteral("raser-icon"), {64, 64}, badge(Shape::Rounded, QColor(214, 84, 84), Glyph::Shredder, Ink::paper, 0.62, 1.9)});
    t.push_back({QStringLiteral("duplicates-icon"), {64, 64}, badge(Shape::Rounded, Ink::blue, Glyph::Documents, Ink::paper, 0.56, 1.8)});
    // The one-click scan: module icons while scanning and the result marks
    // ("old-icon" is the large-and-old tool's own, below).
    t.push_back({QStringLiteral("startup-icon"), {64, 64}, badge(Shape::Rounded, Ink::success, Glyph::Power, Ink::paper, 0.56, 1.8)});
    t.push_back({QStringLiteral("report-icon"), {64, 64}, badge(Shape::Circle, Ink::blue, Glyph::Sparkle, Ink::paper, 0.52, 1.8)});
    t.push_back({QStringLiteral("scanover"), {64, 64}, badge(Shape::Circle, Ink::success, Glyph::Check, Ink::paper, 0.5, 2.2)});
    t.push_back({QStringLiteral("similarclean-icon"), {64, 64}, badge(Shape::Rounded, Ink::blue, Glyph::Photos, Ink::paper, 0.56, 1.8)});

    // Check boxes and the drop-down's tick.
    t.push_back({QStringLiteral("select"), {16, 16}, checkBox(Ink::blue, Glyph::Check)});
    // The invalid colour selects the white, outlined box of checkBox.
    t.push_back({QStringLiteral("unselect"), {16, 16}, checkBox(QColor(), Glyph::None)});
    t.push_back({QStringLiteral("select-unselect"), {16, 16}, checkBox(Ink::blue, Glyph::Minus)});
    // The pressed state is a darker box without a mark.
    t.push_back({QStringLiteral("select-click"), {16, 16}, checkBox(Ink::blueDeep, Glyph::None)});
    t.push_back({QStringLiteral("filter－check"), {12, 12}, glyph(Glyph::Check, Ink::blue, 1.0, 2.6)});
    // The similar photos browser: group and photo check states, the tile's
    // reveal mark (a full-width hyphen in its name) and the smart-select hint.
    t.push_back({QStringLiteral("check"), {16, 16}, checkBox(Ink::warning, Glyph::Check)});
    t.push_back({QStringLiteral("halfcheck"), {16, 16}, checkBox(Ink::warning, Glyph::Minus)});
    t.push_back({QStringLiteral("nocheck"), {16, 16}, checkBox(QColor(), Glyph::None)});
    t.push_back({QStringLiteral("search－normal"), {12, 10}, [](QPainter &p, const QRectF &r) {
                     p.save();
                     p.setRenderHint(QPainter::Antialiasing);
                     p.setPen(QPen(QColor(210, 210, 216), 1.3));
                     // The lens has a diameter of 6.2 in this 12 by 10 image and sits in the upper
                     // left. Its edge at 45 degrees lies at about 0.85 of the diameter, so the
                     // handle's start at 0.9 touches the stroke without running into the lens.
                     const qreal d = r.height() * 0.62;
                     p.drawEllipse(QRectF(r.left() + 1.5, r.top() + 0.8, d, d));
                     p.drawLine(QPointF(r.left() + 1.5 + d * 0.9, r.top() + 0.8 + d * 0.9), QPointF(r.right() - 1.2, r.bottom() - 0.8));
                     p.restore();
                 }});
    t.push_back({QStringLiteral("photo-recommend"), {24, 24}, badge(Shape::Circle, Ink::warning, Glyph::Sparkle, Ink::paper, 0.6, 1.8)});

    // Progress bars and busy indicators.
    t.push_back({QStringLiteral("progress-blue"), {12, 12}, stripes(Ink::blue, Ink::blue.lighter(115))});
    // The bar's three pieces share height and colour; the middle is 2 points wide because it is
    // plain and can be stretched.
    t.push_back({QStringLiteral("progress-bar－left"), {6, 12}, pillPart(Part::Left, Ink::accentDeep)});
    t.push_back({QStringLiteral("progress-bar－mid"), {2, 12}, pillPart(Part::Mid, Ink::accentDeep)});
    t.push_back({QStringLiteral("progress-bar－right"), {6, 12}, pillPart(Part::Right, Ink::accentDeep)});
    t.push_back({QStringLiteral("progress-bar－texture"), {44, 12}, stripes(Ink::accentDeep, Ink::accent)});
    // An arc of 0 gives the ring without its moving part; the two rows after it use the same
    // painter with a 270-degree arc.
    t.push_back({QStringLiteral("cheking－000"), {24, 24}, spinnerRing(Ink::blue, 0)});
    t.push_back({QStringLiteral("searchhing-icon"), {24, 24}, spinnerRing(Ink::blue, 270)});
    t.push_back({QStringLiteral("wait－000"), {24, 24}, spinnerRing(Ink::muted, 270)});
    // The frame number goes both into the name and into the painter, so "list-waitting000" to
    // "list-waitting003" light the dots one after another, clockwise from the top.
    for (int frame = 0; frame < 4; ++frame)
        t.push_back({QStringLiteral("list-waitting00%1").arg(frame), {16, 16}, waitFrame(frame)});

    // The popup's running strips: a glow that fades in and out along 200 points.
    const auto glow = [](const QColor &c) {
        // The returned function copies the colour again, since c is a reference that ends with the
        // call to glow.
        return [c](QPainter &p, const QRectF &r) {
            QLinearGradient g(r.topLeft(), r.topRight());
            g.setColorAt(0, withAlpha(c, 0));
            // The peak is at 70 percent, not in the middle: on 200 points the glow builds up over
            // 140 and falls off over 60, which gives it a head on the right and a longer tail.
            g.setColorAt(0.7, c);
            g.setColorAt(1, withAlpha(c, 0));
            p.fillRect(r, g);
        };
    };
    t.push_back({QStringLiteral("helper－memwaitting"), {200, 2}, glow(QColor(9, 251, 209))});
    t.push_back({QStringLiteral("helper－syscleanwaitting"), {200, 2}, glow(Ink::paper)});

    // List rows and their separators.
    t.push_back({QStringLiteral("listline"), {4, 1}, solid(QColor(48, 48, 54))});
    t.push_back({QStringLiteral("list-right"), {4, 40}, rowWithLine(Ink::paper, Ink::line)});
    // Selected rows keep the layout of "list-right" and change fill and line together, so that the
    // separator stays visible on the tint.
    t.push_back({QStringLiteral("list-right-select"), {4, 40}, rowWithLine(QColor(228, 246, 242), QColor(200, 236, 228))});
    t.push_back({QStringLiteral("selectlist-mid"), {4, 40}, solid(QColor(228, 246, 242))});
    t.push_back({QStringLiteral("list-control-date"), {4, 24}, rowWithLine(QColor(240, 240, 244), Ink::line)});
    addRowSlices(t, QStringLiteral("list2-white-"), QString(), solid(Ink::paper));
    // In spite of its name this set is off-white; it alternates with the white one above.
    addRowSlices(t, QStringLiteral("list2-black-"), QString(), solid(Ink::paperAlt));
    addRowSlices(t, QStringLiteral("list-select-"), QString(), solid(Ink::blue));
    // Adds a second set under the same prefix. The suffix keeps the names apart, and grey replaces
    // the blue.
    addRowSlices(t, QStringLiteral("list-select-"), QStringLiteral("-nokey1"), solid(QColor(212, 212, 220)));
    t.push_back({QStringLiteral("removinglist-mask"), {16, 60}, fade(Ink::paper)});

    // Panels, bars and dividers.
    t.push_back({QStringLiteral("main-leftpanel"), {8, 8}, solid(Ink::chrome)});
    t.push_back({QStringLiteral("main-panel－mid"), {8, 8}, solid(Ink::panel)});
    t.push_back({QStringLiteral("background－mid"), {8, 8}, solid(QColor(243, 243, 246))});
    t.push_back({QStringLiteral("searchlist-navigation2"), {8, 40}, vertical(QColor(250, 250, 252), QColor(238, 238, 243))});
    t.push_back({QStringLiteral("_control-panel－mid"), {8, 8}, solid(QColor(246, 246, 249))});
    t.push_back({QStringLiteral("hepl-panel"), {8, 8}, solid(QColor(250, 250, 252))});
    // The row painter gets a fully transparent fill, which leaves the gradient beneath it
    // untouched, so the second layer adds only the separator.
    t.push_back({QStringLiteral("list-control－2-mid"), {4, 30},
        both(vertical(QColor(250, 250, 252), QColor(240, 240, 244)), rowWithLine(QColor(0, 0, 0, 0), Ink::line))});
    t.push_back({QStringLiteral("set_title"), {8, 78}, vertical(QColor(60, 60, 67), QColor(46, 46, 52))});
    t.push_back({QStringLiteral("split"), {4, 4}, solid(QColor(222, 222, 228))});
    t.push_back({QStringLiteral("dup-drag-icon"), {7, 24}, centreHairline(QColor(200, 200, 208))});

    // Controls drawn from images.
    t.push_back({QStringLiteral("onoff-normal"), {15, 15}, knob(QColor(0, 0, 0, 30))});
    t.push_back({QStringLiteral("slider-button"), {14, 14}, knob(QColor(0, 0, 0, 60))});
    // At 4 points high, the body inside the border is just 3, so the corner radius of 2 rounds the
    // ends of the track completely.
    t.push_back({QStringLiteral("zoom-slider"), {100, 4}, framedPanel(QColor(210, 210, 216), QColor(196, 196, 204), 2)});
    t.push_back({QStringLiteral("sort-nomal"), {120, 22}, framedPanel(Ink::paper, QColor(214, 214, 222), 4)});
    t.push_back({QStringLiteral("sort-click"), {120, 160}, framedPanel(Ink::paper, QColor(190, 190, 200), 4)});
    t.push_back({QStringLiteral("sort-by-up"), {10, 10}, glyph(Glyph::ArrowUp, Ink::muted, 1.0, 2.6)});
    t.push_back({QStringLiteral("sort-by-down"), {10, 10}, glyph(Glyph::ArrowDown, Ink::muted, 1.0, 2.6)});
    // The first-use guide's pointers: up to what to choose, down to the scan button.
    t.push_back({QStringLiteral("guide-step-one"), {28, 28}, glyph(Glyph::ArrowUp, Ink::accent, 1.0, 2.6)});
    t.push_back({QStringLiteral("guide-step-two"), {28, 28}, glyph(Glyph::ArrowDown, Ink::accent, 1.0, 2.6)});
    t.push_back({QStringLiteral("sortby-normal"), {16, 16}, glyph(Glyph::SortLines, Ink::muted, 1.0, 2.0)});
    t.push_back({QStringLiteral("sortby-click"), {16, 16}, glyph(Glyph::SortLines, Ink::blue, 1.0, 2.0)});
    // Both sets have the same three sizes, so a count can change colour on selection without
    // changing its layout.
    addBadgeSlices(t, QString(), Ink::raised);
    addBadgeSlices(t, QStringLiteral("-click"), Ink::accentDeep);
    t.push_back({QStringLiteral("helptips-icon"), {20, 20}, outlined(Ink::muted, Glyph::Question)});
    // The active form swaps the outline for a filled disc with the question mark in white; the
    // resting and active images have the same size.
    t.push_back({QStringLiteral("helptips-icon-click"), {20, 20}, badge(Shape::Circle, Ink::blue, Glyph::Question)});
    t.push_back({QStringLiteral("notice-icon-1"), {20, 20}, outlined(Ink::muted, Glyph::Question)});
    t.push_back({QStringLiteral("notice-icon-2"), {20, 20}, badge(Shape::Circle, Ink::accentDeep, Glyph::Question)});
    // The privacy tool: its groups, its three browsers and their tabs.
    t.push_back({QStringLiteral("cookie-icon"), {32, 32}, badge(Shape::Circle, QColor(214, 152, 84), Glyph::Cookie, Ink::paper, 0.6)});
    t.push_back({QStringLiteral("history-icon"), {32, 32}, badge(Shape::Circle, QColor(88, 140, 230), Glyph::Clock, Ink::paper, 0.6)});
    t.push_back({QStringLiteral("topsite-icon"), {32, 32}, badge(Shape::Circle, QColor(120, 110, 220), Glyph::Tabs, Ink::paper, 0.6)});
    t.push_back({QStringLiteral("session-icon"), {32, 32}, badge(Shape::Circle, QColor(60, 170, 160), Glyph::Stack, Ink::paper, 0.6)});
    t.push_back({QStringLiteral("Risky-icon"), {32, 32}, badge(Shape::Circle, Ink::danger, Glyph::Shield, Ink::paper, 0.6)});
    t.push_back({QStringLiteral("broswer-icon"), {64, 64}, badge(Shape::Circle, Ink::accentDeep, Glyph::Globe, Ink::paper, 0.56, 1.8)});
    t.push_back({QStringLiteral("language-icon"), {20, 20}, outlined(Ink::muted, Glyph::Speech)});
    const struct
    {
        const char *name;
        // One colour identifies a browser in all of the images the loop below makes for it.
        QColor colour;
    } browsers[] = {{"safari", QColor(40, 140, 230)}, {"chrome", QColor(70, 170, 90)}, {"firefox", QColor(236, 120, 40)}};
    // Three rows per browser, each a globe on the browser's colour. They differ in name and size,
    // and the smallest uses a thinner stroke.
    for (const auto &browser : browsers) {
        const QString name = QString::fromLatin1(browser.name);
        // The older spellings of the Safari and Chrome names are the images' own.
        const QString list = name == QLatin1String("safari") ? QStringLiteral("safair") : name;
        // The two spellings apply to different images: "safari" gives "safari-icon" but
        // "safair-listicon-click" and "safair-icon-new", while "chrome" gives "chorme-icon" but
        // "chrome-listicon-click". "firefox" is used unchanged throughout.
        const QString tab = name == QLatin1String("chrome") ? QStringLiteral("chorme") : name;
        t.push_back({tab + QStringLiteral("-icon"), {20, 20}, badge(Shape::Circle, browser.colour, Glyph::Globe, Ink::paper, 0.66, 1.6)});
        t.push_back({list + QStringLiteral("-listicon-click"), {20, 20},
            badge(Shape::Circle, browser.colour, Glyph::Globe, Ink::paper, 0.66, 1.6)});
        t.push_back(
            {list + QStringLiteral("-icon-new"), {16, 16}, badge(Shape::Circle, browser.colour, Glyph::Globe, Ink::paper, 0.66, 1.4)});
    }
    t.push_back({QStringLiteral("browser-type-click-button"), {90, 28}, framedPanel(QColor(65, 65, 73), Ink::accentDeep, 6)});
    t.push_back({QStringLiteral("browser-type-light-button"), {90, 28}, framedPanel(QColor(58, 58, 66), QColor(80, 80, 90), 6)});
    // On this pale fill badge's default white ink would hardly show, so a dark ink is passed. The
    // plus buttons near the end use the same colours and have to stay in step with these.
    t.push_back({QStringLiteral("set－cookie－del－nomal"), {20, 20},
        badge(Shape::Rounded, QColor(228, 228, 234), Glyph::Minus, Ink::muted, 0.7, 2.4)});
    t.push_back({QStringLiteral("set－cookie－del－click"), {20, 20},
        badge(Shape::Rounded, QColor(200, 200, 208), Glyph::Minus, QColor(70, 70, 78), 0.7, 2.4)});

    // Drop area of the selection panel.
    t.push_back({QStringLiteral("out-circle"), {120, 120}, ring(QColor(190, 190, 200), true, 1.5)});
    // Same dashed ring as "out-circle" with a heavier blue line. As the dash pattern counts in pen
    // widths, the dashes get longer too.
    t.push_back({QStringLiteral("line-drag-2"), {120, 120}, ring(Ink::blue, true, 2.0)});
    t.push_back({QStringLiteral("folder-drag-black"), {48, 48}, glyph(Glyph::Folder, QColor(96, 96, 108), 1.0, 1.4)});
    // With no glyph and an alpha of 46 out of 255, about 18 percent, this is a faint blue disc
    // through which the things below remain visible.
    t.push_back({QStringLiteral("drag-pulse"), {120, 120}, badge(Shape::Circle, withAlpha(Ink::blue, 46), Glyph::None)});

    // Home-folder grant and the selection panel's list.
    t.push_back({QStringLiteral("home-proceed"), {160, 36}, framedPanel(Ink::paper, QColor(190, 190, 200), 6)});
    t.push_back({QStringLiteral("home-proceed-click"), {160, 36}, framedPanel(QColor(228, 246, 242), Ink::accentDeep, 6)});
    t.push_back({QStringLiteral("fileselect-button"), {90, 26}, framedPanel(Ink::raised, QColor(88, 88, 98), 4)});
    // Border and fill are the same colour, so the frame disappears and the button looks like one
    // solid piece.
    t.push_back({QStringLiteral("fileselect-button-click"), {90, 26}, framedPanel(Ink::accentDeep, Ink::accentDeep, 4)});
    t.push_back({QStringLiteral("fileselect-first"), {8, 8}, badge(Shape::Circle, Ink::accentDeep, Glyph::None)});
    t.push_back({QStringLiteral("fileselect-reveal"), {20, 20}, outlined(Ink::muted, Glyph::Folder)});
    t.push_back({QStringLiteral("fileselect-reveal-click"), {20, 20}, badge(Shape::Circle, Ink::blue, Glyph::Folder)});
    t.push_back({QStringLiteral("fileselect-scanning"), {12, 12}, badge(Shape::Circle, Ink::blue, Glyph::None)});

    // Window buttons and the status-bar item.
    addWindowButtons(t, QStringLiteral("exit-"), QColor(237, 95, 88), Glyph::Cross);
    addWindowButtons(t, QStringLiteral("min-"), QColor(245, 190, 60), Glyph::Minus);
    addWindowButtons(t, QStringLiteral("max-"), QColor(98, 200, 85), Glyph::Plus);
    // The same glyph in dark and in white, for light and for highlighted backgrounds. The name
    // carries the difference, so both have to be changed together.
    t.push_back({QStringLiteral("s-icon"), {18, 18}, glyph(Glyph::Sparkle, QColor(40, 40, 44), 0.9, 1.8)});
    t.push_back({QStringLiteral("s-icon-click"), {18, 18}, glyph(Glyph::Sparkle, Ink::paper, 0.9, 1.8)});
    // The status-bar readout's rate arrows, dark on the bar and white while highlighted.
    t.push_back({QStringLiteral("menu-download-normal"), {8, 8}, glyph(Glyph::ArrowDown, QColor(40, 40, 44), 1.0, 1.4)});
    t.push_back({QStringLiteral("menu-download-click"), {8, 8}, glyph(Glyph::ArrowDown, Ink::paper, 1.0, 1.4)});
    t.push_back({QStringLiteral("menu-upload-normal"), {8, 8}, glyph(Glyph::ArrowUp, QColor(40, 40, 44), 1.0, 1.4)});
    t.push_back({QStringLiteral("menu-upload-click"), {8, 8}, glyph(Glyph::ArrowUp, Ink::paper, 1.0, 1.4)});
    // The popup's settings button, at rest and while its menu is open.
    t.push_back({QStringLiteral("helper－set－normal"), {22, 22}, glyph(Glyph::Gear, Ink::idle, 0.82, 1.6)});
    t.push_back({QStringLiteral("helper－set－click"), {22, 22}, glyph(Glyph::Gear, Ink::accent, 0.82, 1.6)});

    // Tool list icons, normal and selected.
    addToolIcons(t, QStringLiteral("leftbutton-sys-normal"), QStringLiteral("leftbutton-sys-click"), Glyph::Sparkle);
    addToolIcons(t, QStringLiteral("leftbutton-broswer-normal"), QStringLiteral("leftbutton-broswer-click"), Glyph::Globe);
    addToolIcons(t, QStringLiteral("leftbutton-duplicate-normal"), QStringLiteral("leftbutton-duplicate-click"), Glyph::Documents);
    addToolIcons(t, QStringLiteral("leftbutton-old-normal"), QStringLiteral("leftbutton-old-click"), Glyph::Clock);
    addToolIcons(t, QStringLiteral("leftbutton-startup-normal"), QStringLiteral("leftbutton-startup-click"), Glyph::Power);
    addToolIcons(t, QStringLiteral("leftbutton-uninstall-normal"), QStringLiteral("leftbutton-uninstall-click"), Glyph::AppBox);
    addToolIcons(t, QStringLiteral("leftbutton-adware-normal"), QStringLiteral("leftbutton-adware-click"), Glyph::Shield);
    addToolIcons(t, QStringLiteral("leftbutton-eraser-normal"), QStringLiteral("leftbutton-eraser-click"), Glyph::Shredder);
    // From here on the names use underscores, which is why addToolIcons takes both full names
    // instead of building them from a stem.
    addToolIcons(t, QStringLiteral("similarclean_normal"), QStringLiteral("similarclean_click"), Glyph::Photos);
    addToolIcons(t, QStringLiteral("extensionclean_normal"), QStringLiteral("extensionclean_click"), Glyph::Puzzle);
    addToolIcons(t, QStringLiteral("itunesclean_normal"), QStringLiteral("itunesclean_click"), Glyph::Note);
    // The generic icon of an application archive, copied into the icon cache by the core library.
    t.push_back(
        {QStringLiteral("iosapp_icon_new"), {60, 60}, badge(Shape::Rounded, QColor(72, 132, 226), Glyph::AppBox, Ink::paper, 0.6, 1.8)});
    // Has a resting image only, so the row is added directly and not through addToolIcons; share
    // and weight repeat the helper's values to match the other icons.
    t.push_back({QStringLiteral("leftbutton-home-normal"), {28, 28}, glyph(Glyph::House, Ink::idle, 0.86, 1.7)});
    // Moravel's own icon in the pixel sizes desktops look for, installed by the core library.
    for (const int pixels : {16, 24, 32, 48, 64, 128, 256})
        t.push_back({QStringLiteral("moravel-app-%1").arg(pixels), {pixels / 2, pixels / 2},
            badge(Shape::Rounded, Ink::accentDeep, Glyph::Sparkle, Ink::paper, 0.62, pixels < 32 ? 1.4 : 1.8)});
    // The iTunes junk categories, their rows and the tool's own icon.
    const struct
    {
        // Complete image names: hyphens and underscores are mixed, so they can't be put together
        // from a stem.
        const char *name;
        QColor colour;
        Glyph glyph;
    } itunesImages[] = {
        {"itunes-backup_icon", QColor(64, 150, 220), Glyph::Stack},
        {"itunes-backupnormal_icon", QColor(96, 168, 226), Glyph::Stack},
        {"iosapp_icon", QColor(72, 132, 226), Glyph::AppBox},
        {"iosnormal_icon", QColor(110, 150, 226), Glyph::AppBox},
        {"iosupdate_icon", QColor(96, 104, 222), Glyph::PhoneUpdate},
        {"brokendownload_icon", QColor(226, 120, 72), Glyph::Download},
        {"cache-icon", QColor(214, 84, 140), Glyph::Note},
    };
    // All rows share size, shape and proportions and take colour and glyph from the array, so a
    // new entry there is enough to add an icon.
    for (const auto &c : itunesImages)
        t.push_back({QString::fromUtf8(c.name), {32, 32}, badge(Shape::Rounded, c.colour, c.glyph, Ink::paper, 0.62, 1.9)});
    t.push_back(
        {QStringLiteral("itunesclean-icon"), {64, 64}, badge(Shape::Circle, QColor(222, 88, 150), Glyph::Note, Ink::paper, 0.56, 1.8)});
    t.push_back({QStringLiteral("introduce-warning-icon"), {16, 16}, badge(Shape::Circle, QColor(240, 170, 40), Glyph::Exclaim)});

    // Settings tabs of the ignore lists.
    addSettingsTab(t, QStringLiteral("system"), Glyph::Sparkle);
    // The first argument is the middle part of both names, not a label to show.
    addSettingsTab(t, QStringLiteral("itunes"), Glyph::Note);
    addSettingsTab(t, QStringLiteral("duplicate"), Glyph::Documents);
    addSettingsTab(t, QStringLiteral("old"), Glyph::Clock);
    addSettingsTab(t, QStringLiteral("uninstaller"), Glyph::AppBox);
    addSettingsTab(t, QStringLiteral("sweeper"), Glyph::Photos);
    addSettingsTab(t, QStringLiteral("adware"), Glyph::Shield);
    // The key is spelled "starup", which gives "set－starup－nomal".
    addSettingsTab(t, QStringLiteral("starup"), Glyph::Power);

    // Junk category icons.
    const struct
    {
        // Used unchanged as the image name. Some entries have capitals and spaces, and these count
        // as part of the name.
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
    // Same size, share and weight as the loop over itunesImages above, so icons of both sets look
    // alike next to each other.
    for (const auto &c : categories)
        t.push_back({QString::fromUtf8(c.name), {32, 32}, badge(Shape::Rounded, c.colour, c.glyph, Ink::paper, 0.62, 1.9)});

    // Flags of the kept-language list, named by the "country" values of the Language table.
    Flag::add(t);

    // Buttons of the system junk page and the hover buttons of its file list.
    t.push_back({QStringLiteral("bottom-button-primary"), {150, 36}, pill(Ink::accentDeep, Ink::accentDeep.darker(115), true)});
    // The pressed state darkens fill and border by different amounts, 118 and 130, so the border
    // stays visible against the fill.
    t.push_back(
        {QStringLiteral("bottom-button-primary-click"), {150, 36}, pill(Ink::accentDeep.darker(118), Ink::accentDeep.darker(130), true)});
    // With the last argument false the pill is flat and has a slightly thicker border, yet it is
    // still filled with the first colour.
    t.push_back({QStringLiteral("bottom-button-secondary"), {120, 30}, pill(QColor(62, 62, 70), QColor(96, 96, 108), false)});
    t.push_back({QStringLiteral("bottom-button-secondary-click"), {120, 30}, pill(QColor(46, 46, 52), QColor(110, 110, 122), false)});
    t.push_back({QStringLiteral("bottom-button-trash"), {16, 16}, glyph(Glyph::Trash, Ink::paper, 1.0, 1.9)});
    t.push_back({QStringLiteral("back-arrow"), {28, 28}, chevronLeft(QColor(210, 210, 218), QColor(62, 62, 70))});
    // Pressing changes both colours, the arrow to white and the disc to the accent; shape and size
    // come from the same code and stay put.
    t.push_back({QStringLiteral("back-arrow-click"), {28, 28}, chevronLeft(Ink::paper, Ink::accentDeep)});
    // The row buttons share one resting look, a dark disc with a light mark. Their "-click" images
    // turn accent for finder, info and fix, and red for ignore and remove, so a new button should
    // follow the same division.
    t.push_back({QStringLiteral("list-finder"), {24, 24}, rowButton(QColor(72, 72, 82), QColor(220, 220, 228), folderMark)});
    t.push_back({QStringLiteral("list-finder-click"), {24, 24}, rowButton(Ink::accentDeep, Ink::paper, folderMark)});
    t.push_back({QStringLiteral("list-info"), {24, 24}, rowButton(QColor(72, 72, 82), QColor(220, 220, 228), infoMark)});
    t.push_back({QStringLiteral("list-info-click"), {24, 24}, rowButton(Ink::accentDeep, Ink::paper, infoMark)});
    t.push_back({QStringLiteral("list-ignore"), {24, 24}, rowButton(QColor(72, 72, 82), QColor(220, 220, 228), banMark)});
    t.push_back({QStringLiteral("list-ignore-click"), {24, 24}, rowButton(Ink::danger, Ink::paper, banMark)});
    // The clean button beside the count of checked files on the iTunes junk detail page.
    t.push_back({QStringLiteral("rename-normal"), {84, 26}, pill(QColor(222, 236, 252), QColor(120, 170, 230), true)});
    t.push_back({QStringLiteral("rename-click"), {84, 26}, pill(QColor(196, 220, 248), QColor(90, 140, 210), true)});
    t.push_back({QStringLiteral("clean-disable"), {84, 26}, pill(QColor(236, 236, 239), QColor(212, 212, 218), true)});
    t.push_back({QStringLiteral("list-remove"), {24, 24}, rowButton(QColor(72, 72, 82), QColor(220, 220, 228), trashMark)});
    t.push_back({QStringLiteral("list-remove-click"), {24, 24}, rowButton(Ink::danger, Ink::paper, trashMark)});
    // Re-pointing a broken alias.
    t.push_back({QStringLiteral("list-fix"), {24, 24}, rowButton(QColor(72, 72, 82), QColor(220, 220, 228), aliasMark)});
    t.push_back({QStringLiteral("list-fix-click"), {24, 24}, rowButton(Ink::accentDeep, Ink::paper, aliasMark)});

    // Settings window: tab icons and the marker under the current tab, the
    // plus beside the lists' minus, and the check mark of its check boxes.
    const struct
    {
        // Middle part of the names: "general" yields "settings-tab-general-normal" and
        // "settings-tab-general-click".
        const char *key;
        Glyph glyph;
    } settingsTabs[] = {
        {"general", Glyph::Gear},
        {"cookies", Glyph::Cookie},
        {"restore", Glyph::Power},
        {"junk", Glyph::Sparkle},
        {"sweeper", Glyph::Photos},
        {"ignore", Glyph::Lines},
        {"onescan", Glyph::Check},
    };
    // Rest and selection differ in colour alone, as with the tool icons, but at 26 points and a
    // weight of 1.6.
    for (const auto &tab : settingsTabs) {
        const QString stem = QStringLiteral("settings-tab-") + QString::fromLatin1(tab.key);
        t.push_back({stem + QStringLiteral("-normal"), {26, 26}, glyph(tab.glyph, Ink::idle, 0.86, 1.6)});
        t.push_back({stem + QStringLiteral("-click"), {26, 26}, glyph(tab.glyph, Ink::accent, 0.86, 1.6)});
    }
    t.push_back(
        {QStringLiteral("settings-tab-marker"), {16, 8}, [](QPainter &p, const QRectF &r) {
             p.setRenderHint(QPainter::Antialiasing);
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(246, 246, 249));
             // A triangle with its base along the bottom edge and its tip in the middle of the
             // top. Its fill has the same value as "_control-panel－mid", so the two must change
             // together to keep matching.
             p.drawPolygon(QPolygonF({QPointF(r.left(), r.bottom()), QPointF(r.center().x(), r.top()), QPointF(r.right(), r.bottom())}));
         }});
    t.push_back({QStringLiteral("set－cookie－add－nomal"), {20, 20},
        badge(Shape::Rounded, QColor(228, 228, 234), Glyph::Plus, Ink::muted, 0.7, 2.4)});
    t.push_back({QStringLiteral("set－cookie－add－click"), {20, 20},
        badge(Shape::Rounded, QColor(200, 200, 208), Glyph::Plus, QColor(70, 70, 78), 0.7, 2.4)});
    // White on nothing: this mark is visible only over a coloured box. At 14 points and a share of
    // 0.78 the glyph is about 11 wide, hence the heavy weight of 2.8.
    t.push_back({QStringLiteral("settings-check-mark"), {14, 14}, glyph(Glyph::Check, Ink::paper, 0.78, 2.8)});

    // The uninstaller: its start-page and report icons, the removal-mode
    // marks, the empty-list icons per kind and the report's finding icon.
    t.push_back({QStringLiteral("uninstall-icon"), {96, 96}, badge(Shape::Circle, Ink::accentDeep, Glyph::AppBox, Ink::paper, 0.5, 1.8)});
    t.push_back({QStringLiteral("extension-icon"), {96, 96}, badge(Shape::Circle, Ink::accentDeep, Glyph::Puzzle, Ink::paper, 0.5, 1.8)});
    // Not to be confused with "malware_icon" below, which has an underscore, 32 points and a
    // rounded tile.
    t.push_back({QStringLiteral("malware-icon"), {96, 96}, badge(Shape::Circle, Ink::danger, Glyph::Shield, Ink::paper, 0.5, 1.8)});
    // The security scanner: the scan types, the chooser's row lights, the
    // screens' pictures and the glow under a button that may be pressed.
    t.push_back(
        {QStringLiteral("home\uFF0Dscan\uFF0Dicon"), {64, 64}, badge(Shape::Circle, Ink::blue, Glyph::House, Ink::paper, 0.52, 1.8)});
    t.push_back({QStringLiteral("custom\uFF0Dscan\uFF0Dicon"), {64, 64},
        badge(Shape::Circle, Ink::accentDeep, Glyph::Folder, Ink::paper, 0.52, 1.8)});
    t.push_back({QStringLiteral("home-list1-light"), {8, 8}, solid(QColor(232, 240, 252))});
    t.push_back({QStringLiteral("home-list3-light"), {8, 8}, solid(QColor(228, 246, 240))});
    t.push_back({QStringLiteral("virus-background"), {96, 96}, badge(Shape::Circle, Ink::blue, Glyph::Shield, Ink::paper, 0.5, 1.8)});
    // Only 3 points high: the accent colour grows from clear at the top to full strength at the
    // bottom.
    t.push_back({QStringLiteral("button-light"), {150, 3}, fade(Ink::accent)});
    t.push_back({QStringLiteral("malware_icon"), {32, 32}, badge(Shape::Rounded, Ink::danger, Glyph::Shield, Ink::paper, 0.62, 1.9)});
    t.push_back({QStringLiteral("remove－type－icon"), {16, 16}, glyph(Glyph::Trash, Ink::idle, 1.0, 1.9)});
    t.push_back({QStringLiteral("remove－type2－icon"), {16, 16}, glyph(Glyph::Cross, Ink::danger, 1.0, 2.2)});
    t.push_back({QStringLiteral("sweep-zoom-smaller"), {16, 16}, glyph(Glyph::Minus, Ink::idle, 1.0, 2.0)});
    t.push_back({QStringLiteral("sweep-zoom-larger"), {16, 16}, glyph(Glyph::Plus, Ink::idle, 1.0, 2.0)});
    // Weights are in grid units, so large images need small ones: at 140 points and a share of 0.8
    // the scale is about 4.7, and 1.2 becomes a stroke of 5.6 points.
    t.push_back({QStringLiteral("development-junk-icon(140)"), {140, 140}, glyph(Glyph::AppBox, Ink::idle, 0.8, 1.2)});
    t.push_back({QStringLiteral("widget-icon(140)"), {140, 140}, glyph(Glyph::AppGrid, Ink::idle, 0.8, 1.2)});
    t.push_back({QStringLiteral("plugin-icon(140)"), {140, 140}, glyph(Glyph::Puzzle, Ink::idle, 0.8, 1.2)});
    // The parentheses in this name are full-width, unlike the ASCII ones in the rows above it.
    t.push_back({QStringLiteral("perference-icon（140）"), {140, 140}, glyph(Glyph::Sliders, Ink::idle, 0.8, 1.2)});

    // The duplicate finder: the kind buttons of its results browser (the
    // folder and application kinds share a pair) and the kind images at 140.
    for (const auto &[stem, kindGlyph] : {std::pair{"duplicate-all-files", Glyph::Lines}, std::pair{"duplicate-photo", Glyph::Photo},
             std::pair{"duplicate-docs", Glyph::Documents}, std::pair{"duplicate-archiver", Glyph::Stack},
             std::pair{"duplicate-movie", Glyph::Tabs}, std::pair{"duplicate-music", Glyph::Note},
             std::pair{"duplicate-app", Glyph::AppBox}, std::pair{"duplicate-other", Glyph::Binary}}) {
        // stem is a plain C string, so it has to become a QString before the suffix can be added.
        // "duplicate-docs" yields "duplicate-docs-normal" in grey and "duplicate-docs-click" in
        // blue.
        t.push_back({QString::fromLatin1(stem) + QStringLiteral("-normal"), {16, 16}, glyph(kindGlyph, Ink::muted, 1.0, 1.9)});
        t.push_back({QString::fromLatin1(stem) + QStringLiteral("-click"), {16, 16}, glyph(kindGlyph, Ink::blue, 1.0, 1.9)});
    }
    t.push_back({QStringLiteral("pictures-icon(140)"), {140, 140}, glyph(Glyph::Photo, Ink::idle, 0.8, 1.2)});
    // Here and in the next row 140 stands in the name without parentheses, unlike in the rows
    // around them.
    t.push_back({QStringLiteral("document-icon140"), {140, 140}, glyph(Glyph::Documents, Ink::idle, 0.8, 1.2)});
    t.push_back({QStringLiteral("archive-icon140"), {140, 140}, glyph(Glyph::Stack, Ink::idle, 0.8, 1.2)});
    t.push_back({QStringLiteral("other-files-icon(140)"), {140, 140}, glyph(Glyph::Binary, Ink::idle, 0.8, 1.2)});

    // Large and old files: the tool's icon and backdrop, the age and size
    // group icons (also at 140 for the age groups) and the all-files group.
    t.push_back({QStringLiteral("old-icon"), {64, 64}, badge(Shape::Circle, QColor(230, 150, 60), Glyph::Clock, Ink::paper, 0.5, 1.9)});
    // An alpha of 60 makes the clock a faint backdrop. The glyph is 144 points wide, a scale of 6,
    // so the weight of 1.0 still gives a 6-point line.
    t.push_back({QStringLiteral("old-background"), {280, 180}, glyph(Glyph::Clock, withAlpha(Ink::idle, 60), 0.8, 1.0)});
    t.push_back({QStringLiteral("all-file-icon"), {32, 32}, badge(Shape::Rounded, Ink::blue, Glyph::Documents, Ink::paper, 0.62, 1.9)});
    struct OldIcon
    {
        // Name of the 32-point image. It is stored next to the large name because neither can be
        // derived from the other: "1year-cion" belongs with "1-year-icon(140)".
        const char *name;
        // Name of the 140-point image, read by the age loop; the size loop makes 32-point images
        // only and doesn't use it.
        const char *large;
        QColor colour;
    };
    for (const OldIcon &age :
        {OldIcon{"2year-icon", "2year-icon(140)", QColor(196, 86, 70)}, OldIcon{"1year-cion", "1-year-icon(140)", QColor(220, 128, 60)},
            OldIcon{"12year-icon", "12year-icon(140)", QColor(226, 172, 58)},
            OldIcon{"3month-icon", "3month-icon(140)", QColor(120, 176, 84)},
            OldIcon{"1month-icon", "1month-icon(140)", QColor(64, 150, 220)}}) {
        // Age groups are clocks on circles, and the size groups below are stacks on rounded tiles,
        // so the two kinds stay distinct even where they share a colour.
        t.push_back({QString::fromLatin1(age.name), {32, 32}, badge(Shape::Circle, age.colour, Glyph::Clock, Ink::paper, 0.6, 1.9)});
        t.push_back({QString::fromLatin1(age.large), {140, 140}, badge(Shape::Circle, age.colour, Glyph::Clock, Ink::paper, 0.56, 1.4)});
    }
    for (const OldIcon &size : {OldIcon{"1-50MB-icon", "", QColor(120, 176, 84)}, OldIcon{"50-500MB-icon", "", QColor(64, 150, 220)},
             OldIcon{"500MB-1G-icon", "", QColor(220, 128, 60)}, OldIcon{"1GB-10GB-icon", "", QColor(196, 86, 70)}})
        t.push_back({QString::fromLatin1(size.name), {32, 32}, badge(Shape::Rounded, size.colour, Glyph::Stack, Ink::paper, 0.6, 1.9)});
    // The extensions tool: one icon per add-on kind in its category list, and
    // the generic icon of an add-on without one of its own.
    t.push_back({QStringLiteral("extension-safari-icon"), {32, 32},
        badge(Shape::Rounded, QColor(52, 140, 236), Glyph::Globe, Ink::paper, 0.62, 1.9)});
    // These add-on icons have their own colours and don't take them from the browsers array above,
    // so a change there doesn't reach them.
    t.push_back({QStringLiteral("extension-chrome-icon"), {32, 32},
        badge(Shape::Rounded, QColor(222, 82, 70), Glyph::Globe, Ink::paper, 0.62, 1.9)});
    t.push_back({QStringLiteral("extension-firfox-icon"), {32, 32},
        badge(Shape::Rounded, QColor(240, 136, 40), Glyph::Globe, Ink::paper, 0.62, 1.9)});
    t.push_back(
        {QStringLiteral("wiget-icon"), {32, 32}, badge(Shape::Rounded, QColor(120, 96, 220), Glyph::AppGrid, Ink::paper, 0.62, 1.9)});
    // The separator is a full-width hyphen. "extension-icon" above and "extension_icon" below are
    // different images, with their own sizes or colours, so the three names mustn't be merged.
    t.push_back(
        {QStringLiteral("extension－icon"), {32, 32}, badge(Shape::Rounded, QColor(60, 170, 120), Glyph::Puzzle, Ink::paper, 0.62, 1.9)});
    t.push_back({QStringLiteral("perferences-icon"), {32, 32},
        badge(Shape::Rounded, QColor(128, 128, 140), Glyph::Sliders, Ink::paper, 0.62, 1.9)});
    t.push_back({QStringLiteral("extension_icon"), {32, 32}, badge(Shape::Rounded, Ink::accentDeep, Glyph::Puzzle, Ink::paper, 0.62, 1.9)});

    return t;
}
