#pragma once

// The way back to the hub for the activities, which leave it and come back without naming its screen.
// Replaces the running scene with a fresh hub at once.
void goToHub();
