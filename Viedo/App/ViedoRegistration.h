#pragma once
// The client's registration lists, called once at start-up and by the
// client's tests.

// Classes made by name (keyed unarchiving and the like) and storyboard
// scenes.
void registerViedoClasses();
// Every feature's result transforms. The transform table starts empty with
// every reset of the singletons, so tests call this again in their set-up.
void registerResultTransforms();
