#pragma once

#include "engine/graphics/Font.h"
#include "engine/graphics/RenderVertex.h"
#include "engine/misc/Color16.h"
#include "engine/misc/FloatPoint.h"
#include "engine/misc/IntRect.h"
#include "engine/misc/WideChar.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace hx
{
class CRenderer;
class CRenderContext;
namespace platform::gpu
{
class CGpuTexture;
}
} // namespace hx

namespace hx::graphics
{
// Text flags of every text draw and measure.
enum TextFlags : std::uint32_t
{
    kTextMeasure = 0x1,   // left and top, no wrapping (0x2)
    kTextNoWrap = 0x2,    // laid out like no wrapping
    kTextNoWrapAlt = 0x4, // likewise
    kTextWordWrap = 0x8,  // at the box width
    kTextLeft = 0x20,     // the default
    kTextCenter = 0x40,
    kTextRight = 0x80,
    kTextJustify = 0x800, // spaces stretched to the box width
    kTextTop = 0x100,     // the default
    kTextVCenter = 0x200, // always brings kTextTrimFirstLine
    kTextBottom = 0x400,
    kTextUnderline = 0x1000,
    kTextStrikethrough = 0x2000,
    kTextTrimFirstLine = 0x4000, // the first line rises by pixel height minus baseline
};

// What every walk works on, filled at the start of each operation.
struct TextWalkState
{
    const CFont* font = nullptr;
    const WChar* text = nullptr;
    std::int32_t length = 0;
    IntRect box;
    std::uint32_t flags = 0;
    Color16 textColor;
    Color16 lineBackgroundColor;
    Color16 selectedTextColor;
    Color16 selectionBackgroundColor;
    std::int32_t selectionStart = -1; // inclusive; -1 for none
    std::int32_t selectionEnd = -1;
    float lineHeight = 0.0f; // padding top + pixel height + padding bottom
};

// One character with a shown glyph (CFont::GetShownGlyph) or a newline, its cell relative to the
// box's top-left corner; y is the top of its line.
struct GlyphVisit
{
    std::uint32_t code = 0;
    std::int32_t index = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    const FontGlyph* glyph = nullptr;
};

// A text as one draw put it on the target, for checks that read what a player reads.
struct DrawnText
{
    const WChar* text = nullptr;
    std::int32_t length = 0;
    // ARGB as drawn: the text colour (the selected one for a text selected whole) modulated by the
    // context's and the font's.
    std::uint32_t color = 0;
    // The drawn glyph cells in target pixels; left >= right when nothing was drawn.
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    const CFont* font = nullptr; // the font it is drawn in, so an observer can tell its size
};

struct TextSize
{
    std::int32_t w = 0;
    std::int32_t h = 0;
};

// Lays out text in a bitmap font inside a box: draws it, measures it, finds a character's rectangle
// and the character under a point. All four share one layout walk that breaks the text into lines,
// places them and visits every glyph, with the modules taking part doing the work. Main thread only;
// one walk at a time (the state and modules are members).
class CTextRender
{
public:
    class WalkModule
    {
    public:
        virtual ~WalkModule() = default;
        // Any false ends the walk; End is still called on every module.
        virtual bool Begin(TextWalkState&) { return true; }
        virtual bool LineStart(TextWalkState&, std::int32_t /*line*/, std::int32_t /*y*/) { return true; }
        virtual bool Line(TextWalkState&, std::int32_t /*line*/, std::int32_t /*y*/, std::int32_t /*x*/,
                          std::int32_t /*width*/)
        {
            return true;
        }
        virtual bool Glyph(TextWalkState&, const GlyphVisit&) { return true; }
        virtual bool End(TextWalkState&) { return true; }
    };

    // Collects the glyph quads and sends them through the render context as one batch run; the
    // font's replacement box goes out untextured after them, in the same colours.
    class WalkModuleNormalRender : public WalkModule
    {
    public:
        bool Begin(TextWalkState& state) override;
        bool Line(TextWalkState& state, std::int32_t line, std::int32_t y, std::int32_t x,
                  std::int32_t width) override;
        bool Glyph(TextWalkState& state, const GlyphVisit& visit) override;
        bool End(TextWalkState& state) override;

