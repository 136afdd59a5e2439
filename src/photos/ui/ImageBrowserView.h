#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QSet>

#include "photos/ui/ImageBrowserCell.h"

class ImageBrowserViewDelegate;

class QRubberBand;

// The photo grid of the results browser: every shown photo as a tile, group
// after group, each group under a header. It paints tiles and headers itself
// and handles the mouse: the check corner toggles a photo, the folder corner
// reveals it, a plain click selects it, shift-clicks hand a range to the
// owner and a drag over empty space selects tiles whose checks the owner
// then toggles. The owner supplies the data (ImageBrowserViewDelegate).
// Main thread only.
class ImageBrowserView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 40;
    static constexpr int kSpacing = 10;

    explicit ImageBrowserView(QWidget *parent = nullptr);
    ~ImageBrowserView() override;

    // Not owned.
    void setCustomDelegate(ImageBrowserViewDelegate *delegate) { m_delegate = delegate; }
    ImageBrowserViewDelegate *customDelegate() const { return m_delegate; }
    // The last mouse-down toggled checks (check corner or shift).
    bool inCheck() const { return m_inCheck; }
    int anchor() const { return m_anchor; }
    bool shiftDown() const { return m_shift; }

    // Lays the tiles out again from the owner's data and redraws.
    void reloadData();
    // The zoom range every zoom control of the photos keeps to: the tile
    // size grows with it.
    static constexpr double kZoomMin = 0.4;
    static constexpr double kZoomMax = 0.7;
    double zoomValue() const { return m_zoom; }
    void setZoomValue(double zoom);
    int cellSize() const;

    QList<int> selectionIndexes() const;
    void setSelectionIndexes(const QSet<int> &indexes);
    // -1 without a selection.
    int lastSelectedIndex() const;

    // In content coordinates (the top of the first header is 0).
    QRect itemFrameAtIndex(int index) const;
    QRect groupHeaderFrame(int group) const;
    int contentHeight() const;
    // The tile under a viewport point; -1 over empty space.
    int indexAtPoint(const QPoint &viewportPoint) const;
    QPoint viewportPointOf(const QPoint &contentPoint) const;
    void scrollToPoint(const QPoint &contentPoint);
    int scrollY() const;

    // The photo menu, offered over tiles only (not owned).
    void setMenu(QMenu *menu) { m_menu = menu; }
    QMenu *defaultMenuForRow() const { return m_menu; }
    QMenu *menuForPoint(const QPoint &viewportPoint) const;

    // Reveals a photo (tests replace it).
    static void setRevealer(std::function<void(const QString &)> revealer);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void layoutItems();
    void flagsChanged(bool shift);
    QImage thumbnailOf(const CustomerImagePtr &photo);
    void updateScrollBar();

    ImageBrowserViewDelegate *m_delegate = nullptr;
    double m_zoom = 0.5;
    bool m_inCheck = false;
    bool m_shift = false;
    int m_anchor = -1;
    QSet<int> m_selection;
    int m_lastSelected = -1;
    QList<ImageBrowserCell> m_cells;
    QList<QRect> m_frames;
    QList<QRect> m_headers;
    int m_contentHeight = 0;
    QHash<const CustomerImage *, QImage> m_thumbnails;
    QPointer<QMenu> m_menu;
    QRubberBand *m_band = nullptr;
    QPoint m_bandOrigin; // content coordinates
    bool m_banding = false;
    QObject m_observer;
};
