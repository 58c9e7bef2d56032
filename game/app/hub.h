#pragma once

// The ways back to the hub for the activities, which leave it and come back without naming its screen.
// Replaces the running scene with a fresh hub at once.
void goToHub();
// Replaces the running scene with a fresh hub behind a backward page turn of the given seconds.
void turnBackToHub(float seconds);
