#include "support/HeldJunkWalk.h"

#include <QTest>

#include "ScanCode/CacheScanner.h"
#include "ScanCode/KypCleanManager.h"

HeldJunkWalk::HeldJunkWalk(const QString &folder)
    : m_folder(folder)
{
    m_hook = [this](const QString &listed) {
        const CacheScanner *scanner = KypCleanManager::shareKypCLean()->scanDisk();
        if (listed == m_folder && scanner && scanner->scanning() && !m_once.exchange(true)) {
            m_reached.release();
            m_gate.acquire();
        }
    };
    JunkFolderWalk::setListedHook(&m_hook);
}

HeldJunkWalk::~HeldJunkWalk()
{
    release();
    JunkFolderWalk::setListedHook(nullptr);
}

bool HeldJunkWalk::reached()
{
    return QTest::qWaitFor([this] { return m_reached.available() > 0; }, 15000);
}

bool HeldJunkWalk::categoryDone(int module)
{
    return QTest::qWaitFor(
        [module] {
            const CacheScanner *scanner = KypCleanManager::shareKypCLean()->scanDisk();
            return scanner && scanner->bScanFinsh(module);
        },
        15000);
}

void HeldJunkWalk::release()
{
    if (m_released)
        return;
    m_released = true;
    m_gate.release();
}
