#pragma once
// The client's registration lists, called once at start-up and by the
// client's tests.

// Classes made by name (keyed unarchiving and the like), storyboard scenes,
// and the UI kit's HUD as the presenter of the data centre's error toasts.
void registerViedoClasses();
// Every feature's result transforms. The transform table starts empty with
// every reset of the singletons, so tests call this again in their set-up.
void registerResultTransforms();
