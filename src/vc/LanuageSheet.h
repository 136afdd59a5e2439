#pragma once

#include <QDialog>
#include <QMap>
#include <QString>

class QPushButton;
class ObjectButton;
class SettingsRowList;
class KeepLanguageList;
class SettingsWindowDelegate;

// The sheet of check boxes over every language the system knows, from which
// the general settings page adds app localisations to keep. English and the
// system language cannot be unchecked. Its state is built afresh each time it
// begins, so Cancel forgets the boxes clicked.
class LanuageSheet : public QDialog
{
    Q_OBJECT

public:
    LanuageSheet(KeepLanguageList &list, QWidget *parent = nullptr);

    // Not owned; told to take the Tools menu items away while the sheet is up.
    void setAppDelegate(SettingsWindowDelegate *delegate) { m_delegate = delegate; }

    void beginOnWindow(QWidget *window);
    void end();
    // Keeps the checked codes; returns them.
    QStringList saveData();

    QMap<QString, bool> boolDic() const { return m_boolDic; }
    SettingsRowList *tableView() const { return m_table; }
    // The check box of a language's row, nullptr when it has none.
    ObjectButton *checkBox(const QString &code) const;
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

signals:
    void okClicked();
    void cancelClicked();

private:
    void reload();
    void onCheck(const QString &code, bool checked);

    KeepLanguageList &m_list;
    SettingsWindowDelegate *m_delegate = nullptr;
    QMap<QString, bool> m_boolDic;
    SettingsRowList *m_table = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QMap<QString, ObjectButton *> m_boxes;
    bool m_begun = false;
};
