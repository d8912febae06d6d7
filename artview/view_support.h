// What the art view's parts share inside artview/: the keyboard's state, the
// clock of the undo history's grouping and the drag timer.
#pragma once

#include <windows.h>

#include <cstdint>

namespace qv::view {

inline constexpr UINT_PTR kDragTimer = 1;
inline constexpr UINT kDragScrollMs = 50;

inline bool Held(int key) {
    return ::GetKeyState(key) < 0;
}

inline std::uint64_t Now() {
    return ::GetTickCount64();
}

}  // namespace qv::view
