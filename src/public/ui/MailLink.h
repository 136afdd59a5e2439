#pragma once

#include <QString>
#include <functional>

class QUrl;
class QWidget;

// A mail link of Moravel's own (feedback, a suspected adware's name) goes to
// the desktop's mail program; where nothing answers it, the person is told so
// in the interface language, with the address to write to, to copy.
class MailLink
{
public:
    // Opens the mail; false after `tell` was given the text naming the
    // address when nothing took it.
    static bool open(const QUrl &mail, const std::function<void(const QString &text)> &tell);
    // The same, telling in an alert over `window`, its text selectable.
    static bool openOrAlert(const QUrl &mail, QWidget *window);
    // "No mail program is set up. Write to <address>" in the interface language.
    static QString noMailProgramText(const QString &address);
};
