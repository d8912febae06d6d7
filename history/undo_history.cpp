#include "history/undo_history.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace qv {
namespace {

// The length of the common start of `a` and `b`, at most `limit`.
std::size_t CommonPrefix(std::string_view a, std::string_view b, std::size_t limit) {
    const std::size_t n = std::min({a.size(), b.size(), limit});
    std::size_t i = 0;
    // Compare in blocks first: the texts are often megabytes long.
    constexpr std::size_t kBlock = 64;
    while (i + kBlock <= n && std::memcmp(a.data() + i, b.data() + i, kBlock) == 0) i += kBlock;
    while (i < n && a[i] == b[i]) ++i;
    return i;
}

// The length of the common end of `a` and `b`, at most `limit`.
std::size_t CommonSuffix(std::string_view a, std::string_view b, std::size_t limit) {
    const std::size_t n = std::min({a.size(), b.size(), limit});
    const char* pa = a.data() + a.size();
    const char* pb = b.data() + b.size();
    std::size_t i = 0;
    constexpr std::size_t kBlock = 64;
    while (i + kBlock <= n && std::memcmp(pa - i - kBlock, pb - i - kBlock, kBlock) == 0) {
        i += kBlock;
    }
    while (i < n &&
           pa[-1 - static_cast<std::ptrdiff_t>(i)] == pb[-1 - static_cast<std::ptrdiff_t>(i)]) {
        ++i;
    }
    return i;
}

}  // namespace

Splice DifferenceOf(std::string_view before, std::string_view after, std::size_t limit) {
    const std::size_t prefix = CommonPrefix(before, after, limit);
    const std::size_t suffix =
        CommonSuffix(before.substr(prefix), after.substr(prefix), before.size());
    return {prefix, before.size() - prefix - suffix, after.size() - prefix - suffix};
}

template class BasicUndoHistory<std::string>;

}  // namespace qv
