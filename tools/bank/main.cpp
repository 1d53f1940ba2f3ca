// tarsk-bank SOURCE OUTPUT: turns the factory bank's text source into the bank resource.
#include "tools/bank/BankSource.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv) {
    // Exit codes: 2 for wrong usage, 1 when reading, parsing or writing fails.
    if (argc != 3) {
        std::cerr << "usage: tarsk-bank SOURCE OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot read\n";
        return 1;
    }
    std::ostringstream text;
    // The whole source is read into memory first, because the parser needs all of the text at
    // once.
    text << in.rdbuf();
    try {
        const auto image = Halvern::factoryBankImage(Halvern::parseBankSource(text.str()));
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(image.data()),
                  static_cast<std::streamsize>(image.size()));
        out.close();
        // Checked after close so that a failed flush also counts; the partial output is removed so
        // no truncated bank is left behind.
        if (!out) {
            std::cerr << argv[2] << ": cannot write\n";
            std::remove(argv[2]);
            return 1;
        }
    } catch (const Halvern::BankSourceError& error) {
        std::cerr << argv[1] << ": " << error.what() << "\n";
        return 1;
    }
    return 0;
}
