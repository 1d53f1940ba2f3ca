// Both LV2 bundles as a host on lilv meets them: found through LV2_PATH, described port by port,
// Ostrel's programs offered as presets, notes played through atom MIDI at their exact frames and
// heard at their pitch on the right outputs, control ports that change the sound, and state that
// a fresh instance restores to identical output.
#include "tests/bass/plugin/AudioMeasures.h"
#include "tests/lv2/LilvHost.h"

#include <lv2/presets/presets.h>
#include <lv2/state/state.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>

namespace {

constexpr const char* kTarsk = "urn:halvern:lv2:tarsk";
constexpr const char* kOstrel = "urn:halvern:lv2:ostrel";

const LilvHostWorld& world() {
    static const LilvHostWorld shared(std::string(KYT_LV2_DIR) + ":/usr/lib/lv2");
    return shared;
}

const LilvPlugin* plugin(const char* uri) {
    const LilvPlugin* found = world().plugin(uri);
    if (found == nullptr)
        throw std::runtime_error(std::string("no plug-in ") + uri + " on LV2_PATH");
    return found;
}

double keyHertz(double key) {
    return 440.0 * std::exp2((key - 69.0) / 12.0);
}

// The first frame at or after `from` that is not exactly zero, or the signal's length.
std::size_t firstSound(const std::vector<float>& signal, std::size_t from = 0) {
    for (std::size_t i = from; i < signal.size(); ++i)
        if (signal[i] != 0.0f)
            return i;
    return signal.size();
}

// Tarsk's part 1 as a plain triangle in the key's own octave, filter open, full sustain: every
// other parameter of the part at 0.
void plainTriangle(HostedPlugin& tarsk) {
    static const std::pair<const char*, float> kSound[] = {
        {"tune", 0.5f},     {"o1range", 0.6f},  {"o2range", 0.6f},         {"o3range", 0.6f},
        {"o2freq", 0.5f},   {"o3freq", 0.5f},   {"o1vol", 1.0f},           {"cutoff", 1.0f},
        {"vcfsustn", 1.0f}, {"vcasustn", 1.0f}, {"bendrnge", 2.0f / 12.0f}};
    static const char* kZero[] = {
        "glide",    "modmix",   "o1wave",  "o2wave",   "o3wave",   "o2vol",    "o3vol",
        "spread",   "noisevol", "reson",   "amount",   "vcfattck", "vcfdecay", "vcfvelo",
        "vcaattck", "vcadecay", "vcavelo", "oscmod",   "o3contrl", "noisecol", "vcfmod",
        "vcfkey1",  "vcfkey2",  "release", "monopoly", "2or4pole"};
    for (const char* symbol : kZero)
        tarsk.control(std::string("p1_") + symbol) = 0.0f;
    for (const auto& [symbol, value] : kSound)
        tarsk.control(std::string("p1_") + symbol) = value;
}

struct Instrument {
    const char* name;
    const char* uri;
    std::uint32_t outputs;
    std::uint32_t parameters;
    std::size_t presets;
    std::int32_t key;   // a note it plays in tune
    const char* louder; // a control port whose lower value makes the next note quieter
    float quieter;      // that lower value
};

void PrintTo(const Instrument& instrument, std::ostream* out) {
    *out << instrument.name;
}

const Instrument kTarskInstrument{"Tarsk", kTarsk, 8, 592, 0, 69, "p1_o1vol", 0.2f};
const Instrument kOstrelInstrument{"Ostrel", kOstrel, 2, 6, 16, 40, "volume", 0.2f};
const Instrument kInstruments[] = {kTarskInstrument, kOstrelInstrument};

// A fresh instance, set up to play a measurable note: Tarsk's part 1 as a plain triangle.
std::unique_ptr<HostedPlugin> playable(const Instrument& instrument, double rate,
                                       std::int32_t maxBlock = 512) {
    auto hosted = std::make_unique<HostedPlugin>(world(), plugin(instrument.uri), rate, maxBlock);
    if (instrument.uri == std::string(kTarsk))
        plainTriangle(*hosted);
    return hosted;
}

// Plays the instrument's key on channel 1 at frame `at` of the first block, holds it for
// `seconds` and lets it go.
void playNote(HostedPlugin& hosted, const Instrument& instrument, double rate, double seconds,
              std::int64_t at = 0) {
    const auto key = static_cast<std::uint8_t>(instrument.key);
    hosted.midi().add(at, {0x90, key, 100});
    const auto held = static_cast<std::size_t>(seconds * rate);
    hosted.play(held);
    hosted.midi().add(0, {0x80, key, 0});
    hosted.play(static_cast<std::size_t>(0.05 * rate));
}

class Lv2Bundles : public testing::TestWithParam<Instrument> {};

TEST_P(Lv2Bundles, AreFoundWithTheirPortsAsTheEffectDescribesThem) {
    const Instrument& instrument = GetParam();
    const LilvPlugin* found = plugin(instrument.uri);
    LilvNode* name = lilv_plugin_get_name(found);
    EXPECT_STREQ(lilv_node_as_string(name), instrument.name);
    lilv_node_free(name);
    LilvNode* author = lilv_plugin_get_author_name(found);
    ASSERT_NE(author, nullptr);
    EXPECT_STREQ(lilv_node_as_string(author), "Halvern Media Technologies");
    lilv_node_free(author);

    LilvWorld* w = world().world();
    // Hosts list only released plug-ins: a minor version that is even and not 0.
    Node minorVersion(lilv_world_get(w, lilv_plugin_get_uri(found),
                                     Node(lilv_new_uri(w, LV2_CORE__minorVersion)).get(), nullptr));
    ASSERT_TRUE(lilv_node_is_int(minorVersion.get()));
    EXPECT_GT(lilv_node_as_int(minorVersion.get()), 0);
    EXPECT_EQ(lilv_node_as_int(minorVersion.get()) % 2, 0);
    Node license(lilv_world_get(w, lilv_plugin_get_uri(found),
                                Node(lilv_new_uri(w, "http://usefulinc.com/ns/doap#license")).get(),
                                nullptr));
    EXPECT_TRUE(lilv_node_is_uri(license.get()));
    Node audio(lilv_new_uri(w, LILV_URI_AUDIO_PORT));
    Node control(lilv_new_uri(w, LILV_URI_CONTROL_PORT));
    Node input(lilv_new_uri(w, LILV_URI_INPUT_PORT));
    Node output(lilv_new_uri(w, LILV_URI_OUTPUT_PORT));
    Node midiEvent(lilv_new_uri(w, LV2_MIDI__MidiEvent));
    EXPECT_EQ(lilv_plugin_get_num_ports_of_class(found, audio.get(), output.get(), nullptr),
              instrument.outputs);
    EXPECT_EQ(lilv_plugin_get_num_ports_of_class(found, control.get(), input.get(), nullptr),
              instrument.parameters);
    ASSERT_EQ(lilv_plugin_get_num_ports(found), 1 + instrument.outputs + instrument.parameters);
    const LilvPort* midiIn = lilv_plugin_get_port_by_index(found, 0);
    EXPECT_TRUE(lilv_port_supports_event(found, midiIn, midiEvent.get()));

    // Every control port is a normalised Kyt parameter, its default the effect's own value.
    const std::uint32_t ports = lilv_plugin_get_num_ports(found);
    std::vector<float> minimum(ports), maximum(ports), defaults(ports);
    lilv_plugin_get_port_ranges_float(found, minimum.data(), maximum.data(), defaults.data());
    std::set<std::string> names;
    for (std::uint32_t p = 1 + instrument.outputs; p < ports; ++p) {
        const LilvPort* port = lilv_plugin_get_port_by_index(found, p);
        LilvNode* portName = lilv_port_get_name(found, port);
        names.insert(lilv_node_as_string(portName));
        lilv_node_free(portName);
        EXPECT_EQ(minimum[p], 0.0f) << p;
        EXPECT_EQ(maximum[p], 1.0f) << p;
        EXPECT_TRUE(defaults[p] >= 0.0f && defaults[p] <= 1.0f) << p;
    }
    EXPECT_EQ(names.size(), instrument.parameters) << "every control port has a name of its own";
}

TEST_P(Lv2Bundles, OfferTheirFactoryProgramsAsPresets) {
    const Instrument& instrument = GetParam();
    LilvWorld* w = world().world();
    Node presetClass(lilv_new_uri(w, LV2_PRESETS__Preset));
    Node label(lilv_new_uri(w, LILV_NS_RDFS "label"));
    LilvNodes* presets = lilv_plugin_get_related(plugin(instrument.uri), presetClass.get());
    std::set<std::string> labels;
    LILV_FOREACH(nodes, i, presets) {
        const LilvNode* preset = lilv_nodes_get(presets, i);
        lilv_world_load_resource(w, preset);
        LilvNodes* names = lilv_world_find_nodes(w, preset, label.get(), nullptr);
        ASSERT_NE(names, nullptr);
        labels.insert(lilv_node_as_string(lilv_nodes_get_first(names)));
        lilv_nodes_free(names);
    }
    lilv_nodes_free(presets);
    EXPECT_EQ(labels.size(), instrument.presets);
    if (instrument.presets > 0) {
        EXPECT_TRUE(labels.count("Bassic Bass") && labels.count("Fretless"));
    }
}

struct RateCase {
    Instrument instrument;
    double rate;
};

void PrintTo(const RateCase& c, std::ostream* out) {
    *out << c.instrument.name << " at " << c.rate << " Hz";
}

class Lv2Playing : public testing::TestWithParam<RateCase> {};

// The note sounds from the frame its event names, in tune, on the first output pair only.
TEST_P(Lv2Playing, NotesSoundAtTheirFrameAndPitchOnTheFirstPair) {
    const auto& [instrument, rate] = GetParam();
    auto hosted = playable(instrument, rate);
    constexpr std::int64_t kAt = 300;
    playNote(*hosted, instrument, rate, 0.6, kAt);

    const std::vector<float>& left = hosted->recorded(0);
    const std::vector<float>& right = hosted->recorded(1);
    EXPECT_GE(firstSound(left), static_cast<std::size_t>(kAt));
    EXPECT_LE(firstSound(left), static_cast<std::size_t>(kAt + 16));
    EXPECT_GT(rms(left, kAt, left.size()), 0.01);
    EXPECT_GT(rms(right, kAt, right.size()), 0.01);
    for (std::size_t o = 2; o < hosted->outputCount(); ++o)
        EXPECT_EQ(soundEnd(hosted->recorded(o)), 0u) << "output " << o + 1;

    const double expected = keyHertz(instrument.key);
    const std::size_t first = kAt + static_cast<std::size_t>(0.1 * rate);
    const std::size_t last = kAt + static_cast<std::size_t>(0.5 * rate);
    const double period =
        periodInSamples(left, first, last, static_cast<std::int32_t>(rate / (expected * 1.2)),
                        static_cast<std::int32_t>(rate / (expected / 1.2)));
    const double hertz = rate * partialFrequency(left, first, last, 1.0 / period);
    EXPECT_NEAR(hertz, expected, expected * 2e-3);
}

// More events in one run than the adapter takes in a batch: none is lost, and the note behind
// them still starts on its own frame.
TEST_P(Lv2Playing, ANoteBehindHundredsOfEventsStillStartsOnItsFrame) {
    const auto& [instrument, rate] = GetParam();
    auto hosted = playable(instrument, rate);
    for (int i = 0; i < 700; ++i)
        ASSERT_TRUE(hosted->midi().add(i / 4, {0xB0, 1, static_cast<std::uint8_t>(i & 0x7F)}));
    playNote(*hosted, instrument, rate, 0.1, 400);
    EXPECT_EQ(firstSound(hosted->recorded(0)) / 16, 400u / 16);
}

INSTANTIATE_TEST_SUITE_P(BothRates, Lv2Playing,
                         testing::Values(RateCase{kTarskInstrument, 44100.0},
                                         RateCase{kTarskInstrument, 96000.0},
                                         RateCase{kOstrelInstrument, 44100.0},
                                         RateCase{kOstrelInstrument, 96000.0}));

// A control port moved between two notes makes the second quieter; a value that is not a number
// changes nothing.
TEST_P(Lv2Bundles, AMovedControlPortIsHeard) {
    const Instrument& instrument = GetParam();
    constexpr double kRate = 48000.0;
    auto hosted = playable(instrument, kRate);
    const auto loudness = [&] {
        hosted->forget();
        playNote(*hosted, instrument, kRate, 0.3);
        hosted->play(static_cast<std::size_t>(kRate)); // the tail dies away
        return rms(hosted->recorded(0), 0, static_cast<std::size_t>(0.3 * kRate));
    };
    const double before = loudness();
    const float setting = hosted->control(instrument.louder);
    hosted->control(instrument.louder) = std::nanf("");
    EXPECT_NEAR(loudness(), before, before * 1e-3);
    hosted->control(instrument.louder) = instrument.quieter;
    const double after = loudness();
    EXPECT_LT(after, before * 0.5) << "from " << setting << " to " << instrument.quieter;
    EXPECT_GT(after, 0.0);
}

// State saved from one instance (through the session's text) and restored into a fresh one plays
// exactly the same; a default instance plays differently, so the state carried something.
TEST_P(Lv2Bundles, StateRestoredIntoAFreshInstancePlaysIdentically) {
    const Instrument& instrument = GetParam();
    constexpr double kRate = 44100.0;
    auto original = playable(instrument, kRate);
    original->control(instrument.louder) = 0.5f;
    original->midi().add(0, {0xC0, 5}); // a program change: Ostrel's program, Tarsk part 1's
    original->play(256);

    LilvState* saved = original->saveState();
    ASSERT_NE(saved, nullptr);
    UridMap& urids = original->urids();
    char* text = lilv_state_to_string(world().world(), urids.mapFeature(), urids.unmapFeature(),
                                      saved, "urn:halvern:test:state", nullptr);
    lilv_state_free(saved);
    ASSERT_NE(text, nullptr);

    HostedPlugin restored(world(), plugin(instrument.uri), kRate);
    LilvState* loaded =
        lilv_state_new_from_string(world().world(), restored.urids().mapFeature(), text);
    lilv_free(text);
    ASSERT_NE(loaded, nullptr);
    restored.restoreState(loaded);
    lilv_state_free(loaded);
    restored.play(256);

    HostedPlugin untouched(world(), plugin(instrument.uri), kRate);
    untouched.play(256);
    for (HostedPlugin* hosted : {original.get(), &restored, &untouched}) {
        hosted->forget();
        playNote(*hosted, instrument, kRate, 0.3);
    }
    for (std::size_t o = 0; o < 2; ++o) {
        EXPECT_EQ(restored.recorded(o), original->recorded(o)) << "output " << o + 1;
        EXPECT_NE(untouched.recorded(o), original->recorded(o)) << "output " << o + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Both, Lv2Bundles, testing::ValuesIn(kInstruments),
                         [](const testing::TestParamInfo<Instrument>& info) {
                             return std::string(info.param.name);
                         });

// A preset chosen from the host's menu sets the control ports to the program's values.
TEST(Lv2OstrelPresets, SetTheProgramsValues) {
    LilvWorld* w = world().world();
    HostedPlugin ostrel(world(), plugin(kOstrel), 48000.0);
    Node fretless(lilv_new_uri(w, "urn:halvern:lv2:ostrel:preset:4"));
    lilv_world_load_resource(w, fretless.get());
    LilvState* preset = lilv_state_new_from_world(w, ostrel.urids().mapFeature(), fretless.get());
    ASSERT_NE(preset, nullptr);
    EXPECT_STREQ(lilv_state_get_label(preset), "Fretless");
    ostrel.restoreState(preset);
    lilv_state_free(preset);
    EXPECT_EQ(ostrel.control("damper"), 1.0f);
    EXPECT_EQ(ostrel.control("pickup"), 0.0f);
    EXPECT_EQ(ostrel.control("pick"), 1.0f);
}

// State from a host is outside input: blocks that are not ours, are cut short or carry values out
// of range are refused with an error, and the instance plays on unharmed.
struct RefusedState {
    const char* what;
    Instrument instrument;
    const char* key;
    const char* type;
    std::vector<std::uint8_t> bytes;
};

void PrintTo(const RefusedState& c, std::ostream* out) {
    *out << c.instrument.name << ": " << c.what;
}

class Lv2StateFromTheHost : public testing::TestWithParam<RefusedState> {};

std::vector<std::uint8_t> programBlob(std::uint32_t program, std::uint32_t count, float value) {
    std::vector<std::uint8_t> bytes = {'K', 'P', 'V', '1'};
    const auto word = [&](std::uint32_t w) {
        for (int s = 0; s < 32; s += 8)
            bytes.push_back(static_cast<std::uint8_t>(w >> s));
    };
    word(program);
    word(count);
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (std::uint32_t i = 0; i < count; ++i)
        word(bits);
    return bytes;
}

TEST_P(Lv2StateFromTheHost, IsRefusedWhenItIsNotSound) {
    const RefusedState& c = GetParam();
    HostedPlugin hosted(world(), plugin(c.instrument.uri), 48000.0);
    struct Stored {
        LV2_URID key;
        LV2_URID type;
        const std::vector<std::uint8_t>* bytes;
    } stored{hosted.urids().map(c.key), hosted.urids().map(c.type), &c.bytes};
    const auto retrieve = [](LV2_State_Handle handle, std::uint32_t key, std::size_t* size,
                             std::uint32_t* type, std::uint32_t* flags) -> const void* {
        const auto* s = static_cast<const Stored*>(handle);
        if (key != s->key)
            return nullptr;
        *size = s->bytes->size();
        *type = s->type;
        *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
        return s->bytes->data();
    };
    const auto* state = static_cast<const LV2_State_Interface*>(
        lilv_instance_get_extension_data(hosted.handle(), LV2_STATE__interface));
    ASSERT_NE(state, nullptr);
    EXPECT_NE(state->restore(lilv_instance_get_handle(hosted.handle()), retrieve, &stored, 0,
                             hosted.features()),
              LV2_STATE_SUCCESS);
    playNote(hosted, c.instrument, 48000.0, 0.2);
    EXPECT_TRUE(allFinite(hosted.recorded(0)));
    EXPECT_GT(rms(hosted.recorded(0), 0, hosted.recorded(0).size()), 0.001);
}

constexpr const char* kBlockKey = "urn:halvern:lv2:state:block";
constexpr const char* kProgramKey = "urn:halvern:lv2:state:program";
constexpr const char* kChunk = LV2_ATOM__Chunk;

INSTANTIATE_TEST_SUITE_P(
    Cases, Lv2StateFromTheHost,
    testing::Values(
        RefusedState{"a few stray bytes", kTarskInstrument, kBlockKey, kChunk, {1, 2, 3}},
        RefusedState{"an empty block", kTarskInstrument, kBlockKey, kChunk, {}},
        RefusedState{"a text, not a chunk",
                     kTarskInstrument,
                     kBlockKey,
                     LV2_ATOM__String,
                     {'b', 'a', 'n', 'k', 0}},
        RefusedState{"no property of ours", kTarskInstrument, kProgramKey, kChunk, {0}},
        RefusedState{"cut short", kOstrelInstrument, kProgramKey, kChunk,
                     [] {
                         auto bytes = programBlob(0, 6, 0.5f);
                         bytes.pop_back();
                         return bytes;
                     }()},
        RefusedState{"program 17 of 16", kOstrelInstrument, kProgramKey, kChunk,
                     programBlob(16, 6, 0.5f)},
        RefusedState{"five values for six", kOstrelInstrument, kProgramKey, kChunk,
                     programBlob(0, 5, 0.5f)},
        RefusedState{"a value that is not a number", kOstrelInstrument, kProgramKey, kChunk,
                     programBlob(0, 6, std::nanf(""))},
        RefusedState{"a value above 1", kOstrelInstrument, kProgramKey, kChunk,
                     programBlob(0, 6, 2.0f)}));

} // namespace
