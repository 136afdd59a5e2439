/*
 * Checks the wording, the language and the selectable address of the alert on screen, then clicks
 * it away. A missing alert, label or button ends the check at once, while other mismatches are
 * reported and the check goes on.
 */
#include "support/NoMailAlert.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <gtest/gtest.h>

#include "public/LanguageSetting.h"
#include "public/WebHost.h"
#include "support/TextFit.h"
#include "support/ToolScreenTest.h"

namespace NoMailAlert {

void expectAddressShown(const QString &where)
{
    const std::string at = where.toStdString();
    QMessageBox *box = ToolScreenTest::shownAlert();
    ASSERT_NE(box, nullptr) << at << ": nothing shows where no mail program answers";
    const QString address = WebHost::supportAddress();
    const QString text = LanguageSetting::localizedString(QStringLiteral("No mail program is set up. Write to %@"));
    EXPECT_EQ(box->text(), QString(text).replace(QStringLiteral("%@"), address)) << at;
    EXPECT_TRUE(box->text().contains(address)) << at;
    const QString language = LanguageSetting::showLanguage();
    // The comparison above takes its text from the string lookup, so it could also match if the
    // lookup gave back the English key. Looking at the opening words catches that in other
    // languages.
    if (!language.isEmpty() && language != QLatin1String("en")) {
        EXPECT_FALSE(box->text().startsWith(QLatin1String("No mail program"))) << at << ": " << box->text().toStdString();
    }
    const QLabel *shown = nullptr;
    // QMessageBox has no public accessor for the label that shows its text, so the label is found
    // by visibility and content.
    for (const QLabel *label : box->findChildren<QLabel *>()) {
        if (label->isVisible() && label->text() == box->text())
            shown = label;
    }
    ASSERT_NE(shown, nullptr) << at;
    EXPECT_TRUE(shown->textInteractionFlags() & Qt::TextSelectableByMouse) << at << ": the address cannot be copied";
    TextFit::expectFits(box, where);
    ASSERT_FALSE(box->buttons().isEmpty()) << at;
    box->buttons().first()->click();
}

} // namespace NoMailAlert
