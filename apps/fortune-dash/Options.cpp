/*
 * Turns a list of command-line words into checked settings, or into one error sentence and no
 * settings. A single pass matches each word against the option names, takes the following word
 * where the option needs a value, and checks that value with the small helpers before going on.
 * The first bad word ends the pass. Rules that join two options wait until the loop is over, so
 * the order in which the options were typed makes no difference to them.
 */
#include "Options.h"

#include <cmath>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <type_traits>
#include <stdexcept>

namespace app {

namespace {

// The value is 86400, a whole number, so the cast to int in the --after message prints the limit
// exactly.
constexpr float kMaxScreenshotAfter = 24 * 3600;  // a day of play

// Succeeds only when the whole text is one number: "12x" fails because reading stops at the x. On
// failure the integer branch may already have written to out ("12x" leaves 12 there), so a caller
// must drop the value when this returns false.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        // Not every C++ library we build with reads floats with from_chars;
        // strtod reads the same forms once a sign and spaces are ruled out.
        if (text.empty() || text.front() == '+' || std::isspace(static_cast<unsigned char>(text.front()))) return false;
        char* end = nullptr;
        // strtod sets errno on a range error but does not clear it on success, so an old ERANGE
        // would make a good number fail.
        errno = 0;
        const double value = std::strtod(text.c_str(), &end);
        // A number too large for a double, such as 1e999, is caught by ERANGE; a tail such as the
        // s in "0.5s" is caught because end stops before the end of the text.
        if (errno == ERANGE || end != text.c_str() + text.size()) return false;
        out = static_cast<T>(value);
        return true;
    } else {
        // from_chars skips no spaces and takes no plus sign, and for an unsigned T no minus
        // either, so "-1" is refused as a seed. A value too large for T comes back as an error in
        // ec, not wrapped round.
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && end == text.data() + text.size();
    }
}

// Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" leaves "960x2" for the
// height and fails. A missing side is an empty text, which ParseNumber refuses. Both sides must
// lie from 1 to 8192. The width may already be changed when the height turns out bad.
bool ParseSize(const std::string& text, int& w, int& h) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    return ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h) && w > 0 && h > 0 && w <= 8192 &&
           h <= 8192;
}

// Compares letter ranges instead of calling isalpha, so the answer does not depend on the locale.
// "fr" and "FRA" pass; "pt-BR" fails on its length. The case is left as typed.
bool IsLanguageCode(const std::string& text) {
    if (text.size() < 2 || text.size() > 3) return false;
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

}  // namespace

const char* Options::Usage() {
    return "usage: fortune-dash [--headless] [--autoplay] [--levels N] [--seed N] [--data-dir DIR] [--assets DIR]\n"
           "                    [--control] [--cohort NAME] [--size WxH] [--screenshot FILE --after SECONDS]\n"
           "                    [--report FILE] [--lang CODE] [--ads none|simulated]\n"
           "                    [--skill 0..1] [--dev] [--watch] [--inspect NODE[:Component.field[=TEXT]]]\n"
           "  F1 in the window opens the inspector; --inspect opens it at start on that node\n"
           "  (its scene path, such as Game/Run/Dynamic/Character), puts that field in a typing\n"
           "  box and types TEXT into it\n";
}

