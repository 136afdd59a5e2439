#pragma once

#include <QPixmap>
#include <QWidget>

// An image stretched over the view inside corners rounded by 4; tag 299.
class ClipImageView : public QWidget
{
    Q_OBJECT
public:
    explicit ClipImageView(QWidget *parent = nullptr);
    int tag() const { return 299; }

    QPixmap image() const { return m_image; }
    void setImage(const QPixmap &image);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_image;
};
