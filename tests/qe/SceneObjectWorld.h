#pragma once

// A hidden OpenGL window, a renderer and the suite's declared images, for scene objects drawn and
// hit-tested against real textures. The texture manager keeps the table it is given, so the table
// lives for the whole process.

#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/ResourcesTable.h"
#include "engine/graphics/TextureManager.h"
#include "tests/engine/misc/imagelib/ImageFixtures.h"
#include "tests/qe/GpuFrames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace qe::test
{
constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kGreen = 0xFF00FF00u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kClear = 0x00000000u;

class SceneObjectWorld : public ::testing::Test, protected GpuFrames
{
protected:
    static void SetUpTestSuite()
    {
        OpenFrames();
        if (!s_HaveDevice || s_Table)
            return;
        s_Files = new hx::test::CMemoryFiles();
        s_Files->Add("white.png", hx::test::EncodePng(4, 4, std::vector<std::uint32_t>(16, kWhite), 6));
        // One opaque column (75) in a 100 x 2 frame.
        std::vector<std::uint32_t> column(200, kClear);
        column[75] = column[175] = kRed;
        s_Files->Add("column.png", hx::test::EncodePng(100, 2, column, 6));
        // Four 4 x 4 quarters: red, green over blue, white.
        std::vector<std::uint32_t> quads(64);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                quads[std::size_t(y) * 8 + x] = y < 4 ? (x < 4 ? kRed : kGreen) : (x < 4 ? kBlue : kWhite);
        s_Files->Add("quads.png", hx::test::EncodePng(8, 8, quads, 6));
        // Left half opaque, right half clear.
        std::vector<std::uint32_t> half(64);
        for (std::size_t i = 0; i < half.size(); ++i)
            half[i] = (i % 8) < 4 ? kWhite : kClear;
        s_Files->Add("half.png", hx::test::EncodePng(8, 8, half, 6));
        // Four frames of 4 x 4 side by side: red, green, blue, and a clear one.
        const std::uint32_t frames[4] = {kRed, kGreen, kBlue, kClear};
        std::vector<std::uint32_t> strip(64);
        for (std::size_t i = 0; i < strip.size(); ++i)
            strip[i] = frames[(i % 16) / 4];
        s_Files->Add("strip.png", hx::test::EncodePng(16, 4, strip, 6));
        const std::string xml =
            "<?xml version=\"1.0\"?>\n<resources><surfaces><surface path=\"white.png\"/>"
            "<surface path=\"column.png\"/><surface path=\"quads.png\"/><surface path=\"half.png\"/>"
            "<surface path=\"strip.png\"/></surfaces><group id=\"g\">"
            "<image id=\"white\" path=\"white.png\"/><image id=\"column\" path=\"column.png\"/>"
            "<image id=\"quads\" path=\"quads.png\"/><image id=\"half\" path=\"half.png\"/>"
            "<image id=\"strip\" path=\"strip.png\" cols=\"4\" rows=\"1\" anim_type=\"loop\" "
            "frame_delay=\"100\"/></group></resources>";
        s_Table = new hx::CResourcesTable();
        s_Table->BuildFromXmlText(*s_Files, xml.data(), xml.size(), "res.xml");
        hx::CTextureManager& textures = hx::CTextureManager::Instance();
        textures.SetDevice(hx::CRenderDevice::Instance().GetDevice());
        textures.SetFileSource(s_Files);
        textures.CreateTextureInfo(*s_Table);
    }

    static void TearDownTestSuite()
    {
        hx::CTextureManager::Instance().ReleaseAllTextures();
        CloseFrames();
    }

    void SetUp() override
    {
        if (!s_HaveDevice)
            GTEST_SKIP() << "no OpenGL 3.3 core context here";
    }

    static inline hx::test::CMemoryFiles* s_Files = nullptr;
    static inline hx::CResourcesTable* s_Table = nullptr;
};
} // namespace qe::test
