// Running code with little of a resource: on a thread with a small stack, or (POSIX) with a low
// limit on the files the process may hold open.
#pragma once

#include <cstddef>
#include <functional>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <pthread.h>
#include <sys/resource.h>
#endif

namespace sorvel::test {

// Runs `work` on a new thread whose stack is `bytes` long and waits for its end; false when the
// thread could not be started. Work that needs more stack crashes the test program.
inline bool run_with_stack(std::size_t bytes, const std::function<void()>& work) {
#ifdef _WIN32
    const HANDLE thread = ::CreateThread(
        nullptr, bytes,
        [](void* argument) -> DWORD {
            (*static_cast<const std::function<void()>*>(argument))();
            return 0;
        },
        const_cast<std::function<void()>*>(&work), STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (!thread) return false;
    ::WaitForSingleObject(thread, INFINITE);
    ::CloseHandle(thread);
    return true;
#else
    pthread_attr_t attributes;
    if (::pthread_attr_init(&attributes) != 0) return false;
    pthread_t thread{};
    const bool started = ::pthread_attr_setstacksize(&attributes, bytes) == 0 &&
                         ::pthread_create(
                             &thread, &attributes,
                             [](void* argument) -> void* {
                                 (*static_cast<const std::function<void()>*>(argument))();
                                 return nullptr;
                             },
                             const_cast<std::function<void()>*>(&work)) == 0;
    ::pthread_attr_destroy(&attributes);
    if (started) ::pthread_join(thread, nullptr);
    return started;
#endif
}

#ifndef _WIN32
// Lowers the process's limit on open files (RLIMIT_NOFILE, the soft limit) while it lives: a
// descriptor numbered `limit` or higher cannot be opened meanwhile.
class OpenFileLimit {
public:
    explicit OpenFileLimit(rlim_t limit) {
        lowered_ = ::getrlimit(RLIMIT_NOFILE, &saved_) == 0;
        rlimit lower = saved_;
        lower.rlim_cur = limit;
        lowered_ = lowered_ && ::setrlimit(RLIMIT_NOFILE, &lower) == 0;
    }
    OpenFileLimit(const OpenFileLimit&) = delete;
    OpenFileLimit& operator=(const OpenFileLimit&) = delete;
    ~OpenFileLimit() {
        if (lowered_) ::setrlimit(RLIMIT_NOFILE, &saved_);
    }
    bool lowered() const { return lowered_; }

private:
    rlimit saved_{};
    bool lowered_ = false;
};
#endif

}  // namespace sorvel::test
