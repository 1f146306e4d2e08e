#pragma once

#include <cstdint>

namespace hx::misc::anim
{
// One live particle of an emitter's pool. Colours are R, G, B, A bytes.
struct Particle
{
    float rotation;
    float rotationRate1; // radians per ms in the first half of the life
    float rotationRate2; // and in the second
    float size;          // scale of the image
    float sizeRate1;
    float sizeRate2;
    float gravity;
    float wind;
    float radial;
    float tangential;
    std::uint16_t life; // ms, at most 65500
    std::uint16_t age;
    std::uint8_t startColor[4];
    std::uint8_t middleColor[4];
    std::uint8_t endColor[4];
    float x;
    float y;
    float vx; // units per second
    float vy;
    // The emitter position at birth, moved along with the emitter: the centre of the radial and
    // tangential accelerations.
    std::int16_t anchorX;
    std::int16_t anchorY;
};

static_assert(sizeof(Particle) == 76);
} // namespace hx::misc::anim
