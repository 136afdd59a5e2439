#pragma once

#include <QAbstractButton>

// A tab of the settings window's title bar: its icon over its title, lit
// while its page is shown, with the marker that points at the page below.
class SettingsTabButton : public QAbstractButton
{
    Q_OBJECT

public:
    // iconKey: "general", "cookies", … (images "settings-tab-<key>-normal" and "-click").
    SettingsTabButton(const QString &iconKey, const QString &title, QWidget *parent = nullptr);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // The marker under the tab shows (the current page's tab).
    bool markerVisible() const { return m_selected; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    // The title's font, made smaller until the title fits the tab.
    QFont titleFont() const;

    QString m_iconKey;
    bool m_selected = false;
    bool m_hovered = false;
};
