#include "filters/smear.h"

#include <bit>
#include <cstring>

#include "filters/text_buffer.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define QV_FILTERS_SSE2 1
#endif

namespace qv {
namespace {

constexpr SubstitutionStep kSmearSteps[] = {
    {"|", "\xA6"},
    {"   \xA6", ".:;\xA6"},
    {"  \xA6", ":;\xA6"},
    {" \xA6", ";\xA6"},
    {"   /", ".:;/"},
    {"  /", ":;/"},
    {" /", ";/"},
    {"   \\", ".:;\\"},
    {"  \\", ":;\\"},
    {" \\", ";\\"},
    {"   '", ".:;'"},
    {"  '", ":;'"},
    {" '", ";'"},
};

constexpr char kBrokenBar = '\xA6';

bool IsMark(char c) { return c == '|' || c == kBrokenBar || c == '/' || c == '\\' || c == '\''; }

// Shades the spaces in front of the mark at `i` and turns a vertical line
// into a broken bar. The steps above come to this in one pass: a run of
// spaces ends at one mark only, shading puts in no space, and each mark's
// three-space step runs before its two- and one-space steps.
void ShadeMark(char* out, const char* in, std::size_t i) {
    if (in[i] == '|') out[i] = kBrokenBar;
    std::size_t run = 0;
    while (run < 3 && run < i && in[i - 1 - run] == ' ') ++run;
    static constexpr const char* kShades[] = {"", ";", ":;", ".:;"};
    std::memcpy(out + i - run, kShades[run], run);
}

}  // namespace

std::span<const SubstitutionStep> SmearSteps() { return kSmearSteps; }

std::string Smear(std::string_view art) {
    const std::size_t n = art.size();
    filters_internal::TextBuffer buffer;
    buffer.Reset(n);
    char* const out = buffer.Room(n);
    std::memcpy(out, art.data(), n);
    buffer.Commit(n);
    const char* const in = art.data();
    std::size_t i = 0;
#ifdef QV_FILTERS_SSE2
    const __m128i bar = _mm_set1_epi8('|');
    const __m128i broken_bar = _mm_set1_epi8(kBrokenBar);
    const __m128i slash = _mm_set1_epi8('/');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i apostrophe = _mm_set1_epi8('\'');
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i marks = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(v, bar), _mm_cmpeq_epi8(v, broken_bar)),
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, slash), _mm_cmpeq_epi8(v, backslash)),
                         _mm_cmpeq_epi8(v, apostrophe)));
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(marks));
        while (mask != 0) {
            ShadeMark(out, in, i + static_cast<std::size_t>(std::countr_zero(mask)));
            mask &= mask - 1;
        }
    }
#endif
    for (; i < n; ++i)
        if (IsMark(in[i])) ShadeMark(out, in, i);
    return buffer.Take();
}

}  // namespace qv
