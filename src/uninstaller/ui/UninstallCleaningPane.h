#pragma once

#include <QWidget>

class ImageButton;
class ProgereeParentView;
class QLabel;

// The uninstaller's cleaning screen: the cleaning list, the removal's
// progress with STOP, later Hide Log.
class UninstallCleaningPane : public QWidget
{
public:
    explicit UninstallCleaningPane(QWidget *parent);

    QWidget *cleanHolder = nullptr;
    QWidget *progressParentView = nullptr;
    ProgereeParentView *progressView = nullptr;
    ImageButton *stopButton = nullptr;
    QWidget *doneView = nullptr;
    ImageButton *hideLogButton = nullptr;
};
