// Saved object states from outside: a run of image and clip object states read back into objects
// of known guids, then every primitive read over what is left. Nothing may read past the bytes.
#include "qe/ClipObject.h"
#include "qe/ImageObject.h"
#include "qe/SceneDataFormat.h"
#include "qe/StateReader.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
// An object record of the given kind and guid with a zeroed payload (no image, no clip).
std::vector<std::uint8_t> Record(std::uint32_t kind, std::uint32_t guid)
{
    std::vector<std::uint8_t> bytes(sizeof(qe::ObjectRecord) + sizeof(qe::VideoPayload), 0);
    auto* record = reinterpret_cast<qe::ObjectRecord*>(bytes.data());
    new (&record->id) hx::NameKey("fuzzed");
    new (&record->ctype) hx::NameKey("");
    record->guid.low = guid;
    record->kind = kind;
    auto* name = reinterpret_cast<hx::NameKey*>(bytes.data() + sizeof(qe::ObjectRecord));
    new (name) hx::NameKey("");
    return bytes;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::vector<std::uint8_t> imageRecord = Record(3, 1);
    static const std::vector<std::uint8_t> clipRecord = Record(4, 2);
    qe::CImageObject image(nullptr);
    image.LoadFromRecord(reinterpret_cast<const qe::ObjectRecord*>(imageRecord.data()));
    qe::CClipObject clip(nullptr);
    clip.LoadFromRecord(reinterpret_cast<const qe::ObjectRecord*>(clipRecord.data()));

    qe::CStateReader reader(data, std::uint32_t(size));
    // Objects alternate as a scene would list them; the first refusal ends the load.
    for (int i = 0; i < 64; ++i)
    {
        qe::CSceneObject& object = (i % 2 == 0) ? static_cast<qe::CSceneObject&>(image) : clip;
        if (!object.LoadState(reader))
            break;
    }
    qe::CStateReader rest(data, std::uint32_t(size));
    while (!rest.HasFailed())
    {
        const hx::NameKey* key = rest.ReadString();
        volatile std::size_t length = std::strlen(key->c_str());
        (void)length;
        rest.ReadInt64();
        rest.ReadBool();
        rest.ReadByte();
        rest.ReadFloat();
        rest.ReadInt();
    }
    return 0;
}
