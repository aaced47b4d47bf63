// quavel: the phone client's executable. The shell reads the command line
// and runs the app with the delegate registered as "AppDelegate".
#include "App/ViedoRegistration.h"
#include "Shell.h"

int main(int argc, char** argv) {
    registerViedoClasses();
    registerResultTransforms();
    return Shell::main(argc, argv, {"quavel", QUAVEL_VERSION, "AppDelegate"});
}
