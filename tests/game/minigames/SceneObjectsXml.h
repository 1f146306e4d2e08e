#pragma once

// Scene objects beyond images for the puzzles' test scenes: areas, groups and clips, and the
// clip declarations those clips play.

#include "engine/misc/anim/ClipLibrary.h"
#include "engine/misc/anim/ClipsLoader.h"
#include "tests/game/minigames/MinigameWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace hx::game::test
{
// A clip object of the scene playing the declared clip, centred on (x, y).
inline std::string ClipObjectXml(const std::string& id, const std::string& clip, float x, float y, float w,
                                 float h, bool hidden = false)
{
    static int guid = 0;
    return "<clip id=\"" + id + "\" guid=\"CL" + std::to_string(++guid) + "\" clip_id=\"" + clip +
           "\" color=\"#255 255 255 255\" offset=\"" + std::to_string(x) + " " + std::to_string(y) +
           "\" size=\"" + std::to_string(w) + " " + std::to_string(h) + "\"" +
           (hidden ? " object_flags=\"2\"" : "") + "/>";
}

// A declared 60 x 60 clip that plays once for ms: the picture image (of the test world's)
// 30 x 30 in its middle.
inline std::string OnceClipXml(const std::string& id, const char* image, int ms)
{
    return "<Clip id=\"" + id + "\" w=\"60\" h=\"60\"><image id=\"p\" i_id=\"" + image +
           "\" vis=\"true\" at=\"0\"><kp t=\"0\" p=\"30 30\" py=\"-15 -15 15 -15 15 15 -15 15\" c=\"-1\" "
           "itpl=\"true\"/>"
           "<kp t=\"" +
           std::to_string(ms) + "\" p=\"30 30\" py=\"-15 -15 15 -15 15 15 -15 15\" c=\"-1\"/></image></Clip>";
}

// Makes the clips of the body the library's declarations.
inline void DeclareClips(const std::string& body)
{
    const std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Clips>" + body + "</Clips>\n";
    misc::anim::ClipsLoader loader;
    ASSERT_TRUE(loader.LoadText(xml.data(), xml.size(), "clips.xml"));
    ASSERT_TRUE(misc::anim::CClipLibrary::Instance().AdoptImage(loader.BuildImage()));
}
} // namespace hx::game::test
