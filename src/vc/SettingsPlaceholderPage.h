#pragma once

#include <QWidget>

class QLabel;

// Stands in for a settings page of a tool that is not part of Moravel yet:
// the page's icon, its name and a short explanation, centred on the page.
class SettingsPlaceholderPage : public QWidget
{
    Q_OBJECT

public:
    // Texts are already localised.
    SettingsPlaceholderPage(const QString &iconName, const QString &title, const QString &text, QWidget *parent = nullptr);

    QString title() const;
    QString text() const;

private:
    QLabel *m_title = nullptr;
    QLabel *m_text = nullptr;
};
