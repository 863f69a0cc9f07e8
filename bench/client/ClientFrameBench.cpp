// A client's frame in a full room, drawn through GL into a window (run it under
// scripts/with-display.sh, with LP_NUM_THREADS set for repeatable figures): the Quarry arena (the
// largest that ships), 16 characters from the game's character template walking, turning and
// shooting at each other (muzzle flashes, tracers, rockets going off), the match HUD on screen, seen
// from eye height in the blue yard across the whole arena. Frames advance a virtual 1/60 s each, so
// every run plays the same fight whatever the speed.
//
//   client_frame_bench [--frames N] [--warmup N] [--width W] [--height H] [--view yard|overview]
//                      [--screenshot FILE] [--no-atmosphere] [--no-interface] [--ui-commands]
//
// Printed: frames per second over the measured frames (the whole frame: input, game, physics,
// drawing and the swap), the frame time's median and 95th percentile, the CPU time of a frame over
// every thread (the GL driver rasterizes on LP_NUM_THREADS threads of its own), the drawing alone (from the
// first to the last subsystem drawing, the interface included), draw calls, triangles, mesh
// renderers drawn and culled, particles, allocations while drawing a frame, and the resident memory
// of the process at the end and at its peak. Goals: at least 60 frames a second, at most 250 MB.

#include "bench/combat/AllocationCounter.h"
#include "engine/audio/AudioSubsystem.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/Subsystem.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Atmosphere.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/Window.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UiSubsystem.h"
#include "game/Scripts/Util/PoolManager.h"
#include "game/characters/CharacterFactory.h"
#include "game/characters/PlayerCharacterEntity.h"
#include "game/hud/PlayerUI.h"
#include "game/persistence/PlayerPrefs.h"
#include "game/session/ArenaHolder.h"
#include "game/session/ArenaSceneBuilder.h"
#include "game/weapons/CombatQueries.h"
#include "game/weapons/ProjectileEntity.h"
#include "game/weapons/WeaponEntity.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kCharacters = 16;
constexpr std::size_t kMaxInFlight = 50;
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr float kTurnDegreesPerSecond = 45.0f;

struct Options {
    int frames = 600;
    int warmup = 120;
    int width = 1280;
    int height = 720;
    std::string view = "yard";
    std::string screenshot;
    bool atmosphere = true;
    bool uiCommands = false;
    bool interface = true;
};

bool ParseInt(const char* text, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v <= 0 || v > 100000)
        return false;
    out = static_cast<int>(v);
    return true;
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        bool ok = value != nullptr;
        if (a == "--frames" && ok)
            ok = ParseInt(value, o.frames);
        else if (a == "--warmup" && ok)
            ok = ParseInt(value, o.warmup);
        else if (a == "--width" && ok)
            ok = ParseInt(value, o.width);
        else if (a == "--height" && ok)
            ok = ParseInt(value, o.height);
        else if (a == "--view" && ok)
            o.view = value, ok = o.view == "yard" || o.view == "overview";
        else if (a == "--screenshot" && ok)
            o.screenshot = value;
        else if (a == "--no-atmosphere") {
            o.atmosphere = false;
            continue;
        } else if (a == "--no-interface") {
            o.interface = false;
            continue;
        } else if (a == "--ui-commands") {
            o.uiCommands = true;
            continue;
        } else
            ok = false;
        if (!ok) {
            std::fprintf(stderr,
                         "usage: client_frame_bench [--frames N] [--warmup N] [--width W] [--height H] "
                         "[--view yard|overview] [--screenshot FILE] [--no-atmosphere] [--no-interface] "
                         "[--ui-commands]\n");
            return false;
        }
        ++i;
    }
    return true;
}

// Resident memory of this process in megabytes (1,000,000 bytes): now and at its peak.
void ResidentMegabytes(double& now, double& peak) {
    std::ifstream status("/proc/self/status");
    std::string key;
    now = peak = 0.0;
    while (status >> key) {
        double kb = 0.0;
        if (key == "VmRSS:" && status >> kb)
            now = kb * 1024.0 / 1e6;
        else if (key == "VmHWM:" && status >> kb)
            peak = kb * 1024.0 / 1e6;
    }
}

