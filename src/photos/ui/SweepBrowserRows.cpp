#include "photos/ui/SweepBrowserRows.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSlider>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "photos/SweepCommonFunction.h"
#include "photos/SweepImageScanner.h"
#include "photos/ui/CustomerPreviewView.h"
#include "photos/ui/ImageBrowserCell.h"
#include "photos/ui/ImageBrowserView.h"
#include "photos/ui/InfoWC.h"
#include "photos/ui/PhotoGroupCounts.h"
#include "photos/ui/SweepBrowserStyle.h"
#include "photos/ui/SweepImageShowDelegate.h"
#include "photos/ui/SweepImageShowVC.h"
#include "platform/ConsoleLog.h"
#include "platform/Dispatch.h"
#include "platform/JunkFolderWalk.h"
#include "platform/NotificationCenter.h"
#include "platform/RealHome.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertPanel.h"
#include "platform/ui/OpenPanel.h"
#include "platform/ui/Workspace.h"
#include "public/CommonFunction.h"
#include "public/LanguageSetting.h"
#include "public/StringAddition.h"
#include "public/ui/CustomTableRowView.h"
#include "public/ui/IndexButton.h"
#include "public/ui/NamedImage.h"
#include "public/ui/PathControl.h"

void SweepBrowserRows::reloadGroupRows(SweepImageShowVC &b)
{
    b.m_reloading = true;
    b.m_groupList->clear();
    for (int row = 0; row < b.m_showGroup.size(); ++row) {
        CustomTableRowView *view = newCheckRow(b, b.m_groupList, row,
            QSize(SweepBrowserStyle::kGroupListWidth, SweepBrowserStyle::kGroupRowHeight), 20, &SweepImageShowVC::onCheck);
        auto *text = new QLabel(view);
        text->setObjectName(QStringLiteral("text"));
        text->setGeometry(48, 0, 110, SweepBrowserStyle::kGroupRowHeight);
        auto *count = new QLabel(view);
        count->setObjectName(QStringLiteral("count"));
        count->setAlignment(Qt::AlignCenter);
        count->setGeometry(158, 0, SweepBrowserStyle::kGroupListWidth - 170, SweepBrowserStyle::kGroupRowHeight);
        b.m_groupList->setItemWidget(b.m_groupList->item(row), view);
        b.fillGroupRow(row);
    }
    if (b.m_selectRow >= 0 && b.m_selectRow < b.m_showGroup.size())
        b.m_groupList->setCurrentRow(b.m_selectRow);
    b.m_reloading = false;
    if (b.m_selectRow >= 0 && b.m_selectRow < b.m_showGroup.size())
        b.fillGroupRow(b.m_selectRow);
}

void SweepBrowserRows::fillGroupRow(SweepImageShowVC &b, int row)
{
    auto *view = rowView(b.m_groupList, row);
    if (!view || row >= b.m_showGroup.size())
        return;
    const ImageArrayPtr group = b.m_showGroup.at(row);
    const bool selected = row == b.m_groupList->currentRow();
    view->setSelected(selected);
    const int textGrey = selected ? 212 : 102;
    auto *text = view->findChild<QLabel *>(QStringLiteral("text"));
    text->setStyleSheet(QStringLiteral("color: %1;").arg(SweepBrowserStyle::grey(selected ? 60 : textGrey)));
    text->setText(SweepBrowserStyle::withNumber(SweepBrowserStyle::localized("Group %ld"), row + 1));
    auto *check = view->findChild<IndexButton *>(QStringLiteral("check"));
    check->setIndex(row);
    SweepBrowserStyle::setButtonState(check, b.groupCheckState(group));
    auto *count = view->findChild<QLabel *>(QStringLiteral("count"));
    const CustomerImageList photos = group->images();
    count->setText(QStringLiteral("<span style=\"font-family:Helvetica; font-size:11px; color:rgb(248,146,22);\">%1</span>"
                                  "<span style=\"font-family:Helvetica; font-size:11px; color:%2;\"> / %3</span>")
                       .arg(b.selectCount(photos))
                       .arg(SweepBrowserStyle::grey(selected ? 90 : textGrey))
                       .arg(photos.size()));
}

