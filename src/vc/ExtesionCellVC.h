#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class ExtensionSettingVC;
class ExtensionView;

// One extension chip of an ignore list: the extension on its rounded
// background, as wide as its text plus 30 pt. A click selects or deselects it.
class ExtesionCellVC : public QWidget
{
    Q_OBJECT

public:
    static constexpr int chipHeight = 18;

    explicit ExtesionCellVC(QWidget *parent = nullptr);

    // Not owned; told when the chip is clicked.
    void setDelegate(ExtensionSettingVC *delegate) { m_delegate = delegate; }
    void setData(const QString &str);
    QString str() const { return m_str; }
    bool selected() const { return m_selected; }
    ExtensionView *background() const { return m_background; }
    QLabel *text() const { return m_text; }

    void onSelected();
    // Not selected, black text.
    void resetCell();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showText();

    ExtensionSettingVC *m_delegate = nullptr;
    ExtensionView *m_background = nullptr;
    QLabel *m_text = nullptr;
    QString m_str;
    bool m_selected = false;
};
