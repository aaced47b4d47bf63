#pragma once
// One of the colour looks of the recording screen ("Look01" ... "Look18"),
// applied to every pixel through its table. The tables are PNG pictures the
// build makes (tools/looktables) among the bundle's resources, named
// "<look>_table.png"; each is read once per process.
#include <memory>
#include <string>
#include <vector>

#include "FrameFilter.h"
#include "LookTable.h"

class ColorLookFilter : public FrameFilter {
public:
    // A filter of the named look; a look whose table is missing or damaged
    // is logged and changes nothing, so recording goes on.
    static std::shared_ptr<ColorLookFilter> createNamed(const std::string& lookName);

    // The look's name, which is also the name it is created by.
    std::string className() const override { return name_; }
    const std::shared_ptr<const LookTable>& table() const { return table_; }

    // The table of a look, from the bundle (cached); null when it cannot be read.
    static std::shared_ptr<const LookTable> tableNamed(const std::string& lookName);

protected:
    CGImagePtr renderFrame(const std::vector<CGImagePtr>& inputs) override;

private:
    std::string name_;
    std::shared_ptr<const LookTable> table_;
};
