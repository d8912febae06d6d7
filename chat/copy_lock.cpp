#include "chat/copy_lock.h"

#include <windows.h>

#include "winui/handles.h"

namespace qv {
namespace {

constexpr wchar_t kMutexName[] = L"Local\\QuilletVuvod.ChatScroll";

class NamedMutexLock final : public CopyLock {
public:
    NamedMutexLock() : mutex_(::CreateMutexW(nullptr, FALSE, kMutexName)) {}
    NamedMutexLock(const NamedMutexLock&) = delete;
    NamedMutexLock& operator=(const NamedMutexLock&) = delete;

    bool TryAcquire() override {
        // Without the mutex (the system refused it) no copy can be told
        // apart; scrolling goes on as it would without the lock.
        if (!mutex_) return true;
        const DWORD result = ::WaitForSingleObject(mutex_.get(), 0);
        // Abandoned: a copy ended while scrolling; the lock is ours now.
        if (result != WAIT_OBJECT_0 && result != WAIT_ABANDONED) return false;
        held_.reset(mutex_.get());
        return true;
    }

    void Release() override { held_.reset(); }

private:
    EventHandle mutex_;
    HeldMutex held_;  // declared after the mutex: released before it is closed
};

}  // namespace

std::unique_ptr<CopyLock> ScrollLockAcrossCopies() {
    return std::make_unique<NamedMutexLock>();
}

}  // namespace qv
