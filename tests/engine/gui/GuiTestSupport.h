#pragma once

// Real widget trees for the tests: a probe control that records what reaches it, a window that
// records the events climbing to it, and GUI descriptions read through the settings loader.

#include "engine/core/Settings.h"
#include "engine/core/SettingsGroup.h"
#include "engine/gui/BaseWindow.h"
#include "engine/gui/Widget.h"
#include "engine/gui/WidgetFactory.h"
#include "engine/gui/Window.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hx::test
{
struct Call
{
    std::string who;
    std::string op;
    gui::WidgetPoint point;
    bool pass = false;
    friend bool operator==(const Call&, const Call&) = default;
};
using CallLog = std::vector<Call>;

inline std::ostream& operator<<(std::ostream& out, const Call& c)
{
    return out << c.who << "." << c.op << "(" << c.point.x << "," << c.point.y << "," << c.pass << ")";
}

// A control that logs every input call, answers with `accept`, and passes the event on to its own
// children as the base does. Its natural size comes from content_width and content_height.
class CProbeWidget : public gui::CWidget
{
public:
    explicit CProbeWidget(const char* id = "", CallLog* log = nullptr, std::uint32_t mask = 0,
                          std::int32_t layer = 0)
        : CWidget(id, layer, mask), m_Log(log)
    {
    }

    bool OnMouseMove(gui::WidgetPoint p, int modifiers, bool pass) override
    {
        const bool recorded = Record("move", p, pass);
        return CWidget::OnMouseMove(p, modifiers, pass) || recorded;
    }
    bool OnMouseDown(gui::WidgetPoint p, int button, int modifiers, bool pass) override
    {
        if (onMouseDown)
            onMouseDown();
        const bool recorded = Record("down", p, pass);
        return CWidget::OnMouseDown(p, button, modifiers, pass) || recorded;
    }
    bool OnMouseUp(gui::WidgetPoint p, int button, int modifiers, bool pass) override
    {
        const bool recorded = Record("up", p, pass);
        return CWidget::OnMouseUp(p, button, modifiers, pass) || recorded;
    }
    bool OnKeyDown(int key, int modifiers, std::uint32_t data, bool pass) override
    {
        const bool taken = Record("key" + std::to_string(key), {}, pass);
        CWidget::OnKeyDown(key, modifiers, data, pass);
        return taken;
    }
    bool OnChar(std::uint16_t ch, int modifiers, std::uint32_t data, bool pass) override
    {
        const bool taken = Record("char" + std::to_string(ch), {}, pass);
        CWidget::OnChar(ch, modifiers, data, pass);
        return taken;
    }
    void OnRemoved() override
    {
        ++removedCalls;
        CWidget::OnRemoved();
    }
    void OnParentResized(float w, float h) override
    {
        ++parentResizes;
        CWidget::OnParentResized(w, h);
    }
    void SetFocused(bool focused) override
    {
        focusChanges.push_back(focused);
        CWidget::SetFocused(focused);
    }
    gui::WidgetSize GetContentSize() const override { return content; }
    void Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates) override
    {
        CWidget::Load(node, templates);
        content = {node.GetAttributeFloat("content_width"), node.GetAttributeFloat("content_height")};
        if (node.HasAttribute("mask"))
            SetEventMask(std::uint32_t(node.GetAttributeInt("mask")));
    }
    void OnUpdate() override
    {
        ++updates;
        if (onUpdate)
            onUpdate();
    }

    bool accept = true;
    gui::WidgetSize content;
    int removedCalls = 0;
    int parentResizes = 0;
    int updates = 0;
    std::vector<bool> focusChanges;
    std::function<void()> onMouseDown;
    std::function<void()> onUpdate;

private:
    bool Record(const std::string& op, gui::WidgetPoint p, bool pass)
    {
        if (m_Log != nullptr)
            m_Log->push_back({std::string(GetIdText()), op, p, pass});
        return accept;
    }
    std::string_view GetIdText() const
    {
        return {reinterpret_cast<const char*>(GetId().TextBytes()), GetId().Length()};
    }

    CallLog* m_Log;
};

inline std::string IdOf(const gui::CBaseWidget* widget)
{
    if (widget == nullptr)
        return "null";
    return std::string(reinterpret_cast<const char*>(widget->GetId().TextBytes()), widget->GetId().Length());
}

// The window at the top of a test tree: records the events that climb to it, by sender id.
template <typename Base> class TRecordingWindow : public Base
{
public:
    using Base::Base;
    void OnEvent(const char* name, gui::CWidget* sender) override
    {
        events.push_back(std::string(name) + ":" + IdOf(sender));
    }
    void OnShow() override
    {
        ++shown;
        Base::OnShow();
    }
    bool OnHide() override
    {
        ++hidden;
        Base::OnHide();
        return allowHide;
    }

    std::vector<std::string> events;
    int shown = 0;
    int hidden = 0;
    bool allowHide = true;
};
using CTestBaseWindow = TRecordingWindow<gui::CBaseWindow>;
using CTestWindow = TRecordingWindow<gui::CWindow>;

// A settings root holding a GUITemplates group and a GUI group, read by the real XML loader.
class GuiDescription
{
public:
    GuiDescription(const std::string& templatesXml, const std::string& guiXml)
    {
        const std::string head = "<?xml version=\"1.0\"?>\n";
        const std::string templates = head + templatesXml;
        const std::string gui = head + guiXml;
        EXPECT_TRUE(CSettings::LoadXmlBuffer(m_Root, templates.data(), templates.size(), "guitemplates.xml"));
        EXPECT_TRUE(CSettings::LoadXmlBuffer(m_Root, gui.data(), gui.size(), "gui.xml"));
    }
    const core::CSettingsGroup& Templates() const { return m_Root.FindChild("GUITemplates"); }
    const core::CSettingsGroup& Window(const char* id) const
    {
        return m_Root.FindChild("GUI").FindChildByAttribute("window", "id", id, true);
    }

private:
    core::CSettingsGroup m_Root;
};

// The probe registered under a kind name of its own, next to the library's kinds.
inline void RegisterProbeKind()
{
    gui::RegisterWidgetTypes();
    gui::CWidgetFactory::Instance().Register(NameKey("probe_widget"), [] { return new CProbeWidget(); });
}
} // namespace hx::test
