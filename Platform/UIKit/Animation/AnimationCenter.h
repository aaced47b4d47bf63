#pragma once
// Every layer's running animations, seen together: tests jump all of them
// to their ends, and a screen knows whether anything still moves (so that
// it keeps redrawing).
class LayerAnimations;

class AnimationCenter {
public:
    // Ends every animation that has an end, as if its time had come, in
    // the order they would end; animations that completions start are
    // finished too. Endless animations (and any lasting longer than about
    // eleven days) keep running. Notices of animations
    // interrupted on the way come on the main queue as usual.
    static void finishAll();
    static bool hasRunningAnimations();

    // LayerAnimations registers itself for its lifetime.
    static void track(LayerAnimations* animations);
    static void untrack(LayerAnimations* animations);
};
