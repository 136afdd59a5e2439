#pragma once

#include <QString>
#include <QStringList>

// The one place where an errno becomes words. They are English whatever the
// system's locale (the console reads alike everywhere), and every common one
// is a key of the string tables, so a page says it in the interface language
// (ReasonText finds them inside a reason built around them).
class SystemReason
{
public:
    // The system's own words ("Operation not supported", "Permission denied").
    static QString words(int error);
    // The disk's state where that is the cause people can act on ("the disk
    // is read-only", "the disk is full"); empty for any other errno.
    static QString diskState(int error);
    // diskState() where there is one, else words().
    static QString of(int error);
    // The words of every errno the system knows, longest first.
    static const QStringList &allWords();
};
