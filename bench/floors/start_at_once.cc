// SPDX-License-Identifier: MIT
// The floor of a timeout: a program that starts its command at once, as a
// launcher with a timeout of 0 and nothing else to do would.
#include "start_detached.h"

int main(int argc, char** argv) {
    if (argc > 1) startDetached(argv + 1);
    return 0;
}
