// One 0.02 s step of a full room on one core: the Quarry arena's chunk colliders, 16 characters
// built from the game's character template (capsule controller, box rig and animator, hit zones
// that are also the rag-doll's bodies, weapons from item ids) walking and turning through their
// own movement code, and shooting through the game's launch call, each as fast as its weapon
// fires, while fewer than 50 projectiles fly (so about 50 fly all the time). One shot in eight
// goes at another character's chest, the others miss high over it and the walls behind: the long
// flights (up to 500 m, 1.6 s for a rifle bullet) that keep 50 in the air. No session: nothing is sent, no
// damage is dealt. The null renderer and the null audio output, as the game runs headless.
//
// Each iteration is one frame of exactly one fixed step. Figures, in microseconds a step; the
// benchmark's time is the sum of the first four:
//   updates_us every FixedUpdate of the step (the projectiles' flights and sweeps, the rag-dolls)
//   physics_us the physics step (the hit zones following the rigs, bodies, joints, contacts)
//   moves_us   the living characters' moves (their Rotate and Move, as every frame)
//   shots_us   the shots launched that step
//   frame_us   the whole frame: the above, the animators, effects and the null renderer
//   in_flight  projectiles flying, on average; shots_ps: shots launched per second
//   *_allocs   allocations (operator new) a step in each of the four parts
//   asleep     the share of dead characters whose rag-doll sleeps
// Variants: all 16 alive; 8 of them dead for a while, their rag-dolls asleep on the floor; 8 of
// them freshly fallen (killed again every second, so always in their first second of falling).

#include "bench/combat/AllocationCounter.h"
#include "engine/audio/AudioSubsystem.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Subsystem.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Ragdoll.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/store/KeyValueStore.h"
#include "game/Scripts/Util/PoolManager.h"
#include "game/characters/CharacterFactory.h"
#include "game/characters/PlayerCharacterEntity.h"
#include "game/persistence/PlayerPrefs.h"
#include "game/session/ArenaSceneBuilder.h"
#include "game/weapons/CombatQueries.h"
#include "game/weapons/ProjectileEntity.h"
#include "game/weapons/WeaponEntity.h"

#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::uint64_t Allocations() {
    return AllocationCounter::Count();
}

constexpr int kCharacters = 16;
constexpr std::size_t kMaxInFlight = 50;
constexpr double kStepSeconds = 0.02;
constexpr double kShotInterval = 0.2; // 5 shots a second
constexpr float kTurnDegreesPerSecond = 45.0f;
constexpr double kFreshSeconds = 1.0;  // a freshly fallen rag-doll is killed again after this
constexpr double kSettleSeconds = 1.0; // the characters land before anything is measured
constexpr double kAsleepSeconds = 6.0; // the dead of the asleep variant lie this long first

double Micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// Where the time of a frame goes.
struct StepClock {
    Clock::time_point fixedStart;
    Clock::time_point updatesEnd;
    std::uint64_t fixedStartAllocs = 0;
    std::uint64_t updatesEndAllocs = 0;
    Clock::duration updates{};
    Clock::duration physics{};
    Clock::duration moves{};
    Clock::duration shots{};
    std::uint64_t updatesAllocs = 0;
    std::uint64_t physicsAllocs = 0;
    std::uint64_t movesAllocs = 0;
    std::uint64_t shotsAllocs = 0;
    int fixedSteps = 0;

    void Reset() { *this = StepClock{}; }
};

// The first component of the scene, so its FixedUpdate opens every fixed step.
class FixedStepStart : public engine::Component {
public:
    StepClock* clock = nullptr;

protected:
    void FixedUpdate() override {
        clock->fixedStartAllocs = Allocations();
        clock->fixedStart = Clock::now();
    }
};

// Registered before the physics system: the FixedUpdate calls of the step are over.
class FixedUpdatesEnd : public engine::Subsystem {
public:
    FixedUpdatesEnd(engine::Engine& engine, StepClock& clock) : clock_(clock) { engine.AddSubsystem(*this); }
    void OnFixedStep(float) override {
        clock_.updatesEnd = Clock::now();
        clock_.updates += clock_.updatesEnd - clock_.fixedStart;
        clock_.updatesEndAllocs = Allocations();
        clock_.updatesAllocs += clock_.updatesEndAllocs - clock_.fixedStartAllocs;
    }

private:
    StepClock& clock_;
};

