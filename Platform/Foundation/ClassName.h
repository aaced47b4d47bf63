#pragma once
// The class name of a type as written in the source, without namespaces:
// what NSObject::className answers for an object of that type, available
// before any object exists (reuse identifiers named after a cell class).
#include <string>
#include <typeinfo>

std::string ClassNameOfType(const std::type_info& type);

template <class T>
std::string ClassNameOf() {
    return ClassNameOfType(typeid(T));
}
