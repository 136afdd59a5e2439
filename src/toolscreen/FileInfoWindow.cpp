/*
 * Builds a small window that describes one path and keeps at most one such window per path.
 * showInfo() looks the path up in a shared table and either reuses the live window or constructs a
 * new one. The constructor reads the disk entry once and lays out the fields through addField(),
 * which also records each value label under its English key. A folder's size is summed on a
 * background thread and written later into the recorded "Size" label, so that label changes after
 * the window is up.
 */
#include "toolscreen/FileInfoWindow.h"

#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QMimeDatabase>
#include <QPointer>

#include "platform/Dispatch.h"
#include "platform/JunkFolderWalk.h"
#include "public/CommonFunction.h"
#include "public/LanguageSetting.h"
#include "public/StringAddition.h"
#include "public/ui/CommonFunctionUi.h"
#include "public/ui/WindowCloseKeys.h"
#include "toolscreen/ToolScreenStyle.h"

namespace {

// QPointer turns null by itself when a window is deleted, so a closed window leaves a null entry
// behind rather than a dangling one, and showInfo() can refill it.
QHash<QString, QPointer<FileInfoWindow>> &openWindows()
{
    static QHash<QString, QPointer<FileInfoWindow>> windows;
    return windows;
}

QString kindOf(const JunkFolderWalk::Entry &entry, const QString &path)
{
    // The link test comes first so that a link is named as such even if its entry also counts as a
    // folder. For files, MatchExtension decides by the name alone, without opening the file.
    if (entry.isLink)
        return ToolScreenStyle::localized("Symbolic link");
    if (entry.isDir)
        return ToolScreenStyle::localized("Folder");
    return QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).comment();
}

} // namespace

FileInfoWindow::FileInfoWindow(const QString &path, QWidget *parent)
    : QDialog(parent)
    , m_path(path)
{
    // Closing destroys the window, which is what empties its slot in openWindows().
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    const QFileInfo info(path);
    setWindowTitle(StringAddition::stringWithFormat(ToolScreenStyle::localized("%@ Info"), {info.fileName()}));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(53, 53, 59));
    setPalette(palette);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(24, 20, 24, 22);
    layout->setHorizontalSpacing(14);
    layout->setVerticalSpacing(8);

    auto *icon = new QLabel(this);
    icon->setPixmap(CommonFunctionUi::imageForPath(path).pixmap(QSize(48, 48), 2.0));
    layout->addWidget(icon, 0, 0, Qt::AlignTop);
    auto *name = new QLabel(this);
    name->setWordWrap(true);
    ToolScreenStyle::label(name, info.fileName(), LabelStyle::KernString2, ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 15),
        ToolScreenStyle::titleColor());
    layout->addWidget(name, 0, 1, 1, 2, Qt::AlignVCenter);
    layout->addItem(new QSpacerItem(0, 8), 1, 0);

    // The item itself, as the list shows it: a link is described, never followed.
    JunkFolderWalk::Entry entry;
    // The entry is filled from disk only when this succeeds, so each later use of it is guarded by
    // exists.
    const bool exists = JunkFolderWalk::entryAt(path, &entry);
    addField(QStringLiteral("Kind"), exists ? kindOf(entry, path) : QString());
    // A link to a folder is not summed up: it shows the entry's own size at once.
    const bool isFolder = exists && entry.isDir && !entry.isLink;
    addField(QStringLiteral("Size"),
        !exists        ? QString()
            : isFolder ? ToolScreenStyle::localized("Calculating...")
                       : CommonFunction::getSizeString(entry.size));
    addField(QStringLiteral("Where"), info.absolutePath());
    addField(QStringLiteral("Modified"), exists ? CommonFunction::dateToString(QDateTime::fromSecsSinceEpoch(entry.modified)) : QString());
    if (!exists) {
        auto *gone = new QLabel(this);
        ToolScreenStyle::label(gone, ToolScreenStyle::localized("The item is no longer on the disk."), LabelStyle::KernString2,
            ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 12), QColor(240, 138, 36));
        layout->addWidget(gone, layout->rowCount(), 1, 1, 2);
    }
    setMinimumWidth(380);

    // The worker only carries the guard along; it is tested and used on the main thread, where
    // widgets may be touched and where the window is deleted. If the window was closed meanwhile,
    // the result is dropped.
    if (isFolder) {
        // A large folder takes a while to add up; the window shows at once.
        QPointer<FileInfoWindow> guard(this);
        Dispatch::async([guard, path] {
            const qint64 size = CommonFunction::directorySize(path);
            Dispatch::mainAsync([guard, size] {
                if (!guard)
                    return;
                for (const auto &field : std::as_const(guard->m_fields)) {
                    if (field.first == QLatin1String("Size"))
                        field.second->setText(CommonFunction::getSizeString(size));
                }
            });
        });
    }
}

void FileInfoWindow::addField(const QString &field, const QString &value)
{
    auto *layout = static_cast<QGridLayout *>(this->layout());
    // The next free row is taken, so call order is display order. The icon and name fill row 0 and
    // the spacer row 1, so "Kind" lands in row 2 and "Modified" in row 5.
    const int row = layout->rowCount();
    auto *key = new QLabel(this);
    ToolScreenStyle::label(key, LanguageSetting::localizedString(field) + QLatin1Char(':'), LabelStyle::KernStringWithRight2,
        ToolScreenStyle::face(QStringLiteral("Helvetica Neue Light"), 12), ToolScreenStyle::secondaryColor());
    auto *text = new QLabel(this);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setWordWrap(true);
    ToolScreenStyle::label(
        text, value, LabelStyle::KernString2, ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 12), ToolScreenStyle::textColor());
    layout->addWidget(key, row, 0, 1, 1, Qt::AlignRight | Qt::AlignTop);
    layout->addWidget(text, row, 1, 1, 2);
    // The untranslated key is stored, so lookups work in any interface language.
    m_fields.append({field, text});
}

// For a folder still being summed, "Size" gives the placeholder text; an unknown field gives an
// empty string.
QString FileInfoWindow::valueOf(const QString &field) const
{
    for (const auto &entry : m_fields) {
        if (entry.first == field)
            return entry.second->text();
    }
    return QString();
}

FileInfoWindow *FileInfoWindow::showInfo(const QString &path, QWidget *parent)
{
    // The lookup inserts a null entry for a new path. The reference stays valid through the
    // construction below because nothing there adds to the table.
    QPointer<FileInfoWindow> &window = openWindows()[path];
    if (!window) {
        window = new FileInfoWindow(path, parent);
        window->setWindowFlag(Qt::Window);
        WindowCloseKeys::install(window);
    }
    window->show();
    window->raise();
    window->activateWindow();
    // The pointer is good only until the window is closed; a caller that keeps it needs a
    // QPointer.
    return window;
}
