#pragma once

#include <QImage>
#include <QWidget>

#include "photos/CustomerImage.h"

// The large preview of one photo in the browser's table mode: the picture
// read with its orientation applied and fitted into the view.
class CustomerPreviewView : public QWidget
{
    Q_OBJECT
public:
    explicit CustomerPreviewView(QWidget *parent = nullptr);

    // The photo whose imagePath() is read.
    CustomerImagePtr previewItem() const { return m_item; }
    void setPreviewItem(const CustomerImagePtr &photo);
    // The previewed photo's path; the browser compares it to skip a rebuild.
    QString path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }
    // Upright pixels; null when the file could not be read.
    QImage image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CustomerImagePtr m_item;
    QString m_path;
    QImage m_image;
};
