#pragma once

#include <QList>
#include <QWidget>

class AliasProgressRow;
class QLabel;

// The alias clean's pane: both categories turning while the clean runs, then
// how much was removed and how much is still listed. It hears the engine's
// "aliasCleanModuleFinsh".
class AliasCleanProgressViewController : public QWidget
{
    Q_OBJECT
public:
    explicit AliasCleanProgressViewController(QWidget *parent = nullptr);
    ~AliasCleanProgressViewController() override;

    void startClean();
    void endClean(qint64 bytes);
    void updateData();
    void moduleScanFinish();

    QList<AliasProgressRow *> rows() const { return m_rows; }
    QLabel *cleanSizeText() const { return m_cleanSizeText; }
    QLabel *manuSIzeText() const { return m_manuSIzeText; }
    QLabel *waitText() const { return m_waitText; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<AliasProgressRow *> m_rows;
    QLabel *m_cleanSizeText;
    QLabel *m_manuSIzeText;
    QLabel *m_waitText;
};
