#pragma once

#include <QWidget>

class ImageAnimiView;
class QLabel;
class SizeBadge;

// One row of the tool list: the tool's icon with its name under it, a busy
// spinner or a size badge beside the icon, the selection fill and the
// separator line. The tall row carries a group heading above its tool.
class ToolListCell : public QWidget
{
    Q_OBJECT

public:
    ToolListCell(int row, int height, QWidget *parent = nullptr);

    int row() const { return m_row; }
    void setContent(const QString &name, const QString &icon, const QString &selectedIcon);
    void setHeading(const QString &heading);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void setState(qint64 state, const QString &sizeText);
    qint64 state() const { return m_state; }

    QString nameText() const;
    QString iconName() const;
    QString badgeText() const;
    bool spinnerShown() const;

signals:
    void clicked(int row);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void restyle();
    void layoutBadge();

    int m_row;
    int m_headingHeight = 0;
    bool m_selected = false;
    bool m_hovered = false;
    qint64 m_state = 0;
    QString m_name;
    QString m_icon;
    QString m_selectedIcon;
    QString m_sizeText;
    QLabel *m_heading = nullptr;
    QLabel *m_iconView = nullptr;
    QLabel *m_nameLabel = nullptr;
    SizeBadge *m_badge = nullptr;
    ImageAnimiView *m_spinner = nullptr;
};
