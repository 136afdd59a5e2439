#include "support/TestSingletons.h"

#include "alias-shredder/ShredderFileAccess.h"
#include "duplicates/ContentCompare.h"
#include "duplicates/DuplicateGrouping.h"
#include "duplicates/FileArray.h"
#include "duplicates/ui/DuplicatePreviewView.h"
#include "memory/Function.h"
#include "memory/KernelCounters.h"
#include "memory/WebData.h"
#include "photos/RowFunction.h"
#include "photos/ui/ImageBrowserView.h"
#include "photos/ui/SweepImageShowVC.h"
#include "platform/AppPaths.h"
#include "platform/BrowserProcesses.h"
#include "platform/FaceDetector.h"
#include "platform/FileRemover.h"
#include "platform/HardwareSerial.h"
#include "platform/JunkFolderWalk.h"
#include "platform/KeptBeside.h"
#include "platform/MetadataQuery.h"
#include "platform/ProcessList.h"
#include "platform/QuitSignal.h"
#include "platform/RemovalStep.h"
#include "platform/RunningApplications.h"
#include "platform/SharedInstances.h"
#include "platform/UserNotifier.h"
#include "platform/ui/AlertPanel.h"
#include "platform/ui/OpenPanel.h"
#include "platform/ui/SystemTrayHost.h"
#include "platform/ui/Workspace.h"
#include "public/LanguageSetting.h"
#include "public/QtTranslations.h"
#include "public/SettingModel.h"
#include "public/ui/FontMapping.h"
#include "public/ui/HomeFloderViewController.h"
#include "public/ui/NamedImage.h"
#include "public/ui/ToolsMenu.h"
#include "public/ui/UninstallHomeViewController.h"
#include "uninstaller/InstallerScaner.h"
#include "uninstaller/OwnTrashMoves.h"
#include "uninstaller/SystemRoot.h"

void TestSingletons::reset()
{
    // Every engine made fresh on its next use.
    SharedInstances::dropAllForTests();
    // The stand-ins a test put in place, as a fresh process has them.
    FileRemover::setInstance(nullptr);
    UserNotifier::setInstance(nullptr);
    FaceDetector::setInstance(nullptr);
    ShredderFileAccess::setInstance(nullptr);
    InstallerScaner::setShared(nullptr);
    SystemRoot::setOverride(QString());
    RunningApplications::setProvider({});
    MetadataQuery::setFactory({});
    FileArray::setBirthTimeReader({});
    ContentCompare::setReadObserver({});
    DuplicateGrouping::setKeyObserver({});
    JunkFolderWalk::setListedHook(nullptr);
    RemovalStep::setHook(nullptr);
    KeptBeside::take();
    // A quit signal a test stood in for is no longer there.
    QuitSignal::forgetForTests();
    // Tests share a process: a bundle one trashed (known by its inode, which
    // a later test's file may get again) must not hide another's from the
    // Trash watcher.
    OwnTrashMoves::shared().clear();
    RowFunction::setWriter({});
    KernelCounters::setProcRoot(QString());
    KernelCounters::setSysRoot(QString());
    WebData::setPppSocketPath(QString());
    HardwareSerial::setSourcePath(QString());
    AppPaths::setHelperDirectoryOverride(QString());
    ProcessList::setProcRoot(QString());
    SystemTrayHost::setProbe(nullptr);
    AlertPanel::setResponder(nullptr);
    OpenPanel::setResponder(nullptr);
    Workspace::setOpener(nullptr);
    // A test binary never starts itself again: a relaunch that no test
    // stands in for is refused (and the process goes on).
    LanguageSetting::setLauncher([](const QString &, const QStringList &) { return false; });
    LanguageSetting::setTerminator({});
    LanguageSetting::setRelaunchHandOver({});
    FontMapping::setInterfaceLanguage(QString());
    QtTranslations::use(QString());
    ToolsMenu::setMenuItemHandler({});
    UninstallHomeViewController::setUrlStrHandler({});
    // A guide dismissed in one test ends the first run only there.
    SettingModel::shareSettingModel().setFirstRun(true);
    BrowserProcesses::setSource({});
    Function::setStartedHookForTests({});
    DuplicatePreviewView::setLoaderHook({});
    ImageBrowserView::setRevealer({});
    SweepImageShowVC::setCleanExecutor({});
    NamedImage::forgetMissingNames();
    // The drop areas share one pulse; a test must not start where another left it.
    HomeFloderViewController::setAlpha(1.0f);
}
