#pragma once

#include <QWidget>

#include "photos/CustomerImage.h"

class InfoWCDelegate;
class QLabel;
class QLineEdit;

// The information window of one photo: its name (editable, to rename the
// file), type, size, folder, dates, pixel size and camera data. A tool
// window that the browser keeps beside the main window; it follows the
// photo the user selects. Main thread only.
class InfoWC : public QWidget
{
    Q_OBJECT
public:
    static const QString kMissing; // "-- --"

    explicit InfoWC(QWidget *parent = nullptr);

    CustomerImagePtr image() const { return m_image; }
    // Stores the photo only; updateImage() also fills the labels.
    void setImage(const CustomerImagePtr &photo) { m_image = photo; }
    void updateImage(const CustomerImagePtr &photo);
    void setImageInfo();

    // Not owned: told changeName() after a rename.
    void setDelegate(InfoWCDelegate *delegate) { m_delegate = delegate; }
    // Not owned: told closeWindow() when the window closes.
    void setCustomeDelegate(InfoWCDelegate *delegate) { m_customeDelegate = delegate; }

    // Renames the photo to the name field's text.
    void onChangeName();

    QLineEdit *nameText() const { return m_nameText; }
    QLabel *typeText() const { return m_typeText; }
    QLabel *sizeText() const { return m_sizeText; }
    QLabel *dimensionText() const { return m_dimensionText; }
    QLabel *pathText() const { return m_pathText; }
    QLabel *createText() const { return m_createText; }
    QLabel *modifyText() const { return m_modifyText; }
    QLabel *makerText() const { return m_makerText; }
    QLabel *modelText() const { return m_modelText; }
    QLabel *lenText() const { return m_lenText; }
    QLabel *exposureText() const { return m_exposureText; }
    QLabel *ISOText() const { return m_isoText; }
    QWidget *infoView() const { return m_infoView; }
    QWidget *noImageView() const { return m_noImageView; }

    // "%.0f x %.0f" of the pixel size, swapped for orientations 6-8; empty
    // when the properties hold no size.
    static QString dimensionString(const QVariantMap &exif);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *addRow(const char *caption, int row);

    CustomerImagePtr m_image;
    InfoWCDelegate *m_delegate = nullptr;
    InfoWCDelegate *m_customeDelegate = nullptr;
    QWidget *m_infoView;
    QWidget *m_noImageView;
    QLineEdit *m_nameText;
    QLabel *m_typeText;
    QLabel *m_sizeText;
    QLabel *m_pathText;
    QLabel *m_createText;
    QLabel *m_modifyText;
    QLabel *m_dimensionText;
    QLabel *m_makerText;
    QLabel *m_modelText;
    QLabel *m_lenText;
    QLabel *m_exposureText;
    QLabel *m_isoText;
};
