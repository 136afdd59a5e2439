#pragma once

#include <QList>
#include <QWidget>

class AliasProgressRow;
class QLabel;

// The alias scan's pane: broken and valid aliases, each turning until the
// scan ends, and the folder being entered. It follows the engine's
// notifications ("aliasScanModuleFinsh", "aliasPathScanModuleFinsh").
class AliasScanProgressViewController : public QWidget
{
    Q_OBJECT
public:
    explicit AliasScanProgressViewController(QWidget *parent = nullptr);
    ~AliasScanProgressViewController() override;

    // Both rows back to working.
    void updateData();
    void moduleScanFinish();
    void pathScanFinish(const QString &path);

    QList<AliasProgressRow *> rows() const { return m_rows; }
    QLabel *pathLabel() const { return m_pathLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<AliasProgressRow *> m_rows;
    QLabel *m_pathLabel;
};
