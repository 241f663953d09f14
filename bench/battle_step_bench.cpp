// Cost of one physics step of a real battle (the shipped units with their spinners, state machines and
// projectiles, the game's physics stepper and Box2D) beside a naive Box2D world in this program holding
// the same bodies as the battle's units, with their masses, materials and continuous collision, one
// sensor per weapon, and the same arena walls, stepped with the same step and iterations. At 1000 units
// the arena grows to keep the cover of 200. Then a frame of a full level at game speed 6: 20 home units
// and 40 enemies with their projectiles, the frame's physics steps and everything else the game runs,
// against a budget of 2 ms per 1/60 s frame. "allocs/step" counts every malloc of a warm battle step,
// over thousands of steps after the warm-up (BRASSMOOR_BENCH_ALLOC_TRACE=1 prints where they come from);
// "allocs/frame" those of the measured speed-6 frames.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/app_scenes.h"
#include "battle/camera_controller.h"
#include "battle/game_content.h"
#include "battle/game_controller.h"
#include "battle/gameplay_scene.h"
#include "battle/level.h"
#include "battle/level_controller.h"
#include "battle/level_layouts.h"
#include "battle/spawn_controller.h"
#include "economy/economy_controller.h"
#include "economy/game_resources.h"
#include "engine/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/random.h"
#include "engine/time.h"
#include "profile/user_controller.h"
#include "shell/controller_manager.h"
#include "shell/scene_names.h"
#include "units/character.h"
#include "units/character_factory.h"
#include "units/projectile_templates.h"
#include "units/ranged_unit_templates.h"

// Every heap block the process takes, counted at malloc itself: Box2D's block and stack allocators and
// the C library reach it without passing operator new. glibc's own entry points do the work.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);
}

namespace {

std::atomic<long long> g_allocations{0};

// Where the allocations of the counted steps come from: with BRASSMOOR_BENCH_ALLOC_TRACE set, each
// distinct call stack is kept with its count and printed at exit, for addr2line.
constexpr int TRACE_DEPTH = 20;
constexpr int TRACE_SLOTS = 1024;
struct Trace {
    void* frames[TRACE_DEPTH];
    int depth;
    long long count;
    std::size_t bytes;
};
Trace g_traces[TRACE_SLOTS];
std::atomic<bool> g_tracing{false};
thread_local bool t_inTrace = false;

void Record(std::size_t size) {
    void* frames[TRACE_DEPTH];
    const int depth = backtrace(frames, TRACE_DEPTH);
    std::uintptr_t hash = 0;
    for (int i = 0; i < depth; ++i) hash = hash * 31 + reinterpret_cast<std::uintptr_t>(frames[i]);
    for (int probe = 0; probe < TRACE_SLOTS; ++probe) {
        Trace& t = g_traces[(hash + probe) % TRACE_SLOTS];
        if (t.count == 0) {
            std::copy(frames, frames + depth, t.frames);
            t.depth = depth;
        } else if (t.depth != depth || !std::equal(frames, frames + depth, t.frames)) {
            continue;
        }
        ++t.count;
        t.bytes += size;
        return;
    }
}

void Count(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (!g_tracing.load(std::memory_order_relaxed) || t_inTrace) return;
    t_inTrace = true;
    Record(size);
    t_inTrace = false;
}

void PrintTraces() {
    for (const Trace& t : g_traces) {
        if (t.count == 0) continue;
        std::fprintf(stderr, "-- %lld allocations, %zu bytes\n", t.count, t.bytes);
        backtrace_symbols_fd(t.frames, t.depth, 2);
    }
}

}  // namespace

extern "C" void* malloc(std::size_t size) noexcept {
    Count(size);
    return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) noexcept {
    Count(count * size);
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* p, std::size_t size) noexcept {
    Count(size);
    return __libc_realloc(p, size);
}
extern "C" void* memalign(std::size_t alignment, std::size_t size) noexcept {
    Count(size);
    return __libc_memalign(alignment, size);
}
extern "C" void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    Count(size);
    return __libc_memalign(alignment, size);
}
extern "C" int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    Count(size);
    void* p = __libc_memalign(alignment, size);
    if (p == nullptr) return ENOMEM;
    *out = p;
    return 0;
}
extern "C" void free(void* p) noexcept {
    __libc_free(p);
}

