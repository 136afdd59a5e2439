#pragma once

#include <QWidget>

class ImageAnimiView;
class ImageButton;
class QLabel;

// One result row of the one-click page: the tool's icon and name, what it
// found, and its Detail button, or a spinner while the clean runs.
class OneScanResultRow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int rowHeight = 40;

    explicit OneScanResultRow(int row, QWidget *parent = nullptr);

    int row() const { return m_row; }
    int module() const { return m_module; }
    void setData(int module, const QString &icon, const QString &name, const QString &sizeText, bool cleaning);

    QLabel *nameLabel() const { return m_name; }
    QLabel *sizeLabel() const { return m_size; }
    ImageButton *detailButton() const { return m_detail; }
    ImageAnimiView *spinner() const { return m_spinner; }

signals:
    void detailClicked(int row);

private:
    int m_row;
    int m_module = -1;
    QLabel *m_icon;
    QLabel *m_name;
    QLabel *m_size;
    ImageButton *m_detail;
    ImageAnimiView *m_spinner;
};
