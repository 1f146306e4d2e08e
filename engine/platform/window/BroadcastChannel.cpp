/*
 * Carries messages of two 64-bit numbers between processes of one user over a Unix stream socket,
 * one connection per message. The listener opens the channel, then calls Poll repeatedly to
 * collect messages and Answer once they are handled. A connection moves from m_Pending to
 * m_Delivered when its packet is accepted, and stays open until Answer or Close, because the
 * waiting sender reads its outcome from that same connection. Both sides compute the address from
 * the channel name alone.
 */
#include "engine/platform/window/BroadcastChannel.h"

#include "engine/misc/DiagnosticsHook.h"
#include "engine/platform/window/InstanceLock.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace hx::platform::detail
{
namespace
{
constexpr char kMagic[4] = {'H', 'X', 'B', '1'};
constexpr std::size_t kPacketSize = 4 + 8 + 8;
// A peer that connects and never sends must not tie up descriptors for ever.
constexpr std::size_t kMaxPending = 16;
// What the listener sends back once its window has taken the message.
constexpr char kTaken = 'T';

std::uint64_t Fnv1a(const std::string& text)
{
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text)
    {
        hash = (hash ^ c) * 1099511628211ull;
    }
    return hash;
}

// A non-blocking stream socket for the channel, or -1 (reported).
int NewChannelSocket()
{
    // Non-blocking, so that Poll's accept loop ends when no connection is queued, and a waiting
    // sender's connect returns at once instead of overrunning its limit.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
    {
        misc::ReportDiagnostic("platform", 3, "broadcast channel: no socket: %s", std::strerror(errno));
    }
    return fd;
}

// The socket file beside the instance lock; when its path is too long for a socket address, an
// abstract address derived from that path (the peer check still keeps other users out).
socklen_t MakeAddress(const std::string& name, sockaddr_un& address, std::string& path)
{
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    path = RuntimeFolder() + "/" + SafeFileName(name);
    // Strictly less, because the terminating zero must fit too.
    if (path.size() < sizeof(address.sun_path))
    {
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        return socklen_t(offsetof(sockaddr_un, sun_path) + path.size() + 1);
    }
    char abstractName[64];
    int length = std::snprintf(abstractName, sizeof(abstractName), "hx-%u-%016llx", unsigned(::geteuid()),
                               static_cast<unsigned long long>(Fnv1a(path)));
    // An empty path tells Open and Close that there is no socket file to remove or protect.
    path.clear();
    // A leading zero byte marks an abstract address. Its name is delimited by the returned length,
    // not by a terminator, so the length must count exactly the bytes written.
    address.sun_path[0] = '\0';
    std::memcpy(address.sun_path + 1, abstractName, std::size_t(length));
    return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + std::size_t(length));
}

void Build(char (&packet)[kPacketSize], std::uintptr_t wParam, std::intptr_t lParam)
{
    // Numbers travel in the machine's own byte order, which suffices since both ends run on one
    // machine.
    static_assert(sizeof(wParam) == 8 && sizeof(lParam) == 8, "the packet carries 64-bit parameters");
    std::memcpy(packet, kMagic, 4);
    std::memcpy(packet + 4, &wParam, 8);
    std::memcpy(packet + 12, &lParam, 8);
}

// The kernel recorded these credentials when the peer connected, so the sender cannot choose them.
// If they cannot be read, the peer counts as a stranger.
bool PeerIsOurUser(int fd)
{
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
    {
        return false;
    }
    return credentials.uid == ::geteuid();
}
} // namespace

CBroadcastListener::~CBroadcastListener()
{
    Close();
}

bool CBroadcastListener::Open(const std::string& name)
{
    Close();
    sockaddr_un address;
    std::string path;
    socklen_t length = MakeAddress(name, address, path);
    int fd = NewChannelSocket();
    if (fd < 0)
    {
        return false;
    }
    if (!path.empty())
    {
        // The caller holds the instance lock, so a socket file here was left by a dead holder.
        ::unlink(path.c_str());
    }
    // bind creates the socket file and fails if one is already there, hence the removal above.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd, 8) != 0)
    {
        misc::ReportDiagnostic("platform", 3, "broadcast channel %s cannot listen: %s", name.c_str(),
                               std::strerror(errno));
        ::close(fd);
        return false;
    }
    if (!path.empty())
    {
        ::chmod(path.c_str(), 0600);
    }
    // Set only after every step that can fail, so a failed Open leaves the listener closed.
    m_Fd = fd;
    m_Path = path;
    m_Opener = int(::getpid());
    return true;
}

// After a fork the child inherits m_Fd but has another process id, so this is false there.
bool CBroadcastListener::IsOpenedHere() const
{
    return m_Fd >= 0 && m_Opener == int(::getpid());
}

void CBroadcastListener::Close()
{
    // Senders still waiting learn that nobody here will take their message.
    for (Pending& pending : m_Pending)
    {
        ::close(pending.fd);
    }
    m_Pending.clear();
    for (int fd : m_Delivered)
    {
        ::close(fd);
    }
    m_Delivered.clear();
    if (m_Fd >= 0)
    {
        // A fork's copy must not take the channel away from the process that opened it.
        if (!m_Path.empty() && IsOpenedHere())
        {
            ::unlink(m_Path.c_str());
        }
        ::close(m_Fd);
        m_Fd = -1;
        m_Path.clear();
    }
}

