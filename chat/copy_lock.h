// The lock that lets one copy of the program at a time talk to the chat
// client, so two copies never garble each other's lines in one room.
#pragma once

#include <memory>

#include "scroll/scroll_guard.h"

namespace qv {

// A named mutex in the session's namespace: every copy of the program on
// this desktop (where the chat client's windows are) sees the same one. A
// copy that ends while holding it leaves it free for the others.
std::unique_ptr<CopyLock> ScrollLockAcrossCopies();

}  // namespace qv
