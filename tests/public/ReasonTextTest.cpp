/*
 * Checks how reasons for a failure, kept in English, are put into the interface language when
 * shown. An English text comes from CrossDeviceMove, SystemReason or a literal, goes through
 * ReasonText::localized, and is compared with what the language table gives for its parts. The
 * language is a stored user default shared by the tests, so each test that sets it does so before
 * any lookup and removes it at the end. The last test needs no language: it fixes the English
 * words themselves.
 */
#include <QRegularExpression>
#include <QStringList>
#include <cerrno>
#include <gtest/gtest.h>

#include "platform/CrossDeviceMove.h"
#include "platform/ScannedIdentity.h"
#include "platform/SystemReason.h"
#include "platform/UserDefaults.h"
#include "public/LanguageSetting.h"
#include "public/ReasonText.h"
#include "public/StringAddition.h"

namespace {

// Looks the key up in the language set at the time of the call, then puts the argument in place of
// its %@. Callers therefore set LanguageSetting first.
QString filled(const char *key, const QString &argument)
{
    return StringAddition::stringWithFormat(LanguageSetting::localizedString(QString::fromLatin1(key)), {argument});
}

// Numbers the names from 1, so a count of 2 gives "user.tag1 (why)" and "user.tag2 (why)". Passing
// a translated reason builds the expected text from the same names.
QStringList attributes(int count, const QString &why = QStringLiteral("Operation not supported"))
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << QStringLiteral("user.tag%1 (%2)").arg(i).arg(why);
    return names;
}

QString localized(const char *key)
{
    return LanguageSetting::localizedString(QString::fromLatin1(key));
}

} // namespace

// What another disk did not keep is built as the item goes; a page still
// says it in the interface language, the names it carries as they are.
TEST(ReasonText, ANoteBuiltAtRunTimeIsSaidInTheInterfaceLanguage)
{
    for (const char *code : {"en", "ja", "zh-Hans"}) {
        SCOPED_TRACE(code);
        // Set before the table below is built, because its expected texts are looked up while it
        // is being filled.
        UserDefaults::standard().setValue("LanguageSetting", QString::fromLatin1(code));
        const QString unsupported = localized("Operation not supported");
        // Seven names show the cut: five are listed, joined by commas, and 7 - 5 = 2 goes into
        // "and %@ more". An attribute's own name such as user.tag stays as it is, while "its
        // extended attributes" is a phrase with a translation of its own.
        const struct
        {
            QStringList notKept;
            QString list; // in the interface language
        } cases[] = {
            {{QStringLiteral("user.tag (Operation not supported)")}, QStringLiteral("user.tag (%1)").arg(unsupported)},
            {attributes(7),
                attributes(5, unsupported).join(QStringLiteral(", ")) + QLatin1Char(' ') + filled("and %@ more", QStringLiteral("2"))},
            {{QStringLiteral("its extended attributes (Operation not supported)")},
                LanguageSetting::localizedString("its extended attributes") + QStringLiteral(" (%1)").arg(unsupported)},
        };
        for (const auto &c : cases) {
            const QString note = CrossDeviceMove::notKeptNote(c.notKept);
            const QString said = ReasonText::localized(note);
            EXPECT_EQ(said, filled("the other disk did not keep %@", c.list));
            if (QLatin1String(code) == QLatin1String("en")) {
                EXPECT_EQ(said, note) << "English says what the console says";
            } else {
                // The expected text comes from the same table, so a missing translation would
                // leave English on both sides and still compare equal. Looking for the English
                // words catches that.
                EXPECT_FALSE(said.contains(QStringLiteral("did not keep")) || said.contains(QStringLiteral("more"))
                    || said.contains(QStringLiteral("supported")))
                    << said.toStdString();
            }
        }
    }
    UserDefaults::standard().removeObjectForKey("LanguageSetting");
}

TEST(ReasonText, AFixedReasonIsLookedUpAndAnyOtherTextStaysAsItIs)
{
    UserDefaults::standard().setValue("LanguageSetting", QStringLiteral("ja"));
    const QString stayed = QStringLiteral("it is on another disk");
    EXPECT_EQ(ReasonText::localized(stayed), LanguageSetting::localizedString(stayed));
    // Shows that the Japanese table really has this reason; without an entry the line above would
    // compare the key with itself.
    EXPECT_NE(ReasonText::localized(stayed), stayed);
    // The second text is the opening of a built note with no list after it, which must not be
    // taken for a note.
    for (const QString &other : {QString(), QStringLiteral("the other disk did not keep "), QStringLiteral("some words of no table")})
        EXPECT_EQ(ReasonText::localized(other), other) << other.toStdString();
    UserDefaults::standard().removeObjectForKey("LanguageSetting");
}

