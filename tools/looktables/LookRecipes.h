#pragma once
// The colour looks of the recording screen, as recipes of a few everyday
// adjustments (exposure, contrast, saturation, warmth, faded blacks, split
// toning, black and white). The build bakes each into a 33-level table
// (LookTable.h); the app only ever reads the tables.
#include <array>
#include <string>
#include <vector>

struct LookRecipe {
    std::string name;  // "Look01" ...
    double exposure = 0;  // stops
    double contrast = 1;  // around mid-grey
    double saturation = 1;
    double warmth = 0;  // + towards orange, - towards blue
    double tint = 0;  // + towards magenta, - towards green
    double fade = 0;  // how far black is lifted towards grey
    double curve = 0;  // strength of an S-curve (0: none)
    std::array<double, 3> shadows{0, 0, 0};  // colour added in the dark parts
    std::array<double, 3> highlights{0, 0, 0};  // colour added in the bright parts
    bool monochrome = false;
    std::array<double, 3> monochromeMix{0.3, 0.59, 0.11};

    // The look of one colour, components 0...1.
    std::array<double, 3> apply(double red, double green, double blue) const;
};

namespace LookRecipes {

// The 18 looks, "Look01" to "Look18".
const std::vector<LookRecipe>& all();

}  // namespace LookRecipes
