#pragma once

#include <functional>

class QObject;
class QWidget;

// The question every result pane asks before it puts an item on an ignore
// list: "A project is added to the ignore list", with a box that stops it
// for good ("IgnoreWarningHidden").
class IgnoreQuestion
{
public:
    // `yes` runs on YES, at once when the question is suppressed; `answered`
    // runs after either answer. Neither runs once `owner` went away.
    static void ask(QWidget *window, QObject *owner, std::function<void()> yes, std::function<void()> answered = {});
};
