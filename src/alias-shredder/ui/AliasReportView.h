#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class ReportView;

// The alias tool's report after a clean: what is still checked (the entries
// the clean could not remove) by category with its pie, or, when nothing is
// left, how much was removed.
class AliasReportView : public QWidget
{
    Q_OBJECT
public:
    explicit AliasReportView(QWidget *parent = nullptr);

    // Fills the page from the engine's checked counts; true when entries remain.
    bool reportScanResult(qint64 cleanSize);
    // The pie's shares in the order broken, valid: only shares above 0, the
    // smallest drawn 1/180.
    static QList<float> pieShares(qint64 broken, qint64 valid);

    ReportView *pie() const { return m_reportView; }
    QList<QWidget *> rows() const { return m_rows; }
    QWidget *okView() const { return m_okView; }
    QWidget *infoView() const { return m_infoView; }
    QLabel *okText() const { return m_okText; }
    QLabel *sizeText() const { return m_sizeText; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutParts();

    QList<QWidget *> m_rows;
    ReportView *m_reportView;
    QWidget *m_infoView;
    QLabel *m_titleText;
    QLabel *m_sizeText;
    QWidget *m_okView;
    QLabel *m_okTitle;
    QLabel *m_okText;
};
