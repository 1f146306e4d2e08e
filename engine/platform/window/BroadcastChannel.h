#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Platform-internal: the local socket that carries one registered message from other processes of
// the same user to the process that listens for it, and the listener's answer once its window has
// taken the message. Only Window.cpp uses it.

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
    // Their senders wait for Answer, or for Close, which tells them nobody will take it.
    std::vector<ReceivedBroadcast> Poll();
    // Tells every sender whose message Poll returned that a window has taken it.
    void Answer();
    // The channel was opened by this process, not inherited by a fork of the one that did.
    bool IsOpenedHere() const;

private:
    struct Pending
    {
        int fd = -1;
        std::string bytes;
    };
    int m_Fd = -1;
    std::string m_Path; // empty for an abstract address
    int m_Opener = -1;  // the process that opened it
    std::vector<Pending> m_Pending;
    // Senders of complete messages, waiting for Answer.
    std::vector<int> m_Delivered;
};

// Sends one message to the listener of the name; false when nobody listens. Does not wait.
bool SendBroadcast(const std::string& name, std::uintptr_t wParam, std::intptr_t lParam);

enum class SendOutcome
{
    Taken,       // the listener answered: its window took the message
    NobodyTakes, // nobody listens, or the listener closed without taking it
    NoAnswer,    // the listener has it or can take it but did not answer within the limit
};
// Sends one message and waits up to limitMs for the listener's answer.
SendOutcome SendBroadcastAndWait(const std::string& name, std::uintptr_t wParam, std::intptr_t lParam,
                                 int limitMs);
} // namespace hx::platform::detail
