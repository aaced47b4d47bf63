// quavel: the phone client's executable.
#include <cstdio>
#include <cstring>

#include "App/ViedoRegistration.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("quavel %s\n", QUAVEL_VERSION);
            return 0;
        }
    }
    registerViedoClasses();
    registerResultTransforms();
    std::printf("quavel %s\n", QUAVEL_VERSION);
    return 0;
}
