/*
 * Holds a fixed set of colour looks and the arithmetic that turns one input colour into its graded
 * colour. makeAll fills the set from named recipes, each changing a few fields from their neutral
 * defaults, and LookRecipes::all hands out the finished list. LookRecipe::apply runs the steps in
 * a set order: exposure, white balance, grey or saturation, contrast, S-curve, split toning, fade.
 * Most steps clamp to 0...1, so the next one can count on that range, and reordering them would
 * change the looks.
 */
#include "LookRecipes.h"

#include <algorithm>
#include <cmath>

namespace {

// Clamping between steps loses detail on purpose of range: 0.9 at one stop up becomes 1.8 and goes
// on as 1.
double clamp01(double value) {
    return std::clamp(value, 0.0, 1.0);
}

// The weights add up to 1, so a grey keeps its own value: 0.5 in all three components gives 0.5.
double luminance(double red, double green, double blue) {
    return 0.299 * red + 0.587 * green + 0.114 * blue;
}

// A smooth S through (0, 0), (0.5, 0.5) and (1, 1), mixed in by `strength`.
double sCurve(double value, double strength) {
    // The value must already lie in 0...1, as the cubic turns back outside it. With 0.25 the cubic
    // gives 0.15625, and strength 0.6 moves the value to 0.19375: darks get darker, and brights
    // brighter by the same amount.
    double smooth = value * value * (3 - 2 * value);
    return value + (smooth - value) * strength;
}

// Fields that a look does not set keep the defaults of LookRecipe, with which apply returns a
// colour in 0...1 unchanged.
LookRecipe recipe(const char* name) {
    LookRecipe made;
    made.name = name;
    return made;
}

// The names become the file names of the baked tables, so renaming a look renames its picture too.
std::vector<LookRecipe> makeAll() {
    std::vector<LookRecipe> looks;
    auto add = [&](LookRecipe look) { looks.push_back(std::move(look)); };

    LookRecipe sunrise = recipe("Look01");  // warm morning light
    sunrise.warmth = 0.12, sunrise.exposure = 0.1, sunrise.saturation = 1.1, sunrise.highlights = {0.05, 0.02, -0.03};
    add(sunrise);
    LookRecipe dusk = recipe("Look02");  // dim, violet evening
    dusk.exposure = -0.2, dusk.warmth = -0.05, dusk.tint = 0.06, dusk.contrast = 1.05, dusk.shadows = {0.02, 0, 0.06};
    add(dusk);
    LookRecipe yogurt = recipe("Look03");  // soft and creamy
    yogurt.exposure = 0.2, yogurt.contrast = 0.88, yogurt.fade = 0.06, yogurt.saturation = 0.9, yogurt.warmth = 0.03;
    add(yogurt);
    LookRecipe hourglass = recipe("Look04");  // sand tones
    hourglass.saturation = 0.55, hourglass.warmth = 0.1, hourglass.fade = 0.05, hourglass.highlights = {0.04, 0.03, 0};
    add(hourglass);
    LookRecipe retro = recipe("Look05");  // faded print
    retro.fade = 0.12, retro.contrast = 0.9, retro.saturation = 0.75, retro.warmth = 0.06, retro.shadows = {0, 0.02, 0.04};
    add(retro);
    LookRecipe cool = recipe("Look06");  // crisp and cool
    cool.warmth = -0.14, cool.tint = -0.02, cool.contrast = 1.05, cool.exposure = 0.05;
    add(cool);
    LookRecipe mono = recipe("Look07");  // black and white
    mono.monochrome = true, mono.contrast = 1.1;
    add(mono);
    LookRecipe lively = recipe("Look08");  // bright and colourful
    lively.saturation = 1.35, lively.exposure = 0.15, lively.contrast = 1.05;
    add(lively);
    LookRecipe intense = recipe("Look09");  // deep contrast
    intense.curve = 0.6, intense.saturation = 1.25, intense.contrast = 1.1;
    add(intense);
    LookRecipe migrant = recipe("Look10");  // teal shadows, amber lights
    migrant.shadows = {-0.03, 0.03, 0.06}, migrant.highlights = {0.06, 0.03, -0.04}, migrant.curve = 0.25;
    add(migrant);
    LookRecipe airy = recipe("Look11");  // airy, pale and slightly cyan
    airy.exposure = 0.3, airy.contrast = 0.85, airy.saturation = 0.8, airy.warmth = -0.05, airy.fade = 0.04;
    add(airy);
    LookRecipe dew = recipe("Look12");  // white dew: bright and cool
    dew.exposure = 0.35, dew.saturation = 0.7, dew.warmth = -0.08, dew.contrast = 0.9;
    add(dew);
    LookRecipe elegant = recipe("Look13");  // muted with a rose cast
    elegant.saturation = 0.7, elegant.tint = 0.04, elegant.contrast = 0.95, elegant.highlights = {0.03, 0, 0.02};
    add(elegant);
    LookRecipe film = recipe("Look14");  // film stock: curve and green shadows
    film.curve = 0.4, film.fade = 0.05, film.shadows = {-0.02, 0.04, 0}, film.highlights = {0.03, 0.02, -0.02};
    add(film);
    LookRecipe dreamy = recipe("Look15");  // soft pink glow
    dreamy.exposure = 0.2, dreamy.tint = 0.05, dreamy.contrast = 0.9, dreamy.highlights = {0.05, 0.01, 0.04};
    add(dreamy);
    LookRecipe lazy = recipe("Look16");  // warm afternoon haze
    lazy.fade = 0.1, lazy.warmth = 0.09, lazy.contrast = 0.85, lazy.saturation = 0.85;
    add(lazy);
    LookRecipe rococo = recipe("Look17");  // pastel gold and pink
    rococo.saturation = 0.8, rococo.fade = 0.07, rococo.shadows = {0.04, 0, 0.03}, rococo.highlights = {0.05, 0.04, 0};
    add(rococo);
    LookRecipe years = recipe("Look18");  // old photograph
    // These weights add up to 1, so white stays white in grey. The brown cast comes later, from
    // the shadows and highlights, which apply adds after the colour is gone.
    years.monochrome = true, years.monochromeMix = {0.35, 0.5, 0.15}, years.fade = 0.08, years.shadows = {0.06, 0.03, 0},
    years.highlights = {0.08, 0.05, 0.01};
    add(years);
    return looks;
}

}  // namespace

