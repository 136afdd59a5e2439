/*
 * Shows a clean in two halves of one widget: a list of categories with spinners while it runs, and
 * the result with the size cleaned afterwards. view() builds both halves, and startClean() and
 * endClean() switch between them by hiding one and showing the other. The category list is taken
 * from the engine at the start and reused at the end. The remaining size is read from the engine
 * inside endClean(), so that call belongs after the engine's results are up to date.
 */
#include "Itunes/ui/iTunesCleanProgressViewController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "Itunes/ItunesScanner.h"
#include "public/CommonFunction.h"
#include "public/StringAddition.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ImageView.h"
#include "public/ui/WaitImageAnimiView.h"
#include "toolscreen/ToolScreenStyle.h"

namespace {

QString localized(const char *key)
{
    return ToolScreenStyle::localized(key);
}

QFont face(const char *name, qreal size)
{
    return ToolScreenStyle::face(QString::fromLatin1(name), size);
}

} // namespace

iTunesCleanProgressViewController::iTunesCleanProgressViewController(QObject *parent)
    : QObject(parent)
{ }

iTunesCleanProgressViewController::~iTunesCleanProgressViewController()
{
    // The QPointer turns null when a parent widget destroys the view first, so the view is not
    // deleted twice.
    delete m_view;
}

QWidget *iTunesCleanProgressViewController::view()
{
    if (m_view)
        return m_view;
    m_view = new QWidget;
    auto *layout = new QVBoxLayout(m_view);
    layout->setContentsMargins(30, 10, 30, 10);

    auto *head = new QHBoxLayout;
    auto *image = new ImageView(m_view);
    image->setImageNamed(QStringLiteral("itunesclean-icon"));
    image->setFixedSize(64, 64);
    head->addWidget(image);

    m_cleaningView = new QWidget(m_view);
    auto *cleaningLayout = new QVBoxLayout(m_cleaningView);
    cleaningLayout->setContentsMargins(0, 0, 0, 0);
    m_cleaningText = ToolScreenStyle::makeLabel(m_cleaningView);
    // Japanese gets a larger and thinner face for this title; the other languages share one.
    const bool ja = CommonFunction::isJa();
    ToolScreenStyle::label(m_cleaningText, localized("Cleaning iTunes junk files..."), LabelStyle::KernString,
        ja ? face("Helvetica Neue UltraLight", 24) : face("Helvetica Neue Light", 22), ToolScreenStyle::titleColor());
    cleaningLayout->addWidget(m_cleaningText);
    m_rowsView = new QWidget(m_cleaningView);
    // The widget owns this layout, and reloadRows() reaches it again through layout().
    new QVBoxLayout(m_rowsView);
    m_rowsView->layout()->setContentsMargins(0, 4, 0, 0);
    cleaningLayout->addWidget(m_rowsView);
    head->addWidget(m_cleaningView, 1);

    m_cleanedView = new QWidget(m_view);
    auto *cleanedLayout = new QVBoxLayout(m_cleanedView);
    cleanedLayout->setContentsMargins(0, 0, 0, 0);
    m_titleText = ToolScreenStyle::makeLabel(m_cleanedView);
    cleanedLayout->addWidget(m_titleText);
    auto *sizeRow = new QHBoxLayout;
    m_cleanSizeText = ToolScreenStyle::makeLabel(m_cleanedView);
    m_cleanSizeText2 = ToolScreenStyle::makeLabel(m_cleanedView);
    sizeRow->addWidget(m_cleanSizeText);
    sizeRow->addWidget(m_cleanSizeText2);
    sizeRow->addStretch(1);
    cleanedLayout->addLayout(sizeRow);
    m_manuSIzeText = ToolScreenStyle::makeLabel(m_cleanedView);
    cleanedLayout->addWidget(m_manuSIzeText);
    m_detailButton = ToolScreenStyle::makeSecondaryButton(m_cleanedView);
    ToolScreenStyle::secondaryTitle(
        m_detailButton, localized("Detail"), ButtonStyle::ShadowsTitleWithCentre, face("Helvetica Neue Thin", 13));
    // The handler is looked up at the click, so it can be set before or after the view is built.
    // With none set, a click does nothing.
    connect(m_detailButton, &QAbstractButton::clicked, this, [this] {
        if (m_detail)
            m_detail();
    });
    cleanedLayout->addWidget(m_detailButton);
    head->addWidget(m_cleanedView, 1);
    layout->addLayout(head);
    layout->addStretch(1);
    // Both halves sit side by side in the same row with equal stretch, so one of them has to be
    // hidden.
    m_cleanedView->hide();
    return m_view;
}

