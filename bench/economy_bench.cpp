// Cost of the economy's formulas. Upgrade buttons ask for their price and value every frame and every
// enemy takes its strength when it is spawned, so one formula should stay around a microsecond; folding
// the permanent progress happens once per scene and may take longer.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "economy/catalogue_types.h"
#include "economy/config_controller.h"
#include "economy/economy_controller.h"
#include "economy/game_resources.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "profile/user_controller.h"
#include "shell/controller_manager.h"

namespace {

using game::UpgradeType;

// Sets two fields and leaves the rest of the curve at its defaults, so the catalogue entries below
// differ only in base and growth.
game::PolynomialData Curve(float base, float growthRate) {
    game::PolynomialData curve;
    curve.Base = base;
    curve.GrowthRate = growthRate;
    return curve;
}

// Five player kinds, every card, potion and workshop upgrade, and a player who owns all of them.
class EconomyBench {
public:
    EconomyBench() {
        // Comes before the engine exists, so debug text is off during set-up as well as during the
        // timed calls.
        engine::Log::SetDebugEnabled(false);
        engine = std::make_unique<engine::Engine>();
        engine::GameObject* root = engine->CreateObject("ControllerManager");
        // The registry's pointers are filled in by hand here. The code below reaches the user and
        // the resources through them, so they must be set first.
        auto* registry = root->AddComponent<game::ControllerManager>();
        registry->UserController =
            engine->CreateObject("UserController", root)->AddComponent<game::UserController>();
        registry->ConfigController =
            engine->CreateObject("ConfigController", root)->AddComponent<game::ConfigController>();
        registry->GameResources =
            engine->CreateObject("GameResources", root)->AddComponent<game::GameResources>();

        game::Catalogue catalogue;
        // Every id below TOTAL_UNIT gets an entry, because BM_UpgradeButtons asks for each of
        // them. The base values grow with the id: unit 3 has power 5 and health 13.
        for (int id = 0; id < game::TOTAL_UNIT; ++id) {
            game::UnitData unit;
            unit.UnitId = id;
            unit.BasePower = 2.0f + static_cast<float>(id);
            unit.BaseHealth = 10.0f + static_cast<float>(id);
            unit.BaseAttackSpeed = 1.0f;
            catalogue.UnitDatas.push_back(unit);
        }
        // The braces are positional, so a member added to or moved in the element type must be
        // matched here and in the potion entries.
        for (int card = 0; card < static_cast<int>(game::CardEnum::MaxCardCount); ++card)
            catalogue.CardDatas.push_back({static_cast<game::CardEnum>(card), "", "", {}, Curve(1.0f, 0.1f)});
        for (int potion = 0; potion < game::POTION_UPGRADE_COUNT; ++potion)
            catalogue.PotionUnitUpgradeDatas.push_back(
                {static_cast<game::PotionUpgrade>(potion), "", "", Curve(1.0f, 0.2f)});
        game::UserController& user = *registry->UserController;
        // The record is initialised before the setters further down write levels and cards into
        // it.
        user.InitUser();
        game::StringIntDictionary workshop;
        for (int upgrade = 0; upgrade < game::WORKSHOP_UPGRADE_COUNT; ++upgrade) {
            game::WorkshopUpgradeData data;
            data.WorkshopUpgrade = static_cast<game::WorkshopUpgrade>(upgrade);
            data.ValuePolynomialData = Curve(1.0f, 0.05f);
            catalogue.WorkshopUpgradeDatas.push_back(data);
            // Levels are keyed by the upgrade's text, not its number. Filling them in the same
            // loop as the catalogue keeps both sides covering the same upgrades.
            workshop[game::ToString(data.WorkshopUpgrade)] = 12;
        }
        std::string error;
        // The catalogue is handed over before the player's levels are set and before the economy
        // controller is created.
        registry->GameResources->SetCatalogue(catalogue, error);

        game::StringIntDictionary potions;
        for (int potion = 0; potion < game::POTION_UPGRADE_COUNT; ++potion)
            potions[game::ToString(static_cast<game::PotionUpgrade>(potion))] = 7;
        user.SetWorkshopUpgradeDataLevels(workshop);
        user.SetPotionUpgradeLevelsDictionary(potions);
        // Each selected card also has a count in the next call, under the same spelling. A name
        // changed in one list must change in the other.
        user.SetSelectedCards({"Power", "Health", "Cash", "Crowns", "MaxUnit"});
        user.SetCardCounts({{"Power", 80}, {"Health", 20}, {"Cash", 9}, {"Crowns", 3}, {"MaxUnit", 1}});

        // Created last, once the catalogue and the player's progress are in place.
        economy = engine->CreateObject("EconomyController")->AddComponent<game::EconomyController>();
        // Levels are computed instead of stored, so units and types differ without a saved army:
        // unit 3 with a type whose value is 2 gives level 32.
        economy->Sources.GetUpgradeLevel = [](int unitId, UpgradeType type) {
            return 10 * unitId + static_cast<int>(type);
        };
        economy->Sources.GetUnitOrder = [](int unitId) { return unitId; };
    }

    // Owns the objects created above. The economy pointer refers to one of their components and
    // must not be used after the engine is gone.
    std::unique_ptr<engine::Engine> engine;
    game::EconomyController* economy = nullptr;
};

// BM_UpgradeButtons counts its items with a literal 4, which must match the length of this array.
constexpr UpgradeType TYPES[] = {UpgradeType::Unit, UpgradeType::Power, UpgradeType::Health,
                                 UpgradeType::AttackSpeed};

// One army page: the price and value of every upgrade button.
void BM_UpgradeButtons(benchmark::State& state) {
    // Built outside the timed loop, so filling the catalogue and the player's record is not
    // measured.
    EconomyBench bench;
    for (auto _ : state) {
        for (int id = 0; id < game::TOTAL_UNIT; ++id) {
            for (UpgradeType type : TYPES) {
                benchmark::DoNotOptimize(bench.economy->GetUpgradeCost(id, type));
                benchmark::DoNotOptimize(bench.economy->GetUpgradeValue(id, type));
            }
        }
    }
    // Four types times two calls, cost and value, for each unit. The reported rate is therefore
    // per formula, not per page.
    state.SetItemsProcessed(state.iterations() * game::TOTAL_UNIT * 4 * 2);
}
BENCHMARK(BM_UpgradeButtons);

void BM_EnemyStrength(benchmark::State& state) {
    EconomyBench bench;
    for (auto _ : state) {
        // The arguments stay the same in every pass, so repeated passes measure the same two
        // formulas, and two items are counted for each pass.
        benchmark::DoNotOptimize(bench.economy->GetMobUnitValue(2, UpgradeType::Health));
        benchmark::DoNotOptimize(bench.economy->GetMobUnitValue(2, UpgradeType::Power));
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_EnemyStrength);

void BM_UpdateMultipliers(benchmark::State& state) {
    EconomyBench bench;
    for (auto _ : state) {
        // The progress does not change between passes, so each call folds the same data. No item
        // count is set, so the time shown is for one whole call.
        bench.economy->UpdateMultipliers();
        benchmark::DoNotOptimize(bench.economy->PowerMultiplier);
    }
}
BENCHMARK(BM_UpdateMultipliers);

}  // namespace

BENCHMARK_MAIN();
