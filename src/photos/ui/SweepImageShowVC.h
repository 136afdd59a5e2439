#pragma once

#include <QWidget>

class QLabel;
class SweepImageScanner;
class SweepImageShowDelegate;

// Stand-in for the similar-photos results browser until it is built: it
// names the number of groups and reports the checks it finds.
class SweepImageShowVC : public QWidget
{
    Q_OBJECT
public:
    explicit SweepImageShowVC(QWidget *parent = nullptr);

    void setDelegate(SweepImageShowDelegate *delegate) { m_delegate = delegate; }
    void setIzoom(double zoom) { m_zoom = zoom; }
    void setScanner(SweepImageScanner *scanner);
    void setZoom(double zoom) { m_zoom = zoom; }
    void reloadData();

private:
    SweepImageShowDelegate *m_delegate = nullptr;
    SweepImageScanner *m_scanner = nullptr;
    double m_zoom = 0.8;
    QLabel *m_label;
};
