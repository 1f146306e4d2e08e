// The clip widget: its size from the clip's declaration, and the clip starting over whenever the
// widget is put into a holder.

#include "engine/gui/ClipWidget.h"

#include "engine/gui/WidgetFactory.h"
#include "engine/misc/anim/ClipLibrary.h"
#include "engine/misc/anim/ClipObject.h"
#include "engine/misc/anim/ClipsLoader.h"
#include "tests/engine/gui/ControlWorld.h"
#include "tests/engine/misc/anim/ClipTestFiles.h"

namespace hx::test
{
namespace
{
using gui::CClipWidget;

// "blink" is 32 x 16 with one object; "dot" is 20 x 20 with an 8 x 8 blue square at its centre.
void DeclareClips()
{
    // The corners of "dot" run from -4 to 4 around the point (10, 10), so its square covers 6 to
    // 14 in both directions of the 20 x 20 clip.
    const std::string xml = misc::anim::test::ClipXml(R"(<Clip id="blink" w="32" h="16">
  <image id="b" vis="true" i_id="box24"><kp t="0" itpl="true"/><kp t="2000"/></image>
</Clip>
<Clip id="dot" w="20" h="20">
  <image id="d" vis="true" i_id="box24" p="10 10" py="-4 -4 4 -4 4 4 -4 4"/>
</Clip>)");
    misc::anim::ClipsLoader loader;
    // A failed ASSERT returns only from this helper; the test is marked as failed, but its caller
    // carries on. The image can be built only from declarations that were loaded first, and the
    // shared library then takes it over.
    ASSERT_TRUE(loader.LoadText(xml.data(), xml.size(), "gui-clips.xml"));
    ASSERT_TRUE(misc::anim::CClipLibrary::Instance().AdoptImage(loader.BuildImage()));
}

// The clip is looked up by name while loading, so DeclareClips has to run first; both fixtures see
// to that in SetUp.
RefPtr<CClipWidget> LoadClip(const std::string& attributes)
{
    GuiXml xml("<clip_widget " + attributes + "/>");
    RefPtr<CClipWidget> clip = new CClipWidget();
    clip->Load(xml.Element(), xml.Templates());
    return clip;
}

class ClipWidget : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        DeclareClips();
    }
};

TEST_F(ClipWidget, TakesTheDeclaredSizeOfItsClip)
{
    const RefPtr<CClipWidget> clip = LoadClip("clip=\"blink\"");
    EXPECT_EQ(clip->GetSize(), (gui::WidgetSize{32, 16}));
    EXPECT_EQ(clip->GetContentSize(), (gui::WidgetSize{32, 16}));
    clip->SetSize(64, 20);
    EXPECT_FLOAT_EQ(clip->GetClip().GetWidth(), 64) << "the clip is laid out over the widget";
    EXPECT_EQ(clip->GetContentSize(), (gui::WidgetSize{32, 16})) << "the content stays the declared size";
    const RefPtr<CClipWidget> empty = LoadClip("");
    EXPECT_EQ(empty->GetContentSize(), (gui::WidgetSize{0, 0}));
    EXPECT_TRUE(empty->GetClip().Objects().empty());
    // An unknown name behaves like no clip at all: the widget loads and has an empty content size.
    EXPECT_EQ(LoadClip("clip=\"nothing\"")->GetContentSize(), (gui::WidgetSize{0, 0}));
}

TEST_F(ClipWidget, ClipStartsOverInEachNewHolder)
{
    RefPtr<CClipWidget> clip = LoadClip("clip=\"blink\"");
    Add(clip, 10, 10);
    // The two ticks add up to 600, well before the key at 2000, so the time cannot have returned
    // to 0 by reaching the end.
    Tick(300);
    Tick(300);
    ASSERT_EQ(clip->GetClip().Objects().size(), 1u);
    // The same object is read before and after the move, so starting over has to rewind it in
    // place.
    const misc::anim::CClipObject& object = *clip->GetClip().Objects()[0];
    EXPECT_EQ(object.GetCurrentTime(), 600);
    m_Window->RemoveChild(clip.Get());
    m_Holder.Update();
    RefPtr<CEventWindow> other = new CEventWindow;
    // Wrapping the raw pointer again is fine because the reference count lives in the widget, and
    // the local reference keeps it alive between its two holders.
    other->AddChild(RefPtr<gui::CWidget>(clip.Get()));
    EXPECT_EQ(object.GetCurrentTime(), 0) << "from the beginning again";
    // The new window is not part of m_Holder, so the test moves the clock and updates the window
    // itself.
    AdvanceClock(100);
    other->Update();
    EXPECT_EQ(object.GetCurrentTime(), 100);
}

TEST_F(ClipWidget, FactoryMakesClipWidgets)
{
    gui::RegisterWidgetTypes();
    RefPtr<gui::CWidget> made(gui::CWidgetFactory::Instance().Create(NameKey("clip_widget")));
    EXPECT_NE(dynamic_cast<CClipWidget*>(made.Get()), nullptr);
}
class ClipWidgetDraw : public ControlDrawFixture
{
protected:
    void SetUp() override
    {
        ControlDrawFixture::SetUp();
        // A skip in the base SetUp ends only that function, and this one would go on, so it has to
        // ask before it declares anything.
        if (!IsSkipped())
            DeclareClips();
    }
};

TEST_F(ClipWidgetDraw, ClipIsCentredInTheWidget)
{
    RefPtr<CClipWidget> clip = LoadClip("clip=\"dot\"");
    Add(clip, 20, 10);
    Tick(16);
    Frame();
    // The widget sits at (20, 10), so the clip centre falls on (30, 20) and the square covers x 26
    // to 33. That puts 27 inside it and 24 outside.
    EXPECT_EQ(At(30, 20), kBlue) << "the clip's centre at the widget's";
    EXPECT_EQ(At(27, 17), kBlue);
    EXPECT_EQ(At(24, 20), 0xFF000000u);
    clip->SetSize(40, 20);
    Tick(16);
    Frame();
    // At double width the centre moves to 20 + 20 = 40 and the square grows from 8 to 16 wide,
    // covering 32 to 47. Without the stretch it would start at 36 and miss x 34; the old centre at
    // 30 is now background.
    EXPECT_EQ(At(40, 20), kBlue) << "a wider widget moves the centre and stretches the clip";
    EXPECT_EQ(At(34, 20), kBlue);
    EXPECT_EQ(At(30, 20), 0xFF000000u);
}
} // namespace
} // namespace hx::test
