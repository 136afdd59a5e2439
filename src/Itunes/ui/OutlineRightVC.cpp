#include "Itunes/ui/OutlineRightVC.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "Itunes/ItunesScanner.h"
#include "Itunes/ui/iTunesShowVC.h"
#include "platform/UserDefaults.h"
#include "public/CommonFunction.h"
#include "public/SoundPlayer.h"
#include "public/ui/IgnoreQuestion.h"
#include "public/ui/ImageButton.h"
#include "public/ui/NamedImage.h"
#include "public/ui/StyleTable.h"
#include "shell/IgnoreListStore.h"
#include "vc/systemjunk/JunkScreenStyle.h"

namespace {

const QString kTipKey = QStringLiteral("iTunesTipShow");
const QString kIgnoreListKey = QStringLiteral("iTunesIgnoreList");
constexpr int groupHeight = 38;
constexpr int memberHeight = 44;
constexpr int tipHeight = 160;

QString localized(const char *key)
{
    return JunkScreenStyle::localized(key);
}

ImageButton *textButton(QWidget *parent, const QString &title)
{
    auto *button = new ImageButton(parent);
    button->setCursor(Qt::PointingHandCursor);
    StyleTable::apply(button, title, StyleTable::button(ButtonStyle::TitleWithColorTextColor).withColor(JunkScreenStyle::shareColor()));
    button->setFixedSize(button->sizeHint());
    return button;
}

} // namespace

OutlineRightVC::OutlineRightVC(QObject *parent)
    : RightBaseVC(parent)
{ }

OutlineRightVC::~OutlineRightVC()
{
    delete m_root;
}

QWidget *OutlineRightVC::loadView()
{
    if (m_root)
        return m_root;
    m_root = new QWidget;
    JunkScreenStyle::fillBackground(m_root, Qt::white);
    auto *layout = new QVBoxLayout(m_root);
    layout->setContentsMargins(12, 6, 12, 6);
    layout->setSpacing(4);

    auto *header = new QWidget(m_root);
    header->setFixedHeight(29);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    m_allCheckButton = JunkScreenStyle::makeImageButton(header, QStringLiteral("unselect"), QStringLiteral("select-click"));
    m_allCheckButton->setFixedSize(16, 16);
    connect(m_allCheckButton, &QAbstractButton::clicked, this, [this] { onCheckAll(ItunesScanner::checkStatus(data()) != 2); });
    headerLayout->addWidget(m_allCheckButton);
    m_headerText = JunkScreenStyle::makeLabel(header);
    JunkScreenStyle::label(m_headerText, ItunesScanner::moduleName(int(index())), LabelStyle::ShadowsTitle,
        JunkScreenStyle::face(QStringLiteral("Helvetica Neue"), 13), JunkScreenStyle::listTextColor());
    headerLayout->addWidget(m_headerText, 1);
    m_tipButton = JunkScreenStyle::makeImageButton(header, QStringLiteral("helptips-icon"), QString());
    m_tipButton->setFixedSize(18, 18);
    m_tipButton->setToolTip(localized("Help"));
    connect(m_tipButton, &QAbstractButton::clicked, this, [this] { onTip(!tipShown()); });
    headerLayout->addWidget(m_tipButton);
    layout->addWidget(header);

    m_tree = new QTreeWidget(m_root);
    m_tree->setColumnCount(3);
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    m_tree->setItemsExpandable(false);
    m_tree->setFrameShape(QFrame::NoFrame);
    m_tree->setIconSize(QSize(28, 28));
    m_tree->header()->setStretchLastSection(false);
    m_tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_tree->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_tree->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    connect(m_tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *row, int column) {
        if (m_filling || column != 0)
            return;
        if (ScaneOuputObjectPtr item = itemOf(row))
            onCheckItem(item);
    });
    layout->addWidget(m_tree, 1);

    m_noItemText = JunkScreenStyle::makeLabel(m_root);
    JunkScreenStyle::label(m_noItemText, localized("No unneeded item to be removed"), LabelStyle::ShadowsTitleCentre,
        JunkScreenStyle::face(QStringLiteral("Helvetica Neue"), 14), JunkScreenStyle::listSecondaryColor());
    m_noItemText->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_noItemText, 1);

    m_tipPanel = new QWidget(m_root);
    m_tipPanel->setFixedHeight(tipHeight);
    JunkScreenStyle::fillBackground(m_tipPanel, QColor(246, 246, 248));
    auto *tipLayout = new QVBoxLayout(m_tipPanel);
    tipLayout->setContentsMargins(12, 8, 12, 8);
    const int module = int(index());
    auto addText = [&](const QString &text, const QColor &color, qreal size) {
        QLabel *label = JunkScreenStyle::makeLabel(m_tipPanel);
        JunkScreenStyle::label(
            label, text, LabelStyle::ShadowsTitle2, JunkScreenStyle::face(QStringLiteral("Helvetica Neue"), size), color);
        label->setWordWrap(true);
        tipLayout->addWidget(label);
        return label;
    };
    addText(ItunesScanner::moduleName(module), JunkScreenStyle::listTextColor(), 14);
    addText(ItunesScanner::moduleNameDest(module), JunkScreenStyle::listSecondaryColor(), 12);
    auto *notice = new QWidget(m_tipPanel);
    auto *noticeLayout = new QHBoxLayout(notice);
    noticeLayout->setContentsMargins(0, 0, 0, 0);
    auto *warning = JunkScreenStyle::makeLabel(notice);
    warning->setPixmap(
        NamedImage::pixmap(QStringLiteral("introduce-warning-icon")).scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    warning->setFixedSize(16, 16);
    noticeLayout->addWidget(warning, 0, Qt::AlignTop);
    QLabel *advice = JunkScreenStyle::makeLabel(notice);
    JunkScreenStyle::label(advice, ItunesScanner::moduleNameDest2(module), LabelStyle::ShadowsTitle2,
        JunkScreenStyle::face(QStringLiteral("Helvetica Neue"), 12), JunkScreenStyle::listSecondaryColor());
    advice->setWordWrap(true);
    noticeLayout->addWidget(advice, 1);
    tipLayout->addWidget(notice);
    tipLayout->addStretch(1);
    layout->addWidget(m_tipPanel);

    setView(m_root);
    update();
    return m_root;
}

