#include "game/EditProfileWindow.h"

#include "engine/core/GuiManager.h"
#include "engine/core/Log.h"
#include "engine/graphics/StringTable.h"
#include "engine/gui/ButtonWidget.h"
#include "engine/gui/EditWidget.h"
#include "engine/misc/CodeName.h"
#include "game/GenericDialog.h"
#include "game/ProfileStore.h"
#include "game/WindowDescription.h"

#include <algorithm>
#include <string_view>

namespace hx::game
{
namespace
{
constexpr int kNewProfileName = 11;
constexpr int kNameTaken = 15;
constexpr std::uint16_t kBlank = 32;

// The small letter of every capital with a simple one-letter fold in the Latin (Basic, Latin-1,
// Extended-A), Greek and Cyrillic blocks, and the fold of the few small letters with two forms.
// Letters of other scripts are compared as they are.
WChar FoldCase(WChar c)
{
    const auto pairEvenUpper = [c](WChar first, WChar last) { return c >= first && c <= last && c % 2 == 0; };
    const auto pairOddUpper = [c](WChar first, WChar last) { return c >= first && c <= last && c % 2 == 1; };
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return WChar(c + 0x20);
    if (pairEvenUpper(0x100, 0x12F) || pairEvenUpper(0x132, 0x137) || pairOddUpper(0x139, 0x148) ||
        pairEvenUpper(0x14A, 0x177) || pairOddUpper(0x179, 0x17E))
        return WChar(c + 1);
    if (c == 0x130)
        return u'i'; // capital I with dot
    if (c == 0x178)
        return 0xFF; // capital Y with diaeresis
    if (c == 0x17F)
        return u's'; // long s
    if (c == 0xB5)
        return 0x3BC; // micro sign: Greek mu
    if (c == 0x386)
        return 0x3AC;
    if (c >= 0x388 && c <= 0x38A)
        return WChar(c + 0x25);
    if (c == 0x38C)
        return 0x3CC;
    if (c == 0x38E || c == 0x38F)
        return WChar(c + 0x3F);
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2)
        return WChar(c + 0x20);
    if (c == 0x3C2)
        return 0x3C3; // final sigma
    if (c >= 0x400 && c <= 0x40F)
        return WChar(c + 0x50);
    if (c >= 0x410 && c <= 0x42F)
        return WChar(c + 0x20);
    if (pairEvenUpper(0x460, 0x481) || pairEvenUpper(0x48A, 0x4BF) || pairOddUpper(0x4C1, 0x4CE) ||
        pairEvenUpper(0x4D0, 0x52F))
        return WChar(c + 1);
    if (c == 0x4C0)
        return 0x4CF;
    if (c == 0x1E9E)
        return 0xDF; // capital sharp s
    return c;
}

// Compared on the wide text itself: a detour through a narrow code page would turn the letters it
// lacks into the same "?" and report names as equal that are not.
bool SameName(WStringView a, WStringView b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](WChar x, WChar y) { return FoldCase(x) == FoldCase(y); });
}

// The name as stored: at most the field's characters, never half of a surrogate pair, and "S" for
// every "$", which a label would read as the start of a string reference.
WString StoredName(const WString& text)
{
    std::size_t keep = std::min<std::size_t>(text.size(), CEditProfileWindow::kMaxNameChars);
    if (keep < text.size() && keep > 0 && text[keep - 1] >= 0xD800 && text[keep - 1] <= 0xDBFF)
    {
        --keep;
    }
    WString name = text.substr(0, keep);
    std::replace(name.begin(), name.end(), u'$', u'S');
    return name;
}
} // namespace

CEditProfileWindow::CEditProfileWindow(bool newProfile) : m_NewProfile(newProfile) {}

CEditProfileWindow::~CEditProfileWindow()
{
    ReleaseHeldBack();
}

void CEditProfileWindow::ReleaseHeldBack()
{
    CProfileStore* store = CProfileStore::Instance();
    if (m_HoldsBack && store != nullptr && store->GetHeldBackProfile() == m_Profile)
    {
        store->SetHeldBackProfile(nullptr);
    }
    m_HoldsBack = false;
}

RefPtr<CEditProfileWindow> CEditProfileWindow::Create()
{
    RefPtr<CEditProfileWindow> window(new CEditProfileWindow(true));
    window->Build();
    return window;
}

