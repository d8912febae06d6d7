// A growable output buffer for the filters. Unlike appending to a
// std::string, it keeps its storage between uses (a chain of steps writes
// into two of them in turn), lets a writer fill it through a raw pointer with
// a little slack past the end, and hands its bytes over without a copy.
//
// The storage is reserved up front but made usable (and so zero-filled by
// std::string) a block at a time, just ahead of the writer: the bytes are
// then written while they are still in the cache, instead of being filled
// with zeros in one sweep through memory first.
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
    // Empties the buffer and reserves room for about `expected` bytes.
    void Reset(std::size_t expected) {
        used_ = 0;
        bytes_.clear();
        if (bytes_.capacity() < expected) {
            // The old bytes are not needed: release them first, so that the
            // new storage is exactly `expected` (reserve on a string that has
            // storage would copy it and at least double its capacity).
            std::string().swap(bytes_);
            bytes_.reserve(expected);
        }
    }

    // Room for `count` more bytes at the end; write them, then Commit.
    char* Room(std::size_t count) {
        if (bytes_.size() - used_ < count) MakeRoom(count);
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

    // Raw access for writers that keep their own position: the storage, how
    // much of it is usable now, and the end of what was written.
    char* data() { return bytes_.data(); }
    std::size_t usable() const { return bytes_.size(); }
    void SetSize(std::size_t used) { used_ = used; }

    std::size_t size() const { return used_; }
    std::string_view view() const { return {bytes_.data(), used_}; }

    // The bytes written since the last Reset; leaves the buffer empty.
    std::string Take() {
        bytes_.resize(used_);
        used_ = 0;
        return std::move(bytes_);
    }

    // Makes at least `count` bytes after the written ones usable.
    void MakeRoom(std::size_t count) {
        constexpr std::size_t kBlock = 64 * 1024;
        const std::size_t needed = used_ + count;
        if (needed > bytes_.capacity()) {
            // Only the written bytes move to the new storage.
            bytes_.resize(used_);
            bytes_.reserve(std::max(bytes_.capacity() * 2, needed));
        }
        bytes_.resize(std::min(std::max(needed, bytes_.size()) + kBlock, bytes_.capacity()));
    }

private:
    std::string bytes_;
    std::size_t used_ = 0;
};

// Writes into a TextBuffer through a raw pointer. Every Ensure(k) leaves k
// bytes plus kSlack of room, so fixed-size copies may run past what they mean
// to write.
class BufferWriter {
public:
    static constexpr std::size_t kSlack = 64;
    static constexpr std::size_t kBlockCopyLimit = 128;

    BufferWriter(TextBuffer& buffer, std::size_t expected) : buffer_(buffer) {
        buffer_.Reset(expected + kSlack);
        at_ = limit_ = buffer_.data();
    }

    void Ensure(std::size_t count) {
        if (static_cast<std::size_t>(limit_ - at_) < count + kSlack) Grow(count + kSlack);
    }

    char*& at() { return at_; }

    // Copies `count` bytes. Short copies go in whole blocks of 16 or 64 bytes
    // and may read past `count` when `readable` says those bytes are there,
    // and write past it, into the slack. Ensure first.
    void Copy(const char* from, std::size_t count, std::size_t readable) {
        if (count <= 64 && readable >= 64) {
            // The usual short copy, the same four stores whatever its length.
            std::memcpy(at_, from, 64);
        } else if (count <= kBlockCopyLimit && readable >= ((count + 15) & ~std::size_t{15})) {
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
        buffer_.MakeRoom(count);
        at_ = buffer_.data() + used;
        limit_ = buffer_.data() + buffer_.usable();
    }

    TextBuffer& buffer_;
    char* at_;
    char* limit_;
};

}  // namespace qv::filters_internal
