// SPDX-License-Identifier: MIT
// The floor of a terminal prompt: one line written to the terminal. It then
// waits for a key; when a program is given, the key starts it.
#include <fcntl.h>
#include <unistd.h>

#include "start_detached.h"

int main(int, char** argv) {
    const int tty = open("/dev/tty", O_RDWR);
    if (tty < 0) return 1;
    static const char line[] = "Bench: Proceed? [OK] Cancel\n";
    if (write(tty, line, sizeof line - 1) < 0) return 1;
    char key;
    if (read(tty, &key, 1) == 1 && argv[1]) startDetached(argv + 1);
    return 0;
}
