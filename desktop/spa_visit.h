#pragma once

#include <string>
#include <vector>

#include "desktop/demo_visit.h"

namespace desktop {

// The whole spa treatment played as a child plays it, from the hub and back to it through the
// settings panel that folds out at the end: every tool taken from the panel and rubbed over the face,
// with screenshots after steps 1, 2, 7, 11 and 15 and one mid-wash with the shower in hand.
std::vector<VisitStop> spaTreatmentStops();

// The script lines of one step (1 to 15) as the visit plays it from the spa's panel: the tool taken,
// rubbed over the face, the finger lifted and the reward waited out.
std::string spaStepScript(int step);

}  // namespace desktop
