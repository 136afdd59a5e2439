#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QWidget>
#include <memory>

class DisableScrollView;
class ImageAnimiView;
class ImageButton;
class ImageView;
class QLabel;
class QVBoxLayout;
class SearchApplications;

// The removal report of the uninstaller, the extensions page and the adware
// removal: while the owner removes, the items being removed with a spinner
// each; afterwards the space saved and the items left for the user to remove
// by hand, each with a reveal button. It removes nothing itself: the owner
// calls startClean, sets datas from its removal's result and calls endClean,
// and hears backFromReomve when the user leaves. Main thread only.
class UninstallerReportViewController : public QWidget
{
    Q_OBJECT
public:
    // An item being removed.
    struct CleaningRow
    {
        QString name;
        QString image;
        // The removed objects (datas) that show the item went; empty: it
        // shows as removed whenever anything was.
        QVariantList tokens;
    };
    // An item the removal left behind.
    struct LeftRow
    {
        QString path;
        QString name;
        qint64 size = 0;
        QString icon;
        // Why the removal left it, when it said (shown as the row's tip).
        QString reason;
    };
    // Where the two lists come from: one engine per mode.
    class Source
    {
    public:
        virtual ~Source() = default;
        virtual QList<CleaningRow> cleanData() const = 0;
        virtual QList<LeftRow> cannotObjs() const = 0;
        // Forgets the left items whose path is gone.
        virtual void updateCannotObj() = 0;
    };
    // The uninstaller's or the extensions page's engine.
    static std::shared_ptr<Source> engineSource(SearchApplications *engine, bool extensions);

    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void backFromReomve() = 0;
    };

    static constexpr int rowHeight = 42;
    // At most four rows show; more, or fewer than the page has room for, scroll.
    static constexpr int listCap = 168;

    explicit UninstallerReportViewController(QWidget *parent = nullptr);

    // Set before the view is first shown; adware wins over extensions.
    bool adware() const { return m_adware; }
    void setAdware(bool adware);
    bool extensions() const { return m_extensions; }
    void setExtensions(bool extensions);
    // The adware tool plugs its scanner in here; the engine modes have theirs.
    void setSource(std::shared_ptr<Source> source) { m_source = std::move(source); }

    // The removal's removed items; each holds a "size" (bytes).
    QVariantList datas() const { return m_datas; }
    void setDatas(const QVariantList &datas) { m_datas = datas; }
    // What the removal counted as gone from the disk; the report shows it
    // rather than the sizes the removed items had when listed.
    void setSavedSize(qint64 bytes) { m_savedSize = bytes; }
    Delegate *delegate() const { return m_delegate; }
    void setDelegate(Delegate *delegate) { m_delegate = delegate; }

    void startClean();
    // `stopped`: a Stop cut the removal short; the report does not call it complete.
    void endClean(bool stopped);
    QList<CleaningRow> cleanData();
    QList<LeftRow> cannotObjs() const;
    // The saved size when one was given, else the bytes over datas.
    qint64 size() const;
    // Forgets left items removed by hand meanwhile and redraws their list.
    void updateCanobj();

    void onTop();
    void onButtom();
    void onFinder(qint64 index);
    void onBack();

    bool isCleaning() const { return m_isCleaning; }
    bool isTop() const { return m_isTop; }

    // Parts, for tests.
    QWidget *cleaningView() const { return m_cleaningView; }
    QWidget *cleandView() const { return m_cleandView; }
    QWidget *noItemView() const { return m_noItemView; }
    QWidget *itemView() const { return m_itemView; }
    QWidget *topView() const { return m_topView; }
    QWidget *bottonView() const { return m_bottonView; }
    QWidget *animiBottomView() const { return m_animiBottomView; }
    QLabel *cleaningText() const { return m_cleaningText; }
    QLabel *reportSizeText() const { return m_reportSizeText; }
    QLabel *reportCountText() const { return m_reportCountText; }
    QLabel *topText() const { return m_topText; }
    QLabel *noItemTitle() const { return m_noItemTitle; }
    QLabel *topNoItem() const { return m_topNoItem; }
    QLabel *noticeText() const { return m_noticeText; }
    ImageView *imageView() const { return m_imageView; }
    DisableScrollView *scrollView2() const { return m_scrollView2; }
    DisableScrollView *scrollView3() const { return m_scrollView3; }
    DisableScrollView *removedScroll() const { return m_removedScroll; }
    // The rows of the cleaning list and of the list of left items.
    QList<QWidget *> cleaningRows() const;
    QList<QWidget *> leftRows() const;
    QList<ImageAnimiView *> spinners() const;
    QList<ImageButton *> revealButtons() const;
    // The names the report lists as removed.
    QStringList removedNames() const;
    ImageButton *topButton() const { return m_topButton; }
    ImageButton *bottomButton() const { return m_bottomButton; }
    ImageButton *backButton() const { return m_backButton; }

private:
    void build();
    void applyMode();
    void reloadCleaning();
    void reloadLeft();
    void reloadRemoved();
    std::shared_ptr<Source> source();
    QString localized(const char *key) const;
    // The words over the items that stayed.
    QString noticeOf(bool stopped) const;

    bool m_adware = false;
    bool m_extensions = false;
    bool m_isCleaning = false;
    bool m_isTop = true;
    bool m_hasCleaningData = false;
    QList<CleaningRow> m_cleaningData;
    QVariantList m_datas;
    qint64 m_savedSize = -1;
    Delegate *m_delegate = nullptr;
    std::shared_ptr<Source> m_source;

    QWidget *m_cleaningView = nullptr;
    ImageView *m_imageView = nullptr;
    QLabel *m_cleaningText = nullptr;
    DisableScrollView *m_scrollView2 = nullptr;
    QWidget *m_cleaningList = nullptr;
    QVBoxLayout *m_cleaningLayout = nullptr;

    QWidget *m_cleandView = nullptr;
    QWidget *m_noItemView = nullptr;
    QLabel *m_noItemTitle = nullptr;
    QLabel *m_noItemSize = nullptr;
    QLabel *m_noItemSize2 = nullptr;
    QWidget *m_itemView = nullptr;
    QLabel *m_reportSizeText = nullptr;
    QLabel *m_reportSize2 = nullptr;
    QLabel *m_reportCountText = nullptr;
    QWidget *m_reportLine1 = nullptr;
    ImageButton *m_topButton = nullptr;
    ImageButton *m_bottomButton = nullptr;
    QWidget *m_topView = nullptr;
    QLabel *m_topText = nullptr;
    QLabel *m_topNoItem = nullptr;
    DisableScrollView *m_removedScroll = nullptr;
    QWidget *m_removedList = nullptr;
    QVBoxLayout *m_removedLayout = nullptr;
    QWidget *m_bottonView = nullptr;
    QLabel *m_bottomTitleText = nullptr;
    QLabel *m_noticeText = nullptr;
    QLabel *m_bottomNoItem = nullptr;
    DisableScrollView *m_scrollView3 = nullptr;
    QWidget *m_leftList = nullptr;
    QVBoxLayout *m_leftLayout = nullptr;
    QWidget *m_animiBottomView = nullptr;
    ImageButton *m_backButton = nullptr;
};
