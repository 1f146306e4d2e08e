#pragma once

#include "engine/gui/BaseWidget.h"

namespace hx::gui
{
// Anchor bits: how a control follows a resize of its holder.
namespace anchor
{
inline constexpr std::uint32_t Left = 0x1;
inline constexpr std::uint32_t Right = 0x2;
inline constexpr std::uint32_t Top = 0x4;
inline constexpr std::uint32_t Bottom = 0x8;
} // namespace anchor

// The base of every control: the link to its holder (a window or a containing control, no
// reference), its layer among its siblings, its own event mask for the mask pass, its anchors and
// its focus flag. Events and focus requests climb the holder links to the window.
class CWidget : public CBaseWidget
{
public:
    CWidget(const char* id, std::int32_t layer, std::uint32_t eventMask);

    FloatPoint GetPosition(bool absolute) const override;
    void SetFocus(CWidget* widget) override;
    void OnEvent(const char* name, CWidget* sender) override;
    void Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates) override;
    std::uint32_t GetOwnEventMask() const override { return m_EventMask; }

    virtual void SetParent(CBaseWidget* holder) { m_Parent = holder; }
    virtual void OnRemoved() { m_Parent = nullptr; }
    virtual void SetFocused(bool focused) { m_Focused = focused; }
    virtual void OnParentResized(float oldWidth, float oldHeight);

    CBaseWidget* GetParent() const { return m_Parent; }
    std::int32_t GetLayer() const { return m_Layer; }
    // The new order takes effect at the holder's next update.
    void SetLayer(std::int32_t layer);
    void SetEventMask(std::uint32_t mask) { m_EventMask = mask; }
    void AddEventMask(std::uint32_t bits) { m_EventMask |= bits; }
    std::uint32_t GetAnchors() const { return m_Anchors; }
    void SetAnchors(std::uint32_t anchors) { m_Anchors = anchors; }
    bool IsFocused() const { return m_Focused; }

private:
    CBaseWidget* m_Parent = nullptr;
    std::int32_t m_Layer;
    std::uint32_t m_EventMask;
    std::uint32_t m_Anchors = anchor::Left | anchor::Top;
    bool m_Focused = false;
};
} // namespace hx::gui