// Registered after the physics system, so its step closes every fixed step.
class FixedStepEnd : public engine::Subsystem {
public:
    StepClock* clock = nullptr;
    void OnFixedStep(float) override {
        clock->physics += Clock::now() - clock->updatesEnd;
        clock->physicsAllocs += Allocations() - clock->updatesEndAllocs;
        ++clock->fixedSteps;
    }
};

struct Fighter {
    engine::Handle<game::PlayerCharacterEntity> character;
    double nextShot = 0.0;
    double interval = 0.0; // the weapon's time between shots
    double diedAt = -1.0;
};

// Walks, turns and fires for every living character in its Update, as the characters' own
// control does every frame on their owners' peers.
class RoomDriver : public engine::Component {
public:
    StepClock* clock = nullptr;
    std::vector<Fighter>* fighters = nullptr;
    std::mt19937 random{7};
    std::size_t inFlight = 0; // counted between frames
    std::uint64_t shotsFired = 0;

protected:
    void Update() override {
        const float dt = engine::Time::Get().DeltaTime();
        const std::uint64_t movesStartAllocs = Allocations();
        const auto movesStart = Clock::now();
        for (Fighter& f : *fighters) {
            game::PlayerCharacterEntity* c = f.character.Get();
            if (c == nullptr || c->isDead)
                continue;
            c->MovementInput() = glm::vec2(0.0f, 1.0f);
            c->RotationInput().y += kTurnDegreesPerSecond * dt;
            c->Rotate();
            c->Move();
        }
        const auto shotsStart = Clock::now();
        clock->moves += shotsStart - movesStart;
        const std::uint64_t shotsStartAllocs = Allocations();
        clock->movesAllocs += shotsStartAllocs - movesStartAllocs;
        const double now = engine::Time::Get().CurrentTime();
        for (std::size_t i = 0; i < fighters->size() && inFlight < kMaxInFlight; ++i) {
            Fighter& f = (*fighters)[i];
            game::PlayerCharacterEntity* c = f.character.Get();
            if (c == nullptr || c->isDead || now < f.nextShot)
                continue;
            f.nextShot = now + f.interval;
            Fire(*c, i);
            ++inFlight;
            ++shotsFired;
        }
        clock->shots += Clock::now() - shotsStart;
        clock->shotsAllocs += Allocations() - shotsStartAllocs;
    }

private:
    void Fire(game::PlayerCharacterEntity& shooter, std::size_t index) {
        const game::WeaponData* weapon = shooter.GetSelectedWeaponData();
        if (weapon == nullptr)
            return;
        const glm::vec3 eye = shooter.CameraParent()->GetTransform().Position();
        // The next living character's chest.
        glm::vec3 direction = shooter.GetGameObject().GetTransform().Forward();
        for (std::size_t k = 1; k < fighters->size(); ++k) {
            const game::PlayerCharacterEntity* target =
                (*fighters)[(index + k) % fighters->size()].character.Get();
            if (target == nullptr || target->isDead)
                continue;
            direction = target->GetGameObject().GetTransform().Position() +
                        glm::vec3(0.0f, game::PlayerCharacterEntity::kChestHeight, 0.0f) - eye;
            break;
        }
        std::uniform_real_distribution<float> spread(-0.04f, 0.04f);
        if (random() % 8 != 0) {
            // A miss high over the target and the walls behind it.
            const float across = glm::length(glm::vec2(direction.x, direction.z));
            direction.y = across * (0.6f + 4.0f * spread(random));
        }
        direction =
            glm::normalize(glm::normalize(direction) + glm::vec3(spread(random), spread(random), 0.0f));
        shooter.LaunchProjectile(eye + direction * 0.5f, direction, weapon->id, shooter.OwnerID());
    }
};

class CombatRoom {
public:
    enum class Dead { None, Asleep, Fresh };

    explicit CombatRoom(Dead dead) : dead_(dead) {
        game::PlayerPrefs::UseStore(
            std::shared_ptr<engine::KeyValueStore>(engine::KeyValueStore::InMemory()));
        game::PoolManager::Instance().ClearDict();
        end_.clock = &clock_;
        engine_.AddSubsystem(end_);
        engine_.Scenes().RegisterScene("CombatBench", [this](engine::Scene&) { Build(); });
        engine_.Scenes().LoadScene(0);
        driver_.RunFrames(1);
    }
    ~CombatRoom() {
        engine_.Scenes().UnloadAll();
        engine_.FlushDestroyed();
        engine_.RemoveSubsystem(end_);
        engine_.RemoveSubsystem(updatesEnd_);
        game::PoolManager::Instance().ClearDict();
        game::PlayerPrefs::UseStore(nullptr);
    }

