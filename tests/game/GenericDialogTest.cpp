// The message dialog over a real root window: which buttons each kind shows and where, the
// confirm callback only on OK or yes, and every press closing it, all by clicks on the main window.

#include "game/GenericDialog.h"

#include "game/DamageWindow.h"

#include "engine/gui/ButtonWidget.h"
#include "engine/gui/LabelWidget.h"
#include "tests/game/MenuWorld.h"

namespace hx::test
{
namespace
{
using game::CGenericDialog;

class GenericDialog : public MenuWorld
{
protected:
    void SetUp() override
    {
        MenuWorld::SetUp();
        // The root is an empty window moved off the origin: dialogs centre on the design space anyway.
        m_Root = new gui::CWindow;
        m_Root->SetPosition(40, 30);
        ShowRoot(m_Root);
    }
    static void Confirmed(CGenericDialog& dialog, void* userData)
    {
        auto* self = static_cast<GenericDialog*>(userData);
        self->m_Confirms.push_back(dialog.GetKind());
        self->m_Open.push_back(self->Active() == &dialog);
    }
    CGenericDialog* Open(int kind)
    {
        RefPtr<CGenericDialog> dialog = CGenericDialog::Create(kind);
        dialog->SetMessage(525).SetUserData(this).SetOnConfirm(&Confirmed);
        m_Root->ShowModal(RefPtr<gui::CBaseWindow>(dialog.Get()));
        Frame(16);
        return dialog.Get();
    }
    static bool Shown(const gui::CWidget* button)
    {
        return button != nullptr &&
               (button->GetFlags() & (gui::widget_flags::Hidden | gui::widget_flags::Removed)) == 0;
    }

    RefPtr<gui::CWindow> m_Root;
    std::vector<int> m_Confirms;
    std::vector<bool> m_Open;
};

TEST_F(GenericDialog, EachKindShowsItsButtonsCentredOnTheRow)
{
    // The description puts all four 12-wide buttons on the row y = 80 of a 300-wide dialog, yes at
    // 120 and no at 200: a gap of 68.
    struct Case
    {
        int kind;
        std::vector<const char*> shown;
        std::vector<float> x;
    };
    const std::vector<Case> cases = {
        {CGenericDialog::kOk, {"ok_button"}, {144}},
        {CGenericDialog::kOkCancel, {"ok_button", "cancel_button"}, {104, 184}},
        {CGenericDialog::kYesNo, {"yes_button", "no_button"}, {104, 184}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        CGenericDialog* dialog = Open(c.kind);
        for (const char* id : {"ok_button", "cancel_button", "yes_button", "no_button"})
        {
            const bool expected =
                std::find(c.shown.begin(), c.shown.end(), std::string_view(id)) != c.shown.end();
            EXPECT_EQ(Shown(Find<gui::CWidget>(id)), expected) << id;
        }
        for (std::size_t i = 0; i < c.shown.size(); ++i)
        {
            const FloatPoint at = Find<gui::CWidget>(c.shown[i])->GetLocalPosition();
            EXPECT_EQ(at.x, c.x[i]) << c.shown[i];
            EXPECT_EQ(at.y, 80.0f) << c.shown[i];
        }
        // Centred in 1280 x 800 although the opener sits at (40, 30).
        EXPECT_EQ(XY(dialog->GetPosition(true)), XY({490, 340}));
        EXPECT_EQ(dialog->GetMessageLabel()->GetText(), Wide("Quit the game?"));
        m_Root->CloseModal();
    }
}

TEST_F(GenericDialog, OnlyOkAndYesConfirmAndEveryButtonCloses)
{
    struct Case
    {
        int kind;
        const char* button;
        bool confirms;
    };
    const std::vector<Case> cases = {
        {CGenericDialog::kOk, "ok_button", true},
        {CGenericDialog::kOkCancel, "ok_button", true},
        {CGenericDialog::kOkCancel, "cancel_button", false},
        {CGenericDialog::kYesNo, "yes_button", true},
        {CGenericDialog::kYesNo, "no_button", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.button);
        m_Confirms.clear();
        m_Open.clear();
        StopAllSounds();
        CGenericDialog* dialog = Open(c.kind);
        ClickId(c.button);
        EXPECT_EQ(m_Confirms.size(), c.confirms ? 1u : 0u);
        if (c.confirms)
        {
            EXPECT_EQ(m_Open, std::vector<bool>{true}) << "the callback runs while the dialog still shows";
        }
        EXPECT_EQ(Playing("click"), 1);
        EXPECT_NE(dialog->GetFlags() & gui::widget_flags::Removed, 0u);
        Frame(16);
        EXPECT_EQ(m_Root->GetModalWindow(), nullptr) << "the opener let it go at its update";
    }
}

TEST_F(GenericDialog, ADialogWithoutCallbackStillCloses)
{
    RefPtr<CGenericDialog> dialog = CGenericDialog::Create(CGenericDialog::kYesNo);
    m_Root->ShowModal(RefPtr<gui::CBaseWindow>(dialog.Get()));
    Frame(16);
    ClickId("yes_button");
    Frame(16);
    EXPECT_EQ(m_Root->GetModalWindow(), nullptr);
}

TEST_F(GenericDialog, AMissingDescriptionLeavesAnEmptyDialogThatDoesNotCrash)
{
    // The with-title description is not in the test's gui.xml: every control is missing.
    RefPtr<CGenericDialog> dialog = new CGenericDialog(CGenericDialog::kOkCancel, true);
    dialog->SetMessage(12);
    m_Root->ShowModal(RefPtr<gui::CBaseWindow>(dialog.Get()));
    Frame(16);
    EXPECT_EQ(dialog->GetMessageLabel(), nullptr);
    EXPECT_EQ(dialog->GetChildren().size(), 0u);
}
TEST_F(GenericDialog, AMenuWindowCentresOnItsOpenerWhereARemovedOneCountsAsNothing)
{
    // The damaged-profile window is a menu window of 300 x 100.
    RefPtr<game::CDamageWindow> window = new game::CDamageWindow(ShortWideKey(u"Zed"));
    window->CenterOnParent();
    EXPECT_EQ(XY(window->GetLocalPosition()), XY({0, 0})) << "without an opener nothing moves";
    m_Root->SetSize(500, 300);
    m_Root->ShowModal(RefPtr<gui::CBaseWindow>(window.Get()));
    window->CenterOnParent();
    EXPECT_EQ(XY(window->GetLocalPosition()), XY({100, 100}));
    m_Root->AddFlags(gui::widget_flags::Removed);
    window->CenterOnParent();
    EXPECT_EQ(XY(window->GetLocalPosition()), XY({-150, -50}));
    m_Root->RemoveFlags(gui::widget_flags::Removed);
}
} // namespace
} // namespace hx::test
