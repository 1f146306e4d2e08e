#pragma once

#include "engine/graphics/GraphicsFwd.h"
#include "engine/misc/CodeName.h"
#include "engine/misc/FixedString.h"
#include "engine/misc/FloatRect.h"
#include "engine/misc/WideChar.h"
#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>
#include <span>

// Thirty-two folders in four rows of eight, each of one of sixteen associations and one of two
// sides. The player opens a folder and then one of the other side: the same association matches
// both and they fade away, another stays open with the first until the next click closes both; a
// folder of the first one's side is refused. With all matched, it completes once the last pair
// has faded away, or at the next click if that comes first. A panel with a line of text slides up
// at the bottom. It drives the scene's folder images and draws
// the panel; no saved state. Main thread only.
class CAsotiationMiniGame : public hx::game::CPuzzleMinigame
{
public:
    // The presses its rules refuse and answer.
    static constexpr const char* kRefusedSide = "folder of the open one's side";
    static constexpr const char* kRefusedPair = "folders of two things";
    std::span<const char* const> GetRefusalKinds() const override;

    static constexpr std::int32_t kTitleId = 917;
    // Said when a folder of the open one's side is refused: the sound alone leaves a board that looks frozen.
    static constexpr std::int32_t kRefusedTextId = 6742;
    static constexpr std::int32_t kRows = 4;
    static constexpr std::int32_t kColumns = 8;
    static constexpr std::int32_t kFolderCount = kRows * kColumns;
    static constexpr float kPanelStartY = 810.0f;

    struct Kind
    {
        std::int32_t association;
        std::int32_t side;
    };
    // By row, then column.
    static const std::array<Kind, kFolderCount> kFolders;

    CAsotiationMiniGame();

    void Init() override;
    qe::CSceneObject* GetHintObject(const char*) override { return nullptr; }
    void Skip() override;
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override;
    void Update() override;
    void Render(hx::CRenderer& renderer) override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;

    bool IsOpen(std::int32_t folder) const { return m_Folders[std::size_t(folder)].open; }
    bool IsMatched(std::int32_t folder) const { return m_Folders[std::size_t(folder)].matched; }
    std::int32_t GetOpenCount() const { return m_OpenCount; }
    const hx::FloatRect& GetPanelRect() const { return m_PanelRect; }
    bool IsPanelInPlace() const { return m_PanelInPlace; }

private:
    struct Folder
    {
        qe::CSceneObject* click = nullptr; // the scene's, as are the three images
        qe::CImageObject* opened = nullptr;
        qe::CImageObject* closed = nullptr;
        qe::CImageObject* shadow = nullptr;
        bool open = false;
        bool matched = false;
        Kind kind{};
    };

    static void OpenFolder(Folder& folder);
    static void CloseFolder(Folder& folder);
    void TryFolder(Folder& folder);
    void Fade(Folder& folder);
    void CompleteOnce();

    std::array<Folder, kFolderCount> m_Folders;
    const hx::graphics::CFont* m_Font = nullptr;
    hx::WString m_PanelText;
    bool m_PanelInPlace = false;
    const hx::CImage* m_Panel = nullptr;
    hx::FloatRect m_PanelRect;
    float m_PanelTargetY = 0.0f;
    Folder* m_First = nullptr;
    Folder* m_Second = nullptr;
    static constexpr hx::names::Sound kOpenSound{"MiPapki_Hod"};
    static constexpr hx::names::Sound kRefuseSound{"MiPapki_BadHod"};
    static constexpr hx::names::Sound kWinSound{"MiPapki_WinsHod"};
    std::int32_t m_OpenCount = 0;
};
