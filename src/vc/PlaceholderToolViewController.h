#pragma once

#include "vc/ToolBaseViewController.h"

// Stands in for a tool whose screen is not part of Moravel yet: it follows the
// tool-screen contract and says, in the tool area, that the tool is not
// available yet.
class PlaceholderToolViewController : public ToolBaseViewController
{
    Q_OBJECT

public:
    // nameKey: the tool's English name; iconName: its list icon.
    PlaceholderToolViewController(const QString &nameKey, const QString &iconName, QObject *parent = nullptr);

    QString nameKey() const { return m_nameKey; }

protected:
    QWidget *loadView() override;

private:
    QString m_nameKey;
    QString m_iconName;
};
