#pragma once

#include <QWidget>

class ImageAnimiView;
class ImageView;
class QLabel;

// A row of the clean table: the category's icon and name, and a spinner that
// turns while the clean runs.
class CleanModuleRow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 30;

    explicit CleanModuleRow(QWidget *parent = nullptr);

    void setModule(int module, bool cleaning);

    int module() const { return m_module; }
    ImageView *icon() const { return m_icon; }
    QLabel *nameText() const { return m_nameText; }
    // Tag 100.
    ImageAnimiView *spinner() const { return m_spinner; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int m_module = 0;
    ImageView *m_icon;
    QLabel *m_nameText;
    ImageAnimiView *m_spinner;
};
