// Writes the game's manual page: quorble-manpage VERSION OUT_FILE
#include <cstdio>
#include <fstream>

#include "ManPage.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: quorble-manpage VERSION OUT_FILE\n");
        return 2;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << quorbleManPage(argv[1]);
    // Closed before the check, because buffered text may fail to reach the disk only now; a file
    // that never opened is caught here too.
    out.close();
    if (!out) {
        std::fprintf(stderr, "quorble-manpage: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
