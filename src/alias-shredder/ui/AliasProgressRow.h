#pragma once

#include <QWidget>

class ImageAnimiView;
class ImageView;
class QLabel;

// A row of the alias tool's progress panes: the category's icon and title,
// a spinner while the work runs and a tick once it ended.
class AliasProgressRow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 44;

    // Category 0 is the broken aliases, 1 the valid ones.
    explicit AliasProgressRow(int category, QWidget *parent = nullptr);

    void setWorking(bool working);
    bool isWorking() const { return m_working; }

    static QString title(int category);
    static QString imageName(int category);

    QLabel *titleText() const { return m_title; }
    // Tags 100 and 101.
    ImageAnimiView *spinner() const { return m_spinner; }
    ImageView *doneMark() const { return m_done; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    bool m_working = true;
    ImageView *m_icon;
    QLabel *m_title;
    ImageAnimiView *m_spinner;
    ImageView *m_done;
    QWidget *m_line;
};