std::array<double, 3> LookRecipe::apply(double red, double green, double blue) const {
    std::array<double, 3> c{red, green, blue};
    // Exposure counts in stops, so the gain doubles for each whole one: -0.2 gives about 0.87,
    // 0.35 about 1.27.
    double gain = std::pow(2.0, exposure);
    for (double& v : c) v = clamp01(v * gain);
    // Warmth moves red and blue apart; tint moves green against the two.
    c[0] += warmth * 0.5;
    c[2] -= warmth * 0.5;
    // Tint takes from green what it gives to red and blue together, so the sum of the three stays
    // the same until clamping: 0.06 lowers green by 0.03 and raises the others by 0.015 each.
    c[1] -= tint * 0.5;
    c[0] += tint * 0.25;
    c[2] += tint * 0.25;
    for (double& v : c) v = clamp01(v);
    // A monochrome look ignores saturation, since its three components are already equal.
    if (monochrome) {
        double grey = monochromeMix[0] * c[0] + monochromeMix[1] * c[1] + monochromeMix[2] * c[2];
        c = {grey, grey, grey};
    } else {
        double grey = luminance(c[0], c[1], c[2]);
        // Moves each component away from the colour's own grey, or towards it below 1; 0 would
        // leave plain grey.
        for (double& v : c) v = clamp01(grey + (v - grey) * saturation);
    }
    // Mid-grey stays put while the ends move: a contrast of 0.85 lifts black to 0.075 and lowers
    // white to 0.925.
    for (double& v : c) v = clamp01(0.5 + (v - 0.5) * contrast);
    if (curve != 0)
        for (double& v : c) v = clamp01(sCurve(v, curve));
    // Brightness is taken once, before the loop changes any component, so all three are toned with
    // the same weights. Black gets the full shadow colour, white the full highlight colour, and
    // mid-grey half of both.
    double light = luminance(c[0], c[1], c[2]);
    for (int i = 0; i < 3; ++i) c[i] = clamp01(c[i] + shadows[i] * (1 - light) + highlights[i] * light);
    // Comes last, so no later step can darken the lifted black again. With fade 0.12, black ends
    // at 0.12 and white stays at 1.
    for (double& v : c) v = fade + v * (1 - fade);
    return c;
}

namespace LookRecipes {

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference; C++ makes this first build happen once even with several threads.
const std::vector<LookRecipe>& all() {
    static const std::vector<LookRecipe> looks = makeAll();
    return looks;
}

}  // namespace LookRecipes
