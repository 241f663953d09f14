#include "progression/potions_page_ui.h"

namespace game {

void PotionsPageUI::Init(EconomyController* /*economy*/) {}

}  // namespace game
