#pragma once

#include <QPixmap>
#include <QWidget>

// A view showing one image, scaled down (never up) to fit and centred.
class ImageView : public QWidget
{
    Q_OBJECT
public:
    explicit ImageView(QWidget *parent = nullptr);

    QPixmap image() const { return m_image; }
    void setImage(const QPixmap &image);
    // The name of the image last set by name; empty when set as a pixmap.
    QString imageName() const { return m_imageName; }
    void setImageNamed(const QString &name);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_image;
    QString m_imageName;
};
