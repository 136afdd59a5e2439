#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>

// Line glyphs of the interface, drawn on a 24 x 24 design grid scaled into the
// target rectangle, so every icon shares one stroke weight and one corner style.
enum class Glyph {
    None,
    Check,
    Cross,
    Exclaim,
    Question,
    Dash,
    Plus,
    Minus,
    Pause,
    Sparkle,
    Globe,
    Documents,
    Clock,
    Power,
    AppBox,
    Shield,
    Shredder,
    House,
    Photos,
    Puzzle,
    Note,
    Stack,
    Lines,
    Trash,
    Envelope,
    Photo,
    PhoneUpdate,
    PhonePhoto,
    BrokenLink,
    Binary,
    Gear,
    Sliders,
    Speech,
    AppGrid,
    Alias,
    Download,
    Cookie,
    Tabs,
    Folder,
    ArrowUp,
    ArrowDown,
    SortLines,
    Grip,
    Memory,
};

class Glyphs
{
public:
    static void draw(QPainter &p, Glyph glyph, const QRectF &rect, const QColor &color, qreal weight = 1.8);
};