// CPU time of the whole process (every thread: the game's and the GL driver's rasterizer threads).
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Stamps the start and the end of the drawing: the first is registered before the render
// subsystem, the second after the interface.
class DrawClock : public engine::Subsystem {
public:
    DrawClock(engine::Engine& engine, bool end, DrawClock* start) : end_(end), start_(start) {
        engine.AddSubsystem(*this);
    }
    void OnRender() override {
        if (!end_) {
            at_ = Clock::now();
            allocs_ = AllocationCounter::Count();
            return;
        }
        last_ = Clock::now() - start_->at_;
        lastAllocs_ = AllocationCounter::Count() - start_->allocs_;
    }
    Clock::duration Last() const { return last_; }
    std::uint64_t LastAllocations() const { return lastAllocs_; }

private:
    bool end_;
    DrawClock* start_;
    Clock::time_point at_{};
    std::uint64_t allocs_ = 0;
    Clock::duration last_{};
    std::uint64_t lastAllocs_ = 0;
};

struct Fighter {
    engine::Handle<game::PlayerCharacterEntity> character;
    double nextShot = 0.0;
    double interval = 0.0;
};

// Walks, turns and fires for every character, as their owners' controls do: each fires as fast as
// its weapon allows while fewer than 50 shots fly; one shot in four at another fighter's chest, the
// rest past it, into the arena's far walls and floor.
class FightDriver : public engine::Component {
public:
    std::vector<Fighter>* fighters = nullptr;
    std::mt19937 random{7};

protected:
    void Update() override {
        const float dt = engine::Time::Get().DeltaTime();
        for (Fighter& f : *fighters)
            if (game::PlayerCharacterEntity* c = f.character.Get(); c != nullptr && !c->isDead) {
                c->MovementInput() = glm::vec2(0.0f, 1.0f);
                c->RotationInput().y += kTurnDegreesPerSecond * dt;
                c->Rotate();
                c->Move();
            }
        std::size_t inFlight = 0;
        for (const game::ProjectileEntity* p : engine::FindObjectsOfType<game::ProjectileEntity>())
            inFlight += p->IsFlying() ? 1 : 0;
        const double now = engine::Time::Get().CurrentTime();
        for (std::size_t i = 0; i < fighters->size() && inFlight < kMaxInFlight; ++i) {
            Fighter& f = (*fighters)[i];
            game::PlayerCharacterEntity* c = f.character.Get();
            if (c == nullptr || c->isDead || now < f.nextShot)
                continue;
            f.nextShot = now + f.interval;
            Fire(*c, i);
            ++inFlight;
        }
    }

private:
    void Fire(game::PlayerCharacterEntity& shooter, std::size_t index) {
        const game::WeaponData* weapon = shooter.GetSelectedWeaponData();
        if (weapon == nullptr)
            return;
        const glm::vec3 eye = shooter.CameraParent()->GetTransform().Position();
        glm::vec3 direction = shooter.GetGameObject().GetTransform().Forward();
        const auto& target = (*fighters)[(index + 1 + index % 3) % fighters->size()].character;
        if (const game::PlayerCharacterEntity* t = target.Get())
            direction = t->GetGameObject().GetTransform().Position() +
                        glm::vec3(0.0f, game::PlayerCharacterEntity::kChestHeight, 0.0f) - eye;
        std::uniform_real_distribution<float> spread(-0.06f, 0.06f);
        direction = glm::normalize(direction);
        if (random() % 4 != 0)
            direction += glm::vec3(spread(random), spread(random), spread(random)) * 3.0f;
        direction = glm::normalize(direction);
        shooter.LaunchProjectile(eye + direction * 0.5f, direction, weapon->id, shooter.OwnerID());
    }
};

