/*
 * Gives tests a concrete clip object that draws nothing. The setters store what the base class
 * passes in public fields and the getters return those same values, so a test can read either side
 * after the base has been loaded, played or moved to a time.
 */
#pragma once

#include "engine/misc/anim/ClipObject.h"

#include <algorithm>
#include <memory>

namespace hx::misc::anim::test
{
// The base under test with the plainest visual part: it keeps what the walk sets.
class CProbe : public CClipObject
{
public:
    void Draw(CRenderer&) override {}
    FloatPoint GetPosition() const override { return position; }
    void SetPosition(float x, float y) override { position = {x, y}; }
    void SetQuad(const float c[8]) override { std::copy(c, c + 8, quad); }
    void GetQuad(float c[8]) const override { std::copy(quad, quad + 8, c); }
    // Does nothing, so the quad keeps the corners of the last SetQuad, or zeros before the first.
    void ResetQuad() override {}
    void SetAngle(float a) override { angle = a; }
    float GetAngle() const override { return angle; }
    void SetColor(const Color16& c) override { color = c; }
    Color16 GetColor() const override { return color; }
    void SetAdditive(bool a) override { additive = a; }
    bool GetAdditive() const override { return additive; }
    std::uint32_t GetFlags() const override { return flags; }
    void SetFlags(std::uint32_t f) override { flags = f; }
    std::uint32_t GetControlFlags() const override { return control; }
    void SetControlFlags(std::uint32_t f) override { control = f; }
    const char* GetTypeName() const override { return "probe"; }
    // Goes through the copy constructor, so the copy carries the base part as well as the fields
    // below.
    std::unique_ptr<CClipObject> Clone() const override { return std::make_unique<CProbe>(*this); }

    FloatPoint position;
    float quad[8] = {};
    float angle = 0.0f;
    Color16 color;
    bool additive = false;
    std::uint32_t flags = 0;
    std::uint32_t control = 0;
};

} // namespace hx::misc::anim::test
