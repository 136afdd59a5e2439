#pragma once

#include <QWidget>

#include "startup/StartObject.h"

class ImageView;
class QLabel;

// One 42-point row of the switch-off report: icon (tag 103), name, company
// (tag 100) and "Application" or "Server" (tag 101).
class StartupReportRow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 42;

    explicit StartupReportRow(QWidget *parent = nullptr);

    void setItem(const StartObjectPtr &item);
    StartObjectPtr item() const { return m_item; }

    ImageView *iconView() const { return m_icon; }
    QLabel *nameText() const { return m_nameText; }
    QLabel *companyText() const { return m_companyText; }
    QLabel *typeText() const { return m_typeText; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutParts();

    StartObjectPtr m_item;
    ImageView *m_icon;
    QLabel *m_nameText;
    QLabel *m_companyText;
    QLabel *m_typeText;
    QWidget *m_line;
};
