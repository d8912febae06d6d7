// A growable output buffer for the filters. Unlike appending to a
// std::string, it keeps its storage between uses (a chain of steps writes
// into two of them in turn) and hands its bytes over without a copy.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace qv::filters_internal {

class TextBuffer {
public:
    // Empties the buffer and makes room for `capacity` bytes.
    void Reset(std::size_t capacity) {
        used_ = 0;
        if (bytes_.size() < capacity) bytes_.resize(capacity);
    }

    // Room for `count` more bytes at the end; write them, then Commit.
    char* Room(std::size_t count) {
        if (bytes_.size() - used_ < count) Grow(count);
        return bytes_.data() + used_;
    }
    void Commit(std::size_t count) { used_ += count; }

    void Append(const char* data, std::size_t count) {
        std::memcpy(Room(count), data, count);
        used_ += count;
    }
    void Append(std::string_view text) { Append(text.data(), text.size()); }
    void Append(char c) {
        *Room(1) = c;
        ++used_;
    }

    std::size_t size() const { return used_; }
    std::string_view view() const { return {bytes_.data(), used_}; }

    // The bytes written since the last Reset; leaves the buffer empty.
    std::string Take() {
        bytes_.resize(used_);
        used_ = 0;
        return std::move(bytes_);
    }

private:
    void Grow(std::size_t count) {
        bytes_.resize(std::max(bytes_.size() * 2, used_ + count));
    }

    std::string bytes_;
    std::size_t used_ = 0;
};

}  // namespace qv::filters_internal
