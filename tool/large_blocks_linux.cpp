// The program's operator new and delete on Linux: blocks of a megabyte or
// more (a long line and the filters' results for it) come straight from the
// kernel, aligned to 2 MiB and marked for transparent huge pages. A 100 MB
// line then costs about fifty page faults for each copy instead of some
// twenty-five thousand, which on a virtual machine is most of a filter run.
// Smaller blocks come from malloc, which is told to keep what is freed: a
// streamed run takes and frees blocks of the same few sizes again and again,
// and would otherwise map each anew and fault on every page of it.
// Built on Linux only: elsewhere the standard allocator stays.
#include <malloc.h>
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t kHeader = alignof(std::max_align_t);  // keeps blocks aligned
constexpr std::size_t kLarge = std::size_t{1} << 20;
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::uint64_t kSmallTag = 0x51D0B10C5A11ull;
constexpr std::uint64_t kLargeTag = 0x51D0B10CB16ull;

struct Header {
    std::uint64_t tag;
    std::uint64_t mapped;  // bytes mapped at the header, for a large block
};
static_assert(sizeof(Header) <= kHeader);

const bool kHeapKept = [] {
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLarge));
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    return true;
}();

void* Large(std::size_t need) {
    if (need > SIZE_MAX - 2 * kHugePage) return nullptr;
    const std::size_t mapped = (need + kHugePage - 1) & ~(kHugePage - 1);
    // Map one huge page more than needed and trim both ends so that the
    // block starts on a 2 MiB boundary.
    const std::size_t span = mapped + kHugePage;
    void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const auto base = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t start = (base + kHugePage - 1) & ~(std::uintptr_t{kHugePage} - 1);
    if (start > base) munmap(raw, start - base);
    const std::uintptr_t end = start + mapped;
    if (base + span > end) munmap(reinterpret_cast<void*>(end), base + span - end);
    madvise(reinterpret_cast<void*>(start), mapped, MADV_HUGEPAGE);  // a hint; failure is harmless
    auto* header = reinterpret_cast<Header*>(start);
    header->tag = kLargeTag;
    header->mapped = mapped;
    return header;
}

void* Allocate(std::size_t size) noexcept {
    if (size > SIZE_MAX - kHeader) return nullptr;
    const std::size_t need = size + kHeader;
    void* block = nullptr;
    if (need >= kLarge) {
        block = Large(need);
    } else {
        block = std::malloc(need);
        if (block != nullptr) *static_cast<Header*>(block) = Header{kSmallTag, 0};
    }
    return block == nullptr ? nullptr : static_cast<char*>(block) + kHeader;
}

void Release(void* p) noexcept {
    if (p == nullptr) return;
    auto* header = reinterpret_cast<Header*>(static_cast<char*>(p) - kHeader);
    if (header->tag == kLargeTag) {
        munmap(header, header->mapped);
    } else {
        std::free(header);
    }
}

void* AllocateOrThrow(std::size_t size) {
    for (;;) {
        if (void* p = Allocate(size)) return p;
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) throw std::bad_alloc();
        handler();
    }
}

}  // namespace

void* operator new(std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    Release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    Release(p);
}
