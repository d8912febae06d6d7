// How a long filter lets the user interface breathe.
#pragma once

#include <functional>

namespace qv {

// Lets the user interface process its pending events; Indent calls it once
// per line. Empty means "nothing to do".
using EventPump = std::function<void()>;

}  // namespace qv
