// A growable output buffer for the filters. Unlike appending to a
// std::string, it keeps its storage between uses (a chain of steps writes
// into two of them in turn), lets a writer fill it through a raw pointer with
// a little slack past the end, and hands its bytes over without a copy.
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

    // Raw access for writers that keep their own position: the storage, its
    // whole capacity, and the end of what was written.
    char* data() { return bytes_.data(); }
    std::size_t capacity() const { return bytes_.size(); }
    void SetSize(std::size_t used) { used_ = used; }

    std::size_t size() const { return used_; }
    std::string_view view() const { return {bytes_.data(), used_}; }

    // The bytes written since the last Reset; leaves the buffer empty.
    std::string Take() {
        bytes_.resize(used_);
        used_ = 0;
        return std::move(bytes_);
    }

private:
    void Grow(std::size_t count) { bytes_.resize(std::max(bytes_.size() * 2, used_ + count)); }

    std::string bytes_;
    std::size_t used_ = 0;
};

// Writes into a TextBuffer through a raw pointer. Every Ensure(k) leaves k
// bytes plus kSlack of room, so fixed-size copies may run past what they mean
// to write.
class BufferWriter {
public:
    static constexpr std::size_t kSlack = 32;
    static constexpr std::size_t kBlockCopyLimit = 128;

    BufferWriter(TextBuffer& buffer, std::size_t expected) : buffer_(buffer) {
        buffer_.Reset(expected + kSlack);
        at_ = buffer_.data();
        limit_ = at_ + buffer_.capacity();
    }

    void Ensure(std::size_t count) {
        if (static_cast<std::size_t>(limit_ - at_) < count + kSlack) Grow(count + kSlack);
    }

    char*& at() { return at_; }

    // Copies `count` bytes. Short copies go in whole blocks of 16 bytes and
    // may read past `count` when `readable` says those bytes are there, and
    // write up to 15 bytes past it, into the slack. Ensure first.
    void Copy(const char* from, std::size_t count, std::size_t readable) {
        if (count <= kBlockCopyLimit && readable >= ((count + 15) & ~std::size_t{15})) {
            for (std::size_t i = 0; i < count; i += 16) std::memcpy(at_ + i, from + i, 16);
        } else {
            std::memcpy(at_, from, count);
        }
        at_ += count;
    }

    void Finish() { buffer_.SetSize(static_cast<std::size_t>(at_ - buffer_.data())); }

private:
    void Grow(std::size_t count) {
        const auto used = static_cast<std::size_t>(at_ - buffer_.data());
        buffer_.SetSize(used);
        buffer_.Room(std::max(buffer_.capacity(), count));
        at_ = buffer_.data() + used;
        limit_ = buffer_.data() + buffer_.capacity();
    }

    TextBuffer& buffer_;
    char* at_;
    char* limit_;
};

}  // namespace qv::filters_internal
