#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "support/CaughtFailures.h"
#include "support/TextContrast.h"

namespace {

QLabel *label(QWidget *parent, const QString &text, const QString &style, const QRect &geometry)
{
    auto *shown = new QLabel(text, parent);
    shown->setStyleSheet(style);
    shown->setGeometry(geometry);
    return shown;
}

struct TextContrastSweepSelfWindow
{
    TextContrastSweepSelfWindow()
    {
        window.resize(500, 400);
        window.setStyleSheet(QStringLiteral("QWidget#window { background: white; }"));
        window.setObjectName(QStringLiteral("window"));
    }
    QStringList failures()
    {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        return caughtFailures([this] { judged = TextContrast::expectEveryTextReadable(&window, QStringLiteral("self-test")); });
    }
    QWidget window;
    int judged = 0;
};

// A delegate that paints its row's text in the grey of the model's role.
class GreyRows : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->fillRect(option.rect, QColor(40, 40, 40));
        painter->setPen(index.data(Qt::UserRole).value<QColor>());
        painter->drawText(option.rect.adjusted(6, 0, 0, 0), Qt::AlignVCenter, index.data().toString());
    }
};

// A widget that draws its texts in order, each at a point in a colour: a
// title and its drop shadow, or texts that only look alike.
class Drawn : public QWidget
{
public:
    struct Draw
    {
        QString text;
        QPoint at;
        QColor ink;
        int pixels = 14;
    };
    Drawn(QWidget *parent, const QList<Draw> &draws)
        : QWidget(parent)
        , m_draws(draws)
    {
        setGeometry(0, 0, 500, 300);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(62, 62, 70));
        QFont font = painter.font();
        for (const Draw &draw : m_draws) {
            font.setPixelSize(draw.pixels);
            painter.setFont(font);
            painter.setPen(draw.ink);
            painter.drawText(draw.at, draw.text);
        }
    }

private:
    QList<Draw> m_draws;
};

} // namespace

// The sweep many screen tests lean on: a faint label fails, a dark one on
// the same page does not, and the failure names text, colours and ratio.
TEST(TextContrastSweepSelfTest, FailsOnAFaintLabelAndPassesAReadableOne)
{
    TextContrastSweepSelfWindow page;
    label(&page.window, QStringLiteral("Faint caption"), QStringLiteral("color: #b0b0b0; font-size: 13px;"), QRect(10, 10, 200, 24));
    label(&page.window, QStringLiteral("Readable caption"), QStringLiteral("color: #595959; font-size: 13px;"), QRect(10, 50, 200, 24));
    const QStringList failures = page.failures();
    ASSERT_EQ(failures.size(), 1) << failures.join('\n').toStdString();
    EXPECT_TRUE(failures[0].contains(QStringLiteral("Faint caption"))) << failures[0].toStdString();
    EXPECT_TRUE(failures[0].contains(QStringLiteral("#b0b0b0"))) << failures[0].toStdString();
    EXPECT_TRUE(failures[0].contains(QStringLiteral("#ffffff"))) << failures[0].toStdString();
    EXPECT_TRUE(failures[0].contains(QStringLiteral("self-test")));
    EXPECT_EQ(page.judged, 2);
}

// Judged against what is behind the text, not the window: light text on a
// dark strip reads, dark grey on it does not; large text needs only 3:1.
TEST(TextContrastSweepSelfTest, JudgesOnTheColourBehindAndKnowsLargeText)
{
    TextContrastSweepSelfWindow page;
    auto *strip = new QWidget(&page.window);
    strip->setGeometry(0, 0, 500, 200);
    strip->setStyleSheet(QStringLiteral("background: #303030;"));
    label(strip, QStringLiteral("Light on dark"), QStringLiteral("color: #e0e0e0; font-size: 13px;"), QRect(10, 10, 200, 24));
    label(strip, QStringLiteral("Grey on dark"), QStringLiteral("color: #707070; font-size: 13px;"), QRect(10, 50, 200, 24));
    // 3.5:1 on white: too faint for body text, enough for a heading.
    label(&page.window, QStringLiteral("Big heading"), QStringLiteral("color: #8a8a8a; font-size: 28px;"), QRect(10, 220, 300, 40));
    label(&page.window, QStringLiteral("Small grey"), QStringLiteral("color: #8a8a8a; font-size: 13px;"), QRect(10, 280, 300, 24));
    const QStringList failures = page.failures();
    ASSERT_EQ(failures.size(), 2) << failures.join('\n').toStdString();
    EXPECT_TRUE(failures.filter(QStringLiteral("Grey on dark")).size() == 1) << failures.join('\n').toStdString();
    EXPECT_TRUE(failures.filter(QStringLiteral("Small grey")).size() == 1) << failures.join('\n').toStdString();
}

