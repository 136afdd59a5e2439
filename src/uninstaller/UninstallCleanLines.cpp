/*
 * Turns checked rows into the lines shown during a removal and matches removal results back to
 * them. Each line holds a shared pointer to its item or row in a QVariant, and matching compares
 * the pointer type first and then the pointer itself, so two rows with equal paths stay distinct.
 * Unchecked rows add neither lines, paths, sizes nor tokens.
 */
#include "uninstaller/UninstallCleanLines.h"

#include <algorithm>

#include "public/LanguageSetting.h"

CleanDataList UninstallCleanLines::ofApplications(const AppItemList &items)
{
    CleanDataList lines;
    for (const AppItemPtr &item : items) {
        const SubAppFileObjList rows = item->fileDatas();
        // none_of is true for an empty list, so an application without rows gets no line either.
        if (std::none_of(rows.begin(), rows.end(), [](const SubAppFileObjPtr &row) { return row->isCheck(); }))
            continue;
        CleanDataPtr line = CleanData::create();
        line->setPath(item->name());
        line->setIcon(item->image());
        line->setObj(tokenOf(item));
        // The module heading goes on the first line made, not on the first item, because items
        // before it may have been skipped.
        if (lines.isEmpty()) {
            line->setModuleIcon(QStringLiteral("leftbutton-uninstall-normal"));
            line->setModuleName(LanguageSetting::localizedString(QStringLiteral("UNINSTALLER")));
        }
        // Checked rows of 100 and 25 bytes beside an unchecked one of 50 give 125.
        qint64 size = 0;
        for (const SubAppFileObjPtr &row : item->fileDatas()) {
            if (row->isCheck()) {
                line->addCleanPath(row->path());
                size += row->size();
            }
        }
        line->setSize(size);
        lines.append(line);
    }
    return lines;
}

CleanDataList UninstallCleanLines::ofAddons(const AppItemList &items)
{
    CleanDataList lines;
    for (const AppItemPtr &item : items) {
        for (const SubAppFileObjPtr &row : item->fileDatas()) {
            if (!row->isCheck())
                continue;
            CleanDataPtr line = CleanData::create();
            line->setPath(row->path());
            line->setSize(row->size());
            line->setIcon(row->icon());
            line->setObj(tokenOf(row));
            // A row of another type may hold a title instead of a path.
            line->setNoShowPath(row->type() != SubAppFileObj::File);
            if (lines.isEmpty()) {
                line->setModuleIcon(QStringLiteral("extensionclean_normal"));
                line->setModuleName(LanguageSetting::localizedString(QStringLiteral("Extensions")));
            }
            lines.append(line);
        }
    }
    return lines;
}

QVariantList UninstallCleanLines::removalTokens(const AppItemPtr &item)
{
    // Tokens gathered so far are dropped once the item's own row turns up: checked rows [leftover,
    // bundle] give [bundle] alone.
    QVariantList checked;
    for (const SubAppFileObjPtr &row : item->fileDatas()) {
        if (!row->isCheck())
            continue;
        // An application went when its bundle went, not when only its
        // leftovers did.
        if (row->type() == SubAppFileObj::File && row->path() == item->path())
            return {tokenOf(row)};
        checked.append(tokenOf(row));
    }
    return checked;
}

bool UninstallCleanLines::anyRemoved(const QVariantList &tokens, const QVariantList &removed)
{
    return std::any_of(tokens.begin(), tokens.end(), [&removed](const QVariant &token) {
        // Other tools' tokens are plain values.
        if (token.metaType() != QMetaType::fromType<SubAppFileObjPtr>())
            return removed.contains(token);
        // A QVariant of another type yields a null pointer here, so a null row would equal any
        // foreign object in removed; the test for row prevents that.
        const SubAppFileObjPtr row = token.value<SubAppFileObjPtr>();
        return row
            && std::any_of(removed.begin(), removed.end(), [&row](const QVariant &obj) { return obj.value<SubAppFileObjPtr>() == row; });
    });
}

void UninstallCleanLines::tellWhatWent(const CleanDataList &lines, const AppItemPtr &item, qint64 went, qint64 left)
{
    // The type test comes first because a line holding an add-on row would yield a null item,
    // which would match a null argument.
    for (const CleanDataPtr &line : lines)
        if (line->obj().metaType() == QMetaType::fromType<AppItemPtr>() && line->obj().value<AppItemPtr>() == item)
            line->setWhatWent(went, left);
}
