#pragma once

#include <QtGlobal>
#include <functional>

class QWidget;

// The question before an uninstall deletes what is chosen: how many items,
// and that it cannot be undone when they skip the Trash. Not asked once the
// user chose not to see it again.
class UninstallConfirmation
{
public:
    // Asks over `window` as a sheet; `confirmed` runs on yes (at once when not asked).
    static void ask(QWidget *window, qint64 rows, bool immediate, std::function<void()> confirmed);
};