namespace {

constexpr float STEP = engine::Time::FIXED_DELTA_TIME;
// Home kinds (warrior, archer, blade, wizard) and enemy kinds (grunt, brute, slinger, gunner, hexer,
// stinger): melee and every common projectile kind.
constexpr int HOME_KINDS[] = {0, 1, 2, 3};
constexpr int AWAY_KINDS[] = {6, 7, 9, 11, 12, 15};
// Nobody dies while measuring: a battle that ends would measure an emptying field.
constexpr double UNKILLABLE = 1.0e300;

struct Arena {
    b2Vec2 low, high;
};

// The shipped data: $BRASSMOOR_DATA_DIR, or the first "data" folder above the bench or the working folder.
std::filesystem::path DataDir() {
    if (const char* dir = std::getenv("BRASSMOOR_DATA_DIR")) return dir;
    std::error_code ec;
    for (std::filesystem::path start : {std::filesystem::read_symlink("/proc/self/exe", ec).parent_path(),
                                        std::filesystem::current_path(ec)}) {
        for (std::filesystem::path dir = start; !dir.empty(); dir = dir.parent_path()) {
            if (std::filesystem::exists(dir / "data" / "projectiles.json")) return dir / "data";
            if (dir == dir.parent_path()) break;
        }
    }
    return "data";
}

// The cover of the benchmark's arena at 200 units, kept at larger sizes by growing the arena.
constexpr int DENSEST = 200;

// A battle of `home` and `away` units in the gameplay scene with the shipped content, its arena grown
// `arenaScale` times each way about its centre.
class Battle {
public:
    Battle(int home, int away, float arenaScale) {
        engine = std::make_unique<engine::Engine>(engine::EngineConfig{true, STEP});
        game::CreateControllerRegistry(*engine);
        game::ControllerManager::Instance->UserController->InitUser();
        engine::Random::InitState(3);
        engine->Scenes().Register(game::GAMEPLAY_SCENE, game::BuildGameplayScene);
        std::string error;
        const std::filesystem::path data = DataDir();
        if (!game::GameContent::Load(data, error) ||
            !game::ControllerManager::Instance->GameResources->SetCatalogue(
                *game::GameContent::LoadedCatalogue(), error) ||
            !game::LoadProjectileTemplates(data / "projectiles.json", error)) {
            std::fprintf(stderr, "battle_step_bench: %s\n", error.c_str());
            std::exit(1);
        }
        game::RegisterRangedUnitTemplates(*game::GameContent::LoadedCatalogue());
        game::LevelLayouts::Register("Levels/Level1", game::LevelLayouts::MakeLayout("Level1"));
        game::GameController::GameType = game::GameType::Default;
        engine->LoadSceneImmediately(game::GAMEPLAY_SCENE);
        engine->RunFrames(2);

        game::GameController& game = *game::GameController::Instance;
        game::CameraController& camera = *game.CameraController;
        if (arenaScale != 1.0f) Grow(camera, arenaScale);
        arena = {{camera.BottomLeftWorldPosition.x, camera.BottomLeftWorldPosition.y},
                 {camera.TopRightWorldPosition.x, camera.TopRightWorldPosition.y}};
        game::Level* level = game.LevelController->Level();
        // Rows of 25 from 0.55 of the way up; more than 20 rows wrap over the first ones.
        for (int i = 0; i < away; ++i) {
            const int kind = AWAY_KINDS[i % std::size(AWAY_KINDS)];
            const engine::Prefab* prefab = game::CharacterFactory::Find(kind);
            if (prefab == nullptr || level == nullptr) continue;
            engine::GameObject* object = engine->Instantiate(*prefab, &level->Object());
            const float u = 0.06f + 0.88f * static_cast<float>(i % 25) / 24.0f;
            const float v = 0.55f + 0.4f * static_cast<float>(i / 25 % 20) / 20.0f;
            object->SetPosition({arena.low.x + (arena.high.x - arena.low.x) * u,
                                 arena.low.y + (arena.high.y - arena.low.y) * v});
            auto* enemy = object->GetComponent<game::Character>();
            enemy->UnitData = game::ControllerManager::Instance->GameResources->GetUnitData(kind);
            enemy->InitializeCharacter(false, false);
            level->Characters.emplace_back(enemy);
        }
        for (int i = 0; i < home; ++i)
            game.SpawnController->SpawnCharacter(true, HOME_KINDS[i % std::size(HOME_KINDS)], 1);
        MakeUnkillable();
    }
    ~Battle() {
        engine.reset();
        game::GameContent::Reset();
        game::CharacterFactory::ResetStatics();
        game::ProjectileTemplates::ResetStatics();
    }

    // A change of game speed gives home units their kind's health again: call it after one.
    void MakeUnkillable() {
        for (game::Character* unit : Units()) unit->MaxHealth = unit->Health = UNKILLABLE;
    }