        CRenderer* m_Renderer = nullptr;
        CRenderContext* m_Context = nullptr;

    private:
        // Vertices of one clipped quad as they go to the batch.
        struct EmittedQuad
        {
            std::uint32_t count = 0;
            bool textured = false;
        };

        void AddBox(float left, float top, const FontGlyph& glyph, std::int32_t stroke, std::uint32_t color);
        // Clips the quads (six vertices each) and records what goes out and where it lands.
        void Emit(const std::vector<RenderVertex>& quads, bool textured, DrawnText& drawn);

        std::uint32_t m_TextColor = 0;
        std::uint32_t m_SelectedColor = 0;
        platform::gpu::CGpuTexture* m_Texture = nullptr;
        std::vector<RenderVertex> m_Vertices;
        std::vector<RenderVertex> m_BoxVertices;
        std::vector<RenderVertex> m_Emitted;
        std::vector<EmittedQuad> m_EmittedQuads;
        std::int32_t m_Line = 0;
    };

    // Fills the selection background behind runs of consecutive selected glyphs of a line.
    class WalkModuleSelectionRender : public WalkModule
    {
    public:
        bool Begin(TextWalkState& state) override;
        bool Line(TextWalkState& state, std::int32_t line, std::int32_t y, std::int32_t x,
                  std::int32_t width) override;
        bool Glyph(TextWalkState& state, const GlyphVisit& visit) override;
        bool End(TextWalkState& state) override;

        CRenderer* m_Renderer = nullptr;

    private:
        void CloseRun(TextWalkState& state);

        bool m_Open = false;
        float m_X = 0.0f;
        float m_Y = 0.0f;
        float m_Width = 0.0f;
        float m_Height = 0.0f;
        std::int32_t m_Line = 0;
    };

    class WalkModuleUnderlineRender : public WalkModule
    {
    public:
        bool Line(TextWalkState& state, std::int32_t line, std::int32_t y, std::int32_t x,
                  std::int32_t width) override;
        CRenderer* m_Renderer = nullptr;
    };

    class WalkModuleStrikethroughRender : public WalkModule
    {
    public:
        bool Line(TextWalkState& state, std::int32_t line, std::int32_t y, std::int32_t x,
                  std::int32_t width) override;
        CRenderer* m_Renderer = nullptr;
    };

    // The rectangle of the first visited glyph at or after the wanted index.
    class WalkModuleCharPosCalculator : public WalkModule
    {
    public:
        bool Line(TextWalkState& state, std::int32_t line, std::int32_t y, std::int32_t x,
                  std::int32_t width) override;
        bool Glyph(TextWalkState& state, const GlyphVisit& visit) override;

        std::int32_t m_Wanted = 0;
        IntRect m_Result;

    private:
        std::int32_t m_Line = 0;
    };

    // The glyph whose cell holds the point; outside exact mode also the nearest glyph of the
    // point's line.
    class WalkModuleHitTester : public WalkModule
    {
    public:
        bool Line(TextWalkState& state, std::int32_t line, std::int32_t y, std::int32_t x,
                  std::int32_t width) override;
        bool Glyph(TextWalkState& state, const GlyphVisit& visit) override;

        FloatPoint m_Point;
        bool m_Exact = false;
        std::int32_t m_Index = -1;
        bool m_BeforeMiddle = false;
        bool m_UpperHalf = false;
        float m_BestDistance = 1000000.0f;

    private:
        std::int32_t m_Line = 0;
    };

    class WalkModuleTextSizeCalculator : public WalkModule
    {
    public:
        bool Line(TextWalkState& state, std::int32_t line, std::int32_t y, std::int32_t x,
                  std::int32_t width) override;

        TextSize m_Size;
    };

