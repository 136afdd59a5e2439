#pragma once

#include <QString>
#include <QtGlobal>

class QWidget;

// What a tool screen may ask of the main window's owner. Screens pass their
// screen number (ToolBaseViewController::index) in the progress call-backs and
// call on the main thread only.
class ToolScreenDelegate
{
public:
    virtual ~ToolScreenDelegate() = default;

    // A scan or clean is refused while memory is being freed, and the reverse.
    virtual bool isDoingMemory() const = 0;
    virtual bool isDoingWork() const = 0;

    virtual void startRotateAnimi(qint64 index) = 0;
    // A scan ended with `fileSize` bytes found.
    virtual void stopRotateAnimi(qint64 index, qint64 fileSize) = 0;
    // A clean ended.
    virtual void stopRotateAnimi(qint64 index) = 0;
    virtual void resetCell(qint64 index) = 0;

    // A scan or clean of the screen began or ended (ToolBaseViewController::setIsDoing).
    virtual void workChanged(qint64 index, bool doing, bool cleaning)
    {
        Q_UNUSED(index);
        Q_UNUSED(doing);
        Q_UNUSED(cleaning);
    }

    // Around every scan a screen runs.
    virtual void addScanningModule() = 0;
    virtual void reduceScanningModule() = 0;
    // After a clean, with the bytes removed.
    virtual void addCleanTotle(qint64 bytes) = 0;

    virtual void setWindowZoomEnable() = 0;
    virtual void setWindowZoomDisable() = 0;
    virtual void backHome() = 0;

    // The shared pulsing alpha, rotation angle and drop-area alpha.
    virtual void updateanimiAlpha() = 0;
    virtual float animiAlpha() const = 0;
    virtual void addForRotateDegree() = 0;
    virtual qint64 degree() const = 0;
    virtual float alpha() const = 0;
    virtual void setAlpha(float alpha) = 0;

    // NO while a sheet of the screen is shown, YES after it.
    virtual void setMenuItem(bool enabled) = 0;
    // After the screen's own home-folder grant stored the bookmark.
    virtual void setUrlStr(const QString &url) = 0;

    // Opens the settings window (the startup screen's Restore button).
    virtual void storeSetting() { }
    // The window a screen's dialogs sit on; null lets the screen use its own.
    virtual QWidget *dialogParent() const { return nullptr; }
};
