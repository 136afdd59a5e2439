/*
 * Shows one alias entry as a list row and keeps the entry with its row number. setEntry fills the
 * row from the entry and ends in layoutParts, which also writes the two texts because their
 * shortening depends on the row's width. The hover parts exist from the start but stay hidden
 * until setHoverShown. Clicks are not handled here: the buttons carry the row as their index for
 * whoever connects to them.
 */
#include "alias-shredder/ui/AliasFileCell.h"

#include <QFileInfo>
#include <QLabel>

#include "platform/ui/Workspace.h"
#include "public/CommonFunction.h"
#include "public/ui/ImageView.h"
#include "public/ui/IndexButton.h"
#include "public/ui/NamedImage.h"
#include "public/ui/ViewTag.h"
#include "toolscreen/FileListParts.h"
#include "toolscreen/ToolScreenStyle.h"

namespace {

// Expects a second image named like the first with "-click" added, used as the button's alternate
// image. The button starts hidden, since setHoverShown decides when it appears.
IndexButton *hoverButton(QWidget *parent, const QString &image, int tag)
{
    auto *button = new IndexButton(parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setImage(NamedImage::pixmap(image));
    button->setAlternateImage(NamedImage::pixmap(image + QStringLiteral("-click")));
    button->setFixedSize(24, 24);
    ViewTag::set(button, tag);
    button->hide();
    return button;
}

} // namespace

AliasFileCell::AliasFileCell(QWidget *parent)
    : CustomTableCellView(parent)
    , m_checkBox(new IndexButton(this))
    , m_icon(new ImageView(this))
    , m_nameText(ToolScreenStyle::makeLabel(this))
    , m_folderText(ToolScreenStyle::makeLabel(this))
    , m_sizeText(ToolScreenStyle::makeLabel(this))
    , m_finderButton(hoverButton(this, QStringLiteral("list-finder"), 200))
    , m_viewerButton(hoverButton(this, QStringLiteral("list-info"), 201))
    , m_fixButton(hoverButton(this, QStringLiteral("list-fix"), 202))
    , m_mark(new ImageView(this))
    , m_line(ToolScreenStyle::makeLine(this, QColor(230, 230, 236)))
{
    setFixedHeight(rowHeight);
    ToolScreenStyle::fillBackground(this, Qt::white);
    ViewTag::set(m_checkBox, 100);
    ViewTag::set(m_sizeText, 101);
    ViewTag::set(m_folderText, 300);
    ViewTag::set(m_mark, 205);
    FileListParts::setUpRowBox(m_checkBox);
    m_finderButton->setToolTip(ToolScreenStyle::localized("Show in Finder"));
    m_viewerButton->setToolTip(ToolScreenStyle::localized("Get Info"));
    m_fixButton->setToolTip(ToolScreenStyle::localized("Fix Alias..."));
    FileListParts::colour(m_nameText, ToolScreenStyle::listTextColor(), 13);
    FileListParts::colour(m_folderText, ToolScreenStyle::listSecondaryColor(), 10);
    FileListParts::colour(m_sizeText, ToolScreenStyle::listSecondaryColor(), 12);
    m_sizeText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_folderText->hide();
    m_mark->setImageNamed(QStringLiteral("check-problem"));
    m_mark->setToolTip(ToolScreenStyle::localized("Due to system permission, the file cannot be removed. Please remove it manually."));
    m_mark->hide();
}

// The entry must not be null, as it is read at once. Can be called again to reuse the row for
// another entry.
void AliasFileCell::setEntry(const AliasObjPtr &entry, int row)
{
    m_entry = entry;
    m_row = row;
    m_icon->setImage(Workspace::iconForPath(entry->path()).pixmap(28, 28));
    const bool checked = entry->isCheck();
    m_checkBox->setChecked(checked);
    // The box's picture is chosen here along with its checked state, so both must be set from the
    // same value.
    m_checkBox->setImage(NamedImage::pixmap(checked ? QStringLiteral("select") : QStringLiteral("unselect")));
    for (IndexButton *button : {m_checkBox, m_finderButton, m_viewerButton, m_fixButton})
        button->setIndex(row);
    m_sizeText->setText(CommonFunction::getSizeString(entry->size()));
    m_mark->setVisible(entry->cannotRemoved());
    // A refilled row starts without hover parts, so none shown for an earlier entry remain.
    setHoverShown(false, false);
    // Needed even when the size is unchanged, because the name and folder texts are written there.
    layoutParts();
}

// The re-pointing button needs both flags, so hiding always removes it whatever withFix says. The
// failure mark is separate and stays as setEntry left it.
void AliasFileCell::setHoverShown(bool shown, bool withFix)
{
    m_folderText->setVisible(shown);
    m_finderButton->setVisible(shown);
    m_viewerButton->setVisible(shown);
    m_fixButton->setVisible(shown && withFix);
}

void AliasFileCell::resizeEvent(QResizeEvent *event)
{
    CustomTableCellView::resizeEvent(event);
    layoutParts();
}

void AliasFileCell::layoutParts()
{
    const int w = width();
    const int h = height();
    m_checkBox->move(14, (h - 18) / 2);
    m_icon->setGeometry(42, (h - 28) / 2, 28, 28);
    const int sizeWidth = 80;
    // Three 24-pixel buttons with two 8-pixel gaps, 88 in all. The space is reserved even while
    // they are hidden, so the name does not change its width on hover.
    const int buttonsWidth = 3 * 24 + 2 * 8;
    const int textWidth = qMax(0, w - 80 - sizeWidth - buttonsWidth - 30);
    m_nameText->setGeometry(80, 4, textWidth, 20);
    m_folderText->setGeometry(80, 24, textWidth, 16);
    // Before the first setEntry there is nothing to write. The texts are shortened from the full
    // strings each time, so widening the row brings cut characters back.
    if (m_entry) {
        ToolScreenStyle::elide(m_nameText, m_entry->name());
        ToolScreenStyle::elide(m_folderText, QFileInfo(m_entry->path()).path());
    }
    // Worked from the right edge: in a row 720 wide the buttons start at 526, 558 and 590, and the
    // last ends at 614, 10 pixels before the size text at 624. The third slot stays empty when
    // re-pointing is not offered.
    const int buttonsX = w - 16 - sizeWidth - 10 - buttonsWidth;
    m_finderButton->move(buttonsX, (h - 24) / 2);
    m_viewerButton->move(buttonsX + 32, (h - 24) / 2);
    m_fixButton->move(buttonsX + 64, (h - 24) / 2);
    m_sizeText->setGeometry(w - 16 - sizeWidth, 0, sizeWidth, h);
    m_mark->setGeometry(buttonsX - 22, (h - 16) / 2, 16, 16);
    m_line->setGeometry(0, h - 1, w, 1);
}
