/*
 * Finds a label at any depth below the root; a null root gives the marker too.
 */
#include "support/ScreenTexts.h"

#include <QLabel>

QString ScreenTexts::of(const QWidget *root, const char *objectName)
{
    const auto *label = root ? root->findChild<QLabel *>(QString::fromLatin1(objectName)) : nullptr;
    return label ? label->text() : QStringLiteral("<no label %1>").arg(QString::fromLatin1(objectName));
}
