/*
 * Winsock forms of the socket shims; errors become English system messages, and getaddrinfo's
 * codes are described the same way as socket errors.
 */
#include "net/sockets.h"

namespace qv::net::sockets {

const std::intptr_t kNone = static_cast<std::intptr_t>(INVALID_SOCKET);
int PollSockets(PollFd* fds, unsigned long count, int ms) {
    return WSAPoll(fds, count, ms);
}
int LastError() {
    return WSAGetLastError();
}
bool WouldBlock(int e) {
    return e == WSAEWOULDBLOCK || e == WSAEINPROGRESS;
}
bool Interrupted(int e) {
    return e == WSAEINTR;
}
void CloseNative(Native s) {
    closesocket(s);
}

std::string Describe(int e) {
    char* text = nullptr;
    FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(e), MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT),
        reinterpret_cast<char*>(&text), 0, nullptr);
    // Without a system message the number stands in, e.g. error 42 gives "socket error 42";
    // trailing line breaks, spaces and full stops are trimmed so the text fits inside a longer
    // sentence.
    std::string message = text ? text : "socket error " + std::to_string(e);
    if (text) LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == '.' || message.back() == ' ')) {
        message.pop_back();
    }
    return message;
}

// Winsock is started once for the life of the process.
NetResult StartSockets() {
    // The static runs WSAStartup only on the first call; later calls reuse its result, so a failed
    // start is reported again without a retry.
    static const int result = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data);
    }();
    if (result != 0) return "cannot start Windows sockets: " + Describe(result);
    return Done{};
}

bool MakeNonBlocking(Native s) {
    u_long on = 1;
    return ioctlsocket(s, FIONBIO, &on) == 0;
}

std::string DescribeLookup(int e) {
    return Describe(e);
}

}  // namespace qv::net::sockets