class ClientRoom {
public:
    explicit ClientRoom(const Options& options) : options_(options) {
        game::PlayerPrefs::UseStore(
            std::shared_ptr<engine::KeyValueStore>(engine::KeyValueStore::InMemory()));
        game::PoolManager::Instance().ClearDict();
        window_ = engine::Window::Create({.title = "client frame",
                                          .width = options.width,
                                          .height = options.height,
                                          .resizable = false,
                                          .vsync = false});
        if (!window_) {
            error_ = "no window: run under scripts/with-display.sh";
            return;
        }
        renderer_ = engine::GlRenderer::Create(*window_);
        if (!renderer_) {
            error_ = "the GL renderer could not be made";
            return;
        }
        drawStart_ = std::make_unique<DrawClock>(engine_, false, nullptr);
        render_ = std::make_unique<engine::RenderSubsystem>(engine_, *renderer_);
        physics_ = std::make_unique<engine::PhysicsSystem>(engine_);
        audio_ = std::make_unique<engine::AudioSubsystem>(engine_, engine::AudioOutput::Null);
        ui_ = std::make_unique<engine::UiSubsystem>(engine_, render_.get());
        drawEnd_ = std::make_unique<DrawClock>(engine_, true, drawStart_.get());
        driver_ = std::make_unique<engine::HeadlessDriver>(engine_, kFrameSeconds);
        engine_.Scenes().RegisterScene("ClientBench", [this](engine::Scene&) { Build(); });
        engine_.Scenes().LoadScene(0);
        driver_->RunFrames(1);
        FillInterface();
        driver_->RunFrames(1);
    }
    ~ClientRoom() {
        engine_.Scenes().UnloadAll();
        engine_.FlushDestroyed();
        game::PoolManager::Instance().ClearDict();
        game::PlayerPrefs::UseStore(nullptr);
    }

    bool Ready() const { return ready_ && error_.empty(); }
    const std::string& Error() const { return error_; }
    engine::RenderSubsystem& Render() { return *render_; }
    const engine::UiBatch& Interface() const { return ui_->LastBatch(); }
    const DrawClock& Drawing() const { return *drawEnd_; }

    // One frame; its wall time.
    Clock::duration Frame() {
        const auto start = Clock::now();
        driver_->RunFrames(1);
        const auto took = Clock::now() - start;
        if (++frames_ % 60 == 0 && hud_ != nullptr)
            hud_->UpdateTimer(300 - frames_ / 60);
        if (frames_ % 90 == 0 && hud_ != nullptr)
            hud_->ShowBattleMessage(frames_ % 180 == 0 ? "Ada [Scout Carbine] Ben" : "Cleo [Bazooka] Dan");
        return took;
    }

private:
    void Build() {
        auto loaded = game::ArenaSceneBuilder::Load("Quarry", error_);
        if (!loaded)
            return;
        const auto arena = std::make_shared<const game::LoadedArena>(std::move(*loaded));
        // Kept with the scene as the match scene keeps it: the mini-map draws itself from its blocks.
        if (auto root = game::ArenaSceneBuilder::Build(*arena); engine::GameObject* r = root.Get())
            r->AddComponent<game::ArenaHolder>().arena = arena;
        game::CombatQueries::ConfigureLayers();
        // The arena's sky and air, as the match scene sets them.
        if (options_.atmosphere)
            engine::CreateGameObject("Atmosphere")->AddComponent<engine::Atmosphere>();

        auto camera = engine::CreateGameObject("Main Camera");
        camera->SetTag(std::string(engine::Camera::kMainCameraTag));
        auto& cam = camera->AddComponent<engine::Camera>();
        cam.fieldOfView = 60.0f;
        if (options_.view == "overview") {
            camera->GetTransform().SetPosition(arena->arena.overviewCamera.position);
            camera->GetTransform().LookAt(arena->arena.overviewCamera.target);
        } else {
            camera->GetTransform().SetPosition({24.0f, 3.0f + game::CharacterFactory::kEyeHeight, 2.5f});
            camera->GetTransform().LookAt({24.0f, 3.2f, 40.0f});
        }

        // The team yards at either end of the quarry floor, 8 a side, facing each other: rifles,
        // two sniper rifles and two rocket launchers.
        const std::vector<std::string> loadout = {"melee_combat_knife", "pistol_viper_p9", "ar_scout_carbine",
                                                  "sr_longshot", "rl_bazooka"};
        for (int i = 0; i < kCharacters; ++i) {
            const bool blue = i % 2 == 0;
            const float across = 5.0f + 4.5f * static_cast<float>(i / 2);
            const glm::vec3 at(blue ? across : 48.0f - across, 3.2f, blue ? 9.0f : 40.0f);
            const glm::quat facing = glm::angleAxis(glm::radians(blue ? 0.0f : 180.0f), glm::vec3(0, 1, 0));
            auto root = game::CharacterFactory::CreateNetworked(at, facing);
            auto* character = root->GetComponent<game::PlayerCharacterEntity>();
            character->RotationInput().y = blue ? 0.0f : 180.0f;
            const int slot = i == 3 || i == 10 ? 3 : i == 6 || i == 13 ? 4 : 2;
            character->ApplyEquipment(loadout, {}, slot);
            Fighter f;
            f.character = character->GetHandleAs<game::PlayerCharacterEntity>();
            if (const game::WeaponData* weapon = character->GetSelectedWeaponData())
                f.interval = static_cast<double>(weapon->fireRate);
            f.nextShot = 0.5 + 0.013 * i;
            fighters_.push_back(f);
        }
        auto driver = engine::CreateGameObject("FightDriver");
        driver->AddComponent<FightDriver>().fighters = &fighters_;

        if (!options_.interface) {
            ready_ = true;
            return;
        }
        auto hud = engine::CreateGameObject("Hud");
        hud_ = &hud->AddComponent<game::PlayerUI>();
        ready_ = true;
    }

