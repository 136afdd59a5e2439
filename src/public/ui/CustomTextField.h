#pragma once

#include <QLineEdit>

class QTimer;

// A text field whose insertion point is grey 165 while it has the focus.
class CustomTextField : public QLineEdit
{
    Q_OBJECT
public:
    explicit CustomTextField(QWidget *parent = nullptr);

    QColor insertionPointColor() const { return m_caretColour; }
    bool caretShown() const { return m_caretShown; }

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_caretColour;
    bool m_caretShown = false;
    QTimer *m_blink = nullptr;
};
