#pragma once

#include <QWidget>

class QLabel;

// The content of the status item's information popover: one line of text.
class InfoViewController : public QWidget
{
    Q_OBJECT
public:
    explicit InfoViewController(QWidget *parent = nullptr);

    void setInfoLabelString(const QString &text);
    QLabel *infoLabel() const { return m_infoLabel; }

private:
    QLabel *m_infoLabel = nullptr;
};