    // Once the interface has built itself (in its first frame), as the room fills it: the play view,
    // the clock, messages, and the first fighter as the player at this screen (its weapon bar, the
    // mini-map following it).
    void FillInterface() {
        if (hud_ == nullptr || !ready_)
            return;
        hud_->ShowGameView();
        hud_->UpdateTimer(300);
        hud_->ShowCommonMessage("Guest-805 joined the match");
        hud_->ShowCommonMessage("Guest-311: rockets on the left!");
        for (const char* kill : {"<color=red>Rex</color> [Scout Carbine] <color=#3080FF>Ada</color>",
                                 "<color=#3080FF>Bo</color> [Longshot] <color=red>Kai</color>",
                                 "<color=red>Mo</color> [Bazooka] <color=#3080FF>Lu</color>"})
            hud_->ShowBattleMessage(kill);
        hud_->ShowPrivateMessage("+25 EXP");
        game::PlayerCharacterEntity* first = fighters_.front().character.Get();
        if (first == nullptr)
            return;
        hud_->Init(*first);
        hud_->ClearWeaponBar();
        for (const auto& weapon : first->_weaponEntityList)
            if (game::WeaponEntity* w = weapon.Get())
                hud_->AddWeaponEntry(*w);
        hud_->SelectWeaponEntry(first->weaponIndex);
        hud_->UpdateGrenadeAmmo(first->isHaveGrenade ? 1 : 0);
    }

    Options options_;
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::GlRenderer> renderer_;
    engine::Engine engine_;
    std::unique_ptr<DrawClock> drawStart_;
    std::unique_ptr<engine::RenderSubsystem> render_;
    std::unique_ptr<engine::PhysicsSystem> physics_;
    std::unique_ptr<engine::AudioSubsystem> audio_;
    std::unique_ptr<engine::UiSubsystem> ui_;
    std::unique_ptr<DrawClock> drawEnd_;
    std::unique_ptr<engine::HeadlessDriver> driver_;
    std::vector<Fighter> fighters_;
    game::PlayerUI* hud_ = nullptr;
    bool ready_ = false;
    std::string error_;
    int frames_ = 0;
};

