#include "DataCenter/Network/ZUVResult.h"

#include "DataCenter/Network/ZUVResultTransforms.h"

void ZUVResult::runTransform() {
    if (selectorAnalysis.empty()) return;
    if (auto transform = ZUVResultTransforms::transformNamed(selectorAnalysis)) transform(*this);
}