ScaneOuputObjectList OutlineRightVC::data() const
{
    return ItunesScanner::shareInstance()->dataWithModule(int(index()));
}

bool OutlineRightVC::tipShown() const
{
    return !UserDefaults::standard().boolForKey(kTipKey);
}

void OutlineRightVC::onTip(bool show)
{
    UserDefaults::standard().setBool(kTipKey, !show);
    UserDefaults::standard().synchronize();
    layoutTip();
}

void OutlineRightVC::layoutTip()
{
    if (!m_tipPanel)
        return;
    const bool shown = tipShown();
    m_tipPanel->setVisible(shown && !data().isEmpty());
    m_tipButton->setImage(NamedImage::pixmap(shown ? QStringLiteral("helptips-icon-click") : QStringLiteral("helptips-icon")));
}

void OutlineRightVC::update()
{
    if (!m_root)
        return;
    reloadRows();
    layoutTip();
}

void OutlineRightVC::updateWithCheck()
{
    refreshChecks();
}

QTreeWidgetItem *OutlineRightVC::makeRow(const ScaneOuputObjectPtr &item, QTreeWidgetItem *parentRow)
{
    auto *row = parentRow ? new QTreeWidgetItem(parentRow) : new QTreeWidgetItem(m_tree);
    const bool group = item->hasSubObjects();
    row->setText(0, item->name());
    row->setToolTip(0, item->path());
    row->setText(1, CommonFunction::getSizeString(group ? ItunesScanner::allSizeWithObj(item->subObjects()) : item->fileSize()));
    row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    row->setSizeHint(0, QSize(-1, group ? groupHeight : memberHeight));
    QFont font = m_tree->font();
    font.setBold(group);
    row->setFont(0, font);
    decorate(row, item);
    m_rows.append({row, item});
    // Members and flat rows can be ignored; so can an updates folder.
    if (!group || index() == ItunesScanner::Updates) {
        ImageButton *ignore = textButton(m_tree, localized("Ignore"));
        connect(ignore, &QAbstractButton::clicked, this, [this, item] { onAddIgnore(item); });
        m_tree->setItemWidget(row, 2, ignore);
    }
    return row;
}

void OutlineRightVC::decorate(QTreeWidgetItem *row, const ScaneOuputObjectPtr &item) const
{
    Q_UNUSED(row);
    Q_UNUSED(item);
}

