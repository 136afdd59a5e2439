#pragma once

#include <QWidget>

// The background of an extension chip: a rounded rectangle (radius 5) in
// blue while the chip is selected and light grey otherwise.
class ExtensionView : public QWidget
{
    Q_OBJECT

public:
    explicit ExtensionView(QWidget *parent = nullptr);

    bool select() const { return m_select; }
    void setSelected(bool selected);
    QColor fillColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_select = false;
};
