#pragma once

#include "engine/core/SystemIntegration.h"

#include <functional>
#include <string>
#include <vector>

namespace hx::core::test
{
// An application stand-in that records what the integration asks of it, in order:
// "T" tick, "D" draw, "M" a main-window message (kept in messages).
class CRecordingHost : public CSystemIntegrationHost
{
public:
    explicit CRecordingHost(CSystemIntegration& integration) : m_Integration(integration)
    {
        integration.SetHost(this);
    }

    WString GetProductName() const override { return product; }
    WString GetMainWindowTitle() const override { return title; }
    void OnFrameTick() override
    {
        log += "T";
        ++ticks;
        if (onTick)
        {
            onTick(ticks);
        }
    }
    void OnFrameDraw() override { log += "D"; }
    void OnMainWindowMessage() override
    {
        platform::Message& current = m_Integration.GetCurrentMessage();
        log += "M";
        messages.push_back(current);
        if (onMessage && onMessage(current))
        {
            return;
        }
        m_Integration.DefaultProcessing();
    }
    RendererMode GetRendererMode() const override { return mode; }
    void RequestDisplayRefresh(bool colour32) override { refreshes.push_back(colour32); }

    WString product;
    WString title = u"Lake 1.5";
    RendererMode mode{false, true, 1024, 768};
    std::string log;
    int ticks = 0;
    std::vector<platform::Message> messages;
    std::vector<bool> refreshes;
    // Returns true when it handled the message itself (no default processing then).
    std::function<bool(platform::Message&)> onMessage;
    std::function<void(int tick)> onTick;

private:
    CSystemIntegration& m_Integration;
};
} // namespace hx::core::test
