// A saved scene section from outside, read into a scene of known objects: an area, a group holding
// an area and a video, and a video. Counts, guids and depths are the file's; nothing may read past
// the bytes, and whatever loads must save again at the size the scene reports.
#include "engine/core/MessageBox.h"
#include "qe/Scene.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"
#include "tests/qe/SceneRecords.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace qe::test;
    hx::SetMessageBoxSilent(true);
    static const std::vector<std::uint8_t> bytes =
        SceneBytes("fuzzed", 9, 0,
                   {AreaRecord("a", 1, 0, {{0, 0}, {10, 0}, {10, 10}}),
                    GroupRecord("g", 2, 0,
                                {AreaRecord("b", 3, 0, {{0, 0}, {5, 5}, {0, 5}}),
                                 VideoRecord("w", 5, "none.webm", "", {}, false, false)}),
                    VideoRecord("v", 4, "none.webm", "", {}, false, true)});
    qe::CScene scene;
    scene.Build(*AsScene(bytes), nullptr, nullptr);
    scene.SetDepthSorting(true);
    qe::CStateReader reader(data, std::uint32_t(size));
    scene.LoadState(reader);
    scene.Update();
    qe::CStateWriter writer;
    writer.Allocate(scene.GetStateSize());
    scene.SaveState(writer);
    if (writer.GetPosition() != scene.GetStateSize())
        __builtin_trap();
    return 0;
}