    bool Ready() const { return ready_; }
    const std::string& Error() const { return error_; }

    // Lands the characters, kills the dead half and lets them lie as the variant asks.
    void Prepare() {
        driver_.RunSeconds(kSettleSeconds);
        if (dead_ == Dead::None)
            return;
        for (std::size_t i = 0; i < fighters_.size(); i += 2)
            Kill(fighters_[i]);
        if (dead_ == Dead::Asleep)
            driver_.RunSeconds(kAsleepSeconds);
    }

    // One frame of one fixed step; what it cost.
    StepClock Step() {
        if (dead_ == Dead::Fresh) {
            const double now = engine::Time::Get().CurrentTime();
            for (Fighter& f : fighters_)
                if (f.diedAt >= 0.0 && now - f.diedAt >= kFreshSeconds) {
                    Revive(f);
                    Kill(f);
                }
        }
        room_->inFlight = CountInFlight();
        inFlightSum_ += static_cast<double>(room_->inFlight);
        clock_.Reset();
        const auto start = Clock::now();
        driver_.RunFrames(1);
        frame_ += Clock::now() - start;
        ++frames_;
        for (const Fighter& f : fighters_)
            if (f.diedAt >= 0.0) {
                ++deadSeen_;
                const auto* doll = f.character.Get()->GetGameObject().GetComponent<engine::Ragdoll>();
                asleepSeen_ += doll != nullptr && doll->IsAsleep() ? 1 : 0;
            }
        return clock_;
    }

    double MeanFrameMicros() const { return frames_ > 0 ? Micros(frame_) / frames_ : 0.0; }
    double MeanInFlight() const { return frames_ > 0 ? inFlightSum_ / frames_ : 0.0; }
    double AsleepShare() const { return deadSeen_ > 0 ? static_cast<double>(asleepSeen_) / deadSeen_ : 0.0; }
    std::uint64_t ShotsFired() const { return room_->shotsFired; }

private:
    void Build() {
        auto stamp = engine::CreateGameObject("FixedStepStart");
        stamp->AddComponent<FixedStepStart>().clock = &clock_;
        auto loaded = game::ArenaSceneBuilder::Load("Quarry", error_);
        if (!loaded)
            return;
        game::ArenaSceneBuilder::Build(*loaded);
        game::CombatQueries::ConfigureLayers();

        // The team yards at either end of the quarry floor, 8 a side, facing each other.
        const std::vector<std::string> loadout = {"melee_combat_knife", "pistol_viper_p9", "ar_scout_carbine",
                                                  "sr_longshot", "rl_bazooka"};
        for (int i = 0; i < kCharacters; ++i) {
            const bool blue = i % 2 == 0;
            const float across = 5.0f + 4.5f * static_cast<float>(i / 2);
            const glm::vec3 at(blue ? across : 48.0f - across, 3.2f, blue ? 6.0f : 42.0f);
            const glm::quat facing = glm::angleAxis(glm::radians(blue ? 0.0f : 180.0f), glm::vec3(0, 1, 0));
            auto root = game::CharacterFactory::CreateNetworked(at, facing);
            auto* character = root->GetComponent<game::PlayerCharacterEntity>();
            character->RotationInput().y = blue ? 0.0f : 180.0f;
            // Rifles, two sniper rifles and two rocket launchers.
            const int slot = i == 3 || i == 10 ? 3 : i == 6 || i == 13 ? 4 : 2;
            character->ApplyEquipment(loadout, {}, slot);
            Fighter f;
            f.character = character->GetHandleAs<game::PlayerCharacterEntity>();
            if (const game::WeaponData* weapon = character->GetSelectedWeaponData())
                f.interval = static_cast<double>(weapon->fireRate);
            f.nextShot = kSettleSeconds + 0.013 * i;
            fighters_.push_back(f);
        }
        auto driver = engine::CreateGameObject("RoomDriver");
        room_ = &driver->AddComponent<RoomDriver>();
        room_->clock = &clock_;
        room_->fighters = &fighters_;
        ready_ = true;
    }

