#pragma once

#include <QObject>

class ImageButton;
class ProgereeParentView;
class QWidget;

// The scan control in a folder panel's band: SCAN with its pulsing image,
// and while a scan runs, the creeping bar with STOP in its place. The page
// decides when each shows; the band only builds, places and reports.
class FolderScanBand : public QObject
{
    Q_OBJECT
public:
    // Builds its parts inside the band and lives as long as the band.
    explicit FolderScanBand(QWidget *band);

    // Places the parts in the band's current area.
    void layoutParts();
    // A list to scan or none: SCAN at full or half strength, pulsing or not.
    void setHasEntries(bool hasEntries);
    // The pulse follows the shell's shared alpha.
    void setPulse(qreal alpha);

    QWidget *scanView() const { return m_scanView; }
    ImageButton *scanButton() const { return m_scanButton; }
    QWidget *scanImageView() const { return m_scanImageView; }
    QWidget *progressParentView() const { return m_progressParentView; }
    ProgereeParentView *progressView() const { return m_progressView; }
    ImageButton *stopButton() const { return m_stopButton; }

signals:
    void scanClicked();
    void stopClicked();

private:
    QWidget *m_band;
    QWidget *m_scanView;
    ImageButton *m_scanButton;
    QWidget *m_scanImageView;
    QWidget *m_progressParentView;
    ProgereeParentView *m_progressView;
    ImageButton *m_stopButton;
};
