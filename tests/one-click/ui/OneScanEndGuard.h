#pragma once

#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include "one-click/OneScanEngineSet.h"
#include "one-click/ui/OneScanVC.h"
#include "public/ui/ImageButton.h"

// When it goes, even as a failed assertion leaves the test, stops the
// one-click page's scan still running, as a person would, and waits for it
// and every engine to end: no scan runs on into the next test.
class OneScanEndGuard
{
public:
    explicit OneScanEndGuard(OneScanVC *page)
        : m_page(page)
    { }
    ~OneScanEndGuard()
    {
        if (m_page && m_page->isScanRunning() && m_page->stopButton()->isVisible())
            QTest::mouseClick(m_page->stopButton(), Qt::LeftButton, {}, m_page->stopButton()->rect().center());
        const OneScanEngineSet engines;
        // A hang guard with room for a loaded machine.
        if (!QTest::qWaitFor([this, &engines] { return !(m_page && m_page->isScanRunning()) && !engines.isScanning(); }, 60000))
            ADD_FAILURE() << "the one-click scan still runs a minute after its Stop";
    }
    OneScanEndGuard(const OneScanEndGuard &) = delete;
    OneScanEndGuard &operator=(const OneScanEndGuard &) = delete;

private:
    QPointer<OneScanVC> m_page;
};