// Buttons, boxes and the rows an item delegate paints count as texts; a
// label that another widget covers does not show and is not judged.
TEST(TextContrastSweepSelfTest, SeesButtonsBoxesAndDelegateRowsButNotCoveredTexts)
{
    TextContrastSweepSelfWindow page;
    auto *button = new QPushButton(QStringLiteral("Faint button"), &page.window);
    button->setStyleSheet(QStringLiteral("QPushButton { color: #c8c8c8; background: white; border: 1px solid #888; }"));
    button->setGeometry(10, 10, 160, 30);
    auto *box = new QComboBox(&page.window);
    box->addItem(QStringLiteral("Faint choice"));
    box->setStyleSheet(QStringLiteral("QComboBox { color: #c8c8c8; background: white; }"));
    box->setGeometry(200, 10, 160, 30);

    auto *model = new QStandardItemModel(&page.window);
    for (const auto &[text, grey] : {std::pair{"Faint row", 0x58}, std::pair{"Readable row", 0xd0}}) {
        auto *item = new QStandardItem(QString::fromLatin1(text));
        item->setData(QColor(grey, grey, grey), Qt::UserRole);
        model->appendRow(item);
    }
    auto *list = new QListView(&page.window);
    list->setModel(model);
    list->setItemDelegate(new GreyRows(list));
    list->setGeometry(10, 60, 300, 120);

    label(&page.window, QStringLiteral("Hidden faint"), QStringLiteral("color: #e8e8e8;"), QRect(10, 200, 200, 24));
    auto *cover = new QWidget(&page.window);
    cover->setStyleSheet(QStringLiteral("background: #202020;"));
    cover->setGeometry(0, 190, 500, 60);

    const QStringList failures = page.failures();
    EXPECT_EQ(failures.filter(QStringLiteral("Faint button")).size(), 1) << failures.join('\n').toStdString();
    EXPECT_EQ(failures.filter(QStringLiteral("Faint choice")).size(), 1) << failures.join('\n').toStdString();
    EXPECT_EQ(failures.filter(QStringLiteral("Faint row")).size(), 1) << failures.join('\n').toStdString();
    EXPECT_EQ(failures.size(), 3) << failures.join('\n').toStdString();
}

// A drop shadow (the same text in the same font drawn first a pixel or two
// off, under the title itself) is decoration and not judged; the title over
// it is. A faint text is judged whatever else looks like it: drawn over the
// readable one, the same words farther off or in another size, or other
// words just beside it.
TEST(TextContrastSweepSelfTest, LeavesOutADropShadowButNotAFaintTextThatLooksLikeOne)
{
    const QColor shadow(28, 28, 28), title(236, 236, 240);
    const struct
    {
        const char *name;
        QList<Drawn::Draw> draws;
        int failures;
        int judged;
    } cases[] = {
        {"a shadow under its title", {{"Stop", {21, 41}, shadow}, {"Stop", {20, 40}, title}}, 0, 1},
        {"a shadow two pixels down", {{"Stop", {20, 42}, shadow}, {"Stop", {20, 40}, title}}, 0, 1},
        {"a faint title with no shadow", {{"Stop", {20, 40}, shadow}}, 1, 1},
        {"a faint text drawn over the title", {{"Stop", {20, 40}, title}, {"Stop", {21, 41}, shadow}}, 1, 1},
        {"the same words farther off", {{"Stop", {20, 60}, shadow}, {"Stop", {20, 40}, title}}, 1, 2},
        {"other words just beside", {{"Stop", {21, 41}, shadow}, {"Open", {20, 40}, title}}, 1, 2},
        {"the same words in another size", {{"Stop", {21, 41}, shadow, 16}, {"Stop", {20, 40}, title}}, 1, 2},
    };
    for (const auto &c : cases) {
        TextContrastSweepSelfWindow page;
        new Drawn(&page.window, c.draws);
        const QStringList failures = page.failures();
        EXPECT_EQ(failures.size(), c.failures) << c.name << ": " << failures.join('\n').toStdString();
        EXPECT_EQ(page.judged, c.judged) << c.name;
    }
}
