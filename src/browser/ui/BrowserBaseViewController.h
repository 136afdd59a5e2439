#pragma once

#include <QStringList>
#include <QWidget>

class BrowserDetailViewController;

// The right-hand list of the privacy results: the group it shows, the key
// its sort reaches into the engine with, the group's description, and the
// hovered row. The operations do nothing here; the item list fills them in.
class BrowserBaseViewController : public QWidget
{
    Q_OBJECT
public:
    explicit BrowserBaseViewController(QWidget *parent = nullptr);

    QString key() const { return m_key; }
    void setKey(const QString &key) { m_key = key; }
    QString module() const { return m_module; }
    void setModule(const QString &module) { m_module = module; }
    QString dest() const { return m_dest; }
    void setDest(const QString &dest) { m_dest = dest; }
    // Not owned.
    BrowserDetailViewController *delegate() const { return m_delegate; }
    void setDelegate(BrowserDetailViewController *delegate) { m_delegate = delegate; }
    qint64 currentRow() const { return m_currentRow; }
    void setCurrentRow(qint64 row) { m_currentRow = row; }

    virtual void enter() { }
    virtual void update() { }
    virtual void updateWithCheck() { }
    virtual void resetUI() { }
    virtual void setScrollViewHidden(bool hidden) { Q_UNUSED(hidden); }

    // The engine data keys that make up the list's group; none for
    // "Malicious Cookie" and unknown names.
    QStringList allBrowserKeys() const { return allBrowserKeys(m_module); }
    static QStringList allBrowserKeys(const QString &group);
    // One browser's data key of a group (0 Safari, 1 Chrome, 2 Firefox).
    static QString key(const QString &group, int browser);

private:
    QString m_key;
    QString m_module;
    QString m_dest;
    BrowserDetailViewController *m_delegate = nullptr;
    qint64 m_currentRow = -1;
};
