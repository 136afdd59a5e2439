#pragma once

#include <QWidget>

class QLabel;

// The strip over the list's buttons that says what is checked, or how many
// applications were found while nothing is.
class UninstallSummaryStrip : public QWidget
{
public:
    explicit UninstallSummaryStrip(QWidget *parent);

    void showSummary(qint64 checkedBytes, qint64 applications);

    QLabel *text = nullptr;
};
