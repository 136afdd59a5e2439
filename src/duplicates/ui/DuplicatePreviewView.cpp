/*
 * Shows one file as a picture, as text, or as icon and name. setPreviewItem clears the old state
 * and calls load, which tries these in that order; the look it settles on tells layoutParts how to
 * place the two labels. The unscaled pixmap and the uncut text are kept beside the labels, so each
 * resize works from the originals and not from a reduced copy. A standard exception during loading
 * puts the view back to empty.
 */
#include "duplicates/ui/DuplicatePreviewView.h"

#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QMimeDatabase>
#include <QPixmap>
#include <QResizeEvent>
#include <exception>

#include "platform/ConsoleLog.h"
#include "platform/FileName.h"
#include "platform/OutsideFile.h"
#include "platform/PictureHeader.h"
#include "platform/ui/Workspace.h"
#include "public/StringAddition.h"

namespace {

constexpr qint64 kTextBytes = 4096;
constexpr int kTextLines = 24;
// One hook for all views. It runs ahead of the normal load, so one that throws a standard
// exception takes the same path as a failing file.
std::function<void(const QString &)> s_loaderHook;

} // namespace

DuplicatePreviewView::DuplicatePreviewView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("previewView"));
    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("previewImage"));
    m_image->setAlignment(Qt::AlignCenter);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("previewText"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // setFittedText counts one row for each line, which wrapping would upset.
    m_text->setWordWrap(false);
    m_text->setStyleSheet(QStringLiteral("color: rgb(80, 80, 90); font-size: 10px;"));
    clear();
}

void DuplicatePreviewView::setLoaderHook(std::function<void(const QString &)> hook)
{
    s_loaderHook = std::move(hook);
}

void DuplicatePreviewView::clear()
{
    m_look = Empty;
    m_path.clear();
    m_image->clear();
    m_image->hide();
    m_text->clear();
    m_text->setToolTip(QString());
    m_text->hide();
    m_rawText.clear();
    delete m_source;
    // layoutParts tests this pointer before scaling, so it must not be left pointing at the
    // deleted pixmap.
    m_source = nullptr;
}

void DuplicatePreviewView::setPreviewItem(const QString &path)
{
    clear();
    try {
        load(path);
    } catch (const std::exception &) {
        // load may have set the path or shown a label before it threw, so the half-made state is
        // cleared too.
        clear();
        ConsoleLog::log(QStringLiteral("self.qlPreviewView.previewItem crash"));
    }
}

void DuplicatePreviewView::load(const QString &path)
{
    if (s_loaderHook)
        s_loaderHook(path);
    m_path = path;
    // Read through one checked descriptor: a name that is not text reads its
    // own file, and a pipe or a device is not waited on.
    const OutsideFile::Handle file = OutsideFile::open(path);
    // The handle keeps the descriptor and QFile is told not to close it. Being declared later, the
    // device is also destroyed first. If it is not open, both branches below are skipped and the
    // icon is shown.
    QFile device;
    if (file.isOpen())
        device.open(file.descriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle);
    const QMimeType type = device.isOpen() ? QMimeDatabase().mimeTypeForFileNameAndData(FileName::display(path), &device)
                                           : QMimeDatabase().mimeTypeForFile(FileName::display(path), QMimeDatabase::MatchExtension);
    if (device.isOpen() && type.name().startsWith(QLatin1String("image/"))) {
        device.seek(0);
        QImageReader reader(&device);
        reader.setAutoTransform(true);
        // The declared size is asked for before the pixels are decoded, so allowsDecode can refuse
        // a picture before memory is spent on it. A refused or broken picture leaves a null image
        // and goes on to the text test and the icon.
        const QSize declared = reader.size();
        const QImage image = PictureHeader::allowsDecode(path, declared.width(), declared.height()) ? reader.read() : QImage();
        if (!image.isNull()) {
            m_source = new QPixmap(QPixmap::fromImage(image));
            m_look = Image;
            m_image->show();
            layoutParts();
            return;
        }
    }
    if (device.isOpen() && type.inherits(QStringLiteral("text/plain"))) {
        if (device.seek(0)) {
            // The byte limit may cut a UTF-8 character in two; the decoder replaces the broken end
            // and does not fail.
            const QString head = QString::fromUtf8(device.read(kTextBytes));
            const QStringList lines = head.split(QLatin1Char('\n')).mid(0, kTextLines);
            m_rawText = lines.join(QLatin1Char('\n'));
            m_look = Text;
            m_text->show();
            layoutParts();
            return;
        }
    }
    m_image->setPixmap(Workspace::iconForPath(path).pixmap(128, 128));
    m_rawText = FileName::display(StringAddition::lastPathComponent(path));
    m_look = Icon;
    m_image->show();
    m_text->show();
    layoutParts();
}

// Long lines are cut with an ellipsis; the tool tip keeps the whole text.
void DuplicatePreviewView::setFittedText(const QRect &area)
{
    const QFontMetrics metrics(m_text->font());
    // An area 184 high with a line spacing of 12 takes 15 rows; a sixteenth line counts as cut.
    // There is at least one row, however low the area.
    const int rows = qMax(1, area.height() / qMax(1, metrics.lineSpacing()));
    QStringList shown;
    bool cut = false;
    const QStringList lines = m_rawText.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (shown.size() == rows) {
            cut = true;
            break;
        }
        const QString fitted = metrics.elidedText(line, Qt::ElideRight, area.width() - 4);
        cut = cut || fitted != line;
        shown << fitted;
    }
    m_text->setText(shown.join(QLatin1Char('\n')));
    m_text->setToolTip(cut ? m_rawText : QString());
}

void DuplicatePreviewView::resizeEvent(QResizeEvent *)
{
    layoutParts();
}

void DuplicatePreviewView::layoutParts()
{
    const QRect area = rect().adjusted(8, 8, -8, -8);
    switch (m_look) {
    case Image:
        m_image->setGeometry(area);
        if (m_source)
            m_image->setPixmap(m_source->scaled(area.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        break;
    case Text:
        m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_text->setGeometry(area);
        setFittedText(area);
        break;
    case Icon:
        // In an area 200 high starting at 8, the icon covers 8 to 168 and the name 171 to 207, as
        // QRect::bottom() is one less than top plus height.
        m_image->setGeometry(area.x(), area.y(), area.width(), qMax(0, area.height() - 40));
        m_text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        m_text->setGeometry(area.x(), area.bottom() - 36, area.width(), 36);
        setFittedText(m_text->rect());
        break;
    case Empty:
        break;
    }
}
