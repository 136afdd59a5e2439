#pragma once

#include <QString>
#include <QWidget>

// The pill beside a tool-list icon that shows the size a scan found; drawn
// from the three "number-panel" slices ("-click" ones on the selected row).
class SizeBadge : public QWidget
{
    Q_OBJECT

public:
    explicit SizeBadge(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    // As wide as the text plus 15, keeping the right edge where it was.
    void resetSizeText(const QString &text);
    void setSelected(bool selected);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    bool m_selected = false;
};
