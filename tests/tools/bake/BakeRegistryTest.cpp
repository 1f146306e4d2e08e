/*
 * Checks the registry that holds the bake modules by name and runs a chosen list of them, or all
 * of them when the list is empty. Modules that only count their runs show which ones were called,
 * and the context's message list shows what was reported. A failed or unknown module makes the
 * whole run return false, yet the remaining modules still run.
 */
#include "tools/bake/BakeRegistry.h"

#include <gtest/gtest.h>

namespace hx::bake
{
namespace
{
class CountingModule : public IBakeModule
{
public:
    CountingModule(const char* name, bool result, int& runs) : m_Name(name), m_Result(result), m_Runs(runs) {}
    const char* Name() const override { return m_Name; }
    const char* Description() const override { return "counts its runs"; }
    bool Bake(const BakeContext&) override
    {
        ++m_Runs;
        return m_Result;
    }

private:
    const char* m_Name;
    bool m_Result;
    // The registry owns the module, so the count is kept outside it, in a variable of the test
    // that outlives the registry.
    int& m_Runs;
};

TEST(BakeRegistry, RunsChosenOrAllModulesAndReportsFailures)
{
    int good = 0;
    int bad = 0;
    CBakeRegistry registry;
    ASSERT_TRUE(registry.Register(std::make_unique<CountingModule>("good", true, good)));
    ASSERT_TRUE(registry.Register(std::make_unique<CountingModule>("bad", false, bad)));
    // A second module under a taken name is refused, as is null, and neither adds to the list of
    // two.
    EXPECT_FALSE(registry.Register(std::make_unique<CountingModule>("good", true, good)));
    EXPECT_FALSE(registry.Register(nullptr));
    EXPECT_EQ(registry.Modules().size(), 2u);

    std::vector<std::string> messages;
    BakeContext context;
    context.messages = &messages;
    EXPECT_TRUE(registry.Run({"good"}, context));
    EXPECT_EQ(good, 1);
    EXPECT_EQ(bad, 0);

    // A failing module does not stop the others.
    EXPECT_FALSE(registry.Run({}, context));
    EXPECT_EQ(good, 2);
    EXPECT_EQ(bad, 1);
    EXPECT_EQ(messages, std::vector<std::string>{"bad: failed"});

    messages.clear();
    // The unknown name comes first, so the count of good going from 2 to 3 proves that the run
    // went on past it.
    EXPECT_FALSE(registry.Run({"sounds", "good"}, context));
    EXPECT_EQ(good, 3);
    EXPECT_EQ(messages, std::vector<std::string>{"unknown module \"sounds\""});
}

TEST(BakeRegistry, BuiltinModulesIncludeStrings)
{
    const CBakeRegistry registry = CBakeRegistry::WithBuiltinModules();
    ASSERT_NE(registry.Find("strings"), nullptr);
    EXPECT_EQ(registry.Find("nope"), nullptr);
}
} // namespace
} // namespace hx::bake
