#pragma once

#include <array>
#include <vector>

#include "engine/core/CursorDeclaration.h"
#include "engine/gui/BaseWidget.h"

namespace hx
{
class CRenderer;

// Decides what the mouse pointer looks like. Up to 32 declared cursors and the current id; in
// system mode the declaration's system cursor shows with its icon drawn beside it, in custom mode
// the system cursor is hidden and the declaration's pointer image is drawn at the mouse. Any mouse
// movement falls back to the plain pointer. Main thread only.
class CCursorManager
{
public:
    static constexpr std::size_t kMaxCursors = 32;
    static constexpr std::int32_t kPointer = 100;
    static constexpr std::int32_t kHand = 101;
    static constexpr std::int32_t kText = 102;
    static constexpr std::int32_t kHourglass = 103;

    // Created on first use with the built-in cursors registered.
    static CCursorManager& Instance();

    // Appends the declarations after the built-ins; what does not fit into the 32 slots is dropped
    // with a log line.
    void AddCursors(const std::vector<core::CursorDeclaration>& set);
    void SetCursor(std::int32_t id);
    std::int32_t GetCursor() const { return m_CurrentId; }
    void SetCursorHidden(bool hidden) { m_Hidden = hidden; }
    bool IsCursorHidden() const { return m_Hidden; }
    void SetCustomCursors(bool custom) { m_Custom = custom; }
    bool IsCustom() const { return m_Custom; }

    // The pointer in design units, from every mouse move.
    void SetPosition(gui::WidgetPoint designPoint);
    gui::WidgetPoint GetPosition() const { return m_Position; }
    void Apply();
    void Draw(CRenderer& renderer);

    // Loads the images of every used slot not loaded yet. The images are looked up again, all of
    // them, at the first draw after the content's pictures were loaded anew.
    void LoadAll();
    std::size_t GetCursorCount() const { return static_cast<std::size_t>(m_LastUsed + 1); }

private:
    CCursorManager();
    void RegisterBuiltIns();
    bool Append(const core::CursorDeclaration& declaration);
    core::CursorDeclaration* Find(std::int32_t id);
    void DrawPointer(CRenderer& renderer);
    void FollowContent();

    std::array<core::CursorDeclaration, kMaxCursors> m_Slots;
    int m_LastUsed = -1;
    std::int32_t m_CurrentId = kPointer;
    bool m_Initialised = false;
    bool m_Hidden = false;
    bool m_Custom = false;
    std::uint32_t m_ContentGeneration = 0; // the texture manager's tables when the images were looked up
    std::array<bool, kMaxCursors> m_MissingLogged{};
    CSprite* m_PointerToDraw = nullptr;
    CSprite* m_IconToDraw = nullptr;
    gui::WidgetPoint m_Position;
};
} // namespace hx
