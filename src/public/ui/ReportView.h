#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

// The pie chart of a scan report: one sector per share in five fixed colours,
// one degree apart, radius 133 around the view's centre. It only draws what
// its owner hands it.
class ReportView : public QWidget
{
    Q_OBJECT
public:
    explicit ReportView(QWidget *parent = nullptr);

    void setData(const QList<float> &shares);
    QList<float> dataSource() const { return m_dataSource; }
    bool hasData() const { return m_hasData; }
    const QList<QColor> &colors() const { return m_colors; }
    QPointF circleCentrePoint() const;

    static constexpr qreal kRadius = 133.0;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<QColor> m_colors;
    QList<float> m_dataSource;
    bool m_hasData = false;
};
