#pragma once
// The reuse identifier every list uses for a cell class: "_cellID_"
// followed by the class's own name, so a list registers and dequeues a cell
// class without writing the identifier out.
#include <string>

#include "ClassName.h"

template <class Cell>
std::string ZUVCellIdentifier() {
    return "_cellID_" + ClassNameOf<Cell>();
}
