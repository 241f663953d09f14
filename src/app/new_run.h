#pragma once

namespace game {

class UserController;

// The player starts a fresh episode run: in a run, at level 1, counted once. The caller has cleared the
// last run's level save first. A resumed run is not a new run and does not come through here.
void BeginNewEpisodeRun(UserController& user);

}  // namespace game
