#pragma once
// The global pointer of one process-wide object made on first use. Two threads
// that ask first at once get the same object; the holder never deletes on its
// own, so each class keeps its own release rule (Take, or never). Constant
// initialised: usable from other libraries' constructors and at process exit.
#include <atomic>
#include <memory>
#include <mutex>

template <class T>
class ProcessInstance {
public:
    constexpr ProcessInstance() = default;
    ProcessInstance(const ProcessInstance&) = delete;
    ProcessInstance& operator=(const ProcessInstance&) = delete;

    // The object, made by `make` (a `new T` the class may call) when there is none.
    template <class Make>
    T* Get(Make make)
    {
        if (T* object = m_object.load(std::memory_order_acquire))
            return object;
        std::lock_guard<std::mutex> guard(m_creation);
        T* object = m_object.load(std::memory_order_relaxed);
        if (object == nullptr) {
            object = make();
            m_object.store(object, std::memory_order_release);
        }
        return object;
    }
    // The object when one was made, else nullptr; never makes one.
    T* Existing() const { return m_object.load(std::memory_order_acquire); }
    // Forgets the object and hands it to the caller; the next Get makes a new one.
    std::unique_ptr<T> Take()
    {
        std::lock_guard<std::mutex> guard(m_creation);
        return std::unique_ptr<T>(m_object.exchange(nullptr, std::memory_order_acq_rel));
    }

private:
    std::atomic<T*> m_object{nullptr};
    std::mutex m_creation;
};
