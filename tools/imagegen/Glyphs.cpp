/*
 * Turns a glyph value into strokes and filled dots on a QPainter. draw maps the 24-unit grid onto
 * the target rectangle, sets one round pen and an empty brush, and a switch then issues the shapes
 * for the requested glyph. The helpers above it work in grid coordinates and rely on the
 * transform, pen and brush that draw has set, so they must run between its save and restore. dot
 * changes pen and brush but puts them back. The cases leave through break, so control reaches the
 * final restore and the caller gets its painter state back.
 */
#include "Glyphs.h"

#include <QPainterPath>
#include <QtMath>

namespace {

// Returns a path instead of drawing it, so the current pen, brush and clip decide how it looks. A
// radius of half the width gives fully round ends, as in Binary, where 5 by 7.5 shapes with radius
// 2.5 become zeros.
QPainterPath roundRect(qreal x, qreal y, qreal w, qreal h, qreal r)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), r, r);
    return path;
}

void line(QPainter &p, qreal x1, qreal y1, qreal x2, qreal y2)
{
    p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

// The pen is switched off so that r is the real radius; a 1.8 stroke would add 0.9 all round. The
// save and restore keep the outline pen and empty brush for whatever the case draws next.
void dot(QPainter &p, const QColor &c, qreal x, qreal y, qreal r)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(x, y), r, r);
    p.restore();
}

// Builds one path so the corners get the pen's round join. The path stays open, and with the empty
// brush set by draw nothing is filled between its ends.
void polyline(QPainter &p, std::initializer_list<QPointF> points)
{
    QPainterPath path;
    bool first = true;
    for (const QPointF &pt : points) {
        // The first point must be a moveTo. A QPainterPath that begins with lineTo starts from (0,
        // 0) and would add a stray stroke from the grid's corner.
        if (first)
            path.moveTo(pt);
        else
            path.lineTo(pt);
        first = false;
    }
    p.drawPath(path);
}

// Shared outline of the two phone glyphs, centred on (12, 12). The short bar at y 18.5 marks the
// bottom, so the callers keep their own marks between y 6 and 14.
void phone(QPainter &p)
{
    p.drawPath(roundRect(6.5, 2.5, 11, 19, 2.2));
    line(p, 10.5, 18.5, 13.5, 18.5);
}

} // namespace

