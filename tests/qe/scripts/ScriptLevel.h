/*
 * Gives script tests a real level to work on: Load writes the test's XML to disk, has the scene
 * and script holders read it and installs the quest script builder, after which Create makes
 * levels. Time comes from a global number that Frame moves forward, so sleeps and other timed
 * commands take an exact number of frames. Load has to come before Create, and TearDown puts the
 * builder, script data, work folder and clock back, since most of that state is shared by the
 * whole process.
 */
#pragma once

#include "engine/core/MessageBox.h"
#include "engine/core/TimeSource.h"
#include "engine/core/TimeSystem.h"
#include "qe/Level.h"
#include "qe/QuestData.h"
#include "qe/SavableState.h"
#include "qe/Scene.h"
#include "qe/SceneObject.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"
#include "qe/scripts/QuestScript.h"
#include "qe/scripts/SceneScript.h"
#include "tests/qe/QuestXmlFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace qe::scripts::test
{
// Never set back between tests, so the clock does not run backwards when one test follows another
// in the same process.
inline double g_ScriptNow = 0;

class CSaveRequests : public CSavableState
{
public:
    bool SaveState() override
    {
        // Nothing is written; the count tells a test how often the level's script asked its owner
        // for a save.
        ++requests;
        return true;
    }
    int requests = 0;
};

// Levels built by the real holders from quest files in the work folder, with the quest scripts of
// this library and real commands on an engine clock the test drives.
class ScriptLevelTest : public ::testing::Test
{
protected:
    void Load(const std::string& body)
    {
        hx::SetMessageBoxSilent(true);
        hx::CTimeSystem& clock = hx::CTimeSystem::Instance();
        // The reader is swapped while the clock is paused, so that the jump from real time to test
        // time falls into the pause and not into a frame.
        clock.PauseAll(true);
        hx::CTimeSource::SetReader([] { return g_ScriptNow; });
        clock.PauseAll(false);
        clock.Update();
        const std::string xml = qe::test::QuestXml(body);
        std::filesystem::create_directories("properties");
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete on disk before the holders read it.
        std::ofstream("properties/quest.xml", std::ios::binary)
            .write(xml.data(), std::streamsize(xml.size()));
        m_Scenes.LoadScenes();
        GetScriptData().LoadScripts();
        // Must precede Create: the installed builder is what gives a new level its quest script.
        CQuestScript::Install();
    }
    void TearDown() override
    {
        // A level held in a local variable of the test is already destroyed here, so the script
        // data can be freed after it.
        CQuestData::SetQuestScriptBuilder(nullptr);
        GetScriptData().Free();
        std::filesystem::remove_all("properties");
        hx::CTimeSystem::Instance().PauseAll(true);
        hx::CTimeSource::SetReader(nullptr);
        hx::CTimeSystem::Instance().PauseAll(false);
    }

    std::unique_ptr<CLevel> Create(const char* name)
    {
        // The level is given the addresses of fixture members, so it must not outlive the test.
        std::unique_ptr<CLevel> level = m_Scenes.CreateLevel(name, &m_Context, &m_Owner);
        EXPECT_NE(level, nullptr) << name;
        return level;
    }
    static CQuestScript& Quest(CLevel& level)
    {
        auto* script = dynamic_cast<CQuestScript*>(level.GetQuestScript());
        EXPECT_NE(script, nullptr) << "the installed builder made the level's script";
        return *script;
    }
    static CSceneScript& Scene(CLevel& level, const char* id)
    {
        CScene* scene = level.FindScene(hx::NameKey(id));
        EXPECT_NE(scene, nullptr) << id;
        EXPECT_NE(scene->GetScript(), nullptr) << id;
        return *scene->GetScript();
    }
    static const CSceneObject* Object(CLevel& level, const char* path)
    {
        const CSceneObject* object = level.FindObjectByPath(hx::NameKey(path));
        EXPECT_NE(object, nullptr) << path;
        return object;
    }
    static bool Hidden(CLevel& level, const char* path)
    {
        const CSceneObject* object = Object(level, path);
        // A missing object counts as not hidden, but Object has already recorded a failure for it,
        // so a mistyped path cannot pass as a visible object.
        return object != nullptr && (object->GetState() & CSceneObject::kHidden) != 0;
    }
    // One frame of ms on the engine clock, then the level's tick.
    static void Frame(CLevel& level, double ms)
    {
        // Time moves first, then the clock, then the level, so the commands see the new
        // milliseconds in this very tick.
        g_ScriptNow += ms;
        hx::CTimeSystem::Instance().Update();
        level.Update();
    }
    static std::vector<std::uint8_t> Save(ILevelScript& script)
    {
        CStateWriter writer;
        writer.Allocate(script.GetStateSize());
        script.SaveState(writer);
        EXPECT_FALSE(writer.HasOverflowed());
        // The reported size must be exact: one that is too small overflows the writer, and one
        // that is too large is caught here.
        EXPECT_EQ(writer.GetPosition(), script.GetStateSize());
        return std::vector<std::uint8_t>(writer.GetData(), writer.GetData() + writer.GetPosition());
    }

    CQuestData m_Scenes;
    CSaveRequests m_Owner;
    int m_Context = 0;
};
} // namespace qe::scripts::test
