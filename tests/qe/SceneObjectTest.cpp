/*
 * Exercises the base scene object by itself, through a probe subclass that stubs the geometry
 * methods and notes how it was drawn. The objects belong to no scene: they take id, guid and flags
 * from a record laid over a byte vector, and are then saved, loaded, faded and cloned. Loading
 * compares the guid in the saved bytes with the one from the record, so SetRecord has to come
 * before LoadState. Each test keeps its byte vector alive for as long as the object that refers to
 * it.
 */
#include "qe/SceneObject.h"

#include "engine/graphics/Renderer.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"
#include "tests/qe/ObjectRecords.h"

#include <gtest/gtest.h>

#include <vector>

namespace qe
{
namespace
{

// The smallest object: it remembers the colour it was drawn with.
class CProbeObject : public CSceneObject
{
public:
    using CSceneObject::CSceneObject;
    void Update() override {}
    bool HitTest(std::int32_t, std::int32_t) override { return false; }
    int GetType() const override { return kTypeArea; }
    std::unique_ptr<CSceneObject> Clone() const override { return std::make_unique<CProbeObject>(*this); }
    void SetPosition(float, float) override {}
    hx::FloatPoint GetPosition() const override { return {}; }
    hx::FloatPoint GetSize() const override { return {}; }
    void SetSize(float, float) override {}
    float GetAngle() const override { return 0; }
    void SetAngle(float) override {}
    // Reached through Render, which puts the faded colour on the renderer first. The colour is
    // copied here because Render restores the old one before it returns.
    void Draw(hx::CRenderer& renderer) override
    {
        drawnWith = *renderer.GetColor();
        ++draws;
    }

    // Copies the base alone, so a clone starts with its own fields at their initial values: no
    // draws counted and an empty colour.
    CProbeObject(const CProbeObject& other) : CSceneObject(other) {}

