#pragma once

#include <QList>
#include <QWidget>

class ImageButton;
class QLineEdit;
class TrackingButton;

// The bar over the application list: home, the four kinds (applications,
// widgets, plug-ins, preference panes) and the search field with its clear
// button. The page connects them.
class AppKindBar : public QWidget
{
public:
    explicit AppKindBar(QWidget *parent);

    ImageButton *backHomeButton = nullptr;
    QList<TrackingButton *> typeButtons;
    QLineEdit *searchTextFeild = nullptr;
    ImageButton *searchCleanButton = nullptr;
};
