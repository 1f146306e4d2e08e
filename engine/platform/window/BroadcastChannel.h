#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Platform-internal: the local socket that carries one registered message from other processes of
// the same user to the process that listens for it. Only Window.cpp uses it.

namespace hx::platform::detail
{
struct ReceivedBroadcast
{
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
};

class CBroadcastListener
{
public:
    CBroadcastListener() = default;
    ~CBroadcastListener();
    CBroadcastListener(const CBroadcastListener&) = delete;
    CBroadcastListener& operator=(const CBroadcastListener&) = delete;

    // Binds the channel of the message name; a stale socket file of a dead holder is replaced.
    bool Open(const std::string& name);
    void Close();
    // Accepts and reads without waiting; returns what arrived complete from peers of our own user.
    std::vector<ReceivedBroadcast> Poll();

private:
    struct Pending
    {
        int fd = -1;
        std::string bytes;
    };
    int m_Fd = -1;
    std::string m_Path; // empty for an abstract address
    std::vector<Pending> m_Pending;
};

// Sends one message to the listener of the name; false when nobody listens.
bool SendBroadcast(const std::string& name, std::uintptr_t wParam, std::intptr_t lParam);
} // namespace hx::platform::detail
