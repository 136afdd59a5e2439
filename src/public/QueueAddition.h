#pragma once

#include <QList>
#include <optional>

// The explicit stack of every depth-first folder walk: push appends, pop takes
// the last element. A stack belongs to the one walk that made it.
class QueueAddition
{
public:
    template <typename T> static void queuePush(QList<T> &stack, const T &value) { stack.append(value); }

    // Nothing when the stack is empty; the stack is then left as it was.
    template <typename T> static std::optional<T> queuePop(QList<T> &stack)
    {
        if (stack.isEmpty())
            return std::nullopt;
        return stack.takeLast();
    }
};
