#pragma once

// What the home-folder grant screen tells its host. Every call-back is optional.
class UninstallHomeDelegate
{
public:
    virtual ~UninstallHomeDelegate() = default;
    // An accepted choice: first this, then selectFileSuccess.
    virtual void selectFileFinish() { }
    virtual void selectFileSuccess() { }
    // A refused choice.
    virtual void selectFileFailed() { }
};
