#pragma once

#include <QWidget>

class ImageButton;
class ProgereeParentView;
class QLabel;

// The uninstaller's result pane: its title, the summary, the removal report
// and the bar with Show Log and Continue.
class UninstallResultPane : public QWidget
{
public:
    explicit UninstallResultPane(QWidget *parent);

    // The title and summary once a removal ended: `removed` items and `bytes`
    // went, `left` could not be removed; `stopped`: a Stop cut it short.
    void showComplete(qsizetype removed, qint64 bytes, qsizetype left, bool stopped);

    QLabel *unintsallText = nullptr;
    QLabel *cleanDetail4 = nullptr;
    QWidget *cleanListParentView = nullptr;
    QWidget *showLogView = nullptr;
    ImageButton *showLogButton = nullptr;
    ImageButton *doneButton = nullptr;
};
