#include "public/ui/ViewTag.h"

#include <QVariant>
#include <QWidget>

namespace {
const char *const kTag = "moravelTag";
const char *const kFixed = "moravelTagFixed";
} // namespace

int ViewTag::of(const QWidget *view)
{
    return view ? view->property(kTag).toInt() : 0;
}

void ViewTag::set(QWidget *view, int tag)
{
    if (!view || view->property(kFixed).toBool())
        return;
    view->setProperty(kTag, tag);
}

void ViewTag::fix(QWidget *view, int tag)
{
    if (!view)
        return;
    view->setProperty(kTag, tag);
    view->setProperty(kFixed, true);
}

QWidget *ViewTag::find(QWidget *root, int tag)
{
    if (!root)
        return nullptr;
    if (of(root) == tag)
        return root;
    for (QObject *child : root->children()) {
        if (auto *widget = qobject_cast<QWidget *>(child)) {
            if (QWidget *found = find(widget, tag))
                return found;
        }
    }
    return nullptr;
}
