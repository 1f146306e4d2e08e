/*
 * Brings the game up in one fixed sequence and stores its state on a quit. Init sets the display
 * values, starts the engine, loads tables and media, then the profiles, then the script data, and
 * last shows the main menu. The profile store is the state the methods share: Init creates it, a
 * display change writes the screen mode into it and a quit saves its settings. The two handlers
 * look the store up on each call and do without it when there is none.
 */
#include "game/GameApplication.h"

#include "engine/core/FileHelpers.h"
#include "engine/core/Settings.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/PackFileViews.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/ResourcesTable.h"
#include "engine/graphics/StringTable.h"
#include "engine/graphics/TextureManager.h"
#include "engine/gui/BaseWindow.h"
#include "engine/gui/CheckboxWidget.h"
#include "engine/misc/CodeName.h"
#include "engine/misc/FixedString.h"
#include "engine/misc/anim/ClipLibrary.h"
#include "engine/misc/anim/ParticleLibrary.h"
#include "engine/mt/ThreadPool.h"
#include "engine/sound/AudioManager.h"
#include "engine/sound/SoundDeclarationTable.h"
#include "game/GameWindow.h"
#include "game/MainMenuWindow.h"
#include "game/MinigameRegistration.h"
#include "game/ProfileStore.h"
#include "game/SceneData.h"
#include "game/commands/GameCommands.h"
#include "qe/QuestData.h"
#include "qe/scripts/QuestScript.h"

namespace hx::game
{
namespace
{
constexpr int kDesignWidth = 1280;
constexpr int kDesignHeight = 800;
constexpr int kFramesPerSecond = 60;
// The edit-profile window names a new profile by the same string id, so both start from the same
// text.
constexpr int kFirstProfileNameText = 11;
} // namespace

CGameApplication::CGameApplication(core::CSystemIntegration& system) : m_System(system) {}

CGameApplication::~CGameApplication() = default;

bool CGameApplication::Init()
{
    SetSystemIntegration(&m_System);
    // The stored settings may switch letterboxing on again.
    GetRenderer().SetKeepAspect(0);
    GetRenderer().SetSourceSize(kDesignWidth, kDesignHeight);
    SetFrameRate(kFramesPerSecond);
    // On false nothing below has run: no thread pool, profile store or window has been created
    // here.
    if (!core::CApplication::Init())
        return false;
    mt::CThreadPool::Create();
    if (mt::CThreadPool* pool = mt::CThreadPool::Instance())
        pool->Start();

    LoadGuiFiles();
    CResourcesTable::Instance().Load();
    GetDeclarations().LoadFile(CPackFileViews::Instance(), "properties/fonts.xml");
    sound::SoundDeclarationTable sounds;
    sounds.Load();
    // Reads the resources table, which therefore has to be loaded by now.
    CTextureManager::Instance().CreateTextureInfo(CResourcesTable::Instance());
    AudioManager::Instance().RegisterSoundTypes(sounds);
    core::CFontManager::Instance().LoadAll(GetDeclarations(), nullptr);
    misc::anim::CParticleLibrary::Instance().Load();
    misc::anim::CClipLibrary::Instance().Load();

    // The profiles apply the stored screen mode: the first display change, which opens the window.
    CProfileStore::Create(JoinPath(GetUserFolder(), u"saves"));
    CProfileStore& store = *CProfileStore::Instance();
    store.Load();
    if (store.GetProfile(0) == nullptr)
    {
        const WChar* name = CStringTable::Instance().GetString(names::StringId(kFirstProfileNameText).Get());
        // A missing string becomes an empty view, and a long one is cut below to its first
        // kCapacity - 1 characters.
        WStringView text = name != nullptr ? WStringView(name) : WStringView();
        if (text.size() > ShortWideKey::kCapacity - 1u)
            text = text.substr(0, ShortWideKey::kCapacity - 1u);
        store.AddProfile(ShortWideKey(text));
    }
    // Without a current profile slot 0 is taken, which is either a loaded profile or the one just
    // added.
    store.SelectProfile(store.GetCurrentProfile() != nullptr ? store.GetCurrentProfile() : store.GetProfile(0));

    // The script data names these keywords and minigames: they come first.
    RegisterGameCommands();
    RegisterMinigames();
    GetSceneData().LoadScenes();
    qe::GetScriptData().LoadScripts();
    qe::scripts::CQuestScript::Install();

    SwitchToWindow(new CMainMenuWindow);
    sounds.Release();
    return true;
}

void CGameApplication::OnQuit()
{
    // The cast gives null when another window, such as the main menu, is current; then no save is
    // written.
    if (auto* game = dynamic_cast<CGameWindow*>(GetCurrentWindow().Get()))
        game->WriteFreshSave();
    if (CProfileStore* store = CProfileStore::Instance())
        store->SaveSettings();
}

void CGameApplication::LoadGuiFiles()
{
    CSettings::LoadXml(GetSettings(), "properties/guitemplates.xml");
    CSettings::LoadXml(GetSettings(), "properties/gui.xml");
}

void CGameApplication::OnDisplayModeChanged(bool fullScreen, bool colour32, int width, int height)
{
    core::CApplication::OnDisplayModeChanged(fullScreen, colour32, width, height);
    if (CProfileStore* store = CProfileStore::Instance())
    {
        const int mode = fullScreen ? 1 : 0;
        // A change of size alone leaves the store untouched: with 1 stored and fullScreen still
        // true, mode is 1 again and nothing is set.
        if (store->GetScreenMode() != mode)
            store->SetScreenMode(mode);
    }
    // The options window may lie several modal windows deep, for example game window, game menu,
    // options, so the whole chain is walked from the current window down.
    for (RefPtr<gui::CBaseWindow> window = GetCurrentWindow(); window; window = window->GetModalWindow())
    {
        if (!window->GetId().Equals(1, NameKey("options_window")))
            continue;
        if (auto* box = dynamic_cast<gui::CCheckboxWidget*>(window->FindChild("full_screen_checkbox", true).Get()))
            box->SetChecked(fullScreen, false);
    }
}
} // namespace hx::game