void CEditProfileWindow::Build()
{
    LoadWindowDescription(*this, "edit_profile");
    m_OkButton = FindDriven<gui::CButtonWidget>(*this, "ok");
    m_CancelButton = FindDriven<gui::CButtonWidget>(*this, "cancel");
    m_Edit = FindDriven<gui::CEditWidget>(*this, "edit");
    if (m_Edit)
    {
        m_Edit->SetMaxChars(kMaxNameChars);
    }
    CProfileStore* store = CProfileStore::Instance();
    if (m_NewProfile && store != nullptr)
    {
        const WString name =
            StoredName(CStringTable::Instance().GetString(names::StringId(kNewProfileName).Get()));
        m_Profile = store->AddProfile(ShortWideKey(WStringView(name)));
        if (m_Profile == nullptr)
        {
            CLog::Instance().Write("game", kLogWarning, "No place for a new profile");
        }
        // Not kept if the program ends before the player has named it.
        store->SetHeldBackProfile(m_Profile);
        m_HoldsBack = m_Profile != nullptr;
    }
    if (m_Edit && m_Profile != nullptr)
    {
        const WString name(m_Profile->GetName().View());
        m_Edit->SetText(name);
        SetFocus(m_Edit.Get());
        m_Edit->SetSelection(0, std::int32_t(name.size()));
    }
    DoLayout();
}

void CEditProfileWindow::PlaceOnScreen()
{
    PlaceOnDesignScreen(*this);
}

void CEditProfileWindow::OnShow()
{
    CBaseGameWindow::OnShow();
    PlaceOnScreen();
}

bool CEditProfileWindow::OnChar(std::uint16_t character, int modifiers, std::uint32_t keyData, bool pass)
{
    if (character == kBlank)
    {
        return true;
    }
    return CBaseGameWindow::OnChar(character, modifiers, keyData, pass);
}

bool CEditProfileWindow::OnKeyDown(int keyCode, int modifiers, std::uint32_t keyData, bool pass)
{
    // Players end a typed name with Enter by habit; the single-line edit would only swallow it.
    // While the name-taken notice is open the key is the notice's.
    if (keyCode == gui::key::Enter && !GetModalWindow())
    {
        Confirm();
        return true;
    }
    return CBaseGameWindow::OnKeyDown(keyCode, modifiers, keyData, pass);
}

void CEditProfileWindow::OnEvent(const char* name, gui::CWidget* sender)
{
    const std::string_view event(name);
    if (event == "text_changed")
    {
        if (m_OkButton && m_Edit)
        {
            m_OkButton->SetDisabled(m_Edit->GetText().empty());
        }
        return;
    }
    if (event != "pressed")
    {
        return;
    }
    PlayClickSound();
    if (sender != nullptr && sender == m_OkButton.Get())
    {
        Confirm();
    }
    else if (sender != nullptr && sender == m_CancelButton.Get())
    {
        Cancel();
    }
}

void CEditProfileWindow::Confirm()
{
    CProfileStore* store = CProfileStore::Instance();
    if (!m_Edit || m_Edit->GetText().empty() || store == nullptr)
    {
        return;
    }
    if (m_Profile == nullptr)
    {
        Close();
        return;
    }
    const WString name = StoredName(m_Edit->GetText());
    for (int index = 0; index < store->GetProfileCount(); ++index)
    {
        const ProfileSlot* other = store->GetProfile(index);
        if (other != m_Profile && SameName(other->GetName().View(), name))
        {
            // Only the profile being named stays unwritten meanwhile (it is held back since the
            // window opened); stopping every profile's writes would lose the others' changes if
            // the program ended now.
            RefPtr<CGenericDialog> notice = CGenericDialog::Create(CGenericDialog::kOk);
            notice->SetMessage(names::StringId(kNameTaken).Get());
            ShowModal(RefPtr<gui::CBaseWindow>(notice.Get()));
            return;
        }
    }
    m_Profile->SetName(ShortWideKey(WStringView(name)));
    ReleaseHeldBack();
    if (m_NewProfile)
    {
        store->SelectProfile(m_Profile);
    }
    if (gui::CBaseWindow* parent = GetParentWindow())
    {
        parent->OnEvent("profiles_modified", nullptr);
    }
    Close();
}

void CEditProfileWindow::Cancel()
{
    ReleaseHeldBack();
    if (CProfileStore* store = CProfileStore::Instance())
    {
        if (m_NewProfile && m_Profile != nullptr)
        {
            store->DeleteProfile(m_Profile);
        }
    }
    m_Profile = nullptr;
    Close();
}

void CEditProfileWindow::Close()
{
    AddFlags(gui::widget_flags::Removed);
}
} // namespace hx::game
