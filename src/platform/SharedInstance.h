#pragma once

#include <atomic>
#include <mutex>

#include "platform/SharedInstances.h"

// The one process-wide instance of an engine, made on first use from any
// thread. Tests drop every such instance between tests
// (SharedInstances::dropAllForTests), so that each starts with fresh engines
// as a new process would; the application never does.
//
//     Engine *Engine::share()
//     {
//         static SharedInstance<Engine> shared([] { return new Engine; });
//         return shared.get();
//     }
template <typename T> class SharedInstance
{
public:
    using Maker = T *(*)();

    explicit SharedInstance(Maker make)
        : m_make(make)
    {
        SharedInstances::add([this] { drop(); });
    }
    SharedInstance(const SharedInstance &) = delete;
    SharedInstance &operator=(const SharedInstance &) = delete;

    T *get()
    {
        if (T *instance = m_instance.load(std::memory_order_acquire))
            return instance;
        std::lock_guard<std::recursive_mutex> locker(m_mutex);
        T *instance = m_instance.load(std::memory_order_relaxed);
        if (!instance) {
            instance = m_make();
            m_instance.store(instance, std::memory_order_release);
        }
        return instance;
    }

private:
    void drop()
    {
        std::lock_guard<std::recursive_mutex> locker(m_mutex);
        delete m_instance.exchange(nullptr);
    }

    Maker m_make;
    std::atomic<T *> m_instance{nullptr};
    std::recursive_mutex m_mutex;
};
