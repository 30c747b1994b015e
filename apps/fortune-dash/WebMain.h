#pragma once

#ifdef __EMSCRIPTEN__

#include <memory>
#include <string>
#include <vector>

#include "Options.h"
#include "automation/GameHost.h"
#include "engine/backends/sdl_gl/SdlGlBackend.h"

namespace app {

// In a browser page: the game's arguments from the page address's query;
// empty in node, where the command line gives them.
std::vector<std::string> PageArguments();

// True in a browser page, false in node.
bool InPage();

// Runs the game in the page's canvas, one frame per browser frame, and
// returns at once: the loop goes on after main. Links open through the
// browser; the page hears of the first frame, the frame count, the bot's
// end and a written screenshot (web/pre.js).
int RunInPage(const automation::HostOptions& host, std::unique_ptr<engine::SdlGlBackend> window,
              const Options& options);

// Tells the page that the game could not start (its last error line says why).
void ReportFailure(int code);

}  // namespace app

#endif