void OutlineRightVC::reloadRows()
{
    m_filling = true;
    m_tree->clear();
    m_rows.clear();
    // Larger first, as a fresh pane sorts.
    ScaneOuputObjectList items = data();
    auto sizeOf = [](const ScaneOuputObjectPtr &item) {
        return item->hasSubObjects() ? ItunesScanner::allSizeWithObj(item->subObjects()) : item->fileSize();
    };
    std::stable_sort(items.begin(), items.end(), [&](const auto &a, const auto &b) { return sizeOf(a) > sizeOf(b); });
    for (const ScaneOuputObjectPtr &item : std::as_const(items)) {
        QTreeWidgetItem *row = makeRow(item, nullptr);
        if (item->hasSubObjects() && !isFlat()) {
            for (const ScaneOuputObjectPtr &child : item->subObjects())
                makeRow(child, row);
        }
    }
    m_tree->expandAll();
    m_filling = false;
    refreshChecks();
    const bool empty = items.isEmpty();
    m_tree->setVisible(!empty);
    m_noItemText->setVisible(empty);
    m_allCheckButton->setVisible(!empty);
}

void OutlineRightVC::refreshChecks()
{
    if (!m_tree)
        return;
    m_filling = true;
    for (const auto &[row, item] : std::as_const(m_rows)) {
        Qt::CheckState state = item->isCheck() ? Qt::Checked : Qt::Unchecked;
        if (item->hasSubObjects()) {
            const int status = ItunesScanner::checkStatus(item->subObjects());
            state = status == 2 ? Qt::Checked : status == 1 ? Qt::PartiallyChecked : Qt::Unchecked;
        }
        row->setCheckState(0, state);
    }
    m_filling = false;
    const int status = ItunesScanner::checkStatus(data());
    m_allCheckButton->setImage(NamedImage::pixmap(status == 2 ? QStringLiteral("select")
            : status == 1                                     ? QStringLiteral("select-unselect")
                                                              : QStringLiteral("unselect")));
}

void OutlineRightVC::onCheckItem(const ScaneOuputObjectPtr &item)
{
    if (item->hasSubObjects()) {
        // A partly checked group goes all off, like a fully checked one.
        const bool check = ItunesScanner::checkStatus(item->subObjects()) == 0;
        ItunesScanner::setCheck({item}, check);
        item->setIsCheck(check);
    } else {
        item->setIsCheck(!item->isCheck());
    }
    refreshChecks();
    notifyCheck();
}

void OutlineRightVC::onCheckAll(bool check)
{
    SoundPlayer::player().playLittleButtonSound();
    ItunesScanner::setCheck(data(), check);
    for (const ScaneOuputObjectPtr &item : data())
        item->setIsCheck(check);
    refreshChecks();
    notifyCheck();
}

void OutlineRightVC::notifyCheck()
{
    if (auto *show = qobject_cast<iTunesShowVC *>(delegate()))
        show->updateCheck();
}

void OutlineRightVC::onAddIgnore(const ScaneOuputObjectPtr &item)
{
    IgnoreQuestion::ask(m_root ? m_root->window() : nullptr, this, [this, item] { addIgnore(item); });
}

void OutlineRightVC::addIgnore(const ScaneOuputObjectPtr &item)
{
    IgnoreListStore().addFromResultPane(kIgnoreListKey, item->path());
    ItunesScanner::shareInstance()->ignoreData(item, int(index()));
    update();
    if (auto *show = qobject_cast<iTunesShowVC *>(delegate()))
        show->updateWithIgnore();
}

QTreeWidgetItem *OutlineRightVC::rowOf(const ScaneOuputObjectPtr &item) const
{
    for (const auto &[row, rowItem] : m_rows) {
        if (rowItem == item)
            return row;
    }
    return nullptr;
}

ScaneOuputObjectPtr OutlineRightVC::itemOf(const QTreeWidgetItem *row) const
{
    for (const auto &[rowItem, item] : m_rows) {
        if (rowItem == row)
            return item;
    }
    return {};
}

QList<ImageButton *> OutlineRightVC::ignoreButtons() const
{
    QList<ImageButton *> buttons;
    for (const auto &pair : m_rows) {
        if (auto *button = qobject_cast<ImageButton *>(m_tree->itemWidget(pair.first, 2)))
            buttons.append(button);
    }
    return buttons;
}
