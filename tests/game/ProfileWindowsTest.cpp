// Profiles made, chosen, renamed and deleted through the profiles and edit-profile windows over the
// main menu, with the profile store's real files: the ten-profile limit, the last profile kept,
// empty and taken names refused, blanks and "$" in typed names, and names that are hostile to files.

#include "game/ProfilesWindow.h"

#include "engine/gui/ButtonWidget.h"
#include "engine/gui/EditWidget.h"
#include "engine/gui/LabelWidget.h"
#include "engine/gui/ListWidget.h"
#include "engine/misc/TextConversion.h"
#include "engine/platform/window/VirtualKeys.h"
#include "game/EditProfileWindow.h"
#include "game/GenericDialog.h"
#include "tests/game/MenuWorld.h"

namespace hx::test
{
namespace
{
using game::CEditProfileWindow;
using game::CGenericDialog;
using game::CProfilesWindow;

// Every test calls OpenProfiles first: ListLines and Disabled go through m_Profiles, which is null
// until then. Both "ok" buttons, in the profiles window and in the editor, share one id, so a
// click on "ok" depends on which window is on top.
class ProfileWindows : public MenuWorld
{
protected:
    // The main menu as root with the profiles window over it.
    CProfilesWindow* OpenProfiles(const std::vector<std::string>& names)
    {
        // The store is filled before the menu is made, so the menu and the profiles window opened
        // from it both start with these names.
        LoadProfiles(names);
        m_Menu = new game::CMainMenuWindow;
        ShowRoot(m_Menu);
        ClickId("change_player_button");
        m_Profiles = ActiveAs<CProfilesWindow>();
        // A fatal ASSERT needs a function that returns void, so this check only records the
        // failure and a null pointer can still go back to the test.
        EXPECT_NE(m_Profiles, nullptr);
        return m_Profiles;
    }
    // The lines are read from the widget and not from the store, so a list that was not refreshed
    // after a change shows up as a difference.
    std::vector<WString> ListLines() const
    {
        std::vector<WString> lines;
        gui::CListWidget* list = m_Profiles->GetList();
        for (std::size_t i = 0; i < list->GetLineCount(); ++i)
            lines.push_back(list->GetLineText(std::int32_t(i)));
        return lines;
    }
    bool Disabled(const char* id) const
    {
        // The search covers the profiles window alone. A button that is not found, or a widget of
        // another type under that id, counts as not disabled.
        auto* button = dynamic_cast<gui::CButtonWidget*>(m_Profiles->FindChild(id, false).Get());
        return button != nullptr && button->GetState() == gui::CButtonWidget::DisabledState;
    }
    // Null comes back when "new" did not bring up the editor, so callers assert on the result
    // before they use it.
    CEditProfileWindow* OpenEdit()
    {
        ClickId("new");
        return ActiveAs<CEditProfileWindow>();
    }
    // With text selected this clears the selection, which is how tests empty the edit: the default
    // name comes up selected, and later text is selected first with SetSelection.
    void Backspace() { Send(platform::msg::KeyDown, platform::vk::Back, 1); }

