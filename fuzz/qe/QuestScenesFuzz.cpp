// The scene cache as the engine meets it: validated whole, then walked the way levels and scene
// objects read their records. Nothing a validated image holds may lead a walk outside it.
#include "qe/SceneDataFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
volatile std::uint64_t g_Sink;

void Walk(const qe::ObjectRecord& object, int depth)
{
    g_Sink =
        g_Sink + object.guid.Value() + object.flags + std::strlen(object.Hint()) + object.id.HashOrCompute(1);
    switch (static_cast<qe::ObjectKind>(object.kind))
    {
    case qe::ObjectKind::Group:
    {
        const auto& group = object.GetPayload<qe::GroupPayload>();
        for (const qe::ObjectRecord* child = group.FirstChild(); child != nullptr;
             child = group.NextChild(child))
            Walk(*child, depth + 1);
        break;
    }
    case qe::ObjectKind::Area:
    {
        const auto& area = object.GetPayload<qe::AreaPayload>();
        for (std::uint32_t i = 0; i < area.pointCount; ++i)
            g_Sink = g_Sink + (area.Points()[i].x < area.Points()[i].y ? 1u : 0u);
        break;
    }
    case qe::ObjectKind::Image:
        g_Sink = g_Sink + object.GetPayload<qe::ImagePayload>().imageId.Length();
        break;
    case qe::ObjectKind::Clip:
        g_Sink = g_Sink + object.GetPayload<qe::ClipPayload>().clipId.Length();
        break;
    case qe::ObjectKind::Video:
        g_Sink = g_Sink + object.GetPayload<qe::VideoPayload>().alphaVideoId.Length();
        break;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Mapped views start aligned; copying keeps the fuzzer's buffer from deciding that.
    std::vector<unsigned char> image(data, data + size);
    if (!qe::ValidateSceneImage(image.data(), image.size(), nullptr))
        return 0;
    for (const qe::LevelRecord* level = qe::FirstLevel(image.data(), image.size()); level != nullptr;
         level = qe::NextLevel(image.data(), image.size(), level))
        for (const qe::SceneRecord* scene = level->FirstScene(); scene != nullptr;
             scene = level->NextScene(scene))
            for (const qe::ObjectRecord* object = scene->FirstObject(); object != nullptr;
                 object = scene->NextObject(object))
                Walk(*object, 0);
    return 0;
}
