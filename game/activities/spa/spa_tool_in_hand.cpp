// The tool in hand, moved by the finger and put back by a finished step or the lift: its marker and
// its spray or steam go with it.
#include "engine/fx/particle_system.h"
#include "game/activities/spa/spa_screen_playarea.h"

using spa::Family;
using spa::step;

// The tool under the finger; its marker and its spray or steam at the family's offsets.
void spa_screen_playarea::followTool(int s, eng::Vec2 f) {
    const spa::Step& tool = step(s);
    use_tool[s]->setPosition(f);
    if (tool.marker) marker[s]->setPosition(f + tool.moveMarker);
    if (eng::ParticleSystem* follower = sprayOf(s)) follower->setPosition(f + tool.moveSpray);
}

eng::ParticleSystem* spa_screen_playarea::sprayOf(int s) const {
    if (step(s).family == Family::Steamer) return steam;
    return step(s).spray ? spray[s] : nullptr;
}

// The tool in hand with its marker and spray or steam goes to its park below the screen. A marker
// with no park of its own goes where the tool went, dropped by the given points.
void spa_screen_playarea::parkTool(int s, float markerDrop) {
    const spa::Step& tool = step(s);
    use_tool[s]->setPosition(spot(tool.park));
    if (tool.marker)
        marker[s]->setPosition(tool.markerPark ? spot(*tool.markerPark)
                                               : use_tool[s]->position() - eng::Vec2{0, markerDrop});
    if (eng::ParticleSystem* follower = sprayOf(s); follower && tool.sprayPark)
        follower->setPosition(spot(*tool.sprayPark));
}