double Millis(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options))
        return 2;
    ClientRoom room(options);
    if (!room.Ready()) {
        std::fprintf(stderr, "client_frame_bench: %s\n", room.Error().c_str());
        return 1;
    }
    for (int i = 0; i < options.warmup; ++i)
        room.Frame();

    std::vector<double> frameMs, drawMs;
    frameMs.reserve(static_cast<std::size_t>(options.frames));
    drawMs.reserve(static_cast<std::size_t>(options.frames));
    double drawCalls = 0, triangles = 0, drawn = 0, culled = 0, particles = 0, uiCalls = 0, allocs = 0;
    int allocatingFrames = 0;
    const auto start = Clock::now();
    const double cpuStart = ProcessCpuSeconds();
    for (int i = 0; i < options.frames; ++i) {
        frameMs.push_back(Millis(room.Frame()));
        drawMs.push_back(Millis(room.Drawing().Last()));
        const engine::RenderStats& s = room.Render().LastFrameStats();
        drawCalls += static_cast<double>(s.drawCalls);
        triangles += static_cast<double>(s.triangles);
        drawn += static_cast<double>(s.renderersDrawn);
        culled += static_cast<double>(s.renderersCulled);
        particles += static_cast<double>(s.particlesDrawn);
        uiCalls += static_cast<double>(s.uiDrawCalls);
        allocs += static_cast<double>(room.Drawing().LastAllocations());
        allocatingFrames += room.Drawing().LastAllocations() > 0 ? 1 : 0;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpuSeconds = ProcessCpuSeconds() - cpuStart;
    const double n = static_cast<double>(options.frames);

    auto percentile = [](std::vector<double> v, double q) {
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
    };
    double meanDraw = 0.0;
    for (double d : drawMs)
        meanDraw += d / n;
    double rss = 0.0, peak = 0.0;
    ResidentMegabytes(rss, peak);
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("client frame: Quarry, %d characters, %dx%d, view %s, LP_NUM_THREADS=%s, %d frames\n",
                kCharacters, options.width, options.height, options.view.c_str(),
                threads ? threads : "(unset)", options.frames);
    std::printf("  fps              %8.1f   (goal: at least 60)\n", n / seconds);
    std::printf("  frame ms         %8.2f median, %.2f at the 95th percentile\n", percentile(frameMs, 0.5),
                percentile(frameMs, 0.95));
    std::printf(
        "  cpu ms           %8.2f a frame, every thread (steadier than the wall clock on a busy machine)\n",
        cpuSeconds * 1000.0 / n);
    std::printf("  drawing ms       %8.2f mean, %.2f median\n", meanDraw, percentile(drawMs, 0.5));
    std::printf("  draw calls       %8.1f   (interface %.1f)\n", drawCalls / n, uiCalls / n);
    std::printf("  triangles        %8.0f\n", triangles / n);
    std::printf("  renderers        %8.1f drawn, %.1f culled\n", drawn / n, culled / n);
    std::printf("  particles        %8.0f\n", particles / n);
    std::printf("  allocations      %8.1f a frame while drawing, in %d of the %d frames\n", allocs / n,
                allocatingFrames, options.frames);
    std::printf("  resident memory  %8.1f MB, peak %.1f MB   (goal: at most 250)\n", rss, peak);

    if (options.uiCommands) {
        // Why the interface takes the draw calls it takes: the last frame's commands in order.
        const engine::UiBatch& batch = room.Interface();
        std::printf("interface commands (%zu):\n", batch.commands.size());
        for (const engine::UiDrawCommand& c : batch.commands) {
            const std::string name = c.texture == nullptr ? "(none)" : c.texture->name;
            // What it covers: the box round its vertices, and the largest share of the screen that
            // one of its triangles' boxes takes (what the rasterizer fills).
            glm::vec2 lo(1e9f), hi(-1e9f);
            float largest = 0.0f;
            for (std::uint32_t t = c.firstIndex; t + 3 <= c.firstIndex + c.indexCount; t += 3) {
                glm::vec2 tlo(1e9f), thi(-1e9f);
                for (std::uint32_t k = 0; k < 3; ++k) {
                    const glm::vec2 p = batch.vertices[batch.indices[t + k]].position;
                    tlo = glm::min(tlo, p);
                    thi = glm::max(thi, p);
                }
                lo = glm::min(lo, tlo);
                hi = glm::max(hi, thi);
                largest = std::max(largest, (thi.x - tlo.x) * (thi.y - tlo.y));
            }
            std::printf("  %-28s %6u indices  over %.0f,%.0f-%.0f,%.0f  largest %.1f%%", name.c_str(),
                        c.indexCount, static_cast<double>(lo.x), static_cast<double>(lo.y),
                        static_cast<double>(hi.x), static_cast<double>(hi.y),
                        100.0 * static_cast<double>(largest) / (options.width * options.height));
            if (c.clip)
                std::printf("  clip %d,%d %dx%d", c.clipRect.x, c.clipRect.y, c.clipRect.z, c.clipRect.w);
            std::printf("\n");
        }
    }

    if (!options.screenshot.empty()) {
        room.Render().RequestScreenshot(options.screenshot, 1);
        room.Frame();
        if (!room.Render().Screenshot() || !room.Render().Screenshot()->Succeeded()) {
            std::fprintf(stderr, "client_frame_bench: the screenshot could not be written\n");
            return 1;
        }
    }
    return 0;
}