    std::vector<game::Character*> Units() const {
        std::vector<game::Character*> units;
        game::GameController& game = *game::GameController::Instance;
        for (const auto& unit : game.SpawnController->HomeCharacters)
            if (unit) units.push_back(unit.Get());
        if (game::Level* level = game.LevelController->Level())
            for (const auto& unit : level->Characters)
                if (unit) units.push_back(unit.Get());
        return units;
    }

    // The area, its walls and the points that depend on them, scaled about the centre, as the camera
    // would lay out a larger area.
    static void Grow(game::CameraController& camera, float scale) {
        const engine::Vec2 low = camera.BottomLeftWorldPosition;
        const engine::Vec2 high = camera.TopRightWorldPosition;
        const engine::Vec2 centre = (low + high) * 0.5f;
        const engine::Vec2 half = (high - low) * (0.5f * scale);
        camera.BottomLeftWorldPosition = {centre.x - half.x, centre.y - half.y};
        camera.BottomRightWorldPosition = {centre.x + half.x, centre.y - half.y};
        camera.TopLeftWorldPosition = {centre.x - half.x, centre.y + half.y};
        camera.TopRightWorldPosition = {centre.x + half.x, centre.y + half.y};
        const float t = camera.ColliderThickness;
        const struct {
            engine::GameObject* wall;
            engine::Vec2 at, size;
        } walls[] = {
            {camera.TopColliderTransform.Get(), {centre.x, centre.y + half.y + t / 2}, {2 * half.x, t}},
            {camera.BottomColliderTransform.Get(), {centre.x, centre.y - half.y - t / 2}, {2 * half.x, t}},
            {camera.RightColliderTransform.Get(), {centre.x + half.x + t / 2, centre.y}, {t, 2 * half.y}},
            {camera.LeftColliderTransform.Get(), {centre.x - half.x - t / 2, centre.y}, {t, 2 * half.y}},
        };
        for (const auto& w : walls) {
            if (!w.wall) continue;
            w.wall->SetPosition(w.at);
            if (auto* box = w.wall->GetComponent<engine::BoxCollider2D>()) box->Size = w.size;
        }
    }

    std::unique_ptr<engine::Engine> engine;
    Arena arena{};
    // Over COUNTED_STEPS steps after the warm-up.
    double allocationsPerWarmStep = 0.0;
};

// The battle's units and walls copied into a bare Box2D world: no game code at all. Each body keeps its
// type, pose, velocity, mass, damping and continuous collision; each shape its geometry and material;
// each weapon, axe or aura stays a sensor. Projectiles are the game's own work and are left out. Box2D's
// own collision filter stands in for the layer matrix: solid shapes bounce where the layers collide, and
// a sensor meets what its layer does not ignore. Triggers are copied from the units' shapes, whether or
// not the game's world holds them in Box2D.
class RawWorld {
public:
    explicit RawWorld(engine::PhysicsWorld& game) : world(b2Vec2(0.0f, 0.0f)) {
        for (b2Body* from = game.Native().GetBodyList(); from; from = from->GetNext()) {
            std::vector<b2Fixture*> kept;
            for (b2Fixture* f = from->GetFixtureList(); f; f = f->GetNext()) {
                if (!f->IsSensor() && !IsProjectile(LayerOf(*f))) kept.push_back(f);
            }
            const auto* rb = reinterpret_cast<const engine::Rigidbody2D*>(from->GetUserData().pointer);
            if (kept.empty() && rb == nullptr) continue;
            b2BodyDef def;
            def.type = from->GetType();
            def.position = from->GetPosition();
            def.angle = from->GetAngle();
            def.linearVelocity = from->GetLinearVelocity();
            def.angularVelocity = from->GetAngularVelocity();
            def.linearDamping = from->GetLinearDamping();
            def.angularDamping = from->GetAngularDamping();
            def.fixedRotation = from->IsFixedRotation();
            def.bullet = from->IsBullet();
            def.allowSleep = false;
            b2Body* body = world.CreateBody(&def);
            for (b2Fixture* f : kept) {
                const int layer = LayerOf(*f);
                b2FixtureDef fixture;
                fixture.shape = f->GetShape();
                fixture.density = f->GetDensity();
                fixture.friction = f->GetFriction();
                fixture.restitution = f->GetRestitution();
                fixture.restitutionThreshold = f->GetRestitutionThreshold();
                fixture.filter = FilterOf(layer, false);
                body->CreateFixture(&fixture);
            }
            if (rb != nullptr) AddSensors(*rb, from->GetTransform(), *body);
            if (body->GetFixtureList() == nullptr) {
                world.DestroyBody(body);
                continue;
            }
            if (def.type == b2_dynamicBody) {
                b2MassData mass;
                from->GetMassData(&mass);
                body->SetMassData(&mass);
            }
            if (def.type != b2_staticBody) ++bodies;
        }
        world.SetAllowSleeping(false);
    }
    void Step() {
        world.Step(STEP, engine::PhysicsWorld::VELOCITY_ITERATIONS,
                   engine::PhysicsWorld::POSITION_ITERATIONS);
    }

