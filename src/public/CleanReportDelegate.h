#pragma once

// What a tool hears back from its cleaning screen. Both calls come once, on
// the main thread, in this order; a tool overrides the ones it needs. The
// screen completes its title only for a tool that answers cleanFinish.
class CleanReportDelegate
{
public:
    virtual ~CleanReportDelegate() = default;
    // The last line was seen finished, or the clean was stopped or had no
    // lines: drive the progress bar to its end.
    virtual void willCleanFinish() { }
    // The screen has ended: show the result and hide or replace the screen
    // (with deleteLater when it goes away, not delete).
    virtual void cleanFinish() { m_answersCleanFinish = false; }
    // False once the call above reached this default: the tool has no cleanFinish of its own.
    bool answersCleanFinish() const { return m_answersCleanFinish; }

private:
    bool m_answersCleanFinish = true;
};
