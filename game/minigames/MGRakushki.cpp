/*
 * Runs a game of finding pairs over scene images, giving each shell its own three clip copies.
 * Init reads the block's arguments and deals the shells; after that a press only sets flags, and
 * Update turns the flags into running clips, fading images and the solved state. StepClip starts,
 * advances and ends a clip from its flag, and Render draws the clips whose flag is still set. Play
 * alternates between kFirst and kSecond until all shells are gone, then passes through kAllMatched
 * to kSolved.
 */
#include "game/minigames/MGRakushki.h"

#include "engine/core/Log.h"
#include "engine/misc/Color16.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/Motion.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/ClipObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"
#include "qe/ScriptDataFormat.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace hx::game
{
namespace
{
// Gives null for a null source, and also when the clone is missing or is not a clip, so later code
// needs a single null test. The type is checked before the cast because the clone arrives as the
// base type.
std::unique_ptr<qe::CClipObject> CopyOf(const qe::CClipObject* clip)
{
    if (clip == nullptr)
    {
        return nullptr;
    }
    std::unique_ptr<qe::CSceneObject> copy = clip->Clone();
    if (copy == nullptr || copy->GetType() != qe::CSceneObject::kTypeClip)
    {
        return nullptr;
    }
    // Ownership passes from the base pointer to the typed one, so the copy keeps exactly one
    // owner.
    return std::unique_ptr<qe::CClipObject>(static_cast<qe::CClipObject*>(copy.release()));
}

// Rewinds a clip and hides it. StepClip reads the hidden state as "not started", so this is what
// lets the same clip start afresh the next time its flag is set.
void Rest(qe::CClipObject* clip)
{
    if (clip != nullptr)
    {
        kit::Hide(clip);
        clip->GetClip().SetTime(0);
        clip->GetClip().Stop();
    }
}
} // namespace

CMGRakushki::CMGRakushki() = default;
// The copies are the class's own; the scene's shells are never touched here.
CMGRakushki::~CMGRakushki() = default;

// Names are matched by substring in the order of the tests, so an argument goes to the first key
// it contains. If a key comes twice, the later value wins.
void CMGRakushki::ReadArguments(NameKey& prefix, NameKey& selection, NameKey& success, NameKey& error)
{
    const qe::CommandPair* arguments = GetArguments();
    for (std::uint32_t i = 0; arguments != nullptr && i < GetArgumentCount(); ++i)
    {
        const qe::CommandPair& argument = arguments[i];
        if (argument.name.Find("CountObjects") != -1)
        {
            const std::string_view text = argument.value.View();
            std::int32_t count = 0;
            const auto result = std::from_chars(text.data(), text.data() + text.size(), count);
            // Text that does not begin with a number, or a number too large for 32 bits, counts as
            // 0. Parsing stops at the first foreign character, so "12x" gives 12.
            m_Count = result.ec == std::errc() ? count : 0;
        }
        else if (argument.name.Find("NameObject") != -1)
        {
            prefix = argument.value;
        }
        else if (argument.name.Find("ClipSel") != -1)
        {
            selection = argument.value;
        }
        else if (argument.name.Find("ClipOn") != -1)
        {
            success = argument.value;
        }
        else if (argument.name.Find("ClipErr") != -1)
        {
            error = argument.value;
        }
    }
    // Every shell needs its partner among the dealt ones, and the records hold 98 of them.
    const std::int32_t usable = std::clamp(m_Count, 0, kMaxShells) & ~1;
    // Clearing the lowest bit after the clamp rounds down: 7 becomes 6, 120 becomes 98 and -3
    // becomes 0. The message is written before m_Count changes so that it can give both numbers.
    if (usable != m_Count)
    {
        CLog::Instance().Write("game", kLogError,
                               "MG_Rakushki: CountObjects %d is not an even number up to %d; %d dealt",
                               m_Count, kMaxShells, usable);
        m_Count = usable;
    }
}

// Starts from an empty record, which also frees the clip copies of an earlier Init. A missing
// template just leaves that clip null, and StepClip handles that case.
void CMGRakushki::Deal(std::int32_t index, const NameKey& prefix, qe::CClipObject* const (&templates)[3])
{
    Shell& shell = m_Shells[std::size_t(index)];
    shell = Shell{};
    shell.image = kit::RequireImage(GetScene(), kit::ObjectName(prefix.View(), index));
    shell.position = shell.image != nullptr ? shell.image->GetPosition() : FloatPoint{};
    shell.shown = true;
    shell.selection.clip = CopyOf(templates[0]);
    shell.success.clip = CopyOf(templates[1]);
    shell.error.clip = CopyOf(templates[2]);
    // 4 gets 5 and 5 gets 4. The partner stays inside the dealt range because m_Count is even.
    shell.partner = index % 2 == 0 ? index + 1 : index - 1;
}

void CMGRakushki::Init()
{
    qe::CScene* scene = GetScene();
    m_MainObject = kit::FindObject(scene, NameKey("Object20"));
    m_Solved = false;
    m_Selected = -1;
    m_State = State::kNotStarted;
    NameKey prefix;
    NameKey selection;
    NameKey success;
    NameKey error;
    ReadArguments(prefix, selection, success, error);
    qe::CClipObject* const templates[3] = {
        kit::RequireClip(scene, selection),
        kit::RequireClip(scene, success),
        kit::RequireClip(scene, error),
    };
    // Scene lookups and clones run in the order 0, 2, 4 and so on, then 1, 3, 5. A partner is
    // worked out from the index alone, so it need not be dealt yet.
    for (std::int32_t i = 0; i < m_Count; i += 2)
    {
        Deal(i, prefix, templates);
    }
    for (std::int32_t i = 1; i < m_Count; i += 2)
    {
        Deal(i, prefix, templates);
    }
    m_State = State::kFirst;
}

void CMGRakushki::Activate(qe::CSceneView*)
{
    m_MainObject = nullptr;
    StandardActivate(CMinigameHud::kModeMinigame, kTitleId);
}

void CMGRakushki::Deactivate()
{
    m_MainObject = kit::FindObject(GetScene(), NameKey("Object20"));
    if (m_State != State::kSolved)
    {
        PopHudMode();
    }
}

// This getter and the ones below answer false for an index out of range, so the -1 of GetSelected
// can be passed in.
bool CMGRakushki::IsShellInPlay(std::int32_t shell) const
{
    return shell >= 0 && shell < m_Count && m_Shells[std::size_t(shell)].shown;
}

bool CMGRakushki::IsShellMatched(std::int32_t shell) const
{
    return shell >= 0 && shell < m_Count && m_Shells[std::size_t(shell)].matched;
}

bool CMGRakushki::IsSelectionRunning(std::int32_t shell) const
{
    return shell >= 0 && shell < m_Count && m_Shells[std::size_t(shell)].selection.on;
}

bool CMGRakushki::IsSuccessRunning(std::int32_t shell) const
{
    return shell >= 0 && shell < m_Count && m_Shells[std::size_t(shell)].success.on;
}

bool CMGRakushki::IsErrorRunning(std::int32_t shell) const
{
    return shell >= 0 && shell < m_Count && m_Shells[std::size_t(shell)].error.on;
}

// HitsShell tests the position kept here, so a press before the first move is judged at 0, 0.
bool CMGRakushki::OnMouseMove(std::int32_t x, std::int32_t y)
{
    m_LastX = x;
    m_LastY = y;
    return false;
}

bool CMGRakushki::HitsShell(std::int32_t shell) const
{
    return shell >= 0 && shell < m_Count &&
           kit::HitTest(m_Shells[std::size_t(shell)].image, float(m_LastX), float(m_LastY));
}

// In kFirst a hit selects a shell, and a miss changes nothing and returns false. In kSecond the
// press settles the pair whatever it hits. Nothing is animated here: the flags take effect in the
// next Update.
bool CMGRakushki::OnLButtonDown(std::int32_t, std::int32_t)
{
    if (m_State == State::kFirst)
    {
        bool taken = false;
        for (std::int32_t i = 0; i < m_Count; ++i)
        {
            Shell& shell = m_Shells[std::size_t(i)];
            if (shell.shown && HitsShell(i))
            {
                m_Selected = i;
                shell.selection.on = true;
                m_State = State::kSecond;
                PlayClick();
                taken = true;
            }
        }
        return taken;
    }
    if (m_State != State::kSecond || m_Selected < 0)
    {
        return false;
    }
    Shell& selected = m_Shells[std::size_t(m_Selected)];
    selected.selection.on = false;
    // A press on empty ground or on the selected shell itself counts as a wrong pair too. The
    // partner needs no test of shown, because both shells of a pair leave play together.
    if (HitsShell(selected.partner))
    {
        for (Shell* shell : {&selected, &m_Shells[std::size_t(selected.partner)]})
        {
            shell->success.on = true;
            shell->shown = false;
            shell->matched = true;
        }
    }
    else
    {
        selected.error.on = true;
    }
    m_State = State::kFirst;
    m_Selected = -1;
    PlayClick();
    return true;
}

// The role of a clip is told by its address, so it must be a member of the very shell passed in,
// not a copy. A selection clip runs until a press clears its flag, while the other two clear their
// own flag when their time is up.
void CMGRakushki::StepClip(ShellClip& clip, const Shell& shell, std::int32_t ms)
{
    qe::CClipObject* object = clip.clip.get();
    if (!clip.on)
    {
        Rest(object);
        return;
    }
    // A missing selection clip keeps its flag, which only a press ends. A missing success or error
    // clip ends at once, so a matched shell can still be counted as gone.
    if (object == nullptr)
    {
        // Without a clip there is nothing to wait for.
        clip.on = &clip == &shell.selection;
        return;
    }
    // This branch is taken once per run, on the first step after the flag was set.
    if (object->GetState() == qe::CSceneObject::kHidden)
    {
        kit::Show(object);
        object->GetClip().SetTime(0);
        object->GetClip().Stop();
        object->GetClip().Play();
        clip.elapsed = 0;
        clip.duration = object->GetDuration();
        object->SetPosition(shell.position.x, shell.position.y);
    }
    object->GetClip().Update();
    clip.elapsed += ms;
    // The comparison is strict: at 16 ms a frame a 500 ms clip is still on at 496 and ends at 512,
    // on its 32nd step.
    if (&clip != &shell.selection && clip.elapsed > clip.duration)
    {
        clip.on = false;
        if (&clip == &shell.success)
        {
            kit::Hide(object);
        }
    }
}

// The clips are stepped first because the fade below reads the elapsed time and duration that
// StepClip has just updated.
void CMGRakushki::StepShell(Shell& shell, std::int32_t ms)
{
    StepClip(shell.error, shell, ms);
    StepClip(shell.success, shell, ms);
    StepClip(shell.selection, shell, ms);
    if (shell.shown)
    {
        kit::Show(shell.image);
        kit::Place(shell.image, shell.position.x, shell.position.y);
        return;
    }
    if (!shell.success.on)
    {
        kit::Hide(shell.image);
        return;
    }
    if (shell.image != nullptr)
    {
        // A clip of no length has nothing to fade over: the shell is gone at once.
        const float share =
            shell.success.duration > 0
                ? std::clamp(float(shell.success.elapsed) / float(shell.success.duration), 0.0f, 1.0f)
                : 1.0f;
        // At 200 of 800 ms the share is 0.25, which takes 63 off after truncation and leaves an
        // alpha of 192.
        shell.image->SetColor(Color16{255, 255, 255, std::int16_t(255 - std::int32_t(share * 255.0f))});
    }
}

void CMGRakushki::Update()
{
    if (m_State == State::kSolved)
    {
        return;
    }
    if (m_State == State::kAllMatched)
    {
        // The state changes before EndSolved, so whatever reads it from there on finds the puzzle
        // solved.
        m_State = State::kSolved;
        EndSolved(MainObjectAfterEnd::kKept);
        return;
    }
    const std::int32_t ms = kit::FrameTimeMs();
    std::int32_t gone = 0;
    for (std::int32_t i = 0; i < m_Count; ++i)
    {
        Shell& shell = m_Shells[std::size_t(i)];
        StepShell(shell, ms);
        // A matched shell counts only after its success clip is over, so the puzzle cannot end
        // during a fade. With no shells dealt, 0 equals 0 and it goes straight on to kAllMatched.
        gone += !shell.shown && shell.matched && !shell.success.on ? 1 : 0;
    }
    if (gone == m_Count)
    {
        m_State = State::kAllMatched;
    }
}

void CMGRakushki::Render(CRenderer& renderer)
{
    for (std::int32_t i = 0; i < m_Count; ++i)
    {
        Shell& shell = m_Shells[std::size_t(i)];
        // The order sets what lies on top: a shell's error clip covers its success clip, which
        // covers its selection clip.
        for (ShellClip* clip : {&shell.selection, &shell.success, &shell.error})
        {
            if (clip->on && clip->clip != nullptr)
            {
                clip->clip->GetClip().Render(renderer);
            }
        }
    }
}
} // namespace hx::game
