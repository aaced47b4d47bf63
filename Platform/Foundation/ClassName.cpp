/*
 * Demangles a runtime type name, falling back to the mangled one, and keeps what follows the last
 * "::".
 */
#include "ClassName.h"

#include <cxxabi.h>

#include <cstdlib>

std::string ClassNameOfType(const std::type_info& type) {
    const char* mangled = type.name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    // The demangler allocates with malloc; null is harmless here.
    std::free(demangled);
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}
