#pragma once

class QWidget;

// A start whose journal of private names cannot be locked or written (a
// data folder on a read-only disk, a link where the journal's folder goes,
// no permission): Moravel runs and scans, but every removal, move and
// rewrite must be written down first and fails with the reason. This says
// so once at the start, naming the folder and the system's reason.
class JournalUnavailableAlert
{
public:
    // Logs and shows the sheet over `parent` (not waiting for the answer).
    // `error` is the errno JournalLock::look() answered.
    static void show(QWidget *parent, int error);
};