// The system's words for the common failures, alone or inside a reason built
// around them, read in the interface language; in English as the console
// says them.
TEST(ReasonText, TheSystemsWordsReadInTheInterfaceLanguage)
{
    // These go through SystemReason::of, so EROFS, ENOSPC and EDQUOT test the phrases for the
    // disk's state, and the others the system's own words.
    const int common[] = {EACCES, EPERM, EROFS, ENOSPC, EDQUOT, ENOTSUP, EIO, ENOENT, EBUSY, EEXIST, ENOTEMPTY, ELOOP, EXDEV, ENOTDIR,
        EISDIR, ENAMETOOLONG, EMFILE, ENFILE, ENOMEM, EFBIG, ETXTBSY, ENODATA, E2BIG, ERANGE, ESTALE, ECANCELED, EAGAIN};
    const struct
    {
        QString english;
        QString key; // the words around the system's, or none
        QString system; // the system's words in it
    } built[] = {
        {QStringLiteral("it cannot be looked at: Input/output error"), QStringLiteral("it cannot be looked at: %@"),
            QStringLiteral("Input/output error")},
        {QStringLiteral("it could not be read: Permission denied"), QStringLiteral("it could not be read: %@"),
            QStringLiteral("Permission denied")},
        {QStringLiteral("it could not be read: a named pipe"), QStringLiteral("it could not be read: %@"), QStringLiteral("a named pipe")},
        {QStringLiteral("user.tag (Operation not supported)"), QString(), QStringLiteral("Operation not supported")},
    };
    for (const char *code : {"en", "ja", "zh-Hans"}) {
        SCOPED_TRACE(code);
        UserDefaults::standard().setValue("LanguageSetting", QString::fromLatin1(code));
        const bool english = QLatin1String(code) == QLatin1String("en");
        for (const int error : common) {
            const QString words = SystemReason::of(error);
            const QString said = ReasonText::localized(words);
            if (english) {
                EXPECT_EQ(said, words);
            } else {
                // The pattern below asks for three small Latin letters in a row, so capitals or a
                // shorter run may stay in a translation.
                EXPECT_NE(said, words) << "no translation of " << words.toStdString();
                // No English word left: a translation, not the key.
                EXPECT_FALSE(said.contains(QRegularExpression(QStringLiteral("[a-z]{3}")))) << said.toStdString();
            }
        }
        for (const auto &c : built) {
            const QString said = ReasonText::localized(c.english);
            const QString system = LanguageSetting::localizedString(c.system);
            // With a key, the translated system words are put into the translated sentence.
            // Without one, just the system's part is exchanged: "user.tag (Operation not
            // supported)" keeps "user.tag" and its brackets.
            QString expected = c.english;
            if (!english)
                expected = c.key.isEmpty() ? expected.replace(c.system, system)
                                           : StringAddition::stringWithFormat(LanguageSetting::localizedString(c.key), {system});
            EXPECT_EQ(said, expected);
            if (!english) {
                EXPECT_FALSE(said.contains(c.system)) << said.toStdString();
            }
        }
    }
    UserDefaults::standard().removeObjectForKey("LanguageSetting");
}

// The words are the system's English ones whatever the locale, and a disk
// that refused for its state is named by it.
TEST(SystemReason, WordsAreEnglishAndTheDisksStateIsNamed)
{
    // The two texts differ where the disk's state is the cause: EROFS reads as read-only, and both
    // ENOSPC and EDQUOT read as full. For the other errors they are the same.
    const struct
    {
        int error;
        const char *words;
        const char *of;
    } cases[] = {
        {EACCES, "Permission denied", "Permission denied"},
        {ENOTSUP, "Operation not supported", "Operation not supported"},
        {EROFS, "Read-only file system", "the disk is read-only"},
        {ENOSPC, "No space left on device", "the disk is full"},
        {EDQUOT, "Disk quota exceeded", "the disk is full"},
        {EIO, "Input/output error", "Input/output error"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.words);
        EXPECT_EQ(SystemReason::words(c.error), QString::fromLatin1(c.words));
        EXPECT_EQ(SystemReason::of(c.error), QString::fromLatin1(c.of));
        // The list holds the system's raw words, also for the errors that of() names in another
        // way.
        EXPECT_TRUE(SystemReason::allWords().contains(QString::fromLatin1(c.words)));
    }
    // The lookup tries longer words first, so "No such device" never takes
    // a part of "No such device or address".
    const QStringList &all = SystemReason::allWords();
    EXPECT_LT(all.indexOf(QStringLiteral("No such device or address")), all.indexOf(QStringLiteral("No such device")));
    // A disk's state stands alone as the reason, while other errors get "it cannot be looked at: "
    // in front.
    EXPECT_EQ(ScannedIdentity::lookupFailure(EROFS), QStringLiteral("the disk is read-only"));
    EXPECT_EQ(ScannedIdentity::lookupFailure(EIO), QStringLiteral("it cannot be looked at: Input/output error"));
}
