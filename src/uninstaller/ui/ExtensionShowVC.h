#pragma once

#include <QPointer>
#include <QWidget>

#include "uninstaller/AppItem.h"
#include "uninstaller/ui/ExtensionKindList.h"

class DisableScrollView;
class ExtensionDetailFileViewController;
class ExtensionViewController;
class QLabel;

// The extensions screen's results: the six add-on kinds on the left and the
// items pane of the chosen kind on the right, made anew on every change of
// kind. Every change of a check mark goes up to the screen's summary line.
// Main thread only.
class ExtensionShowVC : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kindCount = 6;

    explicit ExtensionShowVC(QWidget *parent = nullptr);
    ~ExtensionShowVC() override;

    // Not owned.
    ExtensionViewController *delegate() const { return m_delegate; }
    void setDelegate(ExtensionViewController *delegate) { m_delegate = delegate; }

    // The kind's texts in the interface language; empty outside 0-5.
    static QString nameWithIndex(qint64 index);
    static QString destWithIndex(qint64 index);
    static QString destWithIndex2(qint64 index);
    // The kind's image; the plug-in image for any index but 0, 1, 2, 3 and 5.
    static QString imageWithIndex(qint64 index);
    // The kind's items in the extensions engine; empty outside 0-5.
    static AppItemList dataWithIndex(qint64 index);

    // Shows the pane of the kind (0-5); other rows are ignored.
    void selectRow(qint64 row);
    // After a removal: the current pane shows what is left.
    void reloadData();
    // From the pane after a check mark changed.
    void updateModueSize();

    // Parts, for tests.
    ExtensionKindList *tableView() const { return m_tableView; }
    QWidget *rightParentView() const { return m_rightParentView; }
    QLabel *itemText() const { return m_itemText; }
    ExtensionDetailFileViewController *detailFileVC() const;
    qint64 currentExName() const { return m_currentExName; }

private:
    void build();

    ExtensionViewController *m_delegate = nullptr;
    ExtensionKindList *m_tableView = nullptr;
    QWidget *m_rightParentView = nullptr;
    QLabel *m_itemText = nullptr;
    QPointer<ExtensionDetailFileViewController> m_detailFileVC;
    qint64 m_currentExName = -1;
};
