/*
 * Checks how a two or three letter language code is taken from a locale name, then from the three
 * locale variables in their order of precedence, and last from the real process environment. The
 * first two steps take their input as arguments, so the tables need not touch the environment.
 */
#include "engine/platform/system/Language.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace hx::platform;

TEST(Language, LocaleNamesGiveTheirIsoLanguage)
{
    struct Case
    {
        const char* locale;
        const char* code; // null: no language
    };
    // Case is folded, so "EN_us.utf8" gives "en". Three letters pass, as in "fil_PH", while the
    // seven of "english" and the digit in "e1_XX" are refused.
    const Case cases[] = {
        {"ru_RU.UTF-8", "ru"}, {"de_DE", "de"},   {"fr", "fr"},       {"sr_RS@latin", "sr"},
        {"EN_us.utf8", "en"},  {"fil_PH", "fil"}, {"C", nullptr},     {"C.UTF-8", nullptr},
        {"POSIX", nullptr},    {"", nullptr},     {"e1_XX", nullptr}, {"english", nullptr},
    };
    for (const Case& c : cases)
    {
        // The starting value shows that a refused name leaves the output untouched.
        std::string code = "unchanged";
        const bool found = LanguageFromLocaleName(c.locale, code);
        EXPECT_EQ(found, c.code != nullptr) << c.locale;
        EXPECT_EQ(code, c.code ? c.code : "unchanged") << c.locale;
    }
}

TEST(Language, TheFirstVariableSetDecides)
{
    struct Case
    {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* code;
    };
    // A variable that is set ends the search even when it names no language: "C" in the first
    // place gives none, although "fr_FR" follows.
    const Case cases[] = {
        {"de_DE.UTF-8", "fr_FR", "ru_RU", "de"}, {nullptr, "fr_FR", "ru_RU", "fr"},
        {"", "", "ru_RU.UTF-8", "ru"}, // empty counts as not set
        {"C", "fr_FR", "ru_RU", nullptr},        {nullptr, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases)
    {
        std::string code;
        EXPECT_EQ(LanguageFromLocaleVariables(c.lcAll, c.lcMessages, c.lang, code), c.code != nullptr);
        if (c.code)
        {
            EXPECT_EQ(code, c.code);
        }
    }
}

TEST(Language, ReadsTheProcessEnvironment)
{
    ::setenv("LC_ALL", "", 1);
    ::unsetenv("LC_MESSAGES");
    ::setenv("LANG", "pt_BR.UTF-8", 1);
    // LC_ALL is empty and LC_MESSAGES is unset, so LANG decides.
    std::string code;
    ASSERT_TRUE(GetUserInterfaceLanguage(code));
    EXPECT_EQ(code, "pt");
    ::setenv("LANG", "C", 1);
    EXPECT_FALSE(GetUserInterfaceLanguage(code));
    ::unsetenv("LANG");
    ::unsetenv("LC_ALL");
}
