#pragma once

#include <QFuture>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <array>
#include <memory>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QPropertyAnimation;
class QRadioButton;
class QSlider;
class QStackedLayout;
class ImageButton;
class KeepLanguageList;
class LanuageSheet;
class ScanSettingViewController;
class SettingsRowList;
class SettingsTabButton;
class SettingsWindowDelegate;
class WhiteList;

// The settings window: a dark title bar with seven tabs over one page at a
// time, the window taking each page's height with its top edge kept. It owns
// the general page (sound, kept app localisations, the helper and Trash
// switches, the duplicate minimum size); the scanning and ignore-list pages
// are controllers of their own, and the pages of later tools stand in with a
// notice. Every opening builds a fresh window. Main thread only.
class SettingsWindowController : public QWidget
{
    Q_OBJECT

public:
    enum Page { General, Cookies, Restore, Scanning, Sweep, Ignore, OneScan, PageCount };

    static constexpr int titleBarHeight = 78;
    static constexpr int windowWidth = 640;
    static int pageHeight(Page page);

    explicit SettingsWindowController(SettingsWindowDelegate *delegate = nullptr, QWidget *parent = nullptr);
    ~SettingsWindowController() override;

    // Open on the startup-restore page.
    void setRestore(bool restore) { m_restore = restore; }
    bool restore() const { return m_restore; }

    // Tabs.
    void onGeneral();
    void onCookie();
    void onRestore();
    void onScanning();
    void onSweep();
    void onIgnore();
    void onOneScan();
    void gotoRestore();
    Page currentPage() const { return m_current; }
    QWidget *currentView() const { return m_pages[m_current]; }
    QWidget *pageView(Page page) const { return m_pages[page]; }
    bool isAnimating() const { return m_animi; }
    SettingsTabButton *tabButton(Page page) const { return m_tabs[page]; }
    // The controllers made so far (nullptr before their page was shown).
    ScanSettingViewController *scanSettingVC() const { return m_scanSettingVC; }
    WhiteList *whiteListVC() const { return m_whiteListVC; }

    // General page.
    void onPlaySound();
    void onAssistant();
    void onMemoryAss();
    void onSettingDemo();
    void onUninstall();
    void onDuplicateAuto();
    void onDuplicateManually();
    void onDuplicateSize();
    void onAddBUtton();
    void onReduceSize();
    void setSliderEnable(bool enable);
    float tmpSize() const { return m_tmpSize; }
    // Kept app localisations.
    void onAdd();
    void onReduce();
    void onOK();
    void onCancel();

    // The general page's controls, for the window's owner and tests.
    QCheckBox *soundButton() const { return m_soundButton; }
    QCheckBox *barButton() const { return m_barButton; }
    QCheckBox *loginButton() const { return m_onCheck; }
    QCheckBox *uninstallDemoButton() const { return m_uninstallDemoButton; }
    QCheckBox *uninstallButton() const { return m_uninstallButton; }
    QRadioButton *duplicateAutoButton() const { return m_duplicateAutoButton; }
    QRadioButton *duplicateManullyButton() const { return m_duplicateManullyButton; }
    QSlider *duoplicateSlider() const { return m_slider; }
    QAbstractButton *sizeAddButton() const;
    QAbstractButton *sizeReduceButton() const;
    QLabel *duplicateSize() const { return m_duplicateSize; }
    SettingsRowList *languageTable() const { return m_languageTable; }
    QAbstractButton *languageAddButton() const;
    QAbstractButton *reduceButton() const;
    LanuageSheet *sheet() const { return m_sheet; }

    // Slider positions are stored in hundredths.
    static constexpr int sliderScale = 100;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildTitleBar();
    QWidget *buildGeneralPage();
    QWidget *buildLanguageSection(QWidget *page);
    QWidget *buildDuplicateSection(QWidget *page);
    void switchTo(Page page, bool fromRestoreRequest = false);
    QWidget *makePageController(Page page);
    void resizeKeepingTop(int height, bool animated, std::function<void()> done);
    void showPage(Page page);
    void reloadLanguageTable();
    void showSize();
    void storeSize();
    void didFileSelect();

    SettingsWindowDelegate *m_delegate = nullptr;
    std::unique_ptr<KeepLanguageList> m_keepLanguages;
    Page m_current = General;
    bool m_animi = false;
    bool m_restore = false;
    float m_tmpSize = 100.0f;
    QFuture<void> m_cookieLoad;
    QStringList m_allCookie;

    QWidget *m_titleBar = nullptr;
    QLabel *m_titleText = nullptr;
    QAbstractButton *m_closeButton = nullptr;
    std::array<SettingsTabButton *, PageCount> m_tabs{};
    QWidget *m_pageHost = nullptr;
    QStackedLayout *m_stack = nullptr;
    std::array<QWidget *, PageCount> m_pages{};
    std::array<QWidget *, PageCount> m_controllers{};
    ScanSettingViewController *m_scanSettingVC = nullptr;
    WhiteList *m_whiteListVC = nullptr;
    QPointer<QPropertyAnimation> m_animation;

    QCheckBox *m_soundButton = nullptr;
    SettingsRowList *m_languageTable = nullptr;
    QStringList m_languageCodes;
    ImageButton *m_addLanguage = nullptr;
    ImageButton *m_reduceButton = nullptr;
    LanuageSheet *m_sheet = nullptr;
    QCheckBox *m_barButton = nullptr;
    QCheckBox *m_onCheck = nullptr;
    QCheckBox *m_uninstallDemoButton = nullptr;
    QCheckBox *m_uninstallButton = nullptr;
    QRadioButton *m_duplicateAutoButton = nullptr;
    QRadioButton *m_duplicateManullyButton = nullptr;
    QSlider *m_slider = nullptr;
    ImageButton *m_sizeAddButton = nullptr;
    ImageButton *m_sizeReduceButton = nullptr;
    QLabel *m_duplicateSize = nullptr;
    QList<QLabel *> m_scaleLabels;
    bool m_shown = false;
};
