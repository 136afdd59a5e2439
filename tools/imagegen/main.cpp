// Paints every interface image of the table at twice its point size into the
// output folder and writes the resource list that rcc embeds. Names after the
// folder limit the run to those images (for resources the core library ships). File names are
// plain ASCII; the resource alias carries the exact image name (some contain
// spaces or the full-width hyphen).
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QSet>
#include <QTextStream>
#include <cstdio>

#include "ImageTable.h"

namespace {

QString fileNameFor(const QString &name)
{
    QString out;
    for (const QChar ch : name) {
        if ((ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9') || ch == u'-' || ch == u'_')
            out += ch;
        else
            out += QStringLiteral("_u%1").arg(ch.unicode(), 4, 16, QLatin1Char('0'));
    }
    return out + QStringLiteral(".png");
}

QString xmlEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: moravel_imagegen OUTPUT_DIR [NAME...]\n");
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(outDir);

    const auto table = imageTable();
    QSet<QString> only;
    for (int i = 2; i < argc; ++i)
        only.insert(QString::fromUtf8(argv[i]));
    QSet<QString> seen;
    QString qrc;
    QTextStream qrcOut(&qrc);
    qrcOut << "<RCC>\n  <qresource prefix=\"/images\">\n";
    for (const ImageRecipe &recipe : table) {
        if (seen.contains(recipe.name)) {
            std::fprintf(stderr, "image \"%s\" is listed twice\n", qPrintable(recipe.name));
            return 1;
        }
        seen.insert(recipe.name);
        if (!only.isEmpty() && !only.contains(recipe.name))
            continue;

        QImage image(recipe.size * 2, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.scale(2.0, 2.0);
            recipe.paint(painter, QRectF(QPointF(0, 0), QSizeF(recipe.size)));
        }
        const QString file = fileNameFor(recipe.name);
        if (!image.save(outDir + QLatin1Char('/') + file, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        qrcOut << "    <file alias=\"" << xmlEscaped(recipe.name) << "\">" << file << "</file>\n";
    }
    qrcOut << "  </qresource>\n</RCC>\n";
    qrcOut.flush();

    QFile qrcFile(outDir + QStringLiteral("/images.qrc"));
    if (!qrcFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    qrcFile.write(qrc.toUtf8());
    return 0;
}
