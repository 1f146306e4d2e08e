/*
 * Chooses a Theora or WebM player from the file path, opens it and hands it to the caller even
 * when opening fails. Both functions follow the same course: report the names looked up, set ok to
 * true, create and open the player, and on failure show a message box and clear ok. Callers
 * therefore learn of a failure from ok, not from a null pointer.
 */
#include "engine/video/VideoFactory.h"

#include "engine/core/MessageBox.h"
#include "engine/misc/NameLookups.h"
#include "engine/video/TheoraOpaqueVideo.h"
#include "engine/video/TheoraTranslucentVideo.h"
#include "engine/video/WebMOpaqueVideo.h"
#include "engine/video/WebMTranslucentVideo.h"

namespace hx::graphics
{
namespace
{
bool IsTheoraPath(const std::string& path)
{
    // The match need not be at the end: "a.ogv.bak" counts as Theora, while "a.OGV" goes to WebM.
    return path.find(".ogv") != std::string::npos;
}

void SetOk(bool* ok, bool value)
{
    if (ok)
        *ok = value;
}
} // namespace

std::unique_ptr<CVideo> CreateOpaqueVideo(const std::string& path, bool* ok)
{
    names::ReportLookup(names::Kind::File, path);
    SetOk(ok, true);
    if (IsTheoraPath(path))
    {
        auto video = std::make_unique<CTheoraOpaqueVideo>();
        if (!video->Open(path))
        {
            ShowMessageBox("Error", "Can't load opaque Theora video: %s", path.c_str());
            SetOk(ok, false);
        }
        return video;
    }
    auto video = std::make_unique<CWebMOpaqueVideo>();
    if (!video->Open(path))
    {
        ShowMessageBox("Error", "Can't load opaque WebM video: %s", path.c_str());
        SetOk(ok, false);
    }
    return video;
}

std::unique_ptr<CVideo> CreateTranslucentVideo(const std::string& colourPath, const std::string& alphaPath,
                                               bool* ok)
{
    names::ReportLookup(names::Kind::File, colourPath);
    names::ReportLookup(names::Kind::File, alphaPath);
    SetOk(ok, true);
    // The colour path alone decides; the alpha file is opened by the same kind of player whatever
    // its name.
    if (IsTheoraPath(colourPath))
    {
        auto video = std::make_unique<CTheoraTranslucentVideo>();
        if (!video->Open(colourPath, alphaPath))
        {
            ShowMessageBox("Error", "Can't load translucent Theora video: '%s' and '%s'", colourPath.c_str(),
                           alphaPath.c_str());
            SetOk(ok, false);
        }
        return video;
    }
    auto video = std::make_unique<CWebMTranslucentVideo>();
    if (!video->Open(colourPath, alphaPath))
    {
        ShowMessageBox("Error", "Can't load translucent WebM video: '%s' and '%s'", colourPath.c_str(),
                       alphaPath.c_str());
        SetOk(ok, false);
    }
    return video;
}
} // namespace hx::graphics
