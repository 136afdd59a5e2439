#pragma once

#include <QHash>
#include <QLabel>
#include <QList>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

#include "platform/ui/AlertPanel.h"
#include "toolscreen/ToolBaseViewController.h"
#include "vc/AppDelegate.h"

// A tool screen that records what the shell asks of it.
class SpyScreen : public ToolBaseViewController
{
public:
    explicit SpyScreen(int number, bool withBars = false)
        : m_number(number)
        , m_withBars(withBars)
    { }

    void start() override { log.append(QStringLiteral("start")); }
    void exit() override { log.append(QStringLiteral("exit")); }
    void exitGuideNoAnimi() override { log.append(QStringLiteral("exitGuide")); }
    bool hasScanData() override { return scanData; }
    void addFiles(const QStringList &paths) override { added += paths; }
    void uninstallAppWithOut(const QStringList &paths) override { uninstalled += paths; }
    QWidget *getTopView() override { return m_withBars ? bar(m_top, "top") : nullptr; }
    QWidget *getBottomView() override { return m_withBars ? bar(m_bottom, "bottom") : nullptr; }

    int count(const QString &what) const { return int(log.count(what)); }

    QStringList log;
    QStringList added;
    QStringList uninstalled;
    bool scanData = false;

protected:
    QWidget *loadView() override
    {
        auto *view = new QLabel(QStringLiteral("screen %1").arg(m_number));
        view->setObjectName(QStringLiteral("screen%1").arg(m_number));
        view->setStyleSheet(QStringLiteral("color: white;"));
        return view;
    }

private:
    QWidget *bar(QWidget *&slot, const char *name)
    {
        if (!slot) {
            slot = adoptView(new QLabel(QString::fromLatin1(name)));
            slot->setObjectName(QStringLiteral("%1%2").arg(QString::fromLatin1(name)).arg(m_number));
            slot->setStyleSheet(QStringLiteral("color: white;"));
        }
        return slot;
    }

    int m_number;
    bool m_withBars;
    QWidget *m_top = nullptr;
    QWidget *m_bottom = nullptr;
};

// A fresh application delegate over empty defaults, whose tool screens are
// spies and whose termination is only counted.
class ShellTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the delegate, with home-folder access granted beforehand when asked.
    void launch(bool granted);
    // The same, but returns while the start's recovery may still run.
    void launchLeavingRecovery(bool granted);
    // Keeps a bookmark of the test home, as an earlier grant would have.
    static void storeGrant();
    void chooseRow(int row);
    SpyScreen *spy(int number) const { return spies.value(number); }
    void saveScreenshot(const QString &name) const;
    // Starts over as a fresh test would, in the given interface language.
    void restartIn(const char *code);
    // Every alert is answered with its first button and kept in `asked`.
    static void answerAlerts(QList<AlertRequest> *asked);
    // Starts granted with every alert answered so; the alerts the start showed.
    QList<AlertRequest> launchAnsweringAlerts();

    std::unique_ptr<AppDelegate> delegate;
    QHash<int, SpyScreen *> spies;
    QHash<int, int> created;
    int terminations = 0;
    bool barsOnScreens = false;
};
