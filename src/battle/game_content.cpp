#include "battle/game_content.h"

#include <memory>

#include "battle/level_layouts.h"
#include "economy/game_resources.h"
#include "platform/build_secrets.h"
#include "units/projectile_templates.h"
#include "units/ranged_unit_templates.h"
#include "units/unit_templates.h"

namespace game {
namespace {
std::unique_ptr<Catalogue>& Loaded() {
    static std::unique_ptr<Catalogue> catalogue;
    return catalogue;
}
}  // namespace

bool GameContent::Load(const std::filesystem::path& contentDir, std::string& error) {
    // The secrets file is read before the content (it decides how every record is hashed); a build
    // that cannot use it must not go on to wipe the players' records.
    if (!platform::BuildSecrets::MayStart(error)) return false;
    auto catalogue = std::make_unique<Catalogue>();
    if (!GameResources::LoadCatalogue(contentDir, *catalogue, error)) return false;
    if (!UnitTemplateDefs::Load(contentDir / "unit_templates.json", error)) return false;
    if (!LoadProjectileTemplates(contentDir / "projectiles.json", error)) return false;
    error = CheckMeleeTemplates(*catalogue);
    if (error.empty()) error = CheckRangedTemplates(*catalogue);
    if (!error.empty()) return false;
    if (!LevelLayouts::LoadAll(contentDir / "levels", error)) return false;
    Loaded() = std::move(catalogue);
    RegisterUnitTemplates(*Loaded());
    RegisterRangedUnitTemplates(*Loaded());
    return true;
}

const Catalogue* GameContent::LoadedCatalogue() {
    return Loaded().get();
}

void GameContent::Reset() {
    Loaded().reset();
}

}  // namespace game