    hx::Color16 drawnWith{};
    int draws = 0;
};

std::vector<std::uint8_t> Record(std::uint64_t guid, std::uint32_t flags)
{
    return test::ImageRecord("lamp", guid, flags, "none", {}, {});
}

TEST(SceneObjectTest, ANewObjectIsPlainAndTakesIdGuidAndStateFromItsRecord)
{
    CProbeObject object(nullptr);
    EXPECT_EQ(object.GetState(), 0);
    EXPECT_EQ(object.GetFade(), -1.0f);
    EXPECT_EQ(object.GetDepth(), 0.0f);
    EXPECT_TRUE(object.GetId().Empty());
    EXPECT_EQ(object.GetGuid(), 0u);
    EXPECT_FALSE(object.OnClick(1, 1));

    // The two halves of the guid differ, so reading them in the wrong order would show.
    const auto record = Record(0x0123456789ABCDEFull, 0x12345);
    object.SetRecord(test::AsRecord(record));
    EXPECT_EQ(object.GetState(), 0x2345) << "the low 16 bits of the object flags";
    EXPECT_EQ(object.GetId().View(), "lamp");
    EXPECT_EQ(object.GetGuid(), 0x0123456789ABCDEFull);
    EXPECT_EQ(object.GetRecord(), test::AsRecord(record));
}

TEST(SceneObjectTest, TheSavedStateIsTheGuidAndTheStateWord)
{
    // The halves of this guid are 1 (high) and 2 (low), which makes their order visible in the
    // saved bytes.
    const auto record = Record((std::uint64_t(1) << 32) | 2, 0);
    CProbeObject object(nullptr);
    object.SetRecord(test::AsRecord(record));
    object.SetState(CSceneObject::kHidden | 0x8000);
    CStateWriter writer;
    writer.Allocate(CSceneObject::kBaseStateSize);
    object.SaveState(writer);
    ASSERT_EQ(writer.GetPosition(), CSceneObject::kBaseStateSize);
    // Eight guid bytes with the low half first, then the state widened to 32 bits, low byte first:
    // 0x8002 becomes 02 80 00 00.
    const std::vector<std::uint8_t> expected = {2, 0, 0, 0, 1, 0, 0, 0, 0x02, 0x80, 0, 0};
    EXPECT_EQ(std::vector<std::uint8_t>(writer.GetData(), writer.GetData() + 12), expected);

    CProbeObject restored(nullptr);
    restored.SetRecord(test::AsRecord(record));
    CStateReader reader(writer.GetData(), writer.GetPosition());
    EXPECT_TRUE(restored.LoadState(reader));
    EXPECT_EQ(restored.GetState(), 0x8002) << "bits without meaning here travel too";
}

TEST(SceneObjectTest, AStateOfAnotherObjectOrAShortStateChangesNothing)
{
    const auto mine = Record(77, CSceneObject::kDisabled);
    const auto other = Record(78, 0);
    CProbeObject object(nullptr);
    object.SetRecord(test::AsRecord(mine));

    // The first three rows must fail and leave kDisabled in place. The first and second carry a 1
    // after the guid, so a state applied too early would be noticed. The last row's word is
    // 0x7FFF0001, of which the low 16 bits, 1, remain.
    const struct
    {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool loads;
        std::uint16_t state;
    } cases[] = {
        {"another guid", {78, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}, false, CSceneObject::kDisabled},
        {"the word missing", {77, 0, 0, 0, 0, 0, 0, 0, 1, 0}, false, CSceneObject::kDisabled},
        {"the guid cut short", {77, 0, 0}, false, CSceneObject::kDisabled},
        {"high bits dropped",
         {77, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x00, 0xFF, 0x7F},
         true,
         CSceneObject::kInactive},
    };
    for (const auto& c : cases)
    {
        // The object is shared by all rows, so the state is set anew before each load.
        object.SetState(CSceneObject::kDisabled);
        CStateReader reader(c.bytes.data(), std::uint32_t(c.bytes.size()));
        EXPECT_EQ(object.LoadState(reader), c.loads) << c.what;
        EXPECT_EQ(object.GetState(), c.state) << c.what;
    }

    // The same refusal with bytes from a real save: an object with guid 78 writes them, and the
    // one with guid 77 must turn them down.
    CProbeObject stranger(nullptr);
    stranger.SetRecord(test::AsRecord(other));
    CStateWriter writer;
    writer.Allocate(12);
    stranger.SaveState(writer);
    CStateReader reader(writer.GetData(), writer.GetPosition());
    EXPECT_FALSE(object.LoadState(reader));
}

TEST(SceneObjectTest, TheFadeScalesTheDrawingAlphaOnly)
{
    hx::CRenderer renderer;
    const hx::Color16 base{10, 20, 30, 255};
    const hx::Color16 dim{10, 20, 30, 200};
    // A fade of -1 leaves the alpha alone; from 0 up it is a factor. Half of 255 gives 127, and
    // half of 200 is pinned at 99, so a change in rounding fails here. Factors above 1 raise the
    // alpha as far as 255: 2 turns 100 into 200, while 3 leaves 255 as it is.
    const struct
    {
        float fade;
        hx::Color16 top;
        std::int16_t alpha;
    } cases[] = {
        {-1.0f, base, 255}, {-1.0f, dim, 200}, {0.5f, base, 127},
        {0.5f, dim, 99},    {0.0f, base, 0},   {1.0f, base, 255},
        {1.0f, dim, 200},   {3.0f, base, 255}, {2.0f, {0, 0, 0, 100}, 200},
    };
    for (const auto& c : cases)
    {
        // The renderer is shared by the rows; the push and the pop keep one row's colour from
        // reaching the next.
        renderer.PushColor();
        renderer.SetColor(c.top);
        CProbeObject object(nullptr);
        object.SetFade(c.fade);
        object.Render(renderer);
        EXPECT_EQ(object.draws, 1);
        EXPECT_EQ(object.drawnWith.a, c.alpha) << "fade " << c.fade << " on alpha " << c.top.a;
        EXPECT_EQ(object.drawnWith.r, c.top.r);
        EXPECT_EQ(object.drawnWith.g, c.top.g);
        EXPECT_EQ(object.drawnWith.b, c.top.b);
        EXPECT_EQ(*renderer.GetColor(), c.top) << "the colour is restored after drawing";
        renderer.PopColor();
    }
}

TEST(SceneObjectTest, ACloneKeepsTheFieldsAndTheRecord)
{
    const auto record = Record(5, CSceneObject::kInactive);
    CProbeObject object(nullptr);
    object.SetRecord(test::AsRecord(record));
    // Both values differ from the defaults of -1 and 0, so a clone that was merely rebuilt from
    // the record would fail.
    object.SetFade(0.25f);
    object.SetDepth(-3.0f);
    const auto clone = object.Clone();
    EXPECT_EQ(clone->GetRecord(), test::AsRecord(record));
    EXPECT_EQ(clone->GetState(), CSceneObject::kInactive);
    EXPECT_EQ(clone->GetFade(), 0.25f);
    EXPECT_EQ(clone->GetDepth(), -3.0f);
}

} // namespace
} // namespace qe
