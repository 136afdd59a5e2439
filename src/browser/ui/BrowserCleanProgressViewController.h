#pragma once

#include <QList>
#include <QWidget>

#include "public/ScanModuleData.h"

class QLabel;
class QListWidget;

// A list of the seventeen privacy modules, each with a waiting mark that
// turns into a done mark when the engine reports the module cleaned
// ("broswerCleanModuleFinish" with its data key). The privacy screen keeps
// the shared cleaning screen in front; this list is there for a host that
// wants the modules one by one. Main thread only.
class BrowserCleanProgressViewController : public QWidget
{
    Q_OBJECT
public:
    explicit BrowserCleanProgressViewController(QWidget *parent = nullptr);
    ~BrowserCleanProgressViewController() override;

    QList<ScanModuleDataPtr> datas() const { return m_datas; }
    // Every row waiting again.
    void updateData();
    void moduleCleanFinish(const QString &key);

    QListWidget *tableView() const { return m_tableView; }
    // The row's marks, for tests: waiting, done, separator.
    bool rowWaiting(int row) const;
    bool rowHasSeparator(int row) const;

private:
    void reloadData();

    QList<ScanModuleDataPtr> m_datas;
    QListWidget *m_tableView;
    QLabel *m_reportResult;
};
