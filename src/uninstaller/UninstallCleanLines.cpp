#include "uninstaller/UninstallCleanLines.h"

#include <algorithm>

#include "public/LanguageSetting.h"

CleanDataList UninstallCleanLines::ofApplications(const AppItemList &items)
{
    CleanDataList lines;
    for (const AppItemPtr &item : items) {
        const SubAppFileObjList rows = item->fileDatas();
        if (std::none_of(rows.begin(), rows.end(), [](const SubAppFileObjPtr &row) { return row->isCheck(); }))
            continue;
        CleanDataPtr line = CleanData::create();
        line->setPath(item->name());
        line->setIcon(item->image());
        line->setObj(tokenOf(item));
        if (lines.isEmpty()) {
            line->setModuleIcon(QStringLiteral("leftbutton-uninstall-normal"));
            line->setModuleName(LanguageSetting::localizedString(QStringLiteral("UNINSTALLER")));
        }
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