// The weight is in grid units and grows with the target: 1.8 in a 48-point square is scaled by 2
// and comes out 3.6 wide. The two axes scale separately, so a rectangle that isn't square
// stretches the glyph.
void Glyphs::draw(QPainter &p, Glyph glyph, const QRectF &rect, const QColor &c, qreal weight)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Translate has to come before scale. This way grid point (0, 0) lands on the rectangle's
    // corner; in the other order the offset itself would be scaled.
    p.translate(rect.topLeft());
    p.scale(rect.width() / 24.0, rect.height() / 24.0);
    QPen pen(c, weight, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    // Clears any brush the caller left set; otherwise drawPath would fill the open shapes below.
    p.setBrush(Qt::NoBrush);

    switch (glyph) {
    case Glyph::None:
        break;
    case Glyph::Check:
        polyline(p, {{5, 12.5}, {10, 17.5}, {19, 7}});
        break;
    case Glyph::Cross:
        line(p, 6.5, 6.5, 17.5, 17.5);
        line(p, 17.5, 6.5, 6.5, 17.5);
        break;
    // The dot's radius follows the stroke: at weight 1.8 it is 1.35, a diameter of 2.7, so it
    // reads slightly heavier than the bar above it.
    case Glyph::Exclaim:
        line(p, 12, 5.5, 12, 13.5);
        dot(p, c, 12, 18, weight * 0.75);
        break;
    case Glyph::Question: {
        QPainterPath path;
        path.moveTo(8.5, 9);
        // The control points lie at y 4.5, but a cubic doesn't reach them: the top of the hook is
        // at 5.625. The second curve starts where this one ends and swings back to the middle,
        // above the dot.
        path.cubicTo(8.5, 4.5, 15.5, 4.5, 15.5, 9);
        path.cubicTo(15.5, 12, 12, 12, 12, 14.5);
        p.drawPath(path);
        dot(p, c, 12, 18.5, weight * 0.75);
        break;
    }
    case Glyph::Dash:
        line(p, 6.5, 12, 17.5, 12);
        break;
    case Glyph::Plus:
        line(p, 6.5, 12, 17.5, 12);
        line(p, 12, 6.5, 12, 17.5);
        break;
    case Glyph::Minus:
        line(p, 7.5, 12, 16.5, 12);
        break;
    case Glyph::Pause:
        line(p, 9.5, 7, 9.5, 17);
        line(p, 14.5, 7, 14.5, 17);
        break;
    case Glyph::Sparkle: {
        // A large four-point star and a small one: "made clean".
        QPainterPath star;
        star.moveTo(10, 3);
        // The control points sit one unit from the star's centre (10, 11) in each direction, which
        // pulls the sides inward and leaves four sharp tips. The small star does the same with
        // half a unit round (18, 17.5).
        star.quadTo(11, 10, 17, 11);
        star.quadTo(11, 12, 10, 19);
        star.quadTo(9, 12, 3, 11);
        star.quadTo(9, 10, 10, 3);
        p.drawPath(star);
        QPainterPath small;
        small.moveTo(18, 14);
        small.quadTo(18.5, 17, 21, 17.5);
        small.quadTo(18.5, 18, 18, 21);
        small.quadTo(17.5, 18, 15, 17.5);
        small.quadTo(17.5, 17, 18, 14);
        p.drawPath(small);
        break;
    }
    case Glyph::Globe:
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        p.drawEllipse(QPointF(12, 12), 3.8, 8.5);
        line(p, 3.5, 12, 20.5, 12);
        break;
    case Glyph::Documents:
        p.drawPath(roundRect(4, 6.5, 10.5, 14, 1.6));
        // The rear sheet is just its visible top and right edges, so no clipping is needed to hide
        // it behind the front one.
        polyline(p, {{8.5, 3.5}, {18.5, 3.5}, {20, 5}, {20, 16}});
        line(p, 7, 11, 11.5, 11);
        line(p, 7, 14.5, 11.5, 14.5);
        break;
    case Glyph::Clock:
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        polyline(p, {{12, 7}, {12, 12}, {15.5, 14}});
        break;
    case Glyph::Power: {
        QPainterPath arc;
        // Qt measures angles counterclockwise from three o'clock. Starting at 60 and sweeping -300
        // ends at 120, which leaves a 60-degree gap centred on the top for the vertical bar.
        // arcMoveTo sets the start so that no line runs in from the origin.
        arc.arcMoveTo(QRectF(4, 4.5, 16, 16), 60);
        arc.arcTo(QRectF(4, 4.5, 16, 16), 60, -300);
        p.drawPath(arc);
        line(p, 12, 3, 12, 11.5);
        break;
    }
    case Glyph::AppBox: {
        // An application tile with a minus badge in its corner: "take this app away".
        QPainterPath outside;
        outside.addRect(0, 0, 24, 24);
        QPainterPath badge;
        badge.addEllipse(QPointF(17.5, 17.5), 5.8, 5.8);
        p.save();
        // The clip is the grid minus a disc of radius 5.8, while the badge ring has radius 4, so
        // the tile's outline stops short and leaves a gap round the badge. The inner restore drops
        // the clip before the badge is drawn, or the ring would be cut away.
        p.setClipPath(outside.subtracted(badge));
        p.drawPath(roundRect(3.5, 3.5, 14, 14, 3.5));
        p.restore();
        p.drawEllipse(QPointF(17.5, 17.5), 4, 4);
        line(p, 15.8, 17.5, 19.2, 17.5);
        dot(p, c, 8, 8, 1.3);
        dot(p, c, 13, 8, 1.3);
        dot(p, c, 8, 13, 1.3);
        break;
    }
    case Glyph::Shield: {
        QPainterPath path;
        path.moveTo(12, 3);
        path.lineTo(19.5, 6);
        path.cubicTo(19.5, 13.5, 16.5, 18.5, 12, 21);
        path.cubicTo(7.5, 18.5, 4.5, 13.5, 4.5, 6);
        path.closeSubpath();
        p.drawPath(path);
        polyline(p, {{8.8, 12}, {11.2, 14.4}, {15.5, 9.5}});
        break;
    }
    case Glyph::Shredder:
        polyline(p, {{7, 9}, {7, 3.5}, {17, 3.5}, {17, 9}});
        p.drawPath(roundRect(3.5, 9, 17, 5, 1.2));
        // x takes 7.5, 10.5, 13.5 and 16.5, giving four strips below the slot; the next value,
        // 19.5, is past the bound.
        for (qreal x = 7.5; x <= 16.6; x += 3)
            line(p, x, 16.5, x, 20.5);
        break;
    case Glyph::House:
        polyline(p, {{3.5, 11.5}, {12, 4}, {20.5, 11.5}});
        polyline(p, {{6, 9.5}, {6, 20}, {18, 20}, {18, 9.5}});
        polyline(p, {{10, 20}, {10, 14.5}, {14, 14.5}, {14, 20}});
        break;
    case Glyph::Photos:
        p.drawPath(roundRect(7, 3.5, 13.5, 11.5, 1.8));
        polyline(p, {{4, 8}, {4, 19}, {16, 19}});
        polyline(p, {{7.5, 13.5}, {11.5, 9.5}, {14, 12}, {16, 10}, {20, 13.5}});
        break;
    case Glyph::Puzzle: {
        QPainterPath path;
        path.moveTo(4.5, 8);
        path.lineTo(9, 8);
        // The control points at x 8 and 14 lie outside the neck, which runs from 9 to 13, so the
        // tab bulges wider than its base. The tab on the right edge is built the same way.
        path.cubicTo(8, 3.5, 14, 3.5, 13, 8);
        path.lineTo(17.5, 8);
        path.lineTo(17.5, 11.5);
        path.cubicTo(22, 10.5, 22, 16.5, 17.5, 15.5);
        path.lineTo(17.5, 20);
        path.lineTo(4.5, 20);
        path.closeSubpath();
        p.drawPath(path);
        break;
    }
    case Glyph::Note:
        polyline(p, {{9, 17.5}, {9, 5}, {19, 3}, {19, 15.5}});
        // The head's right edge is at 6.8 + 2.3 = 9.1, just over the stem at x 9. The second head
        // meets its stem at 19 in the same way.
        p.drawEllipse(QPointF(6.8, 17.5), 2.3, 2.3);
        p.drawEllipse(QPointF(16.8, 15.5), 2.3, 2.3);
        break;
    case Glyph::Stack:
        p.drawEllipse(QRectF(4.5, 3.5, 15, 5));
        polyline(p, {{4.5, 6}, {4.5, 18}});
        polyline(p, {{19.5, 6}, {19.5, 18}});
        {
            QPainterPath arc;
            // From 180 a positive sweep of 180 runs through the bottom, so these are the front
            // halves of the ellipses. The second arcMoveTo opens a new subpath, and its ends at y
            // 18 meet the side walls.
            arc.arcMoveTo(QRectF(4.5, 9.5, 15, 5), 180);
            arc.arcTo(QRectF(4.5, 9.5, 15, 5), 180, 180);
            arc.arcMoveTo(QRectF(4.5, 15.5, 15, 5), 180);
            arc.arcTo(QRectF(4.5, 15.5, 15, 5), 180, 180);
            p.drawPath(arc);
        }
        break;
    case Glyph::Lines: {
        QPainterPath page;
        page.moveTo(14, 3.5);
        page.lineTo(6, 3.5);
        page.lineTo(6, 20.5);
        page.lineTo(18, 20.5);
        page.lineTo(18, 7.5);
        // Closing joins (18, 7.5) to (14, 3.5), which cuts the corner diagonally; the polyline
        // after it adds the folded flap.
        page.closeSubpath();
        p.drawPath(page);
        polyline(p, {{14, 3.5}, {14, 7.5}, {18, 7.5}});
        line(p, 9, 11.5, 15, 11.5);
        line(p, 9, 14.5, 15, 14.5);
        line(p, 9, 17.5, 13, 17.5);
        break;
    }
    case Glyph::Trash:
        line(p, 4, 6.5, 20, 6.5);
        polyline(p, {{9, 6.5}, {9, 3.8}, {15, 3.8}, {15, 6.5}});
        polyline(p, {{6, 6.5}, {7, 20.5}, {17, 20.5}, {18, 6.5}});
        line(p, 10, 10, 10, 17);
        line(p, 14, 10, 14, 17);
        break;
    case Glyph::Envelope:
        p.drawPath(roundRect(3.5, 6, 17, 12.5, 1.8));
        polyline(p, {{4, 7}, {12, 13.2}, {20, 7}});
        break;
    case Glyph::Photo:
        p.drawPath(roundRect(3.5, 5, 17, 14, 2));
        polyline(p, {{4, 16.5}, {9, 11.5}, {12.5, 15}, {15, 12.5}, {20, 17}});
        dot(p, c, 15.5, 8.8, 1.5);
        break;
    case Glyph::PhoneUpdate:
        phone(p);
        polyline(p, {{12, 6}, {12, 14}});
        polyline(p, {{9.5, 11.5}, {12, 14}, {14.5, 11.5}});
        break;
    case Glyph::PhonePhoto:
        phone(p);
        polyline(p, {{8.5, 14}, {10.5, 11}, {12, 12.5}, {13.5, 10.5}, {15.5, 14}});
        dot(p, c, 10, 7.5, 1.2);
        break;
    case Glyph::BrokenLink: {
        QPainterPath a;
        a.moveTo(10.5, 7.5);
        a.lineTo(12.5, 5.5);
        a.cubicTo(14.5, 3.5, 18.5, 3.5, 19.5, 5.5);
        a.cubicTo(20.5, 7.5, 20.5, 9.5, 18.5, 11.5);
        a.lineTo(16.5, 13.5);
        p.drawPath(a);
        // This half is the first one turned by 180 degrees about (12, 12): a point (x, y) becomes
        // (24 - x, 24 - y), as (10.5, 7.5) becomes (13.5, 16.5). The four short ticks pair up
        // likewise, so a change on one side needs its mirror on the other.
        QPainterPath b;
        b.moveTo(13.5, 16.5);
        b.lineTo(11.5, 18.5);
        b.cubicTo(9.5, 20.5, 5.5, 20.5, 4.5, 18.5);
        b.cubicTo(3.5, 16.5, 3.5, 14.5, 5.5, 12.5);
        b.lineTo(7.5, 10.5);
        p.drawPath(b);
        line(p, 4, 7, 6.5, 8);
        line(p, 7, 4, 8, 6.5);
        line(p, 17, 20, 16, 17.5);
        line(p, 20, 17, 17.5, 16);
        break;
    }
    case Glyph::Binary:
        p.drawPath(roundRect(4.5, 3.5, 5, 7.5, 2.5));
        polyline(p, {{13.5, 5}, {15.5, 3.5}, {15.5, 11}});
        polyline(p, {{6.5, 14.5}, {8.5, 13}, {8.5, 20.5}});
        p.drawPath(roundRect(13.5, 13, 5, 7.5, 2.5));
        break;
    case Glyph::Gear: {
        const QPointF centre(12, 12);
        for (int i = 0; i < 8; ++i) {
            // Eight teeth, 45 degrees apart, start on the rim at radius 6.2 and end at 8.8.
            // Because y grows downward, i = 2 points to the bottom of the image.
            const qreal a = qDegreesToRadians(i * 45.0);
            line(p, centre.x() + 6.2 * qCos(a), centre.y() + 6.2 * qSin(a), centre.x() + 8.8 * qCos(a), centre.y() + 8.8 * qSin(a));
        }
        p.drawEllipse(centre, 6.2, 6.2);
        p.drawEllipse(centre, 2.5, 2.5);
        break;
    }
    case Glyph::Sliders:
        line(p, 4, 7, 20, 7);
        line(p, 4, 12, 20, 12);
        line(p, 4, 17, 20, 17);
        dot(p, c, 9, 7, 2.2);
        dot(p, c, 15, 12, 2.2);
        dot(p, c, 8, 17, 2.2);
        break;
    case Glyph::Speech: {
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(3.5, 4, 17, 12.5), 3, 3);
        p.drawPath(bubble);
        polyline(p, {{8, 16.5}, {7.5, 20.5}, {12, 16.5}});
        polyline(p, {{8, 13.5}, {10.2, 7}, {12.4, 13.5}});
        line(p, 8.8, 11.3, 11.6, 11.3);
        line(p, 14, 8.5, 17.5, 8.5);
        line(p, 15.7, 7, 15.7, 13.5);
        break;
    }
    case Glyph::AppGrid:
        // Tiles of 7 at a step of 9 leave gaps of 2 and fill the grid from 4 to 20.
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 2; ++col)
                p.drawPath(roundRect(4 + col * 9, 4 + row * 9, 7, 7, 1.8));
        break;
    case Glyph::Alias:
        polyline(p, {{8, 16}, {8, 12}, {16, 12}});
        polyline(p, {{13, 9}, {16, 12}, {13, 15}});
        p.drawPath(roundRect(3.5, 3.5, 17, 17, 3));
        break;
    case Glyph::Download:
        line(p, 12, 3.5, 12, 14.5);
        polyline(p, {{7.5, 10.5}, {12, 15}, {16.5, 10.5}});
        polyline(p, {{4.5, 16}, {4.5, 20}, {19.5, 20}, {19.5, 16}});
        break;
    case Glyph::Cookie: {
        QPainterPath path;
        path.moveTo(20.5, 12);
        path.arcTo(QRectF(3.5, 3.5, 17, 17), 0, 290);
        path.cubicTo(14, 5.5, 14.5, 9, 17, 9.5);
        path.cubicTo(17.5, 11.5, 19, 12, 20.5, 12);
        p.drawPath(path);
        dot(p, c, 9, 10, 1.3);
        dot(p, c, 13, 15.5, 1.3);
        dot(p, c, 8.5, 15, 1.1);
        break;
    }
    case Glyph::Tabs:
        p.drawPath(roundRect(3.5, 7, 17, 13, 2));
        polyline(p, {{3.5, 10.5}, {20.5, 10.5}});
        polyline(p, {{6, 7}, {6, 4}, {12, 4}, {12, 7}});
        break;
    case Glyph::Folder: {
        QPainterPath path;
        path.moveTo(3.5, 7);
        path.lineTo(3.5, 18);
        // The control point lies on the corner itself, which rounds it over 1.5 units. The last
        // curve of the path returns to the starting point, so the outline ends closed.
        path.quadTo(3.5, 19.5, 5, 19.5);
        path.lineTo(19, 19.5);
        path.quadTo(20.5, 19.5, 20.5, 18);
        path.lineTo(20.5, 9.5);
        path.quadTo(20.5, 8, 19, 8);
        path.lineTo(11.5, 8);
        path.lineTo(9.5, 5.5);
        path.lineTo(5, 5.5);
        path.quadTo(3.5, 5.5, 3.5, 7);
        p.drawPath(path);
        break;
    }
    case Glyph::ArrowUp:
        polyline(p, {{6, 15}, {12, 9}, {18, 15}});
        break;
    case Glyph::ArrowDown:
        polyline(p, {{6, 9}, {12, 15}, {18, 9}});
        break;
    case Glyph::SortLines:
        line(p, 4, 7, 14, 7);
        line(p, 4, 12, 11, 12);
        line(p, 4, 17, 8, 17);
        line(p, 18, 6, 18, 18);
        polyline(p, {{15.5, 15.5}, {18, 18}, {20.5, 15.5}});
        break;
    case Glyph::Grip:
        for (int i = 0; i < 3; ++i)
            dot(p, c, 12, 6 + i * 6, 1.8);
        break;
    case Glyph::Memory:
        p.drawPath(roundRect(4, 6, 16, 12, 1.5));
        // x takes 7, 10.3, 13.6 and 16.9. The bound of 17.1 leaves room for rounding in the
        // repeated 3.3 steps, so the fourth pin isn't lost.
        for (qreal x = 7; x <= 17.1; x += 3.3)
            line(p, x, 18, x, 20.5);
        line(p, 7.5, 10, 16.5, 10);
        break;
    }
    p.restore();
}
