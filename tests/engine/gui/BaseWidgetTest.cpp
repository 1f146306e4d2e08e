/*
 * Checks widget tree behaviour by building small trees of probe widgets, driving them with input,
 * updates, flags and loads, and comparing what the probes recorded. Input comes in two passes,
 * chosen by the last argument of the mouse and auxiliary handlers: false is the hit pass, which
 * offers the event to children under the point from the front until one accepts, and true is the
 * mask pass, which goes by event bits and ignores position. Several changes, such as removal,
 * re-sorting and dropping finished effects, take hold in a later Update, so the order of calls and
 * expectations within a test matters.
 */
#include "engine/gui/BaseWidget.h"

#include "engine/graphics/Renderer.h"
#include "engine/gui/BaseWindow.h"
#include "engine/gui/WidgetEffect.h"
#include "engine/gui/WidgetEffectFactory.h"
#include "engine/gui/Window.h"
#include "tests/engine/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace hx::gui
{
namespace
{
using test::Call;
using test::CallLog;
using test::CProbeWidget;
using test::CTestBaseWindow;

// The mask holds the event bits the probe itself asks for. With a null log the probe works as
// usual but its calls go unrecorded, which suits widgets that are mere scaffolding.
RefPtr<CProbeWidget> Probe(const char* id, CallLog* log = nullptr, std::uint32_t mask = 0,
                           std::int32_t layer = 0)
{
    return new CProbeWidget(id, log, mask, layer);
}

// Probes made here keep the default layer 0, so a later one lands in front of earlier ones made
// the same way. Tests lean on this: the last probe added is the first to be offered a hit.
RefPtr<CProbeWidget> AddProbe(CBaseWidget& parent, const char* id, float x, float y, float w, float h,
                              CallLog* log = nullptr, std::uint32_t mask = 0)
{
    RefPtr<CProbeWidget> probe = Probe(id, log, mask);
    probe->SetPosition(x, y);
    probe->SetSize(w, h);
    parent.AddChild(probe);
    return probe;
}

// Renders the child list from front to back as text such as "b@1", so one comparison covers both
// the position and the layer each child ended up with.
std::vector<std::string> Order(const CBaseWidget& parent)
{
    std::vector<std::string> ids;
    for (auto it = parent.ChildrenBegin(); it != parent.ChildrenEnd(); ++it)
        ids.push_back(test::IdOf(it->Get()) + "@" + std::to_string((*it)->GetLayer()));
    return ids;
}

TEST(BaseWidgetTree, LayersOrderChildrenFrontFirstAndNewcomersGoBeforeTheirEquals)
{
    RefPtr<CTestBaseWindow> root = new CTestBaseWindow;
    // Layer 0 asks for automatic placement: in an empty list "a" gets layer 1, and "b" then shares
    // that 1 and goes in front of it. Layer -1 is the top layer and sorts ahead of 5, although the
    // other layers run from high to low.
    root->AddChild(Probe("a", nullptr, 0, 0));
    root->AddChild(Probe("b", nullptr, 0, 0));
    root->AddChild(Probe("c", nullptr, 0, 5));
    root->AddChild(Probe("d", nullptr, 0, -1));
    EXPECT_EQ(Order(*root), (std::vector<std::string>{"d@-1", "c@5", "b@1", "a@1"}));

    // A new layer-0 child takes the first layer that is not the top one.
    root->AddChild(Probe("e", nullptr, 0, 0));
    // The front child "d" is on the top layer, so it is passed over; the next one, "c", is on 5,
    // and "e" takes that 5 and the place before it.
    EXPECT_EQ(Order(*root).at(1), "e@5");

    RefPtr<CWidget> a = root->FindChild("a", false);
    root->AddChild(a); // already there: ignored
    root->AddChild(nullptr);
    EXPECT_EQ(Order(*root).size(), 5u);

    // A layer change waits for the next update, then the stable re-sort keeps equals in order.
    a->SetLayer(-1);
    // The new layer number can be read at once, but "a" stays last in the list until Update sorts
    // it.
    EXPECT_EQ(Order(*root).back(), "a@-1");
    root->Update();
    // Both "d" and "a" are now on -1, and "d" was earlier in the list, so it stays first; "e" and
    // "c" keep their order on 5 for the same reason.
    EXPECT_EQ(Order(*root), (std::vector<std::string>{"d@-1", "a@-1", "e@5", "c@5", "b@1"}));
}

TEST(BaseWidgetTree, FindChildPrefersDirectChildrenAndSearchesDepthFirst)
{
    RefPtr<CTestBaseWindow> root = new CTestBaseWindow;
    RefPtr<CProbeWidget> front = AddProbe(*root, "front", 0, 0, 1, 1);
    // An explicit layer 1 equals the layer "front" was given automatically, so "back" is in fact
    // listed before "front".
    RefPtr<CProbeWidget> back = Probe("back", nullptr, 0, 1);
    root->AddChild(back);
    RefPtr<CProbeWidget> deepTwin = AddProbe(*front, "twin", 0, 0, 1, 1);
    RefPtr<CProbeWidget> deepOnly = AddProbe(*front, "deep", 0, 0, 1, 1);
    RefPtr<CProbeWidget> directTwin = Probe("twin", nullptr, 0, 1);
    root->AddChild(directTwin);

    EXPECT_EQ(root->FindChild("twin", true).Get(), directTwin.Get());
    // With the second argument false the search stops at direct children, so a grandchild is not
    // found; with true the same id is.
    EXPECT_EQ(root->FindChild("deep", false).Get(), nullptr);
    EXPECT_EQ(root->FindChild("deep", true).Get(), deepOnly.Get());
    EXPECT_EQ(root->FindChild("none", true).Get(), nullptr);
    (void)deepTwin;
}

TEST(BaseWidgetInput, HitPassGoesFrontFirstAndFallsThroughARefusal)
{
    CallLog log;
    RefPtr<CTestBaseWindow> root = new CTestBaseWindow;
    RefPtr<CProbeWidget> back = AddProbe(*root, "back", 0, 0, 100, 100, &log);
    RefPtr<CProbeWidget> front = AddProbe(*root, "front", 10, 10, 20, 20, &log);

    // The point is converted on the way down: 15 minus the child's position of 10 gives the logged
    // 5. Each log entry holds the widget id, the event, the local point and the pass flag.
    EXPECT_TRUE(root->OnMouseDown({15, 15}, 0, 0, false));
    EXPECT_EQ(log, (CallLog{{"front", "down", {5, 5}, false}})) << "the front child took it";

    log.clear();
    front->accept = false;
    EXPECT_TRUE(root->OnMouseDown({15, 15}, 0, 0, false));
    EXPECT_EQ(log, (CallLog{{"front", "down", {5, 5}, false}, {"back", "down", {15, 15}, false}}));

    log.clear();
    back->accept = false;
    // "front" covers 10 to 30 on both axes, so 50 misses it. With "back" refusing, nobody is left
    // to take the event and the root answers false.
    EXPECT_FALSE(root->OnMouseDown({50, 50}, 0, 0, false)) << "only the back child is under the point";
    EXPECT_EQ(log, (CallLog{{"back", "down", {50, 50}, false}}));
}

// A widget's event mask combines its own bits with those of its descendants, which lets a parent
// without interest of its own still pass events down to a child that has it.
TEST(BaseWidgetInput, MaskPassReachesEveryInterestedWidgetAndSkipsUninterestedOverrides)
{
    CallLog log;
    RefPtr<CTestBaseWindow> root = new CTestBaseWindow;
    RefPtr<CProbeWidget> holder = AddProbe(*root, "holder", 100, 100, 10, 10, &log); // own mask 0
    RefPtr<CProbeWidget> inner = AddProbe(*holder, "inner", 1, 1, 2, 2, &log, event_bits::MouseUp);
    RefPtr<CProbeWidget> other = AddProbe(*root, "other", 0, 0, 5, 5, &log, event_bits::MouseUp);
    RefPtr<CProbeWidget> deaf = AddProbe(*root, "deaf", 0, 0, 5, 5, &log, event_bits::MouseDown);
    // A refusal does not end the mask pass: "other" says no, yet "inner" is still called
    // afterwards.
    other->accept = false;

    EXPECT_TRUE(root->OnMouseUp({300, 300}, 0, 0, true)) << "far outside every child";
    // Local points may lie far outside the widget in this pass: 300 less the holder's 100 and the
    // inner 1 gives 199. The holder has a log too but does not appear, because its own mask is 0.
    EXPECT_EQ(log, (CallLog{{"other", "up", {300, 300}, true}, {"inner", "up", {199, 199}, true}}));
    EXPECT_EQ(root->GetEventMask(), event_bits::MouseUp | event_bits::MouseDown);
    EXPECT_EQ(holder->GetEventMask(), event_bits::MouseUp);
    (void)deaf;
}

// The flag is put on the holder while the log belongs to its child, so the count shows whether a
// whole subtree is cut off, not just the flagged widget.
TEST(BaseWidgetInput, DisabledSubtreesGetNothingAndHiddenOnesGetBothPasses)
{
    struct Case
    {
        std::uint32_t flags;
        bool reached;
    };
    for (const Case& c : {Case{widget_flags::Hidden, true}, Case{widget_flags::Disabled, false},
                          Case{widget_flags::Removed, false}, Case{widget_flags::Clip, true}})
    {
        CallLog log;
        RefPtr<CTestBaseWindow> root = new CTestBaseWindow;
        RefPtr<CProbeWidget> holder = AddProbe(*root, "holder", 0, 0, 10, 10, nullptr, event_bits::MouseMove);
        RefPtr<CProbeWidget> inner = AddProbe(*holder, "inner", 0, 0, 10, 10, &log, event_bits::MouseMove);
        holder->AddFlags(c.flags);
        root->OnMouseMove({5, 5}, 0, false);
        root->OnMouseMove({5, 5}, 0, true);
        // The inner probe asks for mouse moves alone, so this key adds no entry; the expected 2 is
        // one move from each pass.
        root->OnKeyDown(65, 0, 0, false);
        EXPECT_EQ(log.size(), c.reached ? 2u : 0u) << "flags " << c.flags;
    }
}

TEST(BaseWidgetInput, KeysReachEveryChildWithTheKeyBitAndTheBaseAnswersFalse)
{
    CallLog log;
    RefPtr<CTestBaseWindow> root = new CTestBaseWindow;
    AddProbe(*root, "keys", 0, 0, 1, 1, &log, event_bits::KeyDown);
    AddProbe(*root, "chars", 0, 0, 1, 1, &log, event_bits::Char);
    // The qualified call bypasses any override in the window class and runs the base handler
    // itself. It answers false even though a child was reached, and the child sees the pass flag
    // as true although false was given here.
    EXPECT_FALSE(root->CBaseWidget::OnKeyDown(10012, 0, 0, false));
    EXPECT_FALSE(root->CBaseWidget::OnChar(u'x', 0, 0, false));
    EXPECT_EQ(log, (CallLog{{"keys", "key10012", {}, true}, {"chars", "char120", {}, true}}));
}

TEST(BaseWidgetInput, AuxiliaryInputsTravelLikeTheOthers)
{
    class CAuxProbe : public CProbeWidget
    {
    public:
        using CProbeWidget::CProbeWidget;
        // Recording the arguments rather than just the call lets the test check that the amount
        // and both integers arrive unchanged while the point is made local.
        bool OnAuxInput5(WidgetPoint p, float amount, std::int32_t a, std::int32_t b, bool pass) override
        {
            seen.push_back({p.x, p.y, amount, a, b, pass});
            return true;
        }
        struct Seen
        {
            int x, y;
            float amount;
            int a, b;
            bool pass;
            // Memberwise equality lets whole vectors be compared. The amounts 0.5 and 0.25 have
            // exact float values, so comparing them exactly is sound.
            bool operator==(const Seen&) const = default;
        };
        std::vector<Seen> seen;
    };
    RefPtr<CTestBaseWindow> root = new CTestBaseWindow;
    RefPtr<CTestBaseWindow> dialog = new CTestBaseWindow;
    dialog->SetPosition(10, 10);
    RefPtr<CAuxProbe> deaf = new CAuxProbe("deaf");
    deaf->SetSize(50, 50);
    RefPtr<CAuxProbe> keen = new CAuxProbe("keen", nullptr, event_bits::AuxInput5);
    keen->SetPosition(5, 5);
    keen->SetSize(10, 10);
    dialog->AddChild(deaf);
    dialog->AddChild(keen);
    // Input given to the root has to travel through the modal dialog, whose offset of 10 adds to
    // keen's 5: 20 becomes 5, and 100 becomes 85.
    root->ShowModal(dialog);

    EXPECT_TRUE(root->OnAuxInput5({20, 20}, 0.5f, 3, 4, false));
    EXPECT_TRUE(root->OnAuxInput5({100, 100}, 0.25f, 5, 6, true));
    EXPECT_EQ(keen->seen,
              (std::vector<CAuxProbe::Seen>{{5, 5, 0.5f, 3, 4, false}, {85, 85, 0.25f, 5, 6, true}}));
    EXPECT_TRUE(deaf->seen.empty()) << "behind keen in the hit pass, without the bit in the mask pass";
    EXPECT_FALSE(dialog->OnAuxInput1({1, 1}, true));
}

TEST(BaseWidgetTree, RemovalIsDeferredToTheNextUpdate)
{
    CallLog log;
    RefPtr<CTestBaseWindow> root = new CTestBaseWindow;
    RefPtr<CProbeWidget> child = AddProbe(*root, "child", 0, 0, 10, 10, &log, event_bits::MouseDown);
    RefPtr<CProbeWidget> stranger = Probe("stranger");

    EXPECT_FALSE(root->RemoveChild(stranger.Get()));
    EXPECT_FALSE(root->RemoveChild(static_cast<CWidget*>(nullptr)));
    // Removal first marks the child: its reported size drops to zero and neither pass reaches it,
    // while the raw size stays as it was set. The list itself is left alone until Update.
    EXPECT_TRUE(root->RemoveChild(child.Get()));
    EXPECT_EQ(child->GetSize(), (WidgetSize{0, 0}));
    EXPECT_EQ(child->GetRawSize(), (WidgetSize{10, 10}));
    EXPECT_FALSE(root->OnMouseDown({5, 5}, 0, 0, false));
    EXPECT_FALSE(root->OnMouseDown({5, 5}, 0, 0, true));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(root->GetChildren().size(), 1u) << "still listed (and drawn) until the next update";

    root->Update();
    EXPECT_TRUE(root->GetChildren().empty());
    // Update is where the child is told of its removal, loses its parent pointer and is released
    // by the tree, so code relying on any of these must wait for it.
    EXPECT_EQ(child->removedCalls, 1);
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_EQ(child->RefCount(), 1) << "only the test holds it now";

    RefPtr<CWidget> second = AddProbe(*root, "second", 0, 0, 1, 1);
    EXPECT_TRUE(root->RemoveChild(second));
    EXPECT_FALSE(second) << "the RefPtr form lets go of the caller's reference";
}

TEST(BaseWidgetTree, AChildOutlivingItsHolderForgetsIt)
{
    RefPtr<CProbeWidget> survivor;
    {
        // This is the sole reference to the root, so leaving the block destroys it while the
        // survivor lives on. The calls after the block need the parent pointer to have been
        // cleared by then.
        RefPtr<CTestBaseWindow> root = new CTestBaseWindow;
        survivor = AddProbe(*root, "survivor", 0, 0, 1, 1);
    }
    EXPECT_EQ(survivor->GetParent(), nullptr);
    survivor->OnEvent("pressed", survivor.Get()); // would reach the freed holder otherwise
    survivor->SetLayer(3);
    EXPECT_EQ(survivor->GetPosition(true).x, 0.0f);
}

TEST(BaseWidgetTree, HandlersMayAddAndRemoveChildrenDuringDeliveryAndUpdate)
{
    RefPtr<CTestBaseWindow> root = new CTestBaseWindow;
    RefPtr<CProbeWidget> adder = AddProbe(*root, "adder", 0, 0, 10, 10, nullptr, event_bits::MouseDown);
    CTestBaseWindow* rootPtr = root.Get();
    int added = 0;
    adder->onMouseDown = [&]
    {
        // Forty insertions in one go make it likely that the child list's storage moves while the
        // root is still walking it, so delivery must not hold on to iterators into that list.
        for (int k = 0; k < 40; ++k)
            rootPtr->AddChild(Probe("more", nullptr, event_bits::MouseDown));
        ++added;
    };
    adder->onUpdate = [&]
    {
        for (int k = 0; k < 40; ++k)
            rootPtr->AddChild(Probe("tick"));
        rootPtr->RemoveChild(adder.Get());
    };
    root->OnMouseDown({5, 5}, 0, 0, false);
    root->OnMouseDown({5, 5}, 0, 0, true);
    // The adder's handler ran once in each pass, so 80 children have been added by now.
    EXPECT_EQ(added, 2);
    root->Update();
    root->Update();
    // The adder's update ran once, adding 40 "tick" probes and marking itself for removal: 80 plus
    // 40 makes 120, with the adder itself gone. A second run of its handler would have added 40
    // more.
    EXPECT_EQ(root->GetChildren().size(), 120u);
    EXPECT_EQ(root->FindChild("adder", false).Get(), nullptr);
}

TEST(BaseWidgetUpdate, RunsChildrenThenItselfAndHonoursTheFreezeFlags)
{
    RefPtr<CTestBaseWindow> root = new CTestBaseWindow;
    RefPtr<CProbeWidget> parent = AddProbe(*root, "parent", 0, 0, 1, 1);
    RefPtr<CProbeWidget> child = AddProbe(*parent, "child", 0, 0, 1, 1);
    std::string order;
    parent->onUpdate = [&] { order += "P"; };
    child->onUpdate = [&] { order += "C"; };
    root->Update();
    EXPECT_EQ(order, "CP");

    // SetFlags replaces the whole word, so the next SetFlags call below also clears Disabled and
    // lets the parent update again, this time without its child.
    parent->SetFlags(widget_flags::Disabled | widget_flags::Hidden);
    root->Update();
    EXPECT_EQ(order, "CPC") << "a disabled widget's children still update, it does not";

    parent->SetFlags(widget_flags::ChildrenFrozen);
    root->Update();
    EXPECT_EQ(order, "CPCP");
}

// A hook receives the new state as its argument while GetFlags still returns the old word, so an
// override can compare the two. Hooks run just for bits that change.
TEST(BaseWidgetFlags, HooksRunBeforeTheNewWordIsStored)
{
    class CHooked : public CProbeWidget
    {
    public:
        void OnVisibilityChanged(bool hidden) override
        {
            seen += std::string("V") + std::to_string(hidden) + std::to_string(GetFlags());
        }
        void OnEnableChanged(bool disabled) override
        {
            seen += std::string("E") + std::to_string(disabled) + std::to_string(GetFlags());
        }
        std::string seen;
    };
    RefPtr<CHooked> w = new CHooked;
    w->SetFlags(widget_flags::Hidden | widget_flags::Disabled);
    w->AddFlags(widget_flags::Clip);
    w->SetFlags(widget_flags::Disabled);
    // Each group is a letter, the new state and the old word. The first call gives V10 and E10,
    // from a word of 0; adding Clip calls neither hook; the last clears Hidden while the stored
    // word is still 7, giving V07, and Disabled stays set, so no E follows.
    EXPECT_EQ(w->seen, "V10E10V07");
}

TEST(BaseWidgetGeometry, ScreenToLocalRoundsHalvesAwayFromZero)
{
    struct Case
    {
        float x, y, scale;
        WidgetPoint in, out;
    };
    // Position is subtracted and scale divided out before rounding: 10 - 2.6 = 7.4 gives 7, -3 / 2
    // = -1.5 gives -2, and 0 - 0.5 gives -1. Plain truncation or rounding halves upwards would
    // fail on the negative rows.
    const Case cases[] = {
        {2.6f, 0, 1, {10, 10}, {7, 10}}, {0, 0, 2, {10, 10}, {5, 5}},   {0, 0, 2, {-3, 3}, {-2, 2}},
        {0.5f, 0, 1, {0, 0}, {-1, 0}},   {-0.5f, 0, 1, {0, 0}, {1, 0}}, {0, 0, 4, {-6, -2}, {-2, -1}},
    };
    for (const Case& c : cases)
    {
        RefPtr<CProbeWidget> w = Probe("w");
        w->SetPosition(c.x, c.y);
        Matrix3x3 m;
        w->SetTransform(Matrix3x3::Scale(m, c.scale, c.scale));
        EXPECT_EQ(w->ScreenToLocal(c.in), c.out) << c.x << " " << c.scale << " " << c.in.x;
    }

    RefPtr<CProbeWidget> turned = Probe("turned");
    Matrix3x3 rotation;
    // The angle is a quarter turn in radians.
    turned->SetTransform(Matrix3x3::Rotation(rotation, 1.5707963f));
    turned->SetPosition(50, 50);
    const WidgetPoint local = turned->ScreenToLocal({50, 60});
    EXPECT_EQ(turned->LocalToScreen(local), (WidgetPoint{50, 60}));

    turned->SetSize(10, 20);
    FloatPoint corners[4];
    turned->GetCorners(corners);
    // Corner 2 is the one at full width and height. The turn takes (10, 20) to (-20, 10), and
    // adding the position (50, 50) gives (30, 60). The tolerance absorbs the inexact angle.
    EXPECT_NEAR(corners[2].x, 30.0f, 1e-4);
    EXPECT_NEAR(corners[2].y, 60.0f, 1e-4);
}

TEST(BaseWidgetGeometry, ContentMadeExtremesSaturateInsteadOfOverflowing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(TruncateToInt(nan), 0);
    // This is the largest float below 2^31, since floats of that size are 128 apart. The lower
    // bound is a power of two and so is reached exactly.
    EXPECT_EQ(TruncateToInt(1e30f), 2147483520);
    EXPECT_EQ(TruncateToInt(-1e30f), INT32_MIN);
    EXPECT_EQ(TruncateToInt(-7.9f), -7);

    RefPtr<CProbeWidget> w = Probe("w");
    // NaN counts as zero when turned into an integer, so the widget has no height and no point can
    // hit it.
    w->SetSize(1e30f, nan);
    EXPECT_FALSE(w->HitTest({5, 5})) << "no height";
    w->SetSize(1e30f, 10);
    EXPECT_TRUE(w->HitTest({2000000000, 5}));
    w->SetPosition(1e30f, -1e30f);
    // Subtracting a position of 1e30 gives a huge negative x, and subtracting -1e30 a huge
    // positive y; each ends at its own limit rather than wrapping round.
    EXPECT_EQ(w->ScreenToLocal({0, 0}), (WidgetPoint{INT32_MIN, 2147483520}));
}

TEST(BaseWidgetGeometry, ResizingReanchorsChildrenOnlyWhenTheSizeChanges)
{
    RefPtr<CProbeWidget> holder = Probe("holder");
    holder->SetSize(100, 100);
    RefPtr<CProbeWidget> child = AddProbe(*holder, "child", 0, 0, 1, 1);
    // Setting the same size again must not notify children; the count stays at 0 until the width
    // really changes.
    holder->SetSize(100, 100);
    EXPECT_EQ(child->parentResizes, 0);
    holder->SetSize(120, 100);
    EXPECT_EQ(child->parentResizes, 1);
}

// After a hash the numbers come in the order alpha, red, green, blue, and missing ones default to
// 255. Without a hash the text is one decimal number with alpha in the highest byte and blue in
// the lowest.
TEST(ParseColor, ReadsHashFormsAndPackedDecimals)
{
    struct Case
    {
        const char* text;
        Color16 colour; // r, g, b, a
    };
    // Hash channels accept hex and octal, so 010 is 8, and they wrap to 16 bits without clamping
    // to 255: 70000 - 65536 = 4464. Packed numbers skip leading blanks and stop at the first
    // non-digit; 16711680 is 0x00FF0000, hence red with alpha 0, and 99999999999 is capped at
    // 0x7FFFFFFF, hence alpha 127.
    const Case cases[] = {
        {"#128 255 0 0", {255, 0, 0, 128}},
        {"#100", {255, 255, 255, 100}},
        {"#0x10 0xff 010 -5", {255, 8, -5, 16}},
        {"#", {255, 255, 255, 255}},
        {"#70000 1 2 3", {1, 2, 3, 4464}},
        {"-1", {255, 255, 255, 255}},
        {"16711680", {255, 0, 0, 0}},
        {"  -16777216xyz", {0, 0, 0, 255}},
        {"99999999999", {255, 255, 255, 127}},
        {"abc", {0, 0, 0, 0}},
        {"", {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseColor(c.text), c.colour) << c.text;
}

// An effect that writes what happens to it into a shared journal.
class CJournalEffect : public CWidgetEffect
{
public:
    // Just a reference is kept, so the journal string must outlive the effect.
    explicit CJournalEffect(std::string& journal) : m_Journal(journal) {}
    void Attach(CBaseWidget&) override { m_Journal += "attach "; }
    void Update(CBaseWidget&) override
    {
        m_Journal += "update ";
        if (finishOnUpdate)
            SetFinished(true);
    }
    void BeforeDraw(CBaseWidget&, CRenderer&) override { m_Journal += "before "; }
    void AfterDraw(CBaseWidget&, CRenderer&) override { m_Journal += "after "; }
    bool finishOnUpdate = false;

private:
    std::string& m_Journal;
};

// Writes into the same journal as the effect, which is what makes the order of effect calls and
// the widget's own drawing visible in one string.
class CJournalWidget : public CProbeWidget
{
public:
    explicit CJournalWidget(std::string& journal) : CProbeWidget("journal"), m_Journal(journal) {}

protected:
    void Draw(CRenderer& renderer) override
    {
        m_Journal += "draw ";
        CProbeWidget::Draw(renderer);
    }

private:
    std::string& m_Journal;
};

TEST(BaseWidgetEffects, WrapDrawingUpdateWithTheWidgetAndLeaveOnceFinished)
{
    std::string journal;
    RefPtr<CJournalWidget> widget = new CJournalWidget(journal);
    RefPtr<CJournalEffect> effect = new CJournalEffect(journal);
    widget->AttachEffect(effect);
    widget->AttachEffect(nullptr);
    EXPECT_EQ(widget->GetEffectCount(), 1u);
    widget->Update();
    // Freezing stops effect updates but not their part in drawing: the journal shows a single
    // "update", yet "before" and "after" still surround "draw".
    widget->AddFlags(widget_flags::EffectsFrozen);
    widget->Update();
    CRenderer renderer; // no device: the state stacks alone
    widget->Render(renderer);
    EXPECT_EQ(journal, "attach update before draw after ");

    widget->SetFlags(0);
    effect->finishOnUpdate = true;
    widget->Update();
    EXPECT_EQ(widget->GetEffectCount(), 1u) << "dropped at the update after it finished";
    // Finished effects are cleared out in the update that follows the one in which they finished,
    // after which the test holds the last reference.
    widget->Update();
    EXPECT_EQ(widget->GetEffectCount(), 0u);
    EXPECT_EQ(effect->RefCount(), 1);
}

TEST(BaseWidgetEffects, WindowsAttachTheirShowEffectOnceByName)
{
    std::string journal;
    CWidgetEffectFactory& effects = CWidgetEffectFactory::Instance();
    effects.Register(u"slide", [&journal] { return new CJournalEffect(journal); });
    // Had this replaced the first entry, Create would yield no effect for the name and the windows
    // below would have nothing to attach. Names are matched by case, as the checks that follow
    // show.
    effects.Register(u"slide", [] { return nullptr; }); // the first registration stays
    EXPECT_TRUE(effects.Holds(u"slide"));
    EXPECT_FALSE(effects.Holds(u"Slide"));
    EXPECT_FALSE(effects.Create(u"nothing"));

    test::GuiDescription gui("<GUITemplates><window_template id=\"t\" show_effect=\"slide\" "
                             "hide_effect=\"slide\"/></GUITemplates>",
                             "<GUI><window id=\"w\" window_template=\"t\"/></GUI>");
    RefPtr<CWindow> window = new CWindow;
    window->Load(gui.Window("w"), gui.Templates());
    window->OnShow();
    // The first OnShow uses up the stored effect name, leaving it empty, so a repeat finds nothing
    // to attach.
    window->OnShow();
    EXPECT_EQ(window->GetEffectCount(), 1u);
    EXPECT_TRUE(window->GetShowEffect().empty());
    window->OnHide();
    window->OnHide();
    // The hide effect is attached in the same once-only way and joins the show effect, which is
    // still there because no Update has run; hence 2, although both share one name.
    EXPECT_EQ(window->GetEffectCount(), 2u);
    EXPECT_EQ(journal, "attach attach ");
}

TEST(BaseWidgetLoad, ReadsTheCommonKeys)
{
    // The probe element has to be known by name before the window is loaded, or there would be no
    // "p" child to look up.
    test::RegisterProbeKind();
    test::GuiDescription gui(
        "<GUITemplates/>", "<GUI><window id=\"w\"><probe_widget id=\"p\" x=\"12.5\" y=\"oops\" color=\"#7\" "
                           "tool_tip_text=\"Hello\" width=\"30\" height=\"20\"/></window></GUI>");
    RefPtr<CTestBaseWindow> window = new CTestBaseWindow;
    window->Load(gui.Window("w"), gui.Templates());
    RefPtr<CWidget> probe = window->FindChild("p", false);
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->GetLocalPosition().x, 12.5f);
    EXPECT_EQ(probe->GetLocalPosition().y, 0.0f) << "a malformed number reads as 0";
    EXPECT_EQ(probe->GetColor(), (Color16{255, 255, 255, 7}));
    EXPECT_EQ(probe->GetSize(), (WidgetSize{30, 20}));
    // The tooltip text makes the probe gain a child of its own size that listens for mouse moves.
    // Being hidden does not cut it off from input, as hidden widgets still take part in both
    // passes.
    RefPtr<CWidget> helper = probe->FindChild("ToolTipHelperWidget", false);
    ASSERT_TRUE(helper);
    EXPECT_EQ(helper->GetFlags(), widget_flags::Hidden);
    EXPECT_EQ(helper->GetOwnEventMask(), event_bits::MouseMove);
    EXPECT_EQ(helper->GetSize(), (WidgetSize{30, 20}));
    EXPECT_TRUE(window->GetLayoutBox());
}
} // namespace
} // namespace hx::gui
