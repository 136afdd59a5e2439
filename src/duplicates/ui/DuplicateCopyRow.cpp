/*
 * One copy's row as a widget, in a plain look or a hover look with two buttons. setCopy stores the
 * copy and its row number and fills the parts, setButtonsVisible switches the look, and both end
 * in layoutParts, which also runs on each resize and shortens the texts to the space left. Clicks
 * and mouse moves are passed on as signals carrying the row itself; the copy's own check state is
 * read here but not written.
 */
#include "duplicates/ui/DuplicateCopyRow.h"

#include <QFileInfo>
#include <QLabel>

#include "public/FileManagerAddation.h"
#include "public/ui/IndexButton.h"
#include "public/ui/NamedImage.h"
#include "toolscreen/ToolScreenStyle.h"

DuplicateCopyRow::DuplicateCopyRow(QWidget *parent)
    : QWidget(parent)
    , m_checkBox(new IndexButton(this))
    , m_nameText(ToolScreenStyle::makeLabel(this))
    , m_pathText(ToolScreenStyle::makeLabel(this))
    , m_pathHolder(new QWidget(this))
    , m_finderButton(ToolScreenStyle::makeRowButton(this, QStringLiteral("list-finder"), QStringLiteral("list-finder-click"), 102))
    , m_ignoreButton(ToolScreenStyle::makeRowButton(this, QStringLiteral("list-ignore"), QStringLiteral("list-ignore-click"), 103))
{
    setFixedHeight(rowHeight);
    m_pathHolder->setObjectName(QStringLiteral("pathHolder"));
    setMouseTracking(true);
    m_checkBox->setCursor(Qt::PointingHandCursor);
    m_checkBox->setAlternateImage(NamedImage::pixmap(QStringLiteral("select-click")));
    m_checkBox->setFixedSize(18, 18);
    m_nameText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pathText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The row flips its own state before it emits, so a receiver calling isChecked gets the new
    // value. Writing it to the copy is left to the receiver.
    connect(m_checkBox, &QAbstractButton::clicked, this, [this] {
        setChecked(!m_checked);
        emit checkClicked(this);
    });
    connect(m_finderButton, &QAbstractButton::clicked, this, [this] { emit finderClicked(this); });
    connect(m_ignoreButton, &QAbstractButton::clicked, this, [this] { emit ignoreClicked(this); });
    // This also runs layoutParts, which touches the labels, the holder and the buttons, so it has
    // to come after they are created.
    setButtonsVisible(false);
}

QString DuplicateCopyRow::shownPath(const QString &path)
{
    const QString home = FileManagerAddation::homePath();
    // The slash is part of the test, so with a home of "/home/ann" the path "/home/anna/x" is left
    // whole. "/home/ann/Docs/x" becomes "/Docs/x", keeping its leading slash.
    if (!home.isEmpty() && path.startsWith(home + QLatin1Char('/')))
        return path.mid(home.size());
    return path;
}

void DuplicateCopyRow::setCopy(const DupFileInfoPtr &copy, int row)
{
    m_copy = copy;
    m_row = row;
    m_checkBox->setIndex(row);
    m_finderButton->setIndex(row);
    m_ignoreButton->setIndex(row);
    // With no copy the indexes are still updated, but the texts and the check image stay as they
    // were.
    if (!copy)
        return;
    m_nameText->setFont(ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 13));
    m_pathText->setFont(ToolScreenStyle::face(QStringLiteral("Helvetica Neue Light"), 11));
    QPalette name = m_nameText->palette();
    name.setColor(QPalette::WindowText, ToolScreenStyle::listTextColor());
    m_nameText->setPalette(name);
    QPalette pathColor = m_pathText->palette();
    pathColor.setColor(QPalette::WindowText, ToolScreenStyle::listSecondaryColor());
    m_pathText->setPalette(pathColor);
    setChecked(copy->isCheck());
    layoutParts();
}

void DuplicateCopyRow::setChecked(bool checked)
{
    // Changes this widget only; m_copy is not touched and no signal is sent, so setCopy can call
    // it without looking like a click.
    m_checked = checked;
    m_checkBox->setImage(NamedImage::pixmap(checked ? QStringLiteral("select") : QStringLiteral("unselect")));
}

void DuplicateCopyRow::setButtonsVisible(bool visible)
{
    if (visible) {
        m_finderButton->setToolTip(ToolScreenStyle::localized("Show in Finder"));
        m_ignoreButton->setToolTip(ToolScreenStyle::localized("Ignore this item"));
    }
    m_finderButton->setVisible(visible);
    m_ignoreButton->setVisible(visible);
    // The path label and the holder lie on the same rectangle, so exactly one of them is shown.
    m_pathText->setVisible(!visible);
    m_pathHolder->setVisible(visible);
    // Needed after the switch, because the space for the texts depends on whether the buttons are
    // hidden.
    layoutParts();
}

void DuplicateCopyRow::enterEvent(QEnterEvent *)
{
    emit hovered(this, true);
}

void DuplicateCopyRow::leaveEvent(QEvent *)
{
    emit hovered(this, false);
}

void DuplicateCopyRow::resizeEvent(QResizeEvent *)
{
    layoutParts();
}

void DuplicateCopyRow::layoutParts()
{
    const int w = width();
    m_checkBox->move(12, (rowHeight - 18) / 2);
    // Hidden, not visible: a row not on screen yet lays out for its hover look too.
    const int buttons = m_finderButton->isHidden() ? 0 : 2 * 26 + 8;
    // Worked for a width of 400 with buttons: 400 - 40 - 8 - 60 leaves 292, so the texts end at
    // 332, just before the Finder button at 336. Without buttons they get 352.
    const int textWidth = qMax(0, w - 40 - 8 - buttons);
    m_nameText->setGeometry(40, 4, textWidth, 20);
    m_pathText->setGeometry(40, 23, textWidth, 17);
    m_pathHolder->setGeometry(m_pathText->geometry());
    // The path bar hosted there spans it whatever the row's width.
    for (QWidget *hosted : m_pathHolder->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        hosted->setGeometry(m_pathHolder->rect());
    // The texts are taken from the copy's path each time, not from the labels, so widening the row
    // brings back what an earlier shortening cut off.
    if (m_copy) {
        ToolScreenStyle::elide(m_nameText, QFileInfo(m_copy->path()).fileName());
        ToolScreenStyle::elide(m_pathText, shownPath(m_copy->path()));
    }
    // Both buttons are placed from the right edge, even while hidden, so they are already in
    // position when shown.
    m_finderButton->move(w - 64, (rowHeight - 24) / 2);
    m_ignoreButton->move(w - 34, (rowHeight - 24) / 2);
}
