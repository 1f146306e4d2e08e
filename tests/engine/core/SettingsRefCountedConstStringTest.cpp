#include "engine/core/SettingsRefCountedConstString.h"

#include <gtest/gtest.h>

#include <string>

namespace hx
{
namespace
{
// This executable holds the only users of the pool, so its counters start at 0.
TEST(SettingsRefCountedConstString, InterningSharesAndCounts)
{
    ASSERT_EQ(CSettingsRefCountedConstString::TotalBytes(), 0u);
    auto* a = CSettingsRefCountedConstString::Intern("shared");
    EXPECT_EQ(CSettingsRefCountedConstString::Intern("shared"), a);
    EXPECT_NE(CSettingsRefCountedConstString::Intern(std::string(20, 's')), a);
    EXPECT_EQ(CSettingsRefCountedConstString::TotalBytes(), 7u + 21u);
    EXPECT_EQ(CSettingsRefCountedConstString::ReferencedBytes(), 0u);
    a->AddRef();
    a->AddRef();
    EXPECT_EQ(CSettingsRefCountedConstString::ReferencedBytes(), 7u);
    CSettingsRefCountedConstString::Release(a);
    EXPECT_EQ(a->RefCount(), 1u);
    CSettingsRefCountedConstString::Release(a);
    EXPECT_EQ(CSettingsRefCountedConstString::ReferencedBytes(), 0u);
    // Below 4096 bytes nothing is swept, however much is unreferenced.
    EXPECT_EQ(CSettingsRefCountedConstString::Intern("shared"), a);
}

TEST(SettingsRefCountedConstString, SweepsAboveTenPercentUnreferenced)
{
    // The earlier test left a few unreferenced bytes; they count towards the 10 %.
    const std::size_t before = CSettingsRefCountedConstString::TotalBytes();
    ASSERT_EQ(CSettingsRefCountedConstString::ReferencedBytes(), 0u);
    ASSERT_LT(before, 400u);
    auto* bulk = CSettingsRefCountedConstString::Intern(std::string(4449, 'b'));
    auto* toTenPercent = CSettingsRefCountedConstString::Intern(std::string(500 - before - 1, 't'));
    auto* toElevenPercent = CSettingsRefCountedConstString::Intern(std::string(49, 'o'));
    ASSERT_EQ(CSettingsRefCountedConstString::TotalBytes(), 5000u);
    for (auto* value : {bulk, toTenPercent, toElevenPercent})
        value->AddRef();

    CSettingsRefCountedConstString::Release(toTenPercent); // exactly 10 % unreferenced: kept
    EXPECT_EQ(CSettingsRefCountedConstString::TotalBytes(), 5000u);
    EXPECT_EQ(CSettingsRefCountedConstString::Intern(std::string(500 - before - 1, 't')), toTenPercent);

    CSettingsRefCountedConstString::Release(toElevenPercent); // 11 %: every unreferenced value goes
    EXPECT_EQ(CSettingsRefCountedConstString::TotalBytes(), 4450u);
    EXPECT_EQ(CSettingsRefCountedConstString::ReferencedBytes(), 4450u);
    EXPECT_EQ(bulk->Text().size(), 4449u);
    CSettingsRefCountedConstString::Release(bulk); // still above 4096 bytes, now all unreferenced
    EXPECT_EQ(CSettingsRefCountedConstString::TotalBytes(), 0u);
}
} // namespace
} // namespace hx
