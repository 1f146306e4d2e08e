/*
 * Paints a tree of shape elements onto a Cairo context. PaintChildren hands each child to
 * PaintShape, which either builds a path and lets FillAndStroke consume it, or goes back into
 * PaintChildren for a group or a use. Groups and uses save and restore the Cairo state around
 * their children, so a transform does not reach the shapes after them. Numbers that go to Cairo
 * are read through the bounding helpers, and faults are added to the problem list while painting
 * goes on.
 */
#include "tools/content/ShapePainter.h"

#include "engine/core/SettingsGroup.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>

namespace hx::tools
{
namespace
{
// Uses nest defines inside defines; a define that uses itself would never end.
constexpr int kMaxDepth = 16;
// Every number a description gives the painter is held to this: Cairo splits an arc into pieces by
// its radius and a scaled path by its scale, so a radius of 1e30 would take minutes to draw.
constexpr double kMaxMagnitude = 65536.0;

// NaN is handled first because clamp would let it through; an infinity ends up at the bound.
double Bounded(double value)
{
    return std::isnan(value) ? 0.0 : std::clamp(value, -kMaxMagnitude, kMaxMagnitude);
}

double BoundedNumber(const CMediaValues& values, const core::CSettingsGroup& shape, const char* name,
                     double fallback)
{
    return Bounded(values.Number(shape, name, fallback));
}

void SetSource(cairo_t* cairo, const Rgba& colour)
{
    cairo_set_source_rgba(cairo, colour.r, colour.g, colour.b, colour.a);
}
} // namespace

// The depth is passed on unchanged, since it counts nested uses and not nested groups.
void CShapePainter::PaintChildren(cairo_t* cairo, const core::CSettingsGroup& parent,
                                  const CMediaValues& values, int depth)
{
    for (const core::CSettingsGroup* child = parent.GetFirstChildOrNull(); child != nullptr;
         child = child->GetNextSibling())
        PaintShape(cairo, *child, values, depth);
}

// Works on the current path, which the caller must have built, and leaves the context with no
// path. The fill goes first, so the stroke lies on top of it.
void CShapePainter::FillAndStroke(cairo_t* cairo, const core::CSettingsGroup& shape,
                                  const CMediaValues& values)
{
    const bool fills = values.Has(shape, "fill");
    const bool strokes = values.Has(shape, "stroke");
    if (fills)
    {
        const Rgba from = values.Colour(shape, "fill", Rgba{});
        if (values.Has(shape, "fill2"))
        {
            const Rgba to = values.Colour(shape, "fill2", Rgba{});
            double x0, y0, x1, y1;
            // The gradient is fitted to the box of the path, so this has to run before the fill
            // consumes it. For a box 40 wide and 20 high, a radial gradient starts at the middle
            // and reaches its second colour at radius 20. Any other kind than radial or
            // horizontal, an absent one included, runs from top to bottom.
            cairo_fill_extents(cairo, &x0, &y0, &x1, &y1);
            const std::string kind = values.Text(shape, "gradient");
            cairo_pattern_t* pattern = nullptr;
            if (kind == "radial")
            {
                const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
                pattern = cairo_pattern_create_radial(cx, cy, 0, cx, cy, std::max(x1 - x0, y1 - y0) / 2);
            }
            else if (kind == "horizontal")
                pattern = cairo_pattern_create_linear(x0, 0, x1, 0);
            else
                pattern = cairo_pattern_create_linear(0, y0, 0, y1);
            cairo_pattern_add_color_stop_rgba(pattern, 0, from.r, from.g, from.b, from.a);
            cairo_pattern_add_color_stop_rgba(pattern, 1, to.r, to.g, to.b, to.a);
            cairo_set_source(cairo, pattern);
            // The context keeps its own reference to the pattern, so ours can be released at once.
            cairo_pattern_destroy(pattern);
        }
        else
            SetSource(cairo, from);
        // A plain fill clears the path, so it must be preserved when a stroke still needs it.
        if (strokes)
            cairo_fill_preserve(cairo);
        else
            cairo_fill(cairo);
    }
    if (strokes)
    {
        SetSource(cairo, values.Colour(shape, "stroke", Rgba{}));
        cairo_set_line_width(cairo, BoundedNumber(values, shape, "line", 2));
        cairo_set_line_join(cairo, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cairo, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cairo);
    }
    // A shape with neither fill nor stroke would otherwise leave its path behind, to be drawn as
    // part of the next shape.
    cairo_new_path(cairo);
}

// Builds an open path through the points; the caller closes it for a polygon. The count is checked
// before the path is touched, so a false result adds nothing to it.
bool CShapePainter::PointsPath(cairo_t* cairo, const core::CSettingsGroup& shape, const CMediaValues& values)
{
    std::vector<double> points = values.Numbers(shape, "points");
    for (double& point : points)
        point = Bounded(point);
    if (points.size() < 4 || points.size() % 2 != 0)
    {
        m_Problems.push_back(KeyText(shape.GetName()) + ": \"points\" needs two or more x y pairs");
        return false;
    }
    cairo_move_to(cairo, points[0], points[1]);
    for (std::size_t i = 2; i < points.size(); i += 2)
        cairo_line_to(cairo, points[i], points[i + 1]);
    return true;
}

void CShapePainter::PaintText(cairo_t* cairo, const core::CSettingsGroup& shape, const CMediaValues& values)
{
    const std::string text = values.Text(shape, "text");
    const std::string family = values.Text(shape, "serif") == "true" ? "DejaVu Serif" : "DejaVu Sans";
    cairo_select_font_face(
        cairo, family.c_str(),
        values.Text(shape, "italic") == "true" ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
        values.Text(shape, "bold") == "true" ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    // The font and its size must be set before the measuring below, which uses them.
    cairo_set_font_size(cairo, BoundedNumber(values, shape, "size", 16));
    cairo_text_extents_t extents;
    cairo_text_extents(cairo, text.c_str(), &extents);
    cairo_font_extents_t font;
    cairo_font_extents(cairo, &font);
    // Only the baseline moves in y: with an ascent of 12 and a descent of 4 it lies 4 below the
    // given y.
    double x = BoundedNumber(values, shape, "x", 0);
    // y is the middle of the line, so a label centres on the shape it sits on.
    const double y = BoundedNumber(values, shape, "y", 0) + (font.ascent - font.descent) / 2;
    // An absent align centres the text on x; a value other than center or right starts it at x.
    const std::string align = values.Text(shape, "align");
    if (align == "center" || align.empty())
        x -= extents.x_advance / 2;
    else if (align == "right")
        x -= extents.x_advance;
    cairo_move_to(cairo, x, y);
    cairo_text_path(cairo, text.c_str());
    // Here the stroke comes before the fill, so the fill covers the inner half of the outline and
    // the letters keep their weight. The path is preserved for that fill.
    if (values.Has(shape, "stroke"))
    {
        SetSource(cairo, values.Colour(shape, "stroke", Rgba{}));
        cairo_set_line_width(cairo, BoundedNumber(values, shape, "line", 2));
        cairo_set_line_join(cairo, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cairo);
    }
    // Text without a fill is drawn in opaque white, unlike the other shapes, which stay unfilled.
    SetSource(cairo, values.Colour(shape, "fill", Rgba{1, 1, 1, 1}));
    cairo_fill(cairo);
}

void CShapePainter::PaintUse(cairo_t* cairo, const core::CSettingsGroup& shape, const CMediaValues& values,
                             int depth)
{
    const std::string name = values.Text(shape, "ref");
    const auto found = m_Definitions.find(name);
    if (found == m_Definitions.end())
    {
        m_Problems.push_back("use: no define \"" + name + "\"");
        return;
    }
    // This is what stops a define that uses itself: uses at depths 0 to 15 are painted, and the
    // one at depth 16 is refused.
    if (depth >= kMaxDepth)
    {
        m_Problems.push_back("use: defines nest deeper than 16 at \"" + name + "\"");
        return;
    }
    // The use's own attributes, expanded against the outer parameters, become the define's.
    std::map<std::string, std::string> parameters = values.GetParameters();
    // Expanding against the outer values lets a use pass on a parameter under the same name: with
    // an outer w of 40, w="${w}" gives the define w = 40. A "from~to" value is passed as text and
    // is interpolated when the define reads it.
    for (int i = 0; i < shape.GetAttributeCount(); ++i)
        parameters[KeyText(shape.GetAttributeName(i))] =
            values.Expand(shape.GetAttribute(shape.GetAttributeName(i)));
    // The inner reader refers to the local map, so the map has to stay alive until the children
    // are painted.
    const CMediaValues inner(parameters, values.GetTime(), m_Problems);
    cairo_save(cairo);
    cairo_translate(cairo, BoundedNumber(inner, shape, "dx", 0), BoundedNumber(inner, shape, "dy", 0));
    PaintChildren(cairo, *found->second, inner, depth + 1);
    cairo_restore(cairo);
}

void CShapePainter::PaintShape(cairo_t* cairo, const core::CSettingsGroup& shape, const CMediaValues& values,
                               int depth)
{
    const std::string kind = KeyText(shape.GetName());
    if (kind == "rect")
    {
        const double x = BoundedNumber(values, shape, "x", 0), y = BoundedNumber(values, shape, "y", 0);
        const double w = BoundedNumber(values, shape, "w", 0), h = BoundedNumber(values, shape, "h", 0);
        // The radius is held to half the shorter side so that the corners do not overlap: a 40 by
        // 10 rectangle asking for 8 gets 5. A zero or negative side makes it 0 or less and takes
        // the plain rectangle.
        const double r = std::min({BoundedNumber(values, shape, "r", 0), w / 2, h / 2});
        if (r <= 0)
            cairo_rectangle(cairo, x, y, w, h);
        else
        {
            // Starts without a current point, as an arc would otherwise be joined to it by a line.
            // The same joining draws the straight edges between the four corners, and closing the
            // path adds the top one.
            cairo_new_sub_path(cairo);
            cairo_arc(cairo, x + w - r, y + r, r, -M_PI / 2, 0);
            cairo_arc(cairo, x + w - r, y + h - r, r, 0, M_PI / 2);
            cairo_arc(cairo, x + r, y + h - r, r, M_PI / 2, M_PI);
            cairo_arc(cairo, x + r, y + r, r, M_PI, 3 * M_PI / 2);
            cairo_close_path(cairo);
        }
        FillAndStroke(cairo, shape, values);
    }
    else if (kind == "ellipse")
    {
        const double r = BoundedNumber(values, shape, "r", 0);
        const double rx = BoundedNumber(values, shape, "rx", r), ry = BoundedNumber(values, shape, "ry", r);
        // A zero radius would give a scale that cannot be inverted, which puts the Cairo context
        // into an error state.
        if (rx > 0 && ry > 0)
        {
            cairo_save(cairo);
            cairo_translate(cairo, BoundedNumber(values, shape, "cx", 0), BoundedNumber(values, shape, "cy", 0));
            cairo_scale(cairo, rx, ry);
            cairo_arc(cairo, 0, 0, 1, 0, 2 * M_PI);
            // The path survives the restore, but the scale does not, so the outline is stroked
            // with an even width all round.
            cairo_restore(cairo);
            FillAndStroke(cairo, shape, values);
        }
    }
    else if (kind == "arc")
    {
        // Angles are given in degrees. When the end is less than the start Cairo adds full turns
        // to it, so 270 to 90 draws the half circle that passes through 0.
        const double from = BoundedNumber(values, shape, "from", 0) * M_PI / 180;
        const double to = BoundedNumber(values, shape, "to", 360) * M_PI / 180;
        const double cx = BoundedNumber(values, shape, "cx", 0), cy = BoundedNumber(values, shape, "cy", 0);
        // A filled arc starts from its centre and is closed back to it, giving a pie slice; an
        // unfilled one stays an open curve.
        if (values.Has(shape, "fill"))
            cairo_move_to(cairo, cx, cy);
        cairo_arc(cairo, cx, cy, BoundedNumber(values, shape, "r", 0), from, to);
        if (values.Has(shape, "fill"))
            cairo_close_path(cairo);
        FillAndStroke(cairo, shape, values);
    }
    else if (kind == "poly" || kind == "line")
    {
        if (PointsPath(cairo, shape, values))
        {
            if (kind == "poly")
                cairo_close_path(cairo);
            FillAndStroke(cairo, shape, values);
        }
    }
    else if (kind == "text")
        PaintText(cairo, shape, values);
    else if (kind == "g")
    {
        const double alpha = BoundedNumber(values, shape, "alpha", 1);
        cairo_save(cairo);
        // Children are scaled first, then rotated, then moved, so dx and dy are in the parent's
        // units and are not affected by the group's own scale.
        cairo_translate(cairo, BoundedNumber(values, shape, "dx", 0), BoundedNumber(values, shape, "dy", 0));
        cairo_rotate(cairo, BoundedNumber(values, shape, "rotate", 0) * M_PI / 180);
        const double scale = BoundedNumber(values, shape, "scale", 1);
        const double sx = BoundedNumber(values, shape, "sx", scale), sy = BoundedNumber(values, shape, "sy", scale);
        // Cairo cannot invert a zero scale and would stop drawing, so such a scale is not applied.
        if (sx != 0 && sy != 0)
            cairo_scale(cairo, sx, sy);
        // Groups scaled inside groups multiply: past the bound their shapes are not drawn at all.
        cairo_matrix_t matrix;
        cairo_get_matrix(cairo, &matrix);
        // Written as a negated comparison so that NaN is refused too. Two nested groups of scale
        // 300 reach 90000 and are past the bound.
        if (!(std::abs(matrix.xx) + std::abs(matrix.xy) <= kMaxMagnitude &&
              std::abs(matrix.yx) + std::abs(matrix.yy) <= kMaxMagnitude))
        {
            m_Problems.push_back("g: scaled past " + std::to_string(int(kMaxMagnitude)) + " times");
            cairo_restore(cairo);
            return;
        }
        // The children are drawn to a separate surface and faded as one picture, so overlapping
        // shapes do not show through each other. The group has to be popped before the restore,
        // because pushing it also saved the state.
        if (alpha < 1)
            cairo_push_group(cairo);
        PaintChildren(cairo, shape, values, depth);
        if (alpha < 1)
        {
            cairo_pop_group_to_source(cairo);
            cairo_paint_with_alpha(cairo, std::max(0.0, alpha));
        }
        cairo_restore(cairo);
    }
    else if (kind == "use")
        PaintUse(cairo, shape, values, depth);
    else if (std::find(m_Allowed.begin(), m_Allowed.end(), kind) == m_Allowed.end())
        m_Problems.push_back("unknown shape <" + kind + ">");
}
} // namespace hx::tools
