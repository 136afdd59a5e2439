#include <QImage>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

#include "platform/UserDefaults.h"
#include "public/ui/ImageButton.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"
#include "toolscreen/ScreenBar.h"
#include "toolscreen/SecurityStyle.h"

namespace {

// The columns a drawing covers at the button's middle height: first and last.
std::pair<int, int> span(const QImage &image, const std::function<bool(int x)> &covered)
{
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        if (!covered(x))
            continue;
        if (first < 0)
            first = x;
        last = x;
    }
    return {first, last};
}

// The title drawn over the button, and its pill alone: the title's ink must
// lie inside the pill, with room to spare at both ends.
void expectTitleInsidePill(ImageButton *button, const QString &where)
{
    const QString title = button->text();
    const QImage withTitle = button->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    button->setText(QString());
    const QImage pillOnly = button->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    button->setText(title);
    ASSERT_EQ(withTitle.size(), pillOnly.size());
    const int y = pillOnly.height() / 2;
    const auto pill = span(pillOnly, [&](int x) { return qAlpha(pillOnly.pixel(x, y)) > 0; });
    const auto ink = span(withTitle, [&](int x) {
        for (int row = 0; row < withTitle.height(); ++row) {
            if (withTitle.pixel(x, row) != pillOnly.pixel(x, row))
                return true;
        }
        return false;
    });
    ASSERT_GE(ink.first, 0) << where.toStdString() << ": no title drawn";
    const int margin = 4 * int(withTitle.devicePixelRatio());
    EXPECT_GE(ink.first, pill.first + margin) << where.toStdString();
    EXPECT_LE(ink.second, pill.second - margin) << where.toStdString();
}

} // namespace

// "Detailed Results" on the privacy bar and the virus report, in each
// language: a title longer than the pill widens the pill with it.
TEST(PillTitle, ALongTitleStaysInsideItsPill)
{
    for (const char *language : {"en", "ja", "zh-Hans"}) {
        UserDefaults::standard().setValue("LanguageSetting", language);
        QWidget page;
        page.resize(600, 100);
        ImageButton *bar = ScreenBar::button(&page, "Detailed Results", false, "detail", 36);
        ImageButton *report = SecurityStyle::secondaryButton(&page, "Detailed Results");
        // Apart, so the screenshot shows each pill on its own.
        report->move(0, bar->height() + 12);
        page.show();
        expectTitleInsidePill(bar, QStringLiteral("privacy bar, %1").arg(language));
        expectTitleInsidePill(report, QStringLiteral("virus report, %1").arg(language));
        Screenshot::save(&page, QStringLiteral("pill-detailed-results-%1.png").arg(language), Screenshot::Taken::Now);
    }
}
