/*
 * Implements TcpConnection on non-blocking sockets, where every wait goes through WaitFor, which
 * polls one socket until an absolute deadline on the monotonic clock. Connect resolves the host
 * and tries each address in turn until one connects, keeping the last error for the message if
 * none does. SendAll and Receive turn would-block and interrupted results into another wait or
 * into Io::Ok, so callers see only Ok, Closed or a sentence.
 */
#include "net/tcp_connection.h"

#include <chrono>
#include <cstring>

#include "net/sockets.h"

namespace qv::net {

namespace {

using namespace sockets;

Native AsNative(std::intptr_t s) {
    return static_cast<Native>(s);
}

// Rounds up to whole milliseconds so a short positive wait does not become a zero poll: 0.0001 s
// gives 1 ms. Zero or less gives 0, and anything over an hour is held at an hour.
int Milliseconds(double seconds) {
    if (seconds <= 0) return 0;
    if (seconds > 3600) return 3600 * 1000;
    return static_cast<int>(seconds * 1000 + 0.999);
}

// Waits for `events` on `s` until `deadline`; a signal that interrupts the
// wait ends it early, as if the time had passed, so the caller can look at
// what the signal asked for. Returns the events seen, 0 for none, -1 for an error.
int WaitFor(Native s, short events, double deadline, int& error) {
    PollFd fd{};
    fd.fd = s;
    fd.events = events;
    const int n = PollSockets(&fd, 1, Milliseconds(deadline - MonotonicSeconds()));
    if (n < 0) {
        error = LastError();
        return Interrupted(error) ? 0 : -1;
    }
    // When poll reports readiness but no revents, the asked-for events are returned so the caller
    // still sees a nonzero result.
    return n == 0 ? 0 : (fd.revents == 0 ? events : fd.revents);
}

}  // namespace

double MonotonicSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

TcpConnection::~TcpConnection() {
    Close();
}

bool TcpConnection::IsOpen() const {
    return socket_ != kNone;
}

void TcpConnection::Close() {
    if (socket_ != kNone) CloseNative(AsNative(socket_));
    // Resetting to kNone lets Close run again harmlessly, as the destructor does after an explicit
    // Close.
    socket_ = kNone;
}

NetResult TcpConnection::Connect(const std::string& host, std::uint16_t port, double timeout) {
    // Drops any earlier socket so a failed Connect leaves the connection closed.
    Close();
    if (NetResult started = StartSockets(); !started) return started;
    // One deadline covers all addresses, so a slow first address shortens the time left for the
    // rest.
    const double deadline = MonotonicSeconds() + timeout;

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    const int lookup = getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
    if (lookup != 0) {
        return "cannot find " + host + ": " + DescribeLookup(lookup);
    }
    std::string lastError = "no address";
    for (addrinfo* a = found; a != nullptr; a = a->ai_next) {
        // The port goes in by hand as well: some resolvers (Wine's, for an
        // IPv6 address) leave the service out of what they return.
        if (a->ai_family == AF_INET6) {
            reinterpret_cast<sockaddr_in6*>(a->ai_addr)->sin6_port = htons(port);
        } else if (a->ai_family == AF_INET) {
            reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_port = htons(port);
        }
        const Native s = socket(a->ai_family, a->ai_socktype, a->ai_protocol);
        if (static_cast<std::intptr_t>(s) == kNone) {
            lastError = Describe(LastError());
            continue;
        }
        if (!MakeNonBlocking(s)) {
            lastError = Describe(LastError());
            CloseNative(s);
            continue;
        }
        int e = 0;
        if (connect(s, a->ai_addr, static_cast<int>(a->ai_addrlen)) != 0) {
            e = LastError();
            if (WouldBlock(e)) {
                e = 0;
                int waitError = 0;
                int seen = 0;
                // Loops because an interrupted wait returns 0 early; only the deadline passing, an
                // error or readiness leaves the loop.
                while ((seen = WaitFor(s, POLLOUT, deadline, waitError)) == 0 &&
                       MonotonicSeconds() < deadline) {
                }
                if (seen < 0) {
                    e = waitError;
                } else if (seen == 0) {
                    lastError = "no answer within " + std::to_string(static_cast<int>(timeout)) +
                                " seconds";
                    CloseNative(s);
                    continue;
                } else {
                    // Being writable after a non-blocking connect only means the attempt finished;
                    // SO_ERROR tells whether it succeeded.
                    int soError = 0;
                    socklen_t length = sizeof soError;
                    getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&soError), &length);
                    e = soError;
                }
            }
        }
        if (e != 0) {
            lastError = Describe(e);
            CloseNative(s);
            continue;
        }
        socket_ = static_cast<std::intptr_t>(s);
        break;
    }
    freeaddrinfo(found);
    if (socket_ == kNone) {
        return "cannot connect to " + host + " port " + service + ": " + lastError;
    }
    return Done{};
}

IoResult TcpConnection::SendAll(std::string_view bytes, double timeout) {
    const double deadline = MonotonicSeconds() + timeout;
    while (!bytes.empty()) {
        // Chunks of at most 64 KiB keep the length within the int that send takes.
        const int chunk = bytes.size() > 65536 ? 65536 : static_cast<int>(bytes.size());
        const auto sent = send(AsNative(socket_), bytes.data(), chunk, kSendFlags);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
            continue;
        }
        const int e = LastError();
        if (!WouldBlock(e) && !Interrupted(e)) {
            return "cannot send: " + Describe(e);
        }
        int waitError = 0;
        const int seen = WaitFor(AsNative(socket_), POLLOUT, deadline, waitError);
        if (seen < 0) {
            return "cannot send: " + Describe(waitError);
        }
        // A zero from WaitFor before the deadline was an interrupt, so the loop sends again.
        if (seen == 0 && MonotonicSeconds() >= deadline) {
            return std::string("the server stopped taking data");
        }
    }
    return Io::Ok;
}

IoResult TcpConnection::Receive(std::string& into, double timeout) {
    int waitError = 0;
    const int seen = WaitFor(AsNative(socket_), POLLIN, MonotonicSeconds() + timeout, waitError);
    if (seen < 0) {
        return "connection failed: " + Describe(waitError);
    }
    // Nothing readable within the timeout is not an error.
    if (seen == 0) return Io::Ok;
    char buffer[16384];
    const auto got = recv(AsNative(socket_), buffer, sizeof buffer, 0);
    if (got > 0) {
        into.append(buffer, static_cast<std::size_t>(got));
        return Io::Ok;
    }
    // recv returning 0 means the peer closed its side.
    if (got == 0) return Io::Closed;
    const int e = LastError();
    // A readiness report that finds no data is treated like an empty wait.
    if (WouldBlock(e) || Interrupted(e)) return Io::Ok;
    return "connection failed: " + Describe(e);
}

}  // namespace qv::net
