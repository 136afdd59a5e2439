/*
 * Renders the widget through a QPainter onto a device without pixels, whose engine keeps the
 * texts. The painter reports state changes before the drawing they apply to, so the engine tracks
 * transform, pen, opacity and clip, and combines them when a text arrives. The engine appends to a
 * list owned by of() and holds only a pointer to it, so the list must outlive the device. At the
 * end of() drops the texts of which nothing is left inside the window.
 */
#include "support/DrawnTexts.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace DrawnTexts {

namespace {

// A paint engine that draws nothing and keeps each text with its state.
class TextRecorder : public QPaintEngine
{
public:
    explicit TextRecorder(QList<Text> *texts)
        : QPaintEngine(QPaintEngine::AllFeatures)
        , m_texts(texts)
    { }

    bool begin(QPaintDevice *) override
    {
        m_clip = QRegion();
        m_clipped = false;
        return true;
    }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState &state) override
    {
        const QPaintEngine::DirtyFlags flags = state.state();
        // The transform is taken first because the clips below arrive in logical coordinates and
        // are mapped with it.
        if (flags & DirtyTransform)
            m_transform = state.transform();
        if (flags & DirtyPen)
            m_pen = inkOf(state.pen().brush());
        if (flags & DirtyOpacity)
            m_opacity = state.opacity();
        if (flags & (DirtyClipRegion | DirtyClipPath)) {
            // A clip path counts as its bounding rectangle, rounded outwards, so a text in the cut
            // corner of a round clip still reads as shown.
            const QRegion region = flags & DirtyClipRegion ? m_transform.map(state.clipRegion())
                                                           : QRegion(m_transform.map(state.clipPath()).boundingRect().toAlignedRect());
            switch (state.clipOperation()) {
            case Qt::NoClip:
                m_clipped = false;
                m_clip = QRegion();
                break;
            case Qt::ReplaceClip:
                m_clipped = true;
                m_clip = region;
                break;
            case Qt::IntersectClip:
                // With no clip set yet, `m_clip` is empty and intersecting with it would hide
                // everything, so the new region is taken as it is.
                m_clip = m_clipped ? m_clip & region : region;
                m_clipped = true;
                break;
            }
        }
        if (flags & DirtyClipEnabled)
            m_clipEnabled = state.isClipEnabled();
    }

    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        if (item.text().trimmed().isEmpty())
            return;
        // The point is on the baseline: with y 20, ascent 12 and descent 4, the box starts at 8
        // and is 16 high.
        const QRectF logical(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
        const QRect box = m_transform.mapRect(logical).toAlignedRect();
        QRegion shown(box);
        // The system clip is the limit Qt sets for the widget being painted; an empty one means no
        // limit, not that nothing shows.
        if (!systemClip().isEmpty())
            shown &= systemClip();
        if (m_clipped && m_clipEnabled)
            shown &= m_clip;
        QColor ink = m_pen;
        // A pen with alpha 0.5 under a painter opacity of 0.5 is kept as 0.25.
        ink.setAlphaF(ink.alphaF() * m_opacity);
        m_texts->append({item.text(), item.font(), ink, box, shown.boundingRect()});
    }

    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { }
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override { }
    void drawPath(const QPainterPath &) override { }
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override { }
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override { }
    void drawRects(const QRectF *, int) override { }
    void drawLines(const QLineF *, int) override { }
    void drawEllipse(const QRectF &) override { }
    void drawPoints(const QPointF *, int) override { }

private:
    // A gradient pen (a text that fades out at its ends) reads as its most
    // opaque stop: where the text is meant to be read.
    static QColor inkOf(const QBrush &brush)
    {
        const QGradient *gradient = brush.gradient();
        if (!gradient || gradient->stops().isEmpty())
            return brush.color();
        QColor ink = gradient->stops().first().second;
        for (const QGradientStop &stop : gradient->stops()) {
            // Of equally opaque stops the first wins; alphas of 0, 255 and 0 give the middle
            // colour.
            if (stop.second.alpha() > ink.alpha())
                ink = stop.second;
        }
        return ink;
    }

    QList<Text> *m_texts;
    QTransform m_transform;
    QColor m_pen = Qt::black;
    qreal m_opacity = 1;
    QRegion m_clip;
    bool m_clipped = false;
    bool m_clipEnabled = true;
};

class TextDevice : public QPaintDevice
{
public:
    TextDevice(QSize size, int dpi, QList<Text> *texts)
        : m_size(size)
        , m_dpi(dpi)
        , m_engine(texts)
    { }
    ~TextDevice() override = default;
    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            // An inch is 25.4 mm, kept in whole numbers as 254 / 10: 960 pixels at 96 dpi make 254
            // mm.
            return m_size.width() * 254 / (10 * m_dpi);
        case PdmHeightMM:
            return m_size.height() * 254 / (10 * m_dpi);
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return m_dpi;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Stands for a ratio of 1 in Qt's scaled form, in step with the case above, so one
            // logical unit is one recorded pixel.
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    QSize m_size;
    int m_dpi;
    // Mutable because paintEngine() is const and yet must hand out an engine that the painter
    // changes.
    mutable TextRecorder m_engine;
};

} // namespace

QList<Text> of(QWidget *window)
{
    QList<Text> texts;
    TextDevice device(window->size(), window->logicalDpiY(), &texts);
    QPainter painter(&device);
    window->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    painter.end();
    QList<Text> shown;
    for (const Text &text : std::as_const(texts)) {
        // A text clipped away entirely has an empty `shown`, so this one test drops it as well as
        // a text lying beyond the window's edges.
        if (!text.shown.intersected(QRect(QPoint(), window->size())).isEmpty())
            shown.append(text);
    }
    return shown;
}

} // namespace DrawnTexts
