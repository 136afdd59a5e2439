#pragma once

#include <QByteArray>
#include <QString>

// Which Firefox profile is the user's. Current Firefox names it in
// "profiles.ini" beside the profiles ("….default-release", "….default-esr");
// older layouts only have a folder whose name ends in ".default". A profile
// is believed only as a real folder inside Firefox's own folder, reached
// through no link, since add-ons are removed from it.
class FirefoxProfiles
{
public:
    // The profile in use; empty when there is none.
    static QString defaultProfile();

    // The profile folder that profiles.ini (its bytes) names, relative to
    // `firefoxFolder`: an install's default first, then the profile marked
    // Default=1, then the first profile. Empty when it names none that is
    // there.
    static QString fromIni(const QByteArray &ini, const QString &firefoxFolder);

    // The first folder of the profiles folder whose name ends in ".default",
    // else the first whose name holds it; empty when none.
    static QString byFolderName(const QString &profilesFolder);
};
