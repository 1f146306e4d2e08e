// Laying out and drawing a screen of word-wrapped text in a font baked from DejaVu Sans, in glyphs
// per second: the layout walk alone (the character-position walk visits every glyph), and the full
// draw through the renderer on the GL device (offscreen unless a display is asked for).
#include "bench/BenchTempFolder.h"
#include "engine/graphics/DeclarationSet.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/ResourcesTable.h"
#include "engine/graphics/TextRender.h"
#include "engine/graphics/TextureManager.h"
#include "engine/misc/TextConversion.h"
#include "engine/platform/gpu/GpuFactory.h"
#include "tests/engine/misc/imagelib/ImageFixtures.h"
#include "tools/font/FontBaker.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace
{
// Bakes a font once, passes it through the engine's resource table, texture manager and font
// manager, and times two ways of going through the same long text. Both benchmarks take the shared
// Scene from TheScene, which builds it on the first call, so setup stays outside the timed loops.
// A null font in the Scene marks a failed start, and each benchmark tests for it before its loop.
// The layout benchmark needs just the font and the text; the drawing one also puts each pass
// inside a renderer frame.
constexpr int kWidth = 1280;
constexpr int kHeight = 800;
const hx::IntRect kBox{20, 20, kWidth - 40, kHeight - 40};
constexpr std::uint32_t kFlags = hx::graphics::kTextWordWrap | hx::graphics::kTextJustify;

std::u16string ScreenOfText()
{
    const std::u16string paragraph =
        hx::Utf8ToWide("The quick brown fox jumps over the lazy dog while the old lighthouse keeper counts "
                       "ships. Съешь же ещё этих мягких французских булок, да выпей чаю. ");
    std::u16string text;
    while (text.size() < 6000)
    {
        text += paragraph;
        // A newline goes in where the running size divides by 5. With a 148-unit paragraph that is
        // first after five copies, at 740, then after every third one, at 1185, 1630 and so on,
        // and the loop ends at 6081 units. Editing the paragraph moves these breaks and changes
        // the work measured.
        if (text.size() % 5 == 0)
            text += u'\n';
    }
    return text;
}

// The texture manager is given the address of files, and the font manager is built on both, so a
// Scene must not be moved or copied once started.
struct Scene
{
    SDL_Window* window = nullptr;
    std::unique_ptr<hx::CRenderer> renderer;
    hx::test::CMemoryFiles files;
    hx::CResourcesTable table;
    std::unique_ptr<hx::CTextureManager> textures;
    hx::CDeclarationSet set;
    std::unique_ptr<hx::core::CFontManager> fonts;
    const hx::graphics::CFont* font = nullptr;
    std::u16string text = ScreenOfText();

    bool Start(std::string& error)
    {
        // The last argument, 0, leaves a driver already set in the environment alone.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        {
            error = "no video";
            return false;
        }
        window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        // The renderer is not passed a window, so the window is registered before the renderer is
        // made and its display mode set.
        hx::platform::gpu::SetMainWindow(reinterpret_cast<hx::platform::gpu::NativeWindow>(window));
        renderer = std::make_unique<hx::CRenderer>();
        if (window == nullptr || !renderer->SetDisplayMode(false, true, 0, 0))
        {
            error = "no OpenGL 3.3 core device";
            return false;
        }
        hx::tools::FontBakeRequest request;
        request.fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        request.pixelSize = 16;
        request.codes = hx::tools::DefaultFontCodes();
        hx::tools::BakedFont baked;
        const std::string png = (hx::bench::CBenchTempFolder::Path() / "bench_font.png").string();
        if (!hx::tools::BakeFont(request, baked, error) ||
            !hx::tools::WritePng(png, baked.width, baked.height, baked.pixels, error))
            return false;
        files.Add("font.png", hx::test::ReadBytes(png));
        files.Add("font.xml",
                  std::vector<std::uint8_t>(baked.descriptionXml.begin(), baked.descriptionXml.end()));
        // Three names must agree across these texts: the image id "font" is what the declaration
        // below refers to, "font.png" and "font.xml" are the keys added to files, and "body" is
        // the id looked up at the end.
        const std::string resources =
            "<?xml version=\"1.0\"?>\n<resources><surfaces><surface path=\"font.png\"/>"
            "</surfaces><group id=\"g\"><image id=\"font\" path=\"font.png\"/></group>"
            "</resources>";
        table.BuildFromXmlText(files, resources.data(), resources.size(), "resources.xml");
        textures = std::make_unique<hx::CTextureManager>();
        textures->SetDevice(hx::CRenderDevice::Instance().GetDevice());
        textures->SetFileSource(&files);
        textures->CreateTextureInfo(table);
        const std::string declarations =
            "<?xml version=\"1.0\"?><fonts><font id=\"body\" image=\"font\" file=\"font.xml\"/></fonts>";
        set.Parse(declarations.data(), declarations.size());
        fonts = std::make_unique<hx::core::CFontManager>(*textures, files);
        fonts->LoadAll(set, nullptr);
        // This lookup also stands as the check on the table, texture and font loading steps above,
        // whose results are not tested one by one.
        font = fonts->FindFont("body");
        if (font == nullptr)
            error = "the font did not load";
        return font != nullptr;
    }

    ~Scene()
    {
        // Users go before what they use: fonts before textures, both before the renderer whose
        // device they were given, and the window last.
        fonts.reset();
        textures.reset();
        if (renderer)
            renderer->ReleaseGraphics(false);
        renderer.reset();
        hx::platform::gpu::SetMainWindow(nullptr);
        if (window != nullptr)
            SDL_DestroyWindow(window);
    }
};

Scene& TheScene()
{
    static Scene* scene = []
    {
        auto* s = new Scene();
        std::string error;
        if (!s->Start(error))
            s->font = nullptr;
        return s;
    }();
    return *scene;
}

void BM_LayOutScreenOfWrappedText(benchmark::State& state)
{
    Scene& scene = TheScene();
    if (scene.font == nullptr)
    {
        state.SkipWithError("no font");
        return;
    }
    hx::graphics::CTextRender layout;
    // Asking for the last character, index 6080 of 6081, makes the walk run through the whole
    // text.
    const std::int32_t last = std::int32_t(scene.text.size()) - 1;
    for (auto _ : state)
    {
        hx::IntRect rect;
        layout.GetCharPosition(*scene.font, scene.text.c_str(), kBox, kFlags, 0, last, rect);
        benchmark::DoNotOptimize(rect);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(scene.text.size()));
}
BENCHMARK(BM_LayOutScreenOfWrappedText);

void BM_DrawScreenOfWrappedText(benchmark::State& state)
{
    Scene& scene = TheScene();
    if (scene.font == nullptr)
    {
        state.SkipWithError("no font or no device");
        return;
    }
    hx::graphics::CTextRender text;
    const hx::Color16 none{0, 0, 0, 0};
    for (auto _ : state)
    {
        // Beginning and ending the frame are inside the timed loop, so their cost is part of the
        // figure.
        if (!scene.renderer->BeginFrame())
        {
            state.SkipWithError("the frame did not begin");
            return;
        }
        text.RenderText(*scene.renderer, scene.renderer->GetContext(), *scene.font, scene.text.c_str(), kBox,
                        kFlags, 0, hx::Color16{}, none, hx::Color16{}, none, -1, -1);
        scene.renderer->EndFrame();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(scene.text.size()));
}
BENCHMARK(BM_DrawScreenOfWrappedText)->Unit(benchmark::kMillisecond);
} // namespace
