#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

// A centred notice for a part of Moravel that is not available yet: the
// part's icon on a round tile, its name and a short explanation.
class PlaceholderNotice : public QWidget
{
    Q_OBJECT

public:
    // Texts are already localised.
    PlaceholderNotice(const QString &iconName, const QString &title, const QString &text, QWidget *parent = nullptr);

    QString title() const;
    QString text() const;
    // Adds a widget (a button) under the text.
    void addAction(QWidget *action);

private:
    QLabel *m_tile = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_text = nullptr;
    QVBoxLayout *m_column = nullptr;
};
