// Checks the replay's limits per input (see ReplayMain.cpp): an input naming "spin"
// never ends, one naming "grow" keeps taking memory, any other returns at once. The
// tests in CMakeLists.txt expect the replay to end the first two with a message that
// names the input, and to pass the third.

#include "FuzzSupport.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = Fuzz::bytes(data, size).trimmed();
    if (input == "spin") {
        volatile unsigned long turns = 0;
        for (;;)
            turns = turns + 1;
    }
    if (input == "grow") {
        // Up to 2 GB, each block written so that it is resident; should the watchdog
        // miss it, the peak the replay reads afterwards still shows it.
        std::vector<std::vector<char>> blocks;
        for (int i = 0; i < 2048; ++i) {
            blocks.emplace_back(size_t(1) << 20);
            std::memset(blocks.back().data(), i + 1, blocks.back().size());
        }
    }
    return 0;
}