    RefPtr<game::CMainMenuWindow> m_Menu;
    // Holds no reference, so it is good only while the window opened by the last OpenProfiles
    // still exists.
    CProfilesWindow* m_Profiles = nullptr;
};

TEST_F(ProfileWindows, TheListMirrorsTheStoreWithTheCurrentProfileSelected)
{
    OpenProfiles({"Anna", "Bea", "Cleo"});
    EXPECT_EQ(ListLines(), (std::vector<WString>{Wide("Anna"), Wide("Bea"), Wide("Cleo")}));
    EXPECT_EQ(m_Profiles->GetList()->GetSelectedIndex(), 0);
    // Centred on the design space over the menu.
    EXPECT_EQ(XY(m_Profiles->GetPosition(true)), XY({440, 200}));
}

TEST_F(ProfileWindows, OkMakesTheChosenProfileCurrentAndWritesTheFiles)
{
    OpenProfiles({"Anna", "Bea"});
    ClickLine(m_Profiles->GetList(), 1);
    ClickId("ok");
    Frame(16);
    EXPECT_EQ(Store().GetCurrentProfile(), Store().GetProfile(1));
    // The second name loaded has the uid "prof000b", so the settings must point at Bea by uid and
    // not by name.
    EXPECT_NE(ReadWholeFile(SavesFolder() / "settings.xml").find("current_profile_uid=\"prof000b\""),
              std::string::npos);
    EXPECT_EQ(Active(), m_Menu.Get());
    EXPECT_EQ(m_Menu->GetWelcomeLabel()->GetText(), Wide("Bea"));
}

TEST_F(ProfileWindows, OkWithNoLineSelectedKeepsTheCurrentProfile)
{
    OpenProfiles({"Anna", "Bea"});
    // Index -1 means that no line is selected. OK must then leave Anna current and not look up a
    // profile with that index.
    m_Profiles->GetList()->SetSelectedIndex(-1, true);
    ClickId("ok");
    ASSERT_NE(Store().GetCurrentProfile(), nullptr) << "a game always has a profile to save under";
    EXPECT_EQ(Store().GetCurrentProfile()->GetName().View(), Wide("Anna"));
}

// The counts sit on both sides of each limit: 1 and 2 for Delete, 9 and 10 for New. With 9, New
// opens the editor and the store holds 10 until the cancel brings it back to 9; with 10, the click
// opens nothing and the store stays at 10.
TEST_F(ProfileWindows, NewIsOfferedBelowTenAndDeleteFromTwo)
{
    struct Case
    {
        int count;
        bool newDisabled;
        bool deleteDisabled;
    };
    for (const Case& c :
         {Case{1, false, true}, Case{2, false, false}, Case{9, false, false}, Case{10, true, false}})
    {
        SCOPED_TRACE(c.count);
        // The previous case ends with its windows, and perhaps the delete question, still open.
        // They go before the folder is emptied, so that each case starts from its own profiles
        // alone.
        s_App->GetGuiManager().ReleaseWindows();
        std::filesystem::remove_all(SavesFolder());
        std::filesystem::create_directories(SavesFolder());
        std::vector<std::string> names;
        for (int i = 0; i < c.count; ++i)
            names.push_back("P" + std::to_string(i));
        OpenProfiles(names);
        EXPECT_EQ(Disabled("new"), c.newDisabled);
        EXPECT_EQ(Disabled("delete"), c.deleteDisabled);
        // The click is made even when the button is disabled: a greyed button that still acted
        // would open the editor or add an eleventh profile.
        ClickId("new");
        EXPECT_EQ(ActiveAs<CEditProfileWindow>() != nullptr, !c.newDisabled);
        EXPECT_EQ(Store().GetProfileCount(), c.newDisabled ? 10 : c.count + 1);
        if (ActiveAs<CEditProfileWindow>() != nullptr)
            ClickId("cancel");
        // Cancelling has to take the half-made profile out of the store again, so the count
        // returns to the case's own number.
        Frame(16);
        EXPECT_EQ(Store().GetProfileCount(), c.count);
        // Delete only opens the question here. Nobody answers it, and the next case or the end of
        // the test clears it away.
        ClickId("delete");
        EXPECT_EQ(ActiveAs<CGenericDialog>() != nullptr, !c.deleteDisabled);
    }
}

TEST_F(ProfileWindows, DeletingAsksAndThenRemovesTheProfileAndItsFiles)
{
    // A save is put beside Bea's profile under her uid. The folder listing at the end must then
    // lack both "prof000b.prf" and "prof000b.save".
    WriteTextFile((SavesFolder() / "prof000b.save").c_str(), "save");
    OpenProfiles({"Anna", "Bea"});
    ClickLine(m_Profiles->GetList(), 1);
    ClickId("delete");
    auto* dialog = ActiveAs<CGenericDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetMessageLabel()->GetText(), Wide("Delete this player?"));
    ClickId("no_button");
    Frame(16);
    EXPECT_EQ(Store().GetProfileCount(), 2);
    EXPECT_EQ(Active(), m_Profiles);

