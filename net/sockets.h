// Where Winsock and POSIX sockets differ, for tcp_connection.cpp: the
// headers, the socket's type, and a few calls, defined in sockets_win.cpp or
// sockets_posix.cpp (the build takes one). Only net/ includes this.
#pragma once

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <string>

#include "net/stream.h"

namespace qv::net::sockets {

#ifdef _WIN32
using Native = SOCKET;
using PollFd = WSAPOLLFD;
inline constexpr int kSendFlags = 0;
#else
using Native = int;
using PollFd = pollfd;
inline constexpr int kSendFlags = MSG_NOSIGNAL;
#endif
// The value of a socket that is not open.
extern const std::intptr_t kNone;

int PollSockets(PollFd* fds, unsigned long count, int ms);
// The last socket call's error.
int LastError();
bool WouldBlock(int e);
bool Interrupted(int e);
void CloseNative(Native s);
// An error of a socket call, in words.
std::string Describe(int e);
// An error of getaddrinfo, in words.
std::string DescribeLookup(int e);
// Readies the platform's sockets (once); false with `error` set when it cannot.
[[nodiscard]] NetResult StartSockets();
bool MakeNonBlocking(Native s);

}  // namespace qv::net::sockets
