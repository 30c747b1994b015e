// make-icons: draws the interface icons into PNGs (assets/ui/icons/ by
// default). Every icon is made from simple shapes by our own code, so the
// pictures can be made again at any time, the same every time.
//   make-icons [--out FOLDER] [--size PIXELS] [--font BOLD.ttf] [--rewards]
// --rewards draws the chest room's reward pictures instead (assets/rewards/ by default).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Icons.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string out;
    bool rewards = false;
    std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    int size = 256;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--out" && hasValue) {
            out = args[++i];
        } else if (args[i] == "--rewards") {
            rewards = true;
        } else if (args[i] == "--font" && hasValue) {
            font = args[++i];
        } else if (args[i] == "--size" && hasValue) {
            size = std::atoi(args[++i].c_str());
            if (size < 16 || size > 2048) {
                std::fprintf(stderr, "make-icons: --size needs 16 to 2048 pixels\n");
                return 2;
            }
        } else {
            std::fprintf(stderr, "make-icons: unknown option '%s'\nusage: make-icons [--out FOLDER] [--size PIXELS] "
                                 "[--font BOLD.ttf] [--rewards]\n",
                         args[i].c_str());
            return 2;
        }
    }
    if (out.empty()) out = rewards ? "assets/rewards" : "assets/ui/icons";
    app::icons::SetSymbolFont(font);
    if (!app::icons::SymbolFontError().empty()) {
        std::fprintf(stderr, "make-icons: %s\n", app::icons::SymbolFontError().c_str());
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "make-icons: cannot make the folder %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    for (const app::icons::Icon& icon : rewards ? app::icons::RewardIcons() : app::icons::AllIcons()) {
        app::icons::IconCanvas canvas(size);
        icon.draw(canvas);
        const std::string path = (std::filesystem::path(out) / (std::string(icon.name) + ".png")).string();
        std::string error;
        if (!canvas.WritePng(path, error)) {
            std::fprintf(stderr, "make-icons: %s\n", error.c_str());
            return 1;
        }
        std::fprintf(stderr, "make-icons: %s\n", path.c_str());
    }
    return 0;
}
