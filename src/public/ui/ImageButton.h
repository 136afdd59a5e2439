#pragma once

#include <QAbstractButton>
#include <QPixmap>

// A flat button drawn from images: its image (or its alternate image while it
// is pressed or on) scaled down to fit and centred, with its title laid over
// it. The title's font, colour, kern and alignment come from the text styles.
class ImageButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ImageButton(QWidget *parent = nullptr);

    QPixmap image() const { return m_image; }
    void setImage(const QPixmap &image);
    QPixmap alternateImage() const { return m_alternateImage; }
    void setAlternateImage(const QPixmap &image);

    QString alternateTitle() const { return m_alternateTitle; }
    void setAlternateTitle(const QString &title);
    Qt::Alignment titleAlignment() const { return m_titleAlignment; }
    void setTitleAlignment(Qt::Alignment alignment);
    void setAlternateTitleFont(const QFont &font);
    void setAlternateTitleColor(const QColor &color);

    // Whether the alternate image and title show now.
    bool showsAlternate() const;
    // A check box draws its checked state in its image ("select" or
    // "unselect"); its alternate image is only the pressed look. A toggle
    // (the default) shows its alternate image while it is on.
    void setCheckBoxLook(bool checkBox);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_image;
    QPixmap m_alternateImage;
    QString m_alternateTitle;
    QFont m_alternateFont;
    QColor m_alternateColor;
    bool m_hasAlternateFont = false;
    bool m_checkBoxLook = false;
    Qt::Alignment m_titleAlignment = Qt::AlignHCenter;
};