// Fills a local object, so a caller gets either complete settings or none. When an option with a
// value is given twice, the later value replaces the earlier one. The error text is written only
// on failure and is not cleared on success.
std::optional<Options> Options::Parse(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value, so the loop's own ++i then lands on the next option: for "--seed
        // 7 --dev" i goes 0, 1, 2. The next word is taken whatever it looks like, so "--seed
        // --dev" fails as a bad number. The reference a still names the option after i has moved.
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--control") {
            o.control = true;
        } else if (a == "--dev") {
            o.dev = true;
        } else if (a == "--watch") {
            o.watch = true;
        } else if (a == "--help" || a == "-h") {
            // Only noted here; the pass goes on, so a bad option after --help is still an error.
            o.help = true;
        } else if (a == "--levels") {
            const std::string* v = value("a number of runs");
            if (!v) return std::nullopt;
            // A minus sign is readable for an int, so "-3" gets as far as the range test. An
            // explicit 0 is refused too, although 0 is the default that means no end.
            if (!ParseNumber(*v, o.levels) || o.levels < 1) {
                error = "--levels needs a number of runs of 1 or more (leave it out to play without end), got '" + *v +
                        "'";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            const std::string* v = value("a number");
            if (!v) return std::nullopt;
            // Read into a plain number first, so that o.seed stays unset until the value is known
            // to be good; an unset seed is different from seed 0.
            std::uint32_t seed = 0;
            if (!ParseNumber(*v, seed)) {
                error = "--seed needs a whole number from 0 to 4294967295, got '" + *v + "'";
                return std::nullopt;
            }
            o.seed = seed;
        } else if (a == "--data-dir" || a == "--assets" || a == "--cohort" || a == "--screenshot" || a == "--report") {
            const std::string* v = value(a == "--cohort" ? "a cohort name" : "a path");
            if (!v) return std::nullopt;
            // An empty path would quietly mean "the default" (the home folder's data, the
            // working folder): say so instead. An empty cohort is the cohort "none".
            if (v->empty() && a != "--cohort") {
                error = a + " needs a path, got ''";
                return std::nullopt;
            }
            if (a == "--data-dir") o.dataDir = *v;
            if (a == "--assets") o.assetsDir = *v;
            if (a == "--cohort") o.cohort = *v;
            if (a == "--screenshot") o.screenshot = *v;
            if (a == "--report") o.report = *v;
        } else if (a == "--inspect") {
            const std::string* v = value("a node path such as Game/Level/Player[:Component.field]");
            if (!v) return std::nullopt;
            // Only an empty node path is caught here. The rest of the text is kept as typed and
            // taken apart after parsing.
            if (v->empty() || v->front() == ':') {
                error = "--inspect needs a node path such as Game/Level/Player[:Component.field], got '" + *v + "'";
                return std::nullopt;
            }
            o.inspect = *v;
        } else if (a == "--size") {
            const std::string* v = value("WIDTHxHEIGHT");
            if (!v) return std::nullopt;
            if (!ParseSize(*v, o.width, o.height)) {
                error = "--size needs WIDTHxHEIGHT such as 540x960, got '" + *v + "'";
                return std::nullopt;
            }
        } else if (a == "--lang") {
            const std::string* v = value("a language code such as fr");
            if (!v) return std::nullopt;
            if (!IsLanguageCode(*v)) {
                error = "--lang needs a language code of two or three letters such as fr, got '" + *v + "'";
                return std::nullopt;
            }
            o.lang = *v;
        } else if (a == "--ads") {
            const std::string* v = value("none or simulated");
            if (!v) return std::nullopt;
            if (*v != "none" && *v != "simulated") {
                error = "--ads needs none or simulated, got '" + *v + "'";
                return std::nullopt;
            }
            o.ads = *v == "simulated";
        } else if (a == "--skill") {
            const std::string* v = value("a number from 0 to 1");
            if (!v) return std::nullopt;
            // The range test is written as a negated "inside" test so that it also refuses nan,
            // which strtod reads and for which both comparisons are false.
            if (!ParseNumber(*v, o.skill) || !(o.skill >= 0.0f && o.skill <= 1.0f)) {
                error = "--skill needs a number from 0 to 1, got '" + *v + "'";
                return std::nullopt;
            }
        } else if (a == "--after") {
            const std::string* v = value("a number of seconds");
            if (!v) return std::nullopt;
            // nan and inf read as numbers; neither ever comes.
            if (!ParseNumber(*v, o.screenshotAfter) || !std::isfinite(o.screenshotAfter) || o.screenshotAfter < 0 ||
                o.screenshotAfter > kMaxScreenshotAfter) {
                error = "--after needs a number of seconds from 0 to " + std::to_string(int(kMaxScreenshotAfter)) +
                        ", got '" + *v + "'";
                return std::nullopt;
            }
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    if (!o.screenshot.empty() && o.headless) {
        error = "--screenshot needs the window; it cannot be used with --headless";
        return std::nullopt;
    }
    if (!o.inspect.empty() && o.headless) {
        error = "--inspect needs the window; it cannot be used with --headless";
        return std::nullopt;
    }
    return o;
}

}  // namespace app
