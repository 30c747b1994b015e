#include <gtest/gtest.h>

#include "Options.h"
#include "UrlQuery.h"

namespace {

using Args = std::vector<std::string>;

struct QueryCase {
    const char* query;
    Args args;
    Args ignored;
};

TEST(UrlQueryTest, MapsAPageAddressToOptions) {
    const QueryCase cases[] = {
        {"?seed=7&autoplay=1&levels=1", {"--seed", "7", "--autoplay", "--levels", "1"}, {}},
        {"", {}, {}},
        {"?", {}, {}},
        // A switch with no value is on; "0" or "false" leaves it out.
        {"autoplay", {"--autoplay"}, {}},
        {"?autoplay=0&seed=3", {"--seed", "3"}, {}},
        {"?autoplay=false", {}, {}},
        // Percent escapes and '+' decode; empty pairs and a fragment are dropped.
        {"?cohort=no%5Fbreak&&lang=fr#top", {"--cohort", "no_break", "--lang", "fr"}, {}},
        {"?screenshot=%2Ftmp%2Fa+b.png", {"--screenshot", "/tmp/a b.png"}, {}},
        {"?seed=%zz", {"--seed", "%zz"}, {}},
        // Files and the terminal driver have no meaning in a page; tracking tags are not ours.
        {"?data_dir=/x&control=1&utm_source=mail&seed=2", {"--seed", "2"}, {"data-dir", "control", "utm-source"}},
    };
    for (const QueryCase& c : cases) {
        Args ignored;
        EXPECT_EQ(app::QueryToArguments(c.query, &ignored), c.args) << c.query;
        EXPECT_EQ(ignored, c.ignored) << c.query;
    }
}

TEST(UrlQueryTest, ArgumentsParseAsTheCommandLineDoes) {
    std::string error;
    auto o = app::Options::Parse(app::QueryToArguments("?seed=7&autoplay=yes&levels=2&size=360x640&skill=0.5"), error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(*o->seed, 7u);
    EXPECT_TRUE(o->autoplay);
    EXPECT_EQ(o->levels, 2);
    EXPECT_EQ(o->width, 360);
    EXPECT_FLOAT_EQ(o->skill, 0.5f);
    // A bad value reaches the parser, which says what is wrong with it.
    EXPECT_FALSE(app::Options::Parse(app::QueryToArguments("?seed=-1"), error));
    EXPECT_NE(error.find("--seed"), std::string::npos);
}

}  // namespace
