// Writes the game's manual page: quorble-manpage VERSION DATE OUT_FILE
#include <cstdio>
#include <fstream>

#include "ManPage.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: quorble-manpage VERSION DATE OUT_FILE\n");
        return 2;
    }
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out << quorbleManPage(argv[1], argv[2]);
    // Closing here flushes the buffered page while the result can still be tested, so a failed
    // open, write or final flush ends in status 1.
    out.close();
    if (!out) {
        std::fprintf(stderr, "quorble-manpage: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
