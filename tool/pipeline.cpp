#include "tool/pipeline.h"

#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "tool/byte_io.h"

namespace qv {
namespace {

constexpr std::size_t kBlockSize = std::size_t{256} << 10;
constexpr std::size_t kBlocks = 4;         // blocks in the reader's pool
constexpr std::size_t kWaitingOutput = 2;  // results filtered but not yet taken by the writer

// A queue of at most `capacity` items between two threads, its room taken
// once, so that passing an item allocates nothing. The producer calls Finish
// when it has no more; either side calls Cancel to stop the other, after
// which Push fails and Pop returns nothing.
template <typename T>
class Channel {
public:
    explicit Channel(std::size_t capacity) : items_(capacity) {}

    bool Push(T item) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return count_ < items_.size() || cancelled_; });
        if (cancelled_) return false;
        items_[(first_ + count_) % items_.size()] = std::move(item);
        ++count_;
        changed_.notify_all();
        return true;
    }

    std::optional<T> Pop() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return count_ > 0 || finished_ || cancelled_; });
        if (cancelled_ || count_ == 0) return std::nullopt;
        T item = std::move(items_[first_]);
        first_ = (first_ + 1) % items_.size();
        --count_;
        changed_.notify_all();
        return item;
    }

    void Finish() {
        std::lock_guard lock(mutex_);
        finished_ = true;
        changed_.notify_all();
    }

    void Cancel() {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<T> items_;
    std::size_t first_ = 0;
    std::size_t count_ = 0;
    bool finished_ = false;
    bool cancelled_ = false;
};

struct Block {
    char* bytes = nullptr;
    std::size_t size = 0;
    bool failed = false;  // the read failed; ReaderShared::error says why
};

// What the reader thread shares with the rest; held by the reader too, so
// that a reader left waiting on its input when the rest has finished still
// has it. The reader itself allocates nothing, so that it holds no lock of
// the heap when the program ends around it.
struct ReaderShared {
    explicit ReaderShared(std::size_t blockSize) : empty(kBlocks), full(kBlocks) {
        for (auto& bytes : pool) bytes.reset(new char[blockSize]);
    }
    std::unique_ptr<char[]> pool[kBlocks];
    Channel<Block> empty;  // blocks to read into
    Channel<Block> full;   // blocks read
    std::string error;     // set before a failed block is passed on
};

void Read(int fd, std::size_t blockSize, const std::shared_ptr<ReaderShared>& shared) {
    while (std::optional<Block> block = shared->empty.Pop()) {
        // One read, whatever it brings: what a pipe holds goes on at once.
        const ByteResult<std::size_t> n = ReadSome(fd, block->bytes, blockSize);
        if (!n || *n == 0) {
            block->failed = !n;
            if (block->failed) {
                shared->error = n.Error();
                (void)shared->full.Push(*block);
            }
            shared->full.Finish();
            return;
        }
        block->size = *n;
        if (!shared->full.Push(*block)) return;
    }
}

using Parts = std::vector<std::string>;

struct WriterShared {
    Channel<Parts> results{kWaitingOutput};
    std::string error;  // set when a write failed
    bool wroteAny = false;
};

void Write(WriterShared& shared) {
    while (std::optional<Parts> parts = shared.results.Pop()) {
        shared.wroteAny = true;
        if (const ByteResult<Done> written = WriteStandardOutput(*parts); !written) {
            shared.error = written.Error();
            shared.results.Cancel();
            return;
        }
    }
}

}  // namespace

std::size_t BlockSize() {
    if (const char* text = std::getenv("QV_FILTER_BLOCK_BYTES")) {
        const long long bytes = std::atoll(text);
        if (bytes > 0) return static_cast<std::size_t>(bytes);
    }
    return kBlockSize;
}

PipeResult StreamThrough(int inputFd, ChainStream& stream, std::size_t blockSize) {
    PipeResult result;
    std::shared_ptr<ReaderShared> reading;
    WriterShared writing;
    std::thread reader, writer;
    try {
        reading = std::make_shared<ReaderShared>(blockSize);
        for (auto& bytes : reading->pool) (void)reading->empty.Push(Block{bytes.get()});
        reader = std::thread(Read, inputFd, blockSize, reading);
        writer = std::thread(Write, std::ref(writing));
    } catch (const std::bad_alloc&) {
        result.failure = PipeResult::Failure::Memory;
    } catch (const std::system_error&) {  // no thread to be had: short of memory too
        result.failure = PipeResult::Failure::Memory;
    }

    bool writerGone = false;
    if (result.failure == PipeResult::Failure::None) {
        try {
            Parts parts;
            while (std::optional<Block> block = reading->full.Pop()) {
                if (block->failed) {
                    result.failure = PipeResult::Failure::Read;
                    result.error = reading->error;
                    break;
                }
                stream.Feed({block->bytes, block->size}, parts);
                (void)reading->empty.Push(*block);
                if (!parts.empty() && !writing.results.Push(std::exchange(parts, {}))) {
                    writerGone = true;
                    break;
                }
            }
            if (result.failure == PipeResult::Failure::None && !writerGone) {
                stream.Finish(parts);
                writerGone = !writing.results.Push(std::move(parts));
            }
        } catch (const std::bad_alloc&) {
            result.failure = PipeResult::Failure::Memory;
        }
    }

    // Stop whatever is still running: a reader may be waiting on input that
    // is no longer wanted, and is left to end with the program.
    if (result.failure != PipeResult::Failure::None) writing.results.Cancel();
    writing.results.Finish();
    if (writer.joinable()) writer.join();
    if (reading) {
        reading->empty.Cancel();
        reading->full.Cancel();
    }
    if (reader.joinable()) {
        if (result.failure == PipeResult::Failure::None && !writerGone) {
            reader.join();
        } else {
            reader.detach();
        }
    }
    if (writerGone || !writing.error.empty()) {
        if (result.failure == PipeResult::Failure::None) {
            result.failure = PipeResult::Failure::Write;
            result.error = writing.error;
        }
    }
    result.wroteAny = writing.wroteAny;
    return result;
}

PipeResult ReadThrough(int inputFd, ChainStream& stream, std::size_t blockSize, int copyFd) {
    PipeResult result;
    try {
        std::unique_ptr<char[]> buffer(new char[blockSize]);
        Parts parts;
        for (;;) {
            const ByteResult<std::size_t> n = ReadSome(inputFd, buffer.get(), blockSize);
            if (!n) {
                result.failure = PipeResult::Failure::Read;
                result.error = n.Error();
                return result;
            }
            if (*n == 0) break;
            const std::string_view block(buffer.get(), *n);
            if (copyFd >= 0) {
                if (const ByteResult<Done> copied = WriteAll(copyFd, block); !copied) {
                    result.failure = PipeResult::Failure::Scratch;
                    result.error = copied.Error();
                    return result;
                }
            }
            stream.Feed(block, parts);
            parts.clear();
        }
        stream.Finish(parts);
    } catch (const std::bad_alloc&) {
        result.failure = PipeResult::Failure::Memory;
    }
    return result;
}

}  // namespace qv
