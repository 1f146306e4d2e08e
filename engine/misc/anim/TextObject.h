#pragma once

#include "engine/misc/FloatRect.h"
#include "engine/misc/WideChar.h"
#include "engine/misc/anim/ClipObject.h"

#include <string>

namespace hx
{
class CImage;
}
namespace hx::graphics
{
class CFont;
}

namespace hx::misc::anim
{
// A line or block of text in a font, optionally on a tiled background, laid out in a box mapped
// onto the object's quad. Setting the text grows the box to fit it and resizes the quad and every
// key point with it, anchored as the text flags say, so a layout authored around a short
// placeholder holds a longer translation.
class CTextObject : public CClipObject
{
public:
    static constexpr std::uint32_t kDefaultFlags = 0x1492;

    CTextObject() = default;
    CTextObject(const CTextObject& other) = default;

    void SetText(const std::string& text);
    // With adjust (and a current box of some size) the quad and every key are resized to match.
    void SetBox(const FloatRect& box, bool adjust);

    void Draw(CRenderer& renderer) override;
    FloatPoint GetPosition() const override { return m_Placement.position; }
    void SetPosition(float x, float y) override { m_Placement.position = {x, y}; }
    void SetQuad(const float corners[8]) override;
    void GetQuad(float corners[8]) const override;
    void ResetQuad() override;
    void SetAngle(float radians) override { m_Placement.angle = radians; }
    float GetAngle() const override { return m_Placement.angle; }
    void SetColor(const Color16& color) override { m_Color = color; }
    Color16 GetColor() const override { return m_Color; }
    void SetAdditive(bool additive) override { m_Additive = additive; }
    bool GetAdditive() const override { return m_Additive; }
    std::uint32_t GetFlags() const override { return m_Flip; }
    void SetFlags(std::uint32_t flags) override { m_Flip = flags; }
    std::uint32_t GetControlFlags() const override { return 0; }
    void SetControlFlags(std::uint32_t) override {}
    ObjectPlacement GetPlacement() const override { return m_Placement; }
    bool Load(const ObjectDeclaration& declaration, LoadPathHelper& paths) override;
    const char* GetTypeName() const override { return "text"; }
    std::unique_ptr<CClipObject> Clone() const override;

    const FloatRect& GetBox() const { return m_Box; }
    const std::string& GetText() const { return m_Text; }
    const WString& GetDisplayText() const { return m_Display; }
    std::uint32_t GetTextFlags() const { return m_TextFlags; }
    void SetTextFlags(std::uint32_t flags) { m_TextFlags = flags; }
    const graphics::CFont* GetFont() const { return m_Font; }
    void SetFont(const graphics::CFont* font) { m_Font = font; }
    // The flags handed to the text renderer.
    std::uint32_t RendererFlags() const;

private:
    void Resize(ObjectPlacement& placement, float rx, float ry) const;
    void FitBox();

    ObjectPlacement m_Placement;
    Color16 m_Color;
    bool m_Additive = false;
    std::uint32_t m_Flip = 0;
    const graphics::CFont* m_Font = nullptr;
    std::string m_Text;
    WString m_Display;
    std::uint32_t m_TextFlags = kDefaultFlags;
    FloatRect m_Box;
    float m_Insets[4] = {5.0f, 5.0f, 5.0f, 5.0f};
    CImage* m_Background = nullptr;
    Color16 m_BackgroundColor;
};
} // namespace hx::misc::anim
