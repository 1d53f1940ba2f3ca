// Builds both engines as their plug-ins do, so the link pulls in every lower layer's code.
#include "bass/plugin/VaString.h"
#include "synth/plugin/Pell.h"

int main(int argc, char**) {
    // Never run: the check reads only what the program needs from the dynamic linker.
    if (argc > 1000) {
        delete new Halvern::Pell(nullptr);
        delete new VaString(nullptr);
    }
    return 0;
}
