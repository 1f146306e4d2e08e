#include "engine/platform/window/BroadcastChannel.h"

#include "engine/misc/DiagnosticsHook.h"
#include "engine/platform/window/InstanceLock.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace hx::platform::detail
{
namespace
{
constexpr char kMagic[4] = {'H', 'X', 'B', '1'};
constexpr std::size_t kPacketSize = 4 + 8 + 8;
// A peer that connects and never sends must not tie up descriptors for ever.
constexpr std::size_t kMaxPending = 16;

std::uint64_t Fnv1a(const std::string& text)
{
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text)
    {
        hash = (hash ^ c) * 1099511628211ull;
    }
    return hash;
}

// The socket file beside the instance lock; when its path is too long for a socket address, an
// abstract address derived from that path (the peer check still keeps other users out).
socklen_t MakeAddress(const std::string& name, sockaddr_un& address, std::string& path)
{
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    path = RuntimeFolder() + "/" + SafeFileName(name);
    if (path.size() < sizeof(address.sun_path))
    {
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        return socklen_t(offsetof(sockaddr_un, sun_path) + path.size() + 1);
    }
    char abstractName[64];
    int length = std::snprintf(abstractName, sizeof(abstractName), "hx-%u-%016llx", unsigned(::geteuid()),
                               static_cast<unsigned long long>(Fnv1a(path)));
    path.clear();
    address.sun_path[0] = '\0';
    std::memcpy(address.sun_path + 1, abstractName, std::size_t(length));
    return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + std::size_t(length));
}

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
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
    {
        misc::ReportDiagnostic("platform", 3, "broadcast channel: no socket: %s", std::strerror(errno));
        return false;
    }
    if (!path.empty())
    {
        // The caller holds the instance lock, so a socket file here was left by a dead holder.
        ::unlink(path.c_str());
    }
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
    m_Fd = fd;
    m_Path = path;
    return true;
}

void CBroadcastListener::Close()
{
    for (Pending& pending : m_Pending)
    {
        ::close(pending.fd);
    }
    m_Pending.clear();
    if (m_Fd >= 0)
    {
        ::close(m_Fd);
        m_Fd = -1;
        if (!m_Path.empty())
        {
            ::unlink(m_Path.c_str());
        }
        m_Path.clear();
    }
}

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
        }
        ::close(pending.fd);
        m_Pending.erase(m_Pending.begin() + std::ptrdiff_t(i));
    }
    return received;
}

bool SendBroadcast(const std::string& name, std::uintptr_t wParam, std::intptr_t lParam)
{
    static_assert(sizeof(wParam) == 8 && sizeof(lParam) == 8, "the packet carries 64-bit parameters");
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
        std::memcpy(packet, kMagic, 4);
        std::memcpy(packet + 4, &wParam, 8);
        std::memcpy(packet + 12, &lParam, 8);
        sent = ::send(fd, packet, kPacketSize, MSG_NOSIGNAL) == ssize_t(kPacketSize);
    }
    ::close(fd);
    return sent;
}
} // namespace hx::platform::detail