    // One line from a start position: its length in characters (with its newline or break space),
    // its width, its word count, and whether it ran to the end of the text.
    struct LineMeasure
    {
        std::int32_t length = 0;
        std::int32_t width = 0;
        std::int32_t words = 0;
        bool endOfText = false;
    };

    CTextRender() = default;
    CTextRender(const CTextRender&) = delete;
    CTextRender& operator=(const CTextRender&) = delete;

    // Draws the text; false only when the arguments are refused. A zero selection background
    // colour draws no selection; length 0 means up to the terminating zero.
    bool RenderText(CRenderer& renderer, CRenderContext& context, const CFont& font, const WChar* text,
                    const IntRect& box, std::uint32_t flags, std::uint32_t length, const Color16& textColor,
                    const Color16& lineBackgroundColor, const Color16& selectedTextColor,
                    const Color16& selectionBackgroundColor, std::int32_t selectionStart,
                    std::int32_t selectionEnd);
    // The size of the text laid out left and top without wrapping.
    bool MeasureText(const CFont& font, const WChar* text, const IntRect& box, std::uint32_t flags,
                     std::uint32_t length, TextSize& size);
    // The rectangle of character index: {box x, box y, 0, 0} for an empty text, false for an index
    // not below the length or when no glyph at or after it is visited.
    bool GetCharPosition(const CFont& font, const WChar* text, const IntRect& box, std::uint32_t flags,
                         std::uint32_t length, std::int32_t index, IntRect& rect);
    // The character under point (relative to the box's top-left corner), -1 when none; true unless
    // the arguments are refused.
    bool HitTest(const CFont& font, const WChar* text, const IntRect& box, std::uint32_t flags,
                 std::uint32_t length, FloatPoint point, bool exact, std::int32_t& index, bool& beforeMiddle,
                 bool& upperHalf);

    // Sees every text draw before its glyphs go out (main thread); false leaves the glyphs out, so
    // a check can read the pixels under a text, and a changed `color` draws them in that colour, so
    // a check can tell a text the colour of its ground from one hidden under later art. An empty
    // observer removes it.
    using DrawObserver = std::function<bool(DrawnText&)>;
    static void SetDrawObserver(DrawObserver observer);

    // Scales the alpha of every text drawn while it is set (main thread): 255 draws texts as given,
    // 0 draws and shows none of them, not even to the observer. A shaded backdrop sets it so its
    // labels fade with it instead of standing there unreadable.
    static void SetFade(std::int16_t alpha);
    static std::int16_t GetFade();

    // Normalises flags and length (0, or a length past the terminator, means up to the terminator);
    // false (with a log line) for a null text or conflicting flags.
    static bool CheckArguments(const WChar* text, std::uint32_t& flags, std::uint32_t& length);

    // Measures from start to end (exclusive) of the state's text, breaking at the box width when
    // wrap is set.
    LineMeasure MeasureLine(std::int32_t start, std::int32_t end, bool wrap) const;

private:
    static DrawObserver& DrawObserverRef();
    static std::int16_t& FadeRef();
    bool Prepare(const CFont& font, const WChar* text, const IntRect& box, std::uint32_t flags,
                 std::uint32_t length);
    void Walk();
    bool WalkLines();
    bool WalkLine(const LineMeasure& measure, std::int32_t start, std::int32_t y, std::int32_t x,
                  std::int32_t extra);
    void Use(WalkModule& module);

    TextWalkState m_State;
    WalkModuleNormalRender m_NormalRender;
    WalkModuleSelectionRender m_SelectionRender;
    WalkModuleCharPosCalculator m_CharPosCalculator;
    WalkModuleHitTester m_HitTester;
    WalkModuleTextSizeCalculator m_TextSizeCalculator;
    WalkModuleUnderlineRender m_UnderlineRender;
    WalkModuleStrikethroughRender m_StrikethroughRender;
    std::array<WalkModule*, 4> m_Modules{};
    std::int32_t m_ModuleCount = 0;
};
} // namespace hx::graphics