// Never blocks: first accepts the queued connections, then tries to read each pending one once.
// The messages returned are still unanswered, and their senders may be waiting until Answer runs.
std::vector<ReceivedBroadcast> CBroadcastListener::Poll()
{
    std::vector<ReceivedBroadcast> received;
    if (m_Fd < 0)
    {
        return received;
    }
    for (;;)
    {
        int peer = ::accept4(m_Fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (peer < 0)
        {
            break;
        }
        if (!PeerIsOurUser(peer))
        {
            misc::ReportDiagnostic("platform", 2, "broadcast from another user ignored");
            ::close(peer);
            continue;
        }
        // The oldest connection gives way, as it has had the longest time to send.
        if (m_Pending.size() >= kMaxPending)
        {
            ::close(m_Pending.front().fd);
            m_Pending.erase(m_Pending.begin());
        }
        m_Pending.push_back({peer, {}});
    }
    for (std::size_t i = 0; i < m_Pending.size();)
    {
        Pending& pending = m_Pending[i];
        char buffer[kPacketSize];
        ssize_t got = ::recv(pending.fd, buffer, kPacketSize - pending.bytes.size(), MSG_DONTWAIT);
        if (got > 0)
        {
            pending.bytes.append(buffer, std::size_t(got));
        }
        bool complete = pending.bytes.size() == kPacketSize;
        bool waiting = got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        // Nothing has arrived on this connection yet, so it is kept for the next Poll.
        if (!complete && waiting)
        {
            ++i;
            continue;
        }
        if (complete && std::memcmp(pending.bytes.data(), kMagic, sizeof(kMagic)) == 0)
        {
            ReceivedBroadcast message;
            std::memcpy(&message.wParam, pending.bytes.data() + 4, 8);
            std::memcpy(&message.lParam, pending.bytes.data() + 12, 8);
            received.push_back(message);
            // The descriptor changes owner here; Answer or Close closes it from now on.
            m_Delivered.push_back(pending.fd);
        }
        else
        {
            ::close(pending.fd);
        }
        // The next entry slides into slot i, so i must not advance. The pending reference is
        // invalid after this.
        m_Pending.erase(m_Pending.begin() + std::ptrdiff_t(i));
    }
    return received;
}

// Confirms all the messages handed out since the last Answer together, so call it only when every
// one of them has been dealt with.
void CBroadcastListener::Answer()
{
    for (int fd : m_Delivered)
    {
        // A sender that stopped waiting has closed its end; that is no error here.
        (void)::send(fd, &kTaken, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        ::close(fd);
    }
    m_Delivered.clear();
}

// True means only that the system accepted the packet, not that the listener read it. The socket
// is a blocking one, so connect can wait while the listener's backlog is full.
bool SendBroadcast(const std::string& name, std::uintptr_t wParam, std::intptr_t lParam)
{
    sockaddr_un address;
    std::string path;
    socklen_t length = MakeAddress(name, address, path);
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
    {
        return false;
    }
    bool sent = false;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0)
    {
        char packet[kPacketSize];
        Build(packet, wParam, lParam);
        sent = ::send(fd, packet, kPacketSize, MSG_NOSIGNAL) == ssize_t(kPacketSize);
    }
    ::close(fd);
    return sent;
}

SendOutcome SendBroadcastAndWait(const std::string& name, std::uintptr_t wParam, std::intptr_t lParam,
                                 int limitMs)
{
    using Clock = std::chrono::steady_clock;
    // One deadline covers connecting and waiting for the answer together.
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(limitMs);
    const auto remainingMs = [&]
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        // Clamped at zero because poll takes a negative timeout as waiting without end.
        return left > 0 ? int(left) : 0;
    };
    sockaddr_un address;
    std::string path;
    socklen_t length = MakeAddress(name, address, path);
    int fd = NewChannelSocket();
    if (fd < 0)
    {
        return SendOutcome::NobodyTakes;
    }
    // A full backlog (the listener has not polled for a while) refuses only for now.
    while (::connect(fd, reinterpret_cast<sockaddr*>(&address), length) != 0)
    {
        // errno is saved now, before later calls can change it. Any error but a full backlog means
        // there is no listener to wait for.
        const bool busy = errno == EAGAIN;
        if (!busy || remainingMs() == 0)
        {
            ::close(fd);
            return busy ? SendOutcome::NoAnswer : SendOutcome::NobodyTakes;
        }
        // The deadline is checked only after a failed attempt, so this sleep can overrun it
        // slightly: with a limit of 50 ms, tries at about 0, 20, 40 and 60 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    char packet[kPacketSize];
    Build(packet, wParam, lParam);
    if (::send(fd, packet, kPacketSize, MSG_NOSIGNAL) != ssize_t(kPacketSize))
    {
        ::close(fd);
        return SendOutcome::NobodyTakes;
    }
    for (;;)
    {
        pollfd answer{fd, POLLIN, 0};
        const int ready = ::poll(&answer, 1, remainingMs());
        // A signal interrupted the wait; the next round uses only the time that is left.
        if (ready < 0 && errno == EINTR)
        {
            continue;
        }
        if (ready <= 0)
        {
            ::close(fd);
            return SendOutcome::NoAnswer;
        }
        char byte = 0;
        const ssize_t got = ::recv(fd, &byte, 1, 0);
        ::close(fd);
        // A connection closed without the answer byte, as Close does, means that the message was
        // not taken.
        return got == 1 && byte == kTaken ? SendOutcome::Taken : SendOutcome::NobodyTakes;
    }
}
} // namespace hx::platform::detail
