/*
 * POSIX forms of the socket shims: thin wrappers over poll, errno, close, strerror and fcntl, with
 * nothing to start up.
 */
#include "net/sockets.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

namespace qv::net::sockets {

const std::intptr_t kNone = -1;
int PollSockets(PollFd* fds, unsigned long count, int ms) {
    return poll(fds, count, ms);
}
int LastError() {
    return errno;
}
bool WouldBlock(int e) {
    // EINPROGRESS counts too, so a non-blocking connect that is still under way reads as a wait
    // rather than a failure.
    return e == EWOULDBLOCK || e == EAGAIN || e == EINPROGRESS;
}
bool Interrupted(int e) {
    return e == EINTR;
}
void CloseNative(Native s) {
    close(s);
}
std::string Describe(int e) {
    return std::strerror(e);
}
NetResult StartSockets() {
    return Done{};
}
bool MakeNonBlocking(Native s) {
    const int flags = fcntl(s, F_GETFL, 0);
    return flags >= 0 && fcntl(s, F_SETFL, flags | O_NONBLOCK) == 0;
}

std::string DescribeLookup(int e) {
    return gai_strerror(e);
}

}  // namespace qv::net::sockets
