#pragma once

#include "tools/content/MediaValues.h"

#include <map>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;

namespace hx::tools
{
// Draws the shape elements of a picture description with Cairo: rect, ellipse, arc, poly, line,
// text, g (a translated, rotated, scaled or faded group) and use (the children of a define, with
// the use's attributes as parameters). The definitions are borrowed from the description file and
// must outlive the painter. An unknown element or a bad value is added to problems; drawing goes on
// without it, so a whole description's faults are listed in one run.
class CShapePainter
{
public:
    CShapePainter(const std::map<std::string, const core::CSettingsGroup*>& definitions,
                  std::vector<std::string>& problems)
        : m_Definitions(definitions), m_Problems(problems)
    {
    }

    // The shape children of parent, in order.
    void PaintChildren(cairo_t* cairo, const core::CSettingsGroup& parent, const CMediaValues& values,
                       int depth = 0);
    // Element names a picture may hold besides shapes (frame, alpha...), skipped without complaint.
    void AllowElement(const std::string& name) { m_Allowed.push_back(name); }

private:
    void PaintShape(cairo_t* cairo, const core::CSettingsGroup& shape, const CMediaValues& values, int depth);
    void FillAndStroke(cairo_t* cairo, const core::CSettingsGroup& shape, const CMediaValues& values);
    void PaintText(cairo_t* cairo, const core::CSettingsGroup& shape, const CMediaValues& values);
    void PaintUse(cairo_t* cairo, const core::CSettingsGroup& shape, const CMediaValues& values, int depth);
    bool PointsPath(cairo_t* cairo, const core::CSettingsGroup& shape, const CMediaValues& values);

    const std::map<std::string, const core::CSettingsGroup*>& m_Definitions;
    std::vector<std::string>& m_Problems;
    std::vector<std::string> m_Allowed;
};
} // namespace hx::tools
