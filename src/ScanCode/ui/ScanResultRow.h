#pragma once

#include <QWidget>

class KindView;
class QLabel;

// A row of the scan result list: the category's name, a bar for its share of
// everything found, and its size.
class ScanResultRow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 25;

    explicit ScanResultRow(QWidget *parent = nullptr);

    void setRow(int module, qint64 size, float degree);

    int module() const { return m_module; }
    QLabel *nameText() const { return m_nameText; }
    // Tag 100.
    QLabel *sizeText() const { return m_sizeText; }
    // Tag 101.
    KindView *shareBar() const { return m_shareBar; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int m_module = 0;
    QLabel *m_nameText;
    QLabel *m_sizeText;
    KindView *m_shareBar;
};
