/*
 * Checks the command line parser from both sides: one long argument list that must set its fields,
 * and a table of bad inputs that must each be refused with a helpful message. Both tests go
 * through a small local Parse, which hides the error string from callers that don't need it.
 */
#include <gtest/gtest.h>

#include "Options.h"

namespace {

// The result is empty when the arguments are refused. `error`, when given, is overwritten on
// success as well as on failure.
std::optional<app::Options> Parse(std::vector<std::string> args, std::string* error = nullptr) {
    std::string e;
    auto o = app::Options::Parse(args, e);
    if (error) *error = e;
    return o;
}

TEST(OptionsTest, ReadsEveryOption) {
    // The seed is chosen above 2147483647, the largest signed 32-bit value, yet below the unsigned
    // limit of 4294967295, so parsing it as a signed int would show up here.
    auto o = Parse({"--headless", "--autoplay", "--levels", "20", "--seed", "4000000000", "--data-dir", "/tmp/d",
                    "--assets", "a", "--cohort", "no_break", "--size", "720x1280", "--report", "r.jsonl",
                    "--lang", "fr", "--ads", "none", "--skill", "0.25", "--dev", "--watch"});
    // An ASSERT, because the lines below dereference the optional.
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->headless && o->autoplay);
    EXPECT_EQ(o->levels, 20);
    EXPECT_EQ(*o->seed, 4000000000u);
    EXPECT_EQ(o->dataDir, "/tmp/d");
    EXPECT_EQ(*o->cohort, "no_break");
    EXPECT_EQ(o->width, 720);
    EXPECT_EQ(o->height, 1280);
    EXPECT_EQ(o->report, "r.jsonl");
    EXPECT_EQ(o->lang, "fr");
    EXPECT_FALSE(o->ads);
    EXPECT_FLOAT_EQ(o->skill, 0.25f);
    EXPECT_TRUE(o->dev);
    EXPECT_TRUE(o->watch);
    // With no arguments at all, ads are on while dev and watch are off.
    EXPECT_TRUE(Parse({})->ads);
    EXPECT_FALSE(Parse({})->dev);
    EXPECT_FALSE(Parse({})->watch);
}

TEST(OptionsTest, RefusesBadInputWithAMessage) {
    struct Case {
        std::vector<std::string> args;
        // The start of the expected message; a row may leave off the tail, as the one for
        // "--levels 0" does.
        const char* error;
    } cases[] = {
        {{"--levels"}, "--levels needs a number of runs"},
        {{"--levels", "-3"}, "--levels needs a number of runs of 1 or more (leave it out to play without end), got '-3'"},
        {{"--levels", "0"}, "--levels needs a number of runs of 1 or more"},
        {{"--after", "nan"}, "--after needs a number of seconds from 0 to 86400, got 'nan'"},
        {{"--after", "inf"}, "--after needs a number of seconds"},
        {{"--after", "1e30"}, "--after needs a number of seconds"},
        {{"--skill", "nan"}, "--skill needs a number from 0 to 1"},
        {{"--data-dir", ""}, "--data-dir needs a path, got ''"},
        {{"--assets", ""}, "--assets needs a path, got ''"},
        {{"--seed", "12x"}, "--seed needs a whole number"},
        {{"--size", "540"}, "--size needs WIDTHxHEIGHT"},
        {{"--after", "soon"}, "--after needs a number of seconds"},
        {{"--wat"}, "unknown option '--wat'"},
        {{"--lang", "../fr"}, "--lang needs a language code"},
        {{"--ads", "lots"}, "--ads needs none or simulated, got 'lots'"},
        {{"--skill", "2"}, "--skill needs a number from 0 to 1, got '2'"},
        {{"--headless", "--screenshot", "a.png"}, "--screenshot needs the window"},
        {{"--inspect", ":PickUpItem"}, "--inspect needs a node path"},
        {{"--headless", "--control", "--inspect", "Game"}, "--inspect needs the window"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(c.args, &error));
        // The message is cut to the expected length before comparing. One that is too short stays
        // whole and fails the comparison, since substr clamps its count.
        EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error);
    }
}

}  // namespace
