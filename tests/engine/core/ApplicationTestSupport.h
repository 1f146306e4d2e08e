/*
 * Lets a test drive the application and then read what happened from public counters and lists. A
 * test writes the settings first, because the application reads them while it is constructed, then
 * attaches a system integration and calls Init. Input that reaches the root window is appended to
 * one list in order of arrival, and the application's hooks count their calls or record their
 * arguments. The hooks replace the base versions, except that drawing the root still goes on to
 * the engine.
 */
#pragma once

// A small program around the engine's application for tests: a "game.xml" in the working folder,
// the real system integration on SDL's offscreen driver, a root window that records its input and
// an application that counts its hooks.

#include "engine/core/Application.h"
#include "engine/core/StandaloneApplicationWindows.h"
#include "engine/gui/BaseWindow.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace hx::test
{
// Replaces the whole file. If it cannot be opened, nothing is written and nothing is reported, so
// the failure shows only in what the test reads later.
inline void WriteTextFile(const char* path, const std::string& text)
{
    std::FILE* file = std::fopen(path, "wb");
    if (file != nullptr)
    {
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
}

// The attributes are pasted in unescaped, so the caller supplies valid XML, quotes included. An
// empty string gives a settings element without attributes.
inline void WriteGameXml(const std::string& settingsAttributes)
{
    WriteTextFile("game.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings " + settingsAttributes + "/>\n");
}

// One input event as the root window saw it.
struct InputEvent
{
    std::string kind;
    int x = 0;
    int y = 0;
    // Holds the key, character, mouse button or wheel delta, depending on the kind; moves and
    // double clicks leave it 0.
    int code = 0;
    int modifiers = 0;
    bool pass = false;
    // Comparing all fields lets a test check a whole list of events at once, including order and
    // pass.
    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

// Every input handler returns true, and none calls the base class, so the lists show what was
// delivered and not what a widget made of it.
class CRecordingWindow : public gui::CBaseWindow
{
public:
    bool OnKeyDown(int keyCode, int modifiers, std::uint32_t, bool pass) override
    {
        events.push_back({"key_down", 0, 0, keyCode, modifiers, pass});
        return true;
    }
    bool OnChar(std::uint16_t character, int modifiers, std::uint32_t, bool pass) override
    {
        events.push_back({"char", 0, 0, character, modifiers, pass});
        return true;
    }
    bool OnMouseMove(gui::WidgetPoint p, int modifiers, bool pass) override
    {
        events.push_back({"move", p.x, p.y, 0, modifiers, pass});
        return true;
    }
    bool OnMouseDown(gui::WidgetPoint p, int button, int modifiers, bool pass) override
    {
        events.push_back({"down", p.x, p.y, button, modifiers, pass});
        return true;
    }
    bool OnMouseUp(gui::WidgetPoint p, int button, int modifiers, bool pass) override
    {
        events.push_back({"up", p.x, p.y, button, modifiers, pass});
        return true;
    }
    bool OnDoubleClick(gui::WidgetPoint p, int modifiers, bool pass) override
    {
        events.push_back({"double", p.x, p.y, 0, modifiers, pass});
        return true;
    }
    bool OnMouseWheel(gui::WidgetPoint p, std::int32_t delta, int modifiers, bool pass) override
    {
        events.push_back({"wheel", p.x, p.y, delta, modifiers, pass});
        return true;
    }
    void OnShow() override { ++shown; }
    bool OnHide() override
    {
        ++hidden;
        // True lets the hide go ahead, so a switch to another root is not held up by this window.
        return true;
    }
    void Update() override { ++updates; }

    std::vector<InputEvent> events;
    int shown = 0;
    int hidden = 0;
    int updates = 0;
};

class CTestApplication : public core::CApplication
{
public:
    void OnQuit() override { ++quits; }
    void Update() override
    {
        // Counted before the callback, which therefore receives 1 on the first update.
        ++updates;
        // Calling an empty std::function throws, so the callback stays optional.
        if (onUpdate)
            onUpdate(updates);
    }
    void DrawRootWindow(CRenderer& renderer) override
    {
        ++draws;
        // The base version does the real drawing; without it the draw would be counted but the
        // root's picture would be missing.
        core::CApplication::DrawRootWindow(renderer);
    }
    void OnActivityChanged(bool running) override { activity.push_back(running); }
    void OnDisplayModeChanged(bool fullScreen, bool colour32, int width, int height) override
    {
        modeChanges.push_back({fullScreen, colour32, width, height});
    }

    struct Mode
    {
        bool fullScreen;
        bool colour32;
        int width;
        int height;
        friend bool operator==(const Mode&, const Mode&) = default;
    };

    int quits = 0;
    int updates = 0;
    int draws = 0;
    // Keeps the order of changes, so a pause followed by a resume reads false, true.
    std::vector<bool> activity;
    std::vector<Mode> modeChanges;
    std::function<void(int)> onUpdate;
};
} // namespace hx::test
