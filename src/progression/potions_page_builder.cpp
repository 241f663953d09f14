#include "progression/potions_page_builder.h"

#include "progression/potions_page_ui.h"

namespace game {

PotionsPageUI* BuildPotionsPage(engine::GameObject& page) { return page.AddComponent<PotionsPageUI>(); }

}  // namespace game