void iTunesCleanProgressViewController::reloadRows()
{
    // Direct children only: deleting a row takes its icon, label and spinner along. A recursive
    // search would list those as well, and they would be deleted twice.
    qDeleteAll(m_rowsView->findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
    // These lists hold plain pointers into the rows just deleted, so they are emptied before new
    // ones go in.
    m_spinners.clear();
    m_names.clear();
    for (int module : std::as_const(m_datas)) {
        auto *row = new QWidget(m_rowsView);
        row->setFixedHeight(30);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        auto *icon = new ImageView(row);
        icon->setImageNamed(ItunesScanner::moduleImage(module));
        icon->setFixedSize(24, 24);
        rowLayout->addWidget(icon);
        QLabel *name = ToolScreenStyle::makeLabel(row);
        ToolScreenStyle::label(
            name, ItunesScanner::moduleName(module), LabelStyle::ShadowsTitle2, face("Helvetica Neue", 13), ToolScreenStyle::textColor());
        rowLayout->addWidget(name, 1);
        auto *spinner = new WaitImageAnimiView(row);
        spinner->setFixedSize(16, 16);
        // The flag has to be set before the rows are built: startClean() sets it and gets running
        // spinners, endClean() clears it and gets stopped ones.
        if (m_isCleaning)
            spinner->startAnimi(0);
        else
            spinner->stopAnimi();
        rowLayout->addWidget(spinner);
        m_rowsView->layout()->addWidget(row);
        m_spinners.append(spinner);
        m_names.append(name);
    }
}

void iTunesCleanProgressViewController::startClean()
{
    // Called for its side effect: the widgets used below may not exist yet.
    view();
    m_isCleaning = true;
    // A copy taken now, which endClean() uses to build the same rows again even if the engine's
    // types change meanwhile.
    m_datas = ItunesScanner::shareInstance()->cleanTypes();
    m_cleaningView->show();
    m_cleanedView->hide();
    // Removes the texts of an earlier clean; endClean() fills these labels again.
    m_titleText->clear();
    m_manuSIzeText->clear();
    m_cleanSizeText->clear();
    m_cleanSizeText2->clear();
    reloadRows();
}

void iTunesCleanProgressViewController::endClean(qint64 cleaned, bool stopped)
{
    view();
    m_isCleaning = false;
    // Builds the rows again with stopped spinners before they are hidden, so spinners() and
    // rowNames() still match datas().
    reloadRows();
    m_cleaningView->hide();
    m_cleanedView->show();
    // A stopped clean changes the title alone; the sizes below are shown either way.
    ToolScreenStyle::label(m_titleText, localized(stopped ? "Clean Stopped" : "Clean Complete"), LabelStyle::KernString,
        face("Helvetica Neue UltraLight", 24), ToolScreenStyle::titleColor());
    ToolScreenStyle::label(m_cleanSizeText, CommonFunction::getSizeString(cleaned), LabelStyle::KernString,
        face("Helvetica Neue UltraLight", 28), QColor(65, 154, 244));
    ToolScreenStyle::label(m_cleanSizeText2, localized("   files cleaned"), LabelStyle::KernString, face("Helvetica Neue UltraLight", 14),
        QColor(132, 135, 138));
    // The row has room for both; keep them from being squeezed by the wrapped line below.
    for (QLabel *label : {m_cleanSizeText, m_cleanSizeText2})
        label->setMinimumWidth(label->sizeHint().width());
    // What the engine still lists after the clean, failed items included.
    const QString left = CommonFunction::getSizeString(ItunesScanner::shareInstance()->size());
    // The size takes the place of %@, so a translation can put it where its grammar needs it. The
    // line is also set when nothing is left.
    ToolScreenStyle::label(m_manuSIzeText,
        StringAddition::stringWithFormat(localized("There are %@ itunes junk files needs to deeply clean by manual"), {left}),
        LabelStyle::ShadowsTitle2, face("Helvetica Neue", 13), ToolScreenStyle::textColor());
}