    b2World world;
    int bodies = 0;
    int sensors = 0;

private:
    static bool IsProjectile(int layer) {
        return layer == engine::PhysicsLayer::HOME_PROJECTILES ||
               layer == engine::PhysicsLayer::AWAY_PROJECTILES;
    }
    // The battle's layers all fit Box2D's 16 filter bits.
    static b2Filter FilterOf(int layer, bool sensor) {
        b2Filter filter;
        filter.categoryBits = static_cast<std::uint16_t>(1u << layer);
        filter.maskBits = static_cast<std::uint16_t>(
            (sensor ? engine::LayerMask::ReportingWith(layer) : engine::LayerMask::CollidingWith(layer))
                .Bits);
        return filter;
    }
    // The body's triggers, placed in its frame as the game places them.
    void AddSensors(const engine::Rigidbody2D& rb, const b2Transform& frame, b2Body& body) {
        for (const engine::Collider2D* c : rb.Object().GetComponentsInChildren<engine::Collider2D>()) {
            if (!c->IsTrigger || !c->IsSimulated() || c->AttachedRigidbody() != &rb) continue;
            const int layer = c->Object().Layer();
            if (IsProjectile(layer)) continue;
            const engine::GameObject& o = c->Object();
            const engine::Vec2 scale = o.LossyScale();
            const engine::Vec2 centre =
                o.Position() +
                engine::Vec2{c->Offset.x * scale.x, c->Offset.y * scale.y}.Rotated(o.Rotation());
            const b2Vec2 local = b2MulT(frame, b2Vec2(centre.x, centre.y));
            b2CircleShape circle;
            b2PolygonShape box;
            b2FixtureDef def;
            if (c->Shape() == engine::ColliderShape::Circle) {
                circle.m_p = local;
                circle.m_radius = static_cast<const engine::CircleCollider2D*>(c)->Radius *
                                  std::max(std::fabs(scale.x), std::fabs(scale.y));
                def.shape = &circle;
            } else {
                const engine::Vec2 size = static_cast<const engine::BoxCollider2D*>(c)->Size;
                box.SetAsBox(std::fabs(size.x * scale.x) / 2, std::fabs(size.y * scale.y) / 2, local,
                             o.Rotation() * 0.017453292519943295f - frame.q.GetAngle());
                def.shape = &box;
            }
            def.isSensor = true;
            def.density = 0.0f;
            def.filter = FilterOf(layer, true);
            body.CreateFixture(&def);
            ++sensors;
        }
    }
    static int LayerOf(b2Fixture& f) {
        const auto* collider = reinterpret_cast<const engine::Collider2D*>(f.GetUserData().pointer);
        return collider ? collider->Object().Layer() : engine::PhysicsLayer::DEFAULT;
    }
};

// Steps the battle `steps` times and returns the allocations per step, tracing them when asked to.
double AllocationsPerStep(Battle& battle, int steps) {
    static const bool trace = std::getenv("BRASSMOOR_BENCH_ALLOC_TRACE") != nullptr;
    if (trace) {
        void* frame[1];
        backtrace(frame, 1);  // loads the unwinder now, not inside a counted step
    }
    g_tracing = trace;
    const long long before = g_allocations.load();
    for (int i = 0; i < steps; ++i) battle.engine->Step();
    const long long allocations = g_allocations.load() - before;
    g_tracing = false;
    return static_cast<double>(allocations) / static_cast<double>(steps);
}

std::map<int, std::unique_ptr<Battle>>& Battles() {
    static std::map<int, std::unique_ptr<Battle>> battles;
    return battles;
}

// A minute of fighting: the pools have grown to the most shots and lingering effects the battle holds at
// once (a rare explosion effect reaches a new peak as late as 50 s in at 200 units).
constexpr int WARM_UP_STEPS = 3000;
// The steps whose allocations are counted: a store that grows now and then shows only over thousands.
constexpr int COUNTED_STEPS = 3000;

// One battle per size, shared by both benchmarks so the raw world copies exactly its bodies. The battle's
// controllers are single instances, so only one battle lives at a time.
Battle& BattleOf(int count) {
    auto& battle = Battles()[count];
    if (!battle) {
        for (auto& [size, other] : Battles())
            if (size != count) other.reset();
        const float grow = count > DENSEST ? std::sqrt(static_cast<float>(count) / DENSEST) : 1.0f;
        battle = std::make_unique<Battle>(count - count / 2, count / 2, grow);
        for (int i = 0; i < WARM_UP_STEPS; ++i) battle->engine->Step();
        battle->allocationsPerWarmStep = AllocationsPerStep(*battle, COUNTED_STEPS);
    }
    return *battle;
}

void BM_GameBattleStep(benchmark::State& state) {
    Battle& battle = BattleOf(static_cast<int>(state.range(0)));
    // Each frame of 0.02 s holds exactly one physics step of the game's stepper.
    for (auto _ : state) battle.engine->Step();
    state.counters["units"] = static_cast<double>(battle.Units().size());
    state.counters["projectiles"] =
        static_cast<double>(game::GameController::Instance->SpawnController->ProjectileCount());
    state.counters["allocs/step"] = battle.allocationsPerWarmStep;
}

void BM_RawBox2DStep(benchmark::State& state) {
    Battle& battle = BattleOf(static_cast<int>(state.range(0)));
    RawWorld raw(engine::PhysicsWorld::Of(*battle.engine));
    for (int i = 0; i < 50; ++i) raw.Step();
    const long long before = g_allocations.load();
    for (auto _ : state) raw.Step();
    state.counters["bodies"] = static_cast<double>(raw.bodies);
    state.counters["sensors"] = static_cast<double>(raw.sensors);
    state.counters["allocs/step"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}

// A full level at game speed 6: each 1/60 s frame runs five physics steps and all the game's updates.
void BM_Speed6Frame(benchmark::State& state) {
    Battles().clear();
    Battle battle(20, 40, 1.0f);
    game::GameController::Instance->EconomyController->SetGameSpeed(6.0f);
    battle.MakeUnkillable();
    // Long enough at this speed for the shots in flight to reach their steady number.
    for (int i = 0; i < 250; ++i) battle.engine->Step();
    const long long before = g_allocations.load();
    for (auto _ : state) battle.engine->Step();
    state.counters["units"] = static_cast<double>(battle.Units().size());
    state.counters["projectiles"] =
        static_cast<double>(game::GameController::Instance->SpawnController->ProjectileCount());
    state.counters["allocs/frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}

// Each size's two runs follow each other, so one battle serves both.
const bool REGISTERED = [] {
    for (const int units : {50, 200, 1000}) {
        benchmark::RegisterBenchmark("BM_GameBattleStep", BM_GameBattleStep)
            ->ArgName("units")
            ->Arg(units)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_RawBox2DStep", BM_RawBox2DStep)
            ->ArgName("units")
            ->Arg(units)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("BM_Speed6Frame", BM_Speed6Frame)->Unit(benchmark::kMicrosecond);
    return true;
}();

// Prints the runs as usual and then, per size, how many raw steps one battle step costs.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            const std::string name = run.benchmark_name();
            if (name.starts_with("BM_Speed6Frame")) speed6 = run.GetAdjustedRealTime();
            const auto slash = name.find("/units:");
            if (slash == std::string::npos) continue;
            const int units = std::stoi(name.substr(slash + 7));
            const bool ours = name.starts_with("BM_GameBattleStep");
            (ours ? game : raw)[units] = run.GetAdjustedRealTime();
            if (const auto count = run.counters.find("allocs/step"); ours && count != run.counters.end())
                allocations[units] = count->second;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nbattle step / raw Box2D step:\n");
        for (const auto& [units, time] : game) {
            const auto it = raw.find(units);
            if (it != raw.end() && it->second > 0.0)
                std::printf("  %5d units: %.2fx (%.1f us vs %.1f us)\n", units, time / it->second, time,
                            it->second);
        }
        if (!allocations.empty())
            std::printf("\nallocations per warm battle step (over %d steps):\n", COUNTED_STEPS);
        for (const auto& [units, count] : allocations) std::printf("  %5d units: %.4f\n", units, count);
        if (speed6 > 0.0)
            std::printf("\nfull level at speed 6: %.2f ms per 1/60 s frame (budget 2 ms)\n", speed6 / 1000.0);
    }

private:
    std::map<int, double> game;
    std::map<int, double> raw;
    std::map<int, double> allocations;
    double speed6 = 0.0;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    Battles().clear();
    benchmark::Shutdown();
    if (std::getenv("BRASSMOOR_BENCH_ALLOC_TRACE")) PrintTraces();
    return 0;
}