    // No line is clicked again: after "no" the selection still rests on Bea, and this second
    // Delete acts on her.
    ClickId("delete");
    ClickId("yes_button");
    Frame(16);
    EXPECT_EQ(StoreNames(), std::vector<WString>{Wide("Anna")});
    EXPECT_EQ(ListLines(), std::vector<WString>{Wide("Anna")});
    EXPECT_EQ(SavesFiles(), (std::vector<std::string>{"prof000a.prf", "settings.xml"}));
    EXPECT_TRUE(Disabled("delete")) << "the last profile cannot go";
}

TEST_F(ProfileWindows, ANewProfileIsNamedSelectedAndListed)
{
    OpenProfiles({"Anna"});
    CEditProfileWindow* edit = OpenEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(Store().GetProfileCount(), 2) << "the new profile exists while it is named";
    EXPECT_EQ(edit->GetEdit()->GetText(), Wide("Player"));
    // "Player" has six letters, so a selection of six covers the whole default name and the first
    // typed letter replaces it.
    EXPECT_EQ(edit->GetEdit()->GetSelectionEnd() - edit->GetEdit()->GetSelectionStart(), 6);
    // Typing replaces the selected default; blanks never reach the name.
    Type(u"Bo b");
    EXPECT_EQ(edit->GetEdit()->GetText(), Wide("Bob"));
    ClickId("ok");
    Frame(16);
    EXPECT_EQ(Active(), m_Profiles);
    EXPECT_EQ(Store().GetCurrentProfile()->GetName().View(), Wide("Bob"));
    EXPECT_EQ(ListLines(), (std::vector<WString>{Wide("Anna"), Wide("Bob")}));
    EXPECT_EQ(m_Profiles->GetList()->GetSelectedIndex(), 1);
    // The first OK confirmed the name in the editor; this one belongs to the profiles window and
    // takes the new current profile to the menu.
    ClickId("ok");
    Frame(16);
    EXPECT_EQ(m_Menu->GetWelcomeLabel()->GetText(), Wide("Bob"));
    EXPECT_EQ(SavesFiles().size(), 3u) << "two profile files and the settings";
}

// Enter confirms as OK does: a free name closes the editor, a taken one opens the notice, whose
// own Enter the editor leaves alone, and an empty one does nothing.
TEST_F(ProfileWindows, EnterConfirmsTheTypedName)
{
    OpenProfiles({"Anna"});
    CEditProfileWindow* edit = OpenEdit();
    ASSERT_NE(edit, nullptr);
    const auto enter = [this] { Send(platform::msg::KeyDown, platform::vk::Return, 1); };
    Backspace();
    enter();
    Frame(16);
    EXPECT_EQ(Active(), edit) << "an empty name stays in the editor";
    // Differs from the existing "Anna" in letter case alone, which is enough to count as taken.
    Type(u"anna");
    enter();
    auto* notice = ActiveAs<CGenericDialog>();
    ASSERT_NE(notice, nullptr) << "a taken name opens the notice";
    // Enter goes in while the notice is on top. Had the editor handled it too, the taken name
    // would have raised a second notice and the active dialog would be another one.
    enter();
    EXPECT_EQ(ActiveAs<CGenericDialog>(), notice) << "the editor did not confirm again behind its notice";
    ClickId("ok_button");
    Frame(16);
    ASSERT_EQ(Active(), edit);
    // Names are cut at twelve letters, so the range from 0 to 12 covers whatever the edit can
    // hold.
    edit->GetEdit()->SetSelection(0, 12);
    Backspace();
    Type(u"Cleo");
    enter();
    Frame(16);
    EXPECT_EQ(Active(), m_Profiles);
    EXPECT_EQ(Store().GetCurrentProfile()->GetName().View(), Wide("Cleo"));
}

TEST_F(ProfileWindows, AnEmptyNameCannotBeConfirmed)
{
    OpenProfiles({"Anna"});
    CEditProfileWindow* edit = OpenEdit();
    ASSERT_NE(edit, nullptr);
    Backspace();
    EXPECT_EQ(edit->GetEdit()->GetText(), WString());
    // The button is looked up with Find because Disabled searches the profiles window, and this
    // "ok" belongs to the editor.
    EXPECT_EQ(Find<gui::CButtonWidget>("ok")->GetState(), gui::CButtonWidget::DisabledState);
    ClickId("ok");
    Frame(16);
    EXPECT_EQ(Active(), edit) << "nothing happens";
    Type(u"Z");
    EXPECT_NE(Find<gui::CButtonWidget>("ok")->GetState(), gui::CButtonWidget::DisabledState);
}

TEST_F(ProfileWindows, ANameTakenInAnyLetterCaseIsRefusedUntilCancel)
{
    OpenProfiles({"anna", "Ян", "ärger", "žluťoučký", "ωμέγα"});
    // Typing reaches only the letters the font draws; other names are put into the edit as text.
    struct Case
    {
        std::u16string name;
        bool typed;
        bool taken;
    };
    // All cases run in one editor. Each taken name leaves it open for the next, so the single free
    // name has to come last.
    const std::vector<Case> cases = {
        {u"ANNA", true, true},
        {u"AnNa", true, true},
        {u"ÄRGER", false, true},     // Latin-1
        {u"ŽLUŤOUČKÝ", false, true}, // Latin Extended-A, and Latin-1's Ý
        {u"ΩΜΈΓΑ", false, true},     // Greek, the accented capital too
        {u"ЯН", false, true},        // Cyrillic
        // Greek capitals that look like "ANNA" are other letters, and never "?" either.
        {u"ΑΝΝΑ", false, false},
    };
    CEditProfileWindow* edit = OpenEdit();
    ASSERT_NE(edit, nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(WideToUtf8(c.name));
        edit->GetEdit()->SetSelection(0, 12);
        Backspace();
        if (c.typed)
            Type(c.name);
        else
            edit->GetEdit()->SetText(c.name);
        // Proves that the edit took the name unchanged; otherwise a refusal could be about a
        // filtered or shortened text.
        EXPECT_EQ(edit->GetEdit()->GetText(), c.name);
        ClickId("ok");
        auto* notice = ActiveAs<CGenericDialog>();
        EXPECT_EQ(notice != nullptr, c.taken);
        if (notice == nullptr)
            break; // a free name closes the editor
        EXPECT_EQ(notice->GetKind(), CGenericDialog::kOk);
        EXPECT_EQ(notice->GetMessageLabel()->GetText(), Wide("That name is taken"));
        ClickId("ok_button");
        Frame(16);
        EXPECT_EQ(Active(), edit) << "the editor stays open";
    }
    Frame(16);
    // Five profiles were loaded and the Greek "ΑΝΝΑ" was added behind them, which makes six.
    EXPECT_EQ(Store().GetProfileCount(), 6);
    EXPECT_EQ(StoreNames().back(), u"ΑΝΝΑ");

    // Taken, then cancelled: the new profile goes again, and files are written once more.
    edit = OpenEdit();
    ASSERT_NE(edit, nullptr);
    edit->GetEdit()->SetSelection(0, 12);
    Backspace();
    Type(u"ANNA");
    ClickId("ok");
    ClickId("ok_button");
    Frame(16);
    ClickId("cancel");
    Frame(16);
    EXPECT_EQ(Store().GetProfileCount(), 6);
    EXPECT_EQ(Active(), m_Profiles);
    ClickId("ok");
    EXPECT_EQ(SavesFiles().size(), 7u) << "six profile files and the settings";
}

TEST_F(ProfileWindows, AProgramEndingWhileANameIsTypedKeepsTheOtherProfilesOnly)
{
    OpenProfiles({"anna"});
    CEditProfileWindow* edit = OpenEdit();
    ASSERT_NE(edit, nullptr);
    // The quit writes every profile file: not the one still being named.
    Store().SaveSettings();
    // The store holds two profiles at this point, yet only the loaded one, with uid "prof000a",
    // may have a file.
    EXPECT_EQ(SavesFiles(), (std::vector<std::string>{"prof000a.prf", "settings.xml"}));

    // Refused for its name: the others' files are written as ever meanwhile.
    edit->GetEdit()->SetSelection(0, 12);
    Backspace();
    Type(u"ANNA");
    ClickId("ok");
    ASSERT_NE(ActiveAs<CGenericDialog>(), nullptr);
    // A changed value tells a file written again after the refusal from the one left by the first
    // SaveSettings.
    Store().SetSoundVolume(33);
    Store().SaveSettings();
    EXPECT_EQ(SavesFiles(), (std::vector<std::string>{"prof000a.prf", "settings.xml"}));
    EXPECT_NE(ReadWholeFile(SavesFolder() / "prof000a.prf").find("sound_vol=\"33\""), std::string::npos);

    // Once named it is written like any other.
    ClickId("ok_button");
    Frame(16);
    // No range is selected here; the check at the end counts files and does not read the name.
    Backspace();
    Type(u"Bea");
    ClickId("ok");
    Frame(16);
    Store().SaveSettings();
    EXPECT_EQ(SavesFiles().size(), 3u);
}

TEST_F(ProfileWindows, HostileNamesRoundTripThroughTheProfileFiles)
{
    struct Case
    {
        const char* what;
        std::u16string typed;
        std::u16string stored;
    };
    // The stored column is what must come back from disk. "$" turns into "S", so "$12" becomes
    // "S12", and the thirteenth letter is dropped. U+1F600 takes two UTF-16 units, and both must
    // survive together.
    const std::vector<Case> cases = {
        {"a string reference", u"$12", u"S12"},
        {"markup", u"<a&\"'>", u"<a&\"'>"},
        {"a path", u"../../etc", u"../../etc"},
        {"thirteen letters", u"abcdefghijklm", u"abcdefghijkl"},
        {"letters beyond the first plane", u"x\U0001F600y", u"x\U0001F600y"},
        {"Cyrillic", u"Жанна", u"Жанна"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        s_App->GetGuiManager().ReleaseWindows();
        std::filesystem::remove_all(SavesFolder());
        std::filesystem::create_directories(SavesFolder());
        OpenProfiles({"Anna"});
        CEditProfileWindow* edit = OpenEdit();
        ASSERT_NE(edit, nullptr);
        // Beyond the letters and digits the font draws, names reach the edit as text.
        edit->GetEdit()->SetText(c.typed);
        ClickId("ok");
        Frame(16);
        // The first OK confirms the name, and this one closes the profiles window, which writes
        // the files read below.
        ClickId("ok");
        Frame(16);
        // Files named by uid only; the name comes back from them as stored.
        for (const std::string& file : SavesFiles())
            EXPECT_TRUE(file == "settings.xml" ||
                        game::ProfileSlot::IsValidUid(file.substr(0, file.size() - 4)))
                << file;
        // The store is filled again from the files, so the names compared are those on disk and
        // not those still in memory.
        Store().Load();
        std::vector<WString> names = StoreNames();
        std::vector<WString> expected = {Wide("Anna"), WString(c.stored)};
        // Both lists are sorted because the order after a load is not what this test checks.
        std::sort(names.begin(), names.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected);
    }
}
} // namespace
} // namespace hx::test
