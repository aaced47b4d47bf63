/* The least a launch can be: a process that starts, reports through the
 * pipe it is handed (its first argument, a descriptor) and leaves. The
 * launch benchmarks measure the app's launch against it. */
#include <stdlib.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    char done = 1;
    return write(atoi(argv[1]), &done, 1) == 1 ? 0 : 3;
}
