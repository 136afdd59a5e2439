#pragma once

#include <QWidget>

class ImageView;
class QLabel;
class WaitImageAnimiView;

// The one-row progress list of a virus scan or removal: the scan type's
// image and name with a spinner while the work runs and a done mark after,
// and a line of text under it. The two panes differ in what they follow and
// what their line says. Main thread only.
class VirusProgressViewController : public QWidget
{
    Q_OBJECT
public:
    explicit VirusProgressViewController(QWidget *parent = nullptr);
    ~VirusProgressViewController() override;

    static int numberOfRows() { return 1; }

    bool finish() const { return m_finish; }
    qint64 type() const { return m_type; }
    void setType(qint64 type);
    // A new run: back to the running state.
    virtual void updateData();

    QWidget *lineView() const { return m_lineView; }
    WaitImageAnimiView *spinner() const { return m_spinner; }
    ImageView *doneMark() const { return m_doneMark; }
    QLabel *rowName() const { return m_name; }

protected:
    void setFinish(bool finish);
    void reloadRow();
    // The pane's own line, 100 points below its top.
    QLabel *line() const { return m_line; }

private:
    bool m_finish = false;
    qint64 m_type = 0;
    ImageView *m_image = nullptr;
    QLabel *m_name = nullptr;
    WaitImageAnimiView *m_spinner = nullptr;
    ImageView *m_doneMark = nullptr;
    QWidget *m_lineView = nullptr;
    QLabel *m_line = nullptr;
};
