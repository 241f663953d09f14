// Cost of one physics step of a real battle (the shipped units with their spinners, state machines and
// projectiles, the game's physics stepper and Box2D) beside a naive Box2D world holding only the same
// circle bodies, one sensor circle per weapon spinner and the arena walls, stepped the same way. The
// game's battle allocates nothing per step once its pools are warm; "allocs/step" counts every
// operator new during the measured steps.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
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
#include "economy/game_resources.h"
#include "engine/engine.h"
#include "engine/physics/collider_2d.h"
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
#include "units/weapon_spinner.h"

namespace {

std::atomic<long long> g_allocations{0};

// Out of line, so the compiler does not pair a free with a new expression it has inlined.
[[gnu::noinline]] void FreeBlock(void* p) noexcept {
    std::free(p);
}

}  // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    FreeBlock(p);
}
void operator delete[](void* p) noexcept {
    FreeBlock(p);
}
void operator delete(void* p, std::size_t) noexcept {
    FreeBlock(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    FreeBlock(p);
}

namespace {

constexpr float STEP = engine::Time::FIXED_DELTA_TIME;
// Home kinds (warrior, archer, blade, wizard) and enemy kinds (grunt, brute, slinger, gunner, hexer,
// stinger): melee and every common projectile kind.
constexpr int HOME_KINDS[] = {0, 1, 2, 3};
constexpr int AWAY_KINDS[] = {6, 7, 9, 11, 12, 15};
// Nobody dies while measuring: a battle that ends would measure an emptying field.
constexpr double UNKILLABLE = 1.0e300;

// What the raw world copies from the battle: one circle per unit and one sensor per spinner.
struct UnitShape {
    b2Vec2 at;
    b2Vec2 velocity;
    float radius;
    bool isHome;
    std::vector<std::pair<b2Vec2, float>> sensors;  // local offset, radius
};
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

// A battle of `count` units, half on each side, in the gameplay scene with the shipped content.
class Battle {
public:
    explicit Battle(int count) {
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
        const game::CameraController& camera = *game.CameraController;
        arena = {{camera.BottomLeftWorldPosition.x, camera.BottomLeftWorldPosition.y},
                 {camera.TopRightWorldPosition.x, camera.TopRightWorldPosition.y}};
        game::Level* level = game.LevelController->Level();
        const int half = count / 2;
        for (int i = 0; i < half; ++i) {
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
        for (int i = 0; i < count - half; ++i)
            game.SpawnController->SpawnCharacter(true, HOME_KINDS[i % std::size(HOME_KINDS)], 1);
        for (game::Character* unit : Units()) unit->MaxHealth = unit->Health = UNKILLABLE;
    }
    ~Battle() {
        engine.reset();
        game::GameContent::Reset();
        game::CharacterFactory::ResetStatics();
        game::ProjectileTemplates::ResetStatics();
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

    std::vector<UnitShape> Shapes() const {
        std::vector<UnitShape> shapes;
        for (game::Character* unit : Units()) {
            UnitShape shape;
            const engine::Vec2 at = unit->Object().Position();
            shape.at = {at.x, at.y};
            const auto* body = unit->Object().GetComponent<engine::Rigidbody2D>();
            const engine::Vec2 v = body ? body->Velocity() : engine::Vec2{};
            shape.velocity = {v.x, v.y};
            shape.isHome = unit->IsHome;
            const auto* circle = dynamic_cast<const engine::CircleCollider2D*>(unit->CollisionShape);
            shape.radius = circle ? circle->Radius * unit->Object().LossyScale().x : 0.25f;
            for (const game::WeaponSpinner* spinner :
                 unit->Object().GetComponentsInChildren<game::WeaponSpinner>()) {
                for (const auto* sensor :
                     spinner->Object().GetComponentsInChildren<engine::CircleCollider2D>()) {
                    const engine::Vec2 local =
                        unit->Object().InverseTransformPoint(sensor->Object().Position());
                    shape.sensors.push_back({{local.x, local.y}, sensor->Radius});
                }
            }
            shapes.push_back(std::move(shape));
        }
        return shapes;
    }

    std::unique_ptr<engine::Engine> engine;
    Arena arena{};
};

// The same bodies in a bare Box2D world: no game code at all. Its one concession to the game is Box2D's
// own collision filter for the two sides, which pass through their own side as the game's layers let
// them: without it the overlapping spawn rows of one side would be a different, far denser simulation.
constexpr std::uint16_t WALL_BITS = 0x1;
constexpr std::uint16_t HOME_BITS = 0x2;
constexpr std::uint16_t AWAY_BITS = 0x4;

class RawWorld {
public:
    RawWorld(const std::vector<UnitShape>& units, Arena arena) : world(b2Vec2(0.0f, 0.0f)) {
        const float w = arena.high.x - arena.low.x;
        const float h = arena.high.y - arena.low.y;
        const b2Vec2 centre{(arena.low.x + arena.high.x) * 0.5f, (arena.low.y + arena.high.y) * 0.5f};
        const b2Vec2 walls[4][2] = {{{centre.x, arena.high.y + 1.0f}, {w * 0.5f + 2.0f, 1.0f}},
                                    {{centre.x, arena.low.y - 1.0f}, {w * 0.5f + 2.0f, 1.0f}},
                                    {{arena.low.x - 1.0f, centre.y}, {1.0f, h * 0.5f + 2.0f}},
                                    {{arena.high.x + 1.0f, centre.y}, {1.0f, h * 0.5f + 2.0f}}};
        for (const auto& wall : walls) {
            b2BodyDef def;
            def.position = wall[0];
            b2PolygonShape box;
            box.SetAsBox(wall[1].x, wall[1].y);
            b2FixtureDef wallDef;
            wallDef.shape = &box;
            wallDef.filter.categoryBits = WALL_BITS;
            world.CreateBody(&def)->CreateFixture(&wallDef);
        }
        for (const UnitShape& unit : units) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position = unit.at;
            def.linearVelocity = unit.velocity;
            def.fixedRotation = true;
            b2Body* body = world.CreateBody(&def);
            b2CircleShape circle;
            circle.m_radius = unit.radius;
            b2FixtureDef fixture;
            fixture.shape = &circle;
            fixture.density = 1.0f;
            fixture.restitution = 1.0f;
            fixture.friction = 0.0f;
            fixture.filter.categoryBits = unit.isHome ? HOME_BITS : AWAY_BITS;
            fixture.filter.maskBits = WALL_BITS | (unit.isHome ? AWAY_BITS : HOME_BITS);
            body->CreateFixture(&fixture);
            for (const auto& [offset, radius] : unit.sensors) {
                b2CircleShape sensor;
                sensor.m_p = offset;
                sensor.m_radius = radius;
                b2FixtureDef sensorDef;
                sensorDef.shape = &sensor;
                sensorDef.isSensor = true;
                sensorDef.filter = fixture.filter;
                body->CreateFixture(&sensorDef);
            }
        }
    }
    void Step() {
        world.Step(STEP, engine::PhysicsWorld::VELOCITY_ITERATIONS,
                   engine::PhysicsWorld::POSITION_ITERATIONS);
    }

    b2World world;
};

std::map<int, std::unique_ptr<Battle>>& Battles() {
    static std::map<int, std::unique_ptr<Battle>> battles;
    return battles;
}

// One battle per size, shared by both benchmarks so the raw world copies exactly its bodies. The battle's
// controllers are single instances, so only one battle lives at a time.
Battle& BattleOf(int count) {
    auto& battle = Battles()[count];
    if (!battle) {
        for (auto& [size, other] : Battles())
            if (size != count) other.reset();
        battle = std::make_unique<Battle>(count);
        // Warm the pools: a few seconds of fighting fill them with every projectile and effect.
        for (int i = 0; i < 250; ++i) battle->engine->Step();
    }
    return *battle;
}

void BM_GameBattleStep(benchmark::State& state) {
    Battle& battle = BattleOf(static_cast<int>(state.range(0)));
    // Each frame of 0.02 s holds exactly one physics step of the game's stepper.
    const long long before = g_allocations.load();
    for (auto _ : state) battle.engine->Step();
    const long long allocations = g_allocations.load() - before;
    state.counters["units"] = static_cast<double>(battle.Units().size());
    state.counters["projectiles"] =
        static_cast<double>(game::GameController::Instance->SpawnController->ProjectileCount());
    state.counters["allocs/step"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_RawBox2DStep(benchmark::State& state) {
    Battle& battle = BattleOf(static_cast<int>(state.range(0)));
    RawWorld raw(battle.Shapes(), battle.arena);
    for (int i = 0; i < 50; ++i) raw.Step();
    const long long before = g_allocations.load();
    for (auto _ : state) raw.Step();
    state.counters["bodies"] = static_cast<double>(raw.world.GetBodyCount() - 4);
    state.counters["allocs/step"] =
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
            const auto slash = name.find("/units:");
            if (slash == std::string::npos) continue;
            const int units = std::stoi(name.substr(slash + 7));
            (name.starts_with("BM_GameBattleStep") ? game : raw)[units] = run.GetAdjustedRealTime();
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
    }

private:
    std::map<int, double> game;
    std::map<int, double> raw;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    Battles().clear();
    benchmark::Shutdown();
    return 0;
}
