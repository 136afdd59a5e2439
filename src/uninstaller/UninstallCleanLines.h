#pragma once

#include <QVariant>
#include <QVariantList>

#include "public/CleanData.h"
#include "uninstaller/AppItem.h"
#include "uninstaller/SubAppFileObj.h"

// The clean lines the uninstaller and the extensions page show while they
// remove: one per application, or one per add-on row. Each line carries its
// item or row as a token, so removal can finish the line it belongs to.
class UninstallCleanLines
{
public:
    // One line per application with checked rows, holding their paths and size.
    static CleanDataList ofApplications(const AppItemList &items);
    // One line per checked row of the add-ons.
    static CleanDataList ofAddons(const AppItemList &items);

    static QVariant tokenOf(const AppItemPtr &item) { return QVariant::fromValue(item); }
    static QVariant tokenOf(const SubAppFileObjPtr &row) { return QVariant::fromValue(row); }

    // The tokens whose removal shows the item went: its own row (the bundle
    // or the add-on's folder) when that is checked, else every checked row.
    static QVariantList removalTokens(const AppItemPtr &item);
    // Whether one of the tokens is among a removal's removed objects.
    static bool anyRemoved(const QVariantList &tokens, const QVariantList &removed);

    // An application's line the removal left in part shows what went and what stayed.
    static void tellWhatWent(const CleanDataList &lines, const AppItemPtr &item, qint64 went, qint64 left);

    // Finishes the clean lines whose token is this item or row.
    template <typename Ptr> static void finishLine(const CleanDataList &lines, const Ptr &token, bool failed)
    {
        for (const CleanDataPtr &line : lines) {
            if (line->obj().metaType() == QMetaType::fromType<Ptr>() && line->obj().value<Ptr>() == token) {
                if (failed)
                    line->setFailed(true);
                line->setFinish(true);
            }
        }
    }
};