    void Kill(Fighter& f) {
        game::PlayerCharacterEntity* c = f.character.Get();
        c->isDead = true;
        c->SetCollidersActive(false); // the rag-doll takes over, as the death call does
        std::uniform_real_distribution<float> push(-3.0f, 3.0f);
        c->SetRigidbodyForce(glm::vec3(push(random_), 1.0f, push(random_)));
        f.diedAt = engine::Time::Get().CurrentTime();
    }

    void Revive(Fighter& f) {
        game::PlayerCharacterEntity* c = f.character.Get();
        c->isDead = false;
        c->SetCollidersActive(true);
        f.diedAt = -1.0;
    }

    std::size_t CountInFlight() const {
        std::size_t n = 0;
        for (const game::ProjectileEntity* p : engine::FindObjectsOfType<game::ProjectileEntity>())
            n += p->IsFlying() ? 1 : 0;
        return n;
    }

    Dead dead_;
    StepClock clock_;
    engine::Engine engine_;
    engine::RenderSubsystem render_{engine_, std::make_unique<engine::NullRenderer>(glm::ivec2(1280, 720))};
    engine::AudioSubsystem audio_{engine_, engine::AudioOutput::Null}; // as the headless game runs
    FixedUpdatesEnd updatesEnd_{engine_, clock_};
    engine::PhysicsSystem physics_{engine_};
    FixedStepEnd end_;
    engine::HeadlessDriver driver_{engine_, kStepSeconds};
    std::vector<Fighter> fighters_;
    RoomDriver* room_ = nullptr;
    std::mt19937 random_{11};
    bool ready_ = false;
    std::string error_;
    Clock::duration frame_{};
    int frames_ = 0;
    double inFlightSum_ = 0.0;
    std::uint64_t deadSeen_ = 0;
    std::uint64_t asleepSeen_ = 0;
};

void BM_CombatRoomStep(benchmark::State& state) {
    const auto dead = static_cast<CombatRoom::Dead>(state.range(0));
    CombatRoom room(dead);
    if (!room.Ready()) {
        state.SkipWithError(("the arena did not load: " + room.Error()).c_str());
        return;
    }
    room.Prepare();
    const std::uint64_t shotsBefore = room.ShotsFired();
    double updates = 0.0, physics = 0.0, moves = 0.0, shots = 0.0;
    std::array<std::uint64_t, 4> allocs{};
    int steps = 0;
    for (auto _ : state) {
        const StepClock c = room.Step();
        const double total = Micros(c.updates + c.physics + c.moves + c.shots);
        state.SetIterationTime(total / 1e6);
        updates += Micros(c.updates);
        physics += Micros(c.physics);
        moves += Micros(c.moves);
        shots += Micros(c.shots);
        steps += c.fixedSteps;
        allocs[0] += c.updatesAllocs;
        allocs[1] += c.physicsAllocs;
        allocs[2] += c.movesAllocs;
        allocs[3] += c.shotsAllocs;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["updates_us"] = updates / n;
    state.counters["physics_us"] = physics / n;
    state.counters["moves_us"] = moves / n;
    state.counters["shots_us"] = shots / n;
    state.counters["frame_us"] = room.MeanFrameMicros();
    state.counters["in_flight"] = room.MeanInFlight();
    state.counters["shots_ps"] = static_cast<double>(room.ShotsFired() - shotsBefore) / (n * kStepSeconds);
    state.counters["steps_per_frame"] = steps / n;
    state.counters["updates_allocs"] = static_cast<double>(allocs[0]) / n;
    state.counters["physics_allocs"] = static_cast<double>(allocs[1]) / n;
    state.counters["moves_allocs"] = static_cast<double>(allocs[2]) / n;
    state.counters["shots_allocs"] = static_cast<double>(allocs[3]) / n;
    if (dead != CombatRoom::Dead::None)
        state.counters["asleep"] = room.AsleepShare();
}
BENCHMARK(BM_CombatRoomStep)
    ->ArgName("dead")
    ->Arg(static_cast<int>(CombatRoom::Dead::None))
    ->Arg(static_cast<int>(CombatRoom::Dead::Asleep))
    ->Arg(static_cast<int>(CombatRoom::Dead::Fresh))
    ->UseManualTime()
    ->Iterations(1500)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
