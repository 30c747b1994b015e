// A running level with every effect of the game playing at once: the cost of
// the particles' simulation and of the pools on top of an ordinary frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/FrameCount.h"
#include "automation/AutoPlayer.h"
#include "automation/GameHost.h"
#include "bench/BenchHost.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/serial/AssetDatabase.h"
#include "game/player/Player.h"
#include "game/run/CoreController.h"
#include "toolkit/fx/FX.h"

namespace {

const char* const kOneShots[] = {"GainPop",      "LossPop",       "ShopLevelChange", "ThresholdPass", "ThresholdFail",
                                 "SlotWinBurst", "SlotLoseBurst", "RoomUpgradeDust", "GachaComplete"};

// One frame (logic and physics) of a running level while the bot plays, with
// every one-shot effect spawned at the character every sixth frame and both
// zone streams running on it.
void BM_RunningLevelFrameWithEffects(benchmark::State& state) {
    automation::GameHost host(BenchHostOptions("effects"));
    host.RunFrame();
    std::ostringstream lines;
    automation::AutoPlayer bot(host, 0, lines);
    host.Backend().feedInput = [&] { bot.FeedInput(); };
    auto frame = [&] {
        host.RunFrame();
        bot.AfterFrame();
    };
    while (host.StateName() != "GS_STARTED") frame();

    engine::AssetDatabase& assets = engine::AssetDatabase::Default();
    std::vector<toolkit::FX*> oneShots;
    for (const char* name : kOneShots)
        oneShots.push_back(assets.LoadTemplate(std::string("fx/") + name)->GetComponent<toolkit::FX>());
    // The streams ride on whichever character runs; a new level brings a new one.
    engine::Ref<game::Player> carrier;
    std::vector<engine::Ref<toolkit::FX>> streams;
    long frames = 0;
    for (auto _ : state) {
        game::Player* player = host.Core()->CurrentPlayer.Get();
        if (player && player != carrier.Get()) {
            carrier = player;
            streams.clear();
            for (const char* name : {"fx/GainStream", "fx/LossStream"}) {
                auto* fx = host.GetScene().Instantiate(*assets.LoadTemplate(name), &player->GetTransform());
                toolkit::FX* stream = fx->GetComponent<toolkit::FX>();
                stream->PlayParticles();
                streams.emplace_back(stream);
            }
        }
        if (player && frames % 6 == 0)
            for (toolkit::FX* fx : oneShots) fx->PlayInstance(&player->GetTransform());
        ++frames;
        frame();
    }
    long particles = 0;
    for (const engine::ParticleSystem* p : host.GetScene().FindAll<engine::ParticleSystem>())
        particles += p->ParticleCount();
    state.counters["live_particles"] = static_cast<double>(particles);
    state.counters["runs"] = bot.Runs();
}
BENCHMARK(BM_RunningLevelFrameWithEffects)->Apply(FramesFromEnvironment);

}  // namespace
