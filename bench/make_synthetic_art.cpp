// make-synthetic-art SIZE: writes SIZE bytes of deterministic synthetic art
// to standard output. SIZE takes an optional K or M suffix (KiB, MiB).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/synthetic_art.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make-synthetic-art SIZE[K|M] > file\n", stderr);
        return 2;
    }
    char* end = nullptr;
    unsigned long long size = std::strtoull(argv[1], &end, 10);
    if (end == argv[1]) {
        std::fprintf(stderr, "make-synthetic-art: bad size '%s'\n", argv[1]);
        return 2;
    }
    if (*end == 'K' || *end == 'k')
        size <<= 10, ++end;
    else if (*end == 'M' || *end == 'm')
        size <<= 20, ++end;
    if (*end != '\0') {
        std::fprintf(stderr, "make-synthetic-art: bad size '%s'\n", argv[1]);
        return 2;
    }
    const std::string art = qv::bench::SyntheticArt(static_cast<std::size_t>(size));
    if (std::fwrite(art.data(), 1, art.size(), stdout) != art.size() || std::fflush(stdout) != 0) {
        std::perror("make-synthetic-art: write");
        return 1;
    }
    return 0;
}