void SweepBrowserRows::reloadPhotoRows(SweepImageShowVC &b)
{
    const bool wasReloading = b.m_reloading;
    b.m_reloading = true;
    b.m_photoTable->clear();
    const ImageArrayPtr group = b.selectedGroup();
    const int rows = group ? int(group->count()) : 0;
    for (int row = 0; row < rows; ++row) {
        CustomTableRowView *view = newCheckRow(b, b.m_photoTable, row,
            QSize(SweepBrowserStyle::kPhotoTableWidth, SweepBrowserStyle::kPhotoRowHeight), 10, &SweepImageShowVC::onCheckWithTable);
        auto *thumb = new QLabel(view);
        thumb->setObjectName(QStringLiteral("thumb"));
        thumb->setAlignment(Qt::AlignCenter);
        thumb->setGeometry(34, 4, 64, SweepBrowserStyle::kPhotoRowHeight - 8);
        auto *name = new QLabel(view);
        name->setObjectName(QStringLiteral("name"));
        name->setGeometry(106, 0, SweepBrowserStyle::kPhotoTableWidth - 120, SweepBrowserStyle::kPhotoRowHeight);
        b.m_photoTable->setItemWidget(b.m_photoTable->item(row), view);
        b.fillPhotoRow(row);
    }
    b.m_photoRow = -1;
    b.m_reloading = wasReloading;
}

void SweepBrowserRows::fillPhotoRow(SweepImageShowVC &b, int row)
{
    auto *view = rowView(b.m_photoTable, row);
    const ImageArrayPtr group = b.selectedGroup();
    const CustomerImagePtr photo = b.showImageForArray(group, row);
    if (!view || !photo)
        return;
    ++b.m_photoRowFills;
    const bool selected = row == b.m_photoTable->currentRow();
    view->setSelected(selected);
    auto *check = view->findChild<IndexButton *>(QStringLiteral("check"));
    check->setIndex(row);
    SweepBrowserStyle::setButtonState(check, photo->isCheck() ? 2 : 0);
    auto *name = view->findChild<QLabel *>(QStringLiteral("name"));
    name->setStyleSheet(QStringLiteral("color: %1;").arg(SweepBrowserStyle::grey(selected ? 60 : 102)));
    const QString full = photo->name();
    const QString shown = name->fontMetrics().elidedText(full, Qt::ElideMiddle, name->width());
    name->setText(shown);
    name->setToolTip(shown == full ? QString() : full);
    auto *thumb = view->findChild<QLabel *>(QStringLiteral("thumb"));
    const cv::Mat pixels = photo->thumbnail();
    if (pixels.empty()) {
        thumb->clear();
        photo->loadImage();
        return;
    }
    const QImage image = ImageBrowserCell::imageFromPixels(pixels);
    thumb->setPixmap(QPixmap::fromImage(image.scaled(thumb->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void SweepBrowserRows::loadFinish(SweepImageShowVC &b, const CustomerImagePtr &photo)
{
    if (!photo || b.m_selectRow < 0 || b.m_selectRow >= b.m_showGroup.size())
        return;
    const ImageArrayPtr group = b.m_showGroup.at(b.m_selectRow);
    if (!group->images().contains(photo))
        return;
    b.fillPhotoRow(b.showIndexForArray(group, photo));
}

CustomTableRowView *SweepBrowserRows::newCheckRow(
    SweepImageShowVC &b, QListWidget *list, int row, QSize size, int checkX, void (SweepImageShowVC::*onClick)(int))
{
    auto *item = new QListWidgetItem(list);
    item->setSizeHint(size);
    auto *view = new CustomTableRowView;
    view->setRow(row);
    auto *check = new IndexButton(view);
    check->setObjectName(QStringLiteral("check"));
    check->setGeometry(checkX, (size.height() - 16) / 2, 16, 16);
    QObject::connect(check, &IndexButton::clicked, &b, [&b, check, onClick] { (b.*onClick)(int(check->index())); });
    return view;
}

CustomTableRowView *SweepBrowserRows::rowView(QListWidget *list, int row)
{
    QListWidgetItem *item = list->item(row);
    return item ? qobject_cast<CustomTableRowView *>(list->itemWidget(item)) : nullptr;
}

IndexButton *SweepBrowserRows::groupCheckButton(const SweepImageShowVC &b, int row)
{
    return rowPart<IndexButton>(b.m_groupList, row, "check");
}

QLabel *SweepBrowserRows::groupCountLabel(const SweepImageShowVC &b, int row)
{
    return rowPart<QLabel>(b.m_groupList, row, "count");
}

IndexButton *SweepBrowserRows::photoCheckButton(const SweepImageShowVC &b, int row)
{
    return rowPart<IndexButton>(b.m_photoTable, row, "check");
}

QLabel *SweepBrowserRows::photoNameLabel(const SweepImageShowVC &b, int row)
{
    return rowPart<QLabel>(b.m_photoTable, row, "name");
}

QLabel *SweepBrowserRows::photoThumbnail(const SweepImageShowVC &b, int row)
{
    return rowPart<QLabel>(b.m_photoTable, row, "thumb");
}
