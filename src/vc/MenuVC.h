#pragma once

#include <QWidget>

class ImageView;
class QLabel;
class RingView;

// The status-bar readout: the download and upload rates with their arrows,
// the free memory and the ring of the memory in use, 135 points wide. A tray
// holds no widget, so the status item paints this into its icon.
class MenuVC : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 135;
    static constexpr int kHeight = 22;

    explicit MenuVC(QWidget *parent = nullptr);

    // White texts and arrows for the highlighted item, dark ones otherwise.
    void setTextSelected(bool selected);
    void setString(const QString &download, const QString &upload);
    void setMemoey(const QString &memory, float usedFraction);

    QLabel *downloadLabel() const { return m_downloadLabel; }
    QLabel *uploadLabel() const { return m_uploadLabel; }
    ImageView *downloadImage() const { return m_downloadImage; }
    ImageView *uploadImage() const { return m_uploadImage; }
    QLabel *memoryLabel() const { return m_memoryLabel; }
    RingView *ringView() const { return m_ringView; }
    bool isTextSelected() const { return m_selected; }

    // The readout as an image, for the tray icon.
    QPixmap paintedImage();

private:
    QLabel *m_downloadLabel = nullptr;
    QLabel *m_uploadLabel = nullptr;
    ImageView *m_downloadImage = nullptr;
    ImageView *m_uploadImage = nullptr;
    QLabel *m_memoryLabel = nullptr;
    RingView *m_ringView = nullptr;
    bool m_selected = false;
};
