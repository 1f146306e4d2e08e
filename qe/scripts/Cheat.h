#pragma once

#include <cstdint>

namespace hx
{
class CRenderer;
namespace graphics
{
class CFont;
}
} // namespace hx

namespace qe
{
class CSceneObject;
}

namespace qe::scripts
{
class CBlockBase;

// One developer-overlay marker: a 25 x 25 box on the scene object of a block, white while the block
// can run, red otherwise, that runs the block when clicked. Main thread only.
class CCheat
{
public:
    static constexpr std::int32_t kSize = 25;

    // stackIndex: how many markers already sit on the same object; 1 to 4 move the box aside.
    CCheat(CBlockBase& block, CSceneObject* object, bool ready, std::uint32_t stackIndex);

    void Draw(hx::CRenderer& renderer) const;
    // font may be null: then nothing is drawn.
    void DrawTooltip(hx::CRenderer& renderer, const hx::graphics::CFont* font) const;
    // Without a font nothing is hovered and the hovered state stays as it was.
    bool Hover(std::int32_t x, std::int32_t y, const hx::graphics::CFont* font);
    // Runs the block when the point is in the box.
    bool Click(std::int32_t x, std::int32_t y);

    bool Contains(std::int32_t x, std::int32_t y) const;
    CBlockBase& GetBlock() const { return m_Block; }
    CSceneObject* GetObject() const { return m_Object; }
    bool IsReady() const { return m_Ready != 0; }
    bool IsHovered() const { return m_Hovered != 0; }
    std::int32_t GetX() const { return m_X; }
    std::int32_t GetY() const { return m_Y; }
    std::int32_t GetTooltipX() const { return m_TooltipX; }
    std::int32_t GetTooltipY() const { return m_TooltipY; }

private:
    CBlockBase& m_Block;
    CSceneObject* m_Object;
    std::uint8_t m_Ready;
    std::int32_t m_X = 0;
    std::int32_t m_Y = 0;
    std::int32_t m_Width = kSize;
    std::int32_t m_Height = kSize;
    std::uint8_t m_Hovered = 0;
    std::int32_t m_TooltipX = 0;
    std::int32_t m_TooltipY = 0;
};
} // namespace qe::scripts
