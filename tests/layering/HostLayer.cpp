// Loads, inspects and plays a plug-in as the hosting library's users do, so the link pulls in
// every part of the library.
#include "protocol/host/EventDelivery.h"
#include "protocol/host/EventSchedule.h"
#include "protocol/host/PluginBuffers.h"
#include "protocol/host/PluginHost.h"
#include "protocol/host/PluginInfo.h"
#include "protocol/host/StateBlock.h"

#include <cstddef>
#include <cstdint>
#include <vector>

int main(int argc, char** argv) {
    // Never run: the check reads only what the program needs from the dynamic linker.
    if (argc > 1000) {
        kyt::PluginHost host(argv[1], {});
        host.open();
        const kyt::PluginInfo info = kyt::inspectPlugin(host);
        std::vector<std::uint8_t> state = kyt::readStateFile(argv[2]);
        kyt::importStateBlock(host, state);
        const midifile::ReadResult song = midifile::loadMidiFile(argv[3]);
        const kyt::EventSchedule schedule(*song.song, 48000);
        kyt::EventDelivery delivery(host, schedule.maxEventsPerBlock(512));
        kyt::PluginBuffers buffers(info.record.inputCount, info.record.outputCount, 512);
        std::size_t next = 0;
        delivery.deliver(schedule.events(), next, 0, 512);
        host.render(buffers.inputs(), buffers.outputs(), 512);
        return static_cast<int>(kyt::exportStateBlock(host).size());
    }
    return 0;
}
