// The progress bar: the progress image laid out at the full width and shown on its left part,
// its natural size, and the drawn bar read back as pixels.

#include "engine/gui/ProgressBarWidget.h"

#include "engine/gui/WidgetFactory.h"
#include "tests/engine/gui/ControlWorld.h"

#include <limits>

namespace hx::test
{
namespace
{
using gui::CProgressBarWidget;

// Loads progress bars from one-line XML descriptions, sets fractions on them and checks the size
// of the visible progress image against the unchanged width of its sprite. LoadBar fixes the two
// images and takes further attributes from the caller, so a test states just the size it cares
// about. The draw test also adds its bar to the scene and renders a new frame after changing the
// fraction, before it reads pixels.
RefPtr<CProgressBarWidget> LoadBar(const std::string& attributes)
{
    GuiXml xml("<progress_bar_widget frame=\"graybox24\" progress=\"wide40\" " + attributes + "/>");
    RefPtr<CProgressBarWidget> bar = new CProgressBarWidget();
    bar->Load(xml.Element(), xml.Templates());
    return bar;
}

class ProgressBar : public ControlFixture
{
};

TEST_F(ProgressBar, ProgressShowsTheLeftPartOfAFullWidthImage)
{
    const RefPtr<CProgressBarWidget> bar = LoadBar("width=\"200\" height=\"12\"");
    EXPECT_EQ(bar->GetSize(), (gui::WidgetSize{200, 12}));
    EXPECT_EQ(bar->GetFrame().GetSize(), (gui::WidgetSize{200, 12}));
    // The visible width is the fraction, held to 0..1, times 200: 0.25 gives 50 and 1.5 still
    // gives 200. The sprite stays 200 wide, so the picture is cut off rather than squeezed.
    const std::pair<float, float> cases[] = {{0.25f, 50}, {0.0f, 0}, {1.0f, 200}, {1.5f, 200}, {-1.0f, 0}};
    for (const auto& [progress, width] : cases)
    {
        bar->SetProgress(progress);
        EXPECT_EQ(bar->GetProgressImage().GetSize(), (gui::WidgetSize{width, 12})) << progress;
        EXPECT_FLOAT_EQ(bar->GetProgressImage().GetSprite().GetRect().width, 200) << progress;
    }
    bar->SetProgress(0.5f);
    bar->SetProgress(std::numeric_limits<float>::quiet_NaN()); // a fraction of nothing, 0 / 0
    EXPECT_FLOAT_EQ(bar->GetProgress(), 0.5f) << "NaN is no fraction: the bar keeps its own";
    EXPECT_FLOAT_EQ(bar->GetProgressImage().GetSize().width, 100);
    bar->SetProgress(std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(bar->GetProgress(), 1.0f);
    bar->SetProgress(0.5f);
    bar->SetSize(100, 12);
    EXPECT_FLOAT_EQ(bar->GetProgressImage().GetSize().width, 50) << "a resize keeps the fraction";
    EXPECT_NE(bar->GetProgressImage().GetFlags() & gui::widget_flags::Clip, 0u);
}

TEST_F(ProgressBar, WithoutSizeTakesTheProgressImagesNaturalSize)
{
    // A missing axis comes from the 40 x 10 image on its own, so giving width 64 leaves the height
    // at 10.
    EXPECT_EQ(LoadBar("")->GetSize(), (gui::WidgetSize{40, 10}));
    EXPECT_EQ(LoadBar("width=\"64\"")->GetSize(), (gui::WidgetSize{64, 10}));
}

TEST_F(ProgressBar, FactoryMakesProgressBars)
{
    gui::RegisterWidgetTypes();
    RefPtr<gui::CWidget> made(gui::CWidgetFactory::Instance().Create(NameKey("progress_bar_widget")));
    EXPECT_NE(dynamic_cast<CProgressBarWidget*>(made.Get()), nullptr);
}

class ProgressBarDraw : public ControlDrawFixture
{
};

TEST_F(ProgressBarDraw, OnlyTheProgressPartIsCovered)
{
    RefPtr<CProgressBarWidget> bar = LoadBar("");
    Add(bar, 4, 4);
    Frame();
    EXPECT_EQ(At(6, 8), kGrey) << "progress 0: only the frame";
    bar->SetProgress(0.5f);
    Frame();
    // Half of 40 covers x 4..24. Offsets 5 and 19 fall inside it, 21 lies on the bare frame, and
    // 45 is past the bar's right edge.
    EXPECT_EQ(At(4 + 5, 8), kCyan);
    EXPECT_EQ(At(4 + 19, 8), kCyan);
    EXPECT_EQ(At(4 + 21, 8), kGrey);
    EXPECT_EQ(At(4 + 45, 8), 0xFF000000u);
}
} // namespace
} // namespace hx::test
