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

    // Paths a Finder service handed over; kept for the tool that replaces this.
    void addFiles(const QStringList &paths) override { m_receivedPaths += paths; }
    void uninstallAppWithOut(const QStringList &paths) override { m_receivedPaths += paths; }
    QStringList receivedPaths() const { return m_receivedPaths; }

protected:
    QWidget *loadView() override;

private:
    QString m_nameKey;
    QStringList m_receivedPaths;
    QString m_iconName;
};
