#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "duplicates/ui/DuplicateDetailNewVC.h"
#include "platform/UserDefaults.h"
#include "public/LanguageSetting.h"
#include "public/SettingModel.h"
#include "public/ui/ColorAddation.h"
#include "startup/StartupTestHome.h"
#include "startup/ui/RestoreViewController.h"
#include "support/DrawnTexts.h"
#include "support/Screenshot.h"
#include "support/TextContrast.h"
#include "toolscreen/SettingsStyle.h"

// A focused button sized to its title shows its ring around the title, never
// over its first or last columns, and the ring shows on a white button as on
// a grey page: pictured in each language.
namespace {

struct Page
{
    QString name;
    // Makes the page (in the language chosen) and gives its button.
    std::function<QPushButton *(QWidget *window)> make;
    const char *title;
};

QPushButton *smartButton(QWidget *window)
{
    auto *browser = new DuplicateDetailNewVC(window);
    window->layout()->addWidget(browser);
    auto *smart = browser->findChild<QPushButton *>(QStringLiteral("Smart"));
    // As a group shown in the browser leaves it.
    if (smart)
        smart->setEnabled(true);
    return smart;
}

QPushButton *restoreButton(QWidget *window)
{
    using namespace StartupTestHome;
    writeLoginItems({loginEntry("Player", app("Player", "com.acme.player"))});
    StartupFunction *engine = StartupFunction::shareStartupFunction();
    engine->scanObjects();
    EXPECT_TRUE(engine->setObjsEnable(engine->data(), true));
    engine->setData({});
    SettingModel::shareSettingModel().setSelectFile(true);
    auto *page = new RestoreViewController(window);
    // As the settings window holding it draws it.
    window->setStyleSheet(SettingsStyle::styleSheet());
    window->layout()->addWidget(page);
    return page->restoreButton();
}

} // namespace

TEST(FocusRing, ATitleSizedButtonShowsItsTitleWholeAndItsRingOnAnyFill)
{
    ColorAddation::installSystemColors(*qApp);
    const TextContrast::LightDesktop desktop;
    const Page pages[] = {
        {QStringLiteral("duplicates-smart"), smartButton, "Smart"},
        {QStringLiteral("startup-restore"), restoreButton, "Restore"},
    };
    for (const char *code : {"en", "ja", "zh-Hans"}) {
        for (const Page &page : pages) {
            SCOPED_TRACE(page.name.toStdString() + ", " + code);
            StartupTestHome::reset();
            UserDefaults::standard().setValue("LanguageSetting", QString::fromLatin1(code));
            QWidget window;
            new QVBoxLayout(&window);
            window.resize(760, 420);
            QPushButton *button = page.make(&window);
            ASSERT_TRUE(button);
            ASSERT_TRUE(button->isEnabled());
            EXPECT_TRUE(button->text().contains(LanguageSetting::localizedString(QString::fromLatin1(page.title))));
            window.show();
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            QTest::qWait(30);
            const QRect area(button->mapTo(&window, QPoint(0, 0)), button->size());
            const QImage before = window.grab().toImage().convertToFormat(QImage::Format_RGB32);

            button->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(button->hasFocus());
            Screenshot::save(&window, QStringLiteral("focus-%1-%2.png").arg(page.name, QString::fromLatin1(code)));
            const QImage after = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(before.size(), after.size());

            // The title as drawn.
            QRect title;
            for (const DrawnTexts::Text &text : DrawnTexts::of(&window)) {
                if (area.contains(text.box.center())
                    && text.text.contains(LanguageSetting::localizedString(QString::fromLatin1(page.title))))
                    title = text.box;
            }
            ASSERT_TRUE(title.isValid());
            ASSERT_TRUE(area.contains(title));

            // The ring: what focus changed, judged alone on the button's
            // fill (taken beside the title, in the margin).
            const QRgb fill = before.pixel(area.left() + 3, area.center().y());
            QImage ringAlone(after.size(), QImage::Format_RGB32);
            ringAlone.fill(fill);
            QRect ring;
            for (int y = area.top(); y <= area.bottom(); ++y) {
                for (int x = area.left(); x <= area.right(); ++x) {
                    if (before.pixel(x, y) == after.pixel(x, y))
                        continue;
                    ring |= QRect(x, y, 1, 1);
                    ringAlone.setPixel(x, y, after.pixel(x, y));
                    EXPECT_FALSE(title.contains(x, y)) << "the ring covers the title at " << x << "," << y;
                }
            }
            ASSERT_TRUE(ring.isValid()) << "no ring shows";
            // A control's outline must reach 3:1 on what it is drawn over.
            EXPECT_GE(TextContrast::ratio(ringAlone, area), 3.0) << "fill " << QColor(fill).name().toStdString();
        }
    }
    UserDefaults::standard().removeObjectForKey("LanguageSetting");
    StartupTestHome::reset();
}
