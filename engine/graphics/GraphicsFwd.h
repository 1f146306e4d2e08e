#pragma once

// The drawing classes that the layers above hold by pointer or pass by reference: the renderer, an
// image and a font. A header that only names them includes this; one that uses them includes their
// own headers.

namespace hx
{
class CImage;
class CRenderer;
namespace graphics
{
class CFont;
} // namespace graphics
} // namespace hx
