#pragma once

#include <QStringList>
#include <QWidget>

#include "shell/IgnoreListCatalog.h"

class QCheckBox;
class QLabel;
class QPushButton;
class ImageButton;
class ExtensionSettingVC;
class IgnoreListStore;
class SettingsRowList;

// The editor of one ignore list on the settings page: its paths with add,
// remove and reset, for the Uninstaller the system-applications switch, and
// for three lists the extension chips. It reloads when something else adds to
// its list ("<list>Update"). Every change is written to the defaults at once.
class IgnoreListVC : public QWidget
{
    Q_OBJECT

public:
    // Page row 0-6 of IgnoreListCatalog.
    explicit IgnoreListVC(int row, QWidget *parent = nullptr);
    ~IgnoreListVC() override;

    int row() const { return m_row; }
    QString saveKey() const { return m_config.saveKey; }
    QString extensionKey() const { return m_config.extensionKey; }
    QString notName() const { return m_config.notName; }
    bool noAdd() const { return m_config.noAdd; }

    void reload();
    void updateUI();

    void onAddFiles();
    void onRemoveFile();
    void onAddExtension();
    void onRemoveExtension();
    void onSystemApp();
    // The list's "Reset" and "Reset All", each asking first unless told not to.
    void onResetAddFile();
    void onAllReset();
    void reset();
    void resetAll();
    // The chip editor: a chip is (or no longer is) selected.
    void selectCell(bool selected);

    QStringList datas() const { return m_datas; }
    QStringList extension() const { return m_extension; }
    SettingsRowList *topTable() const { return m_topTable; }
    ImageButton *addButton() const { return m_addButton; }
    ImageButton *topdelButton() const { return m_topdelButton; }
    QPushButton *addFileReset() const { return m_addFileReset; }
    QCheckBox *systemAppCheck() const { return m_systemAppCheck; }
    QWidget *bottomView() const { return m_bottomView; }
    ExtensionSettingVC *settingVC() const { return m_settingVC; }
    ImageButton *extensionAddButton() const { return m_extensionAddButton; }
    ImageButton *extensionReButton() const { return m_extensionReButton; }
    QPushButton *extensionReset() const { return m_extensionReset; }
    QPushButton *resetButton() const { return m_resetButton; }

private:
    void askToReset(const QString &hiddenKey, const QString &message, const QString &information, void (IgnoreListVC::*action)());
    void redrawRows();

    int m_row = 0;
    IgnoreListCatalog::Row m_config;
    std::unique_ptr<IgnoreListStore> m_store;
    QStringList m_datas;
    QStringList m_extension;
    int m_selectedBefore = -1;

    QWidget *m_topView = nullptr;
    QLabel *m_addFileLabel = nullptr;
    SettingsRowList *m_topTable = nullptr;
    ImageButton *m_addButton = nullptr;
    ImageButton *m_topdelButton = nullptr;
    QPushButton *m_addFileReset = nullptr;
    QCheckBox *m_systemAppCheck = nullptr;
    QWidget *m_bottomView = nullptr;
    QLabel *m_extensionLabel = nullptr;
    ExtensionSettingVC *m_settingVC = nullptr;
    ImageButton *m_extensionAddButton = nullptr;
    ImageButton *m_extensionReButton = nullptr;
    QPushButton *m_extensionReset = nullptr;
    QPushButton *m_resetButton = nullptr;
};
