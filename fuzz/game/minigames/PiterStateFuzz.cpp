// The seven pieces' saved record from outside: a level with the pieces' scene is built from quest
// XML, its block makes the real puzzle through the game's registry, and the input is loaded as
// its record. A refused record leaves every place empty; an accepted one is played on (frames,
// presses on every home and place) and must save again at its fixed size. Nothing may read past
// the input's bytes.
#include "engine/core/MessageBox.h"
#include "fuzz/game/MinigameFuzzLevel.h"
#include "game/minigames/PiterGame.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{
std::string Rect(const std::string& id, const std::string& guid, int x, int y)
{
    auto point = [](int px, int py)
    { return "<point offset=\"" + std::to_string(px) + " " + std::to_string(py) + "\"/>"; };
    return "<area id=\"" + id + "\" guid=\"" + guid + "\">" + point(x - 50, y - 50) + point(x + 50, y - 50) +
           point(x + 50, y + 50) + point(x - 50, y + 50) + "</area>";
}

std::string Image(const std::string& id, const std::string& guid, int x, int y, bool hidden)
{
    return "<image id=\"" + id + "\" guid=\"" + guid + "\" image_id=\"none\" color=\"-1\" offset=\"" +
           std::to_string(x) + " " + std::to_string(y) + "\" size=\"100 100\"" +
           (hidden ? " object_flags=\"2\"" : "") + "/>";
}

std::string QuestXml()
{
    std::string objects;
    for (int k = 0; k < 7; ++k)
    {
        const std::string n = std::to_string(k + 1);
        objects += Image("Dt" + n, "D" + n, 100 + 150 * k, 600, false) +
                   Image("Sh" + n, "S" + n, 0, 0, true) + Image("Cl" + n, "C" + n, 100 + 150 * k, 300, true) +
                   Rect("Ar" + n, "A" + n, 100 + 150 * k, 300);
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quest><Structure><level id=\"Block_0\"><scene "
           "id=\"hall\" guid=\"S1\" flags=\"1\" size=\"1280 800\"/>"
           "<scene id=\"pieces\" guid=\"S2\" size=\"1280 800\"/></level></Structure>"
           "<scene_content guid=\"S1\"><objects/><scripts/></scene_content>"
           "<scene_content guid=\"S2\"><objects>" +
           objects +
           "</objects><scripts><minigame_block id=\"pieces\" guid=\"M1\" minigame=\"MIPiterP\"/></scripts>"
           "</scene_content></quest>";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    hx::SetMessageBoxSilent(true);
    static hx::fuzz::CMinigameFuzzLevel level(QuestXml());
    level.Run<hx::game::CPiterGame>(
        [&](hx::game::CPiterGame* pieces)
        {
            qe::CStateReader reader(data, std::uint32_t(size));
            const bool loaded = pieces->LoadState(reader);
            if (reader.GetPosition() > size)
                __builtin_trap();
            if (!loaded)
            {
                for (int k = 0; k < hx::game::CPiterGame::kCount; ++k)
                    if (pieces->GetOccupant(k) != -1)
                        __builtin_trap();
            }
            else
            {
                for (int frame = 0; frame < 3; ++frame)
                    pieces->Update();
                for (int k = 0; k < hx::game::CPiterGame::kCount; ++k)
                {
                    pieces->OnLButtonDown(100 + 150 * k, 300);
                    pieces->OnMouseMove(640, 400);
                    pieces->OnLButtonDown(100 + 150 * ((k + 1) % 7), 300);
                    pieces->OnLButtonDown(100 + 150 * k, 600);
                    pieces->Update();
                }
                qe::CStateWriter writer;
                writer.Allocate(hx::game::CPiterGame::kRecordBytes);
                pieces->SaveState(writer);
                if (writer.GetPosition() != hx::game::CPiterGame::kRecordBytes || writer.HasOverflowed())
                    __builtin_trap();
            }
        });
    return 0;
}
