// One LV2 instance of a Kyt instrument, driven through its effect record.
#include "lv2/Lv2Adapter.h"

#include "lv2/PluginUris.h"
#include "lv2/ProgramState.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/midi/midi.h>
#include <lv2/options/options.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <span>
#include <string_view>

namespace KytLv2 {
namespace {

// This is the answer to hostVersion requests.
constexpr std::intptr_t kHostProtocolVersion = 2400;

// Searches the host's null-terminated feature array by exact URI. A null array or an absent URI
// gives null, which callers take as the feature not being offered.
const void* findFeature(const LV2_Feature* const* features, const char* uri) {
    for (; features != nullptr && *features != nullptr; ++features)
        if (std::strcmp((*features)->URI, uri) == 0)
            return (*features)->data;
    return nullptr;
}

// The host's maximum block length from its options, when it gives a usable one.
std::uint32_t maxBlockFrom(const LV2_Options_Option* options, const LV2_URID_Map& map) {
    // Both URIDs are mapped so that an option counts only when its key is maxBlockLength and its
    // value is an atom Int of exactly four bytes; anything else is skipped rather than misread.
    const LV2_URID key = map.map(map.handle, LV2_BUF_SIZE__maxBlockLength);
    const LV2_URID intType = map.map(map.handle, LV2_ATOM__Int);
    for (; options != nullptr && options->key != 0; ++options) {
        if (options->key != key || options->type != intType ||
            options->size != sizeof(std::int32_t) || options->value == nullptr)
            continue;
        std::int32_t frames = 0;
        // memcpy reads the value without relying on its alignment.
        std::memcpy(&frames, options->value, sizeof frames);
        // Zero or negative lengths are passed over. A positive one is capped at kMaxCall: a host
        // stating 16384 gets 8192, and that number sizes scratch_ and bounds every render call.
        if (frames > 0)
            return std::min(static_cast<std::uint32_t>(frames), Lv2Adapter::kMaxCall);
    }
    // Reached also when options exist but none is usable.
    return Lv2Adapter::kDefaultMaxBlock;
}

// Exact match. strncmp rejects a shorter text, and the terminator check rejects one that only
// begins with the capability, such as "sizeWindowX". Short-circuiting keeps text[size] from being
// read after a mismatch.
bool isCapability(const char* text, std::string_view capability) {
    return text != nullptr && std::strncmp(text, capability.data(), capability.size()) == 0 &&
           text[capability.size()] == '\0';
}

} // namespace

Lv2Adapter* Lv2Adapter::create(CreateEffect createEffect, double sampleRate,
                               const LV2_Feature* const* features) noexcept {
    // Without a URID map no key or type can be mapped, so creation stops before any effect exists.
    const auto* map = static_cast<const LV2_URID_Map*>(findFeature(features, LV2_URID__map));
    // The rate is narrowed to float for the effect, so it must be finite, positive and within
    // float range.
    if (map == nullptr || createEffect == nullptr || !std::isfinite(sampleRate) ||
        sampleRate <= 0.0 || sampleRate > std::numeric_limits<float>::max())
        return nullptr;
    const auto* options =
        static_cast<const LV2_Options_Option*>(findFeature(features, LV2_OPTIONS__options));
    // Options are optional; maxBlockFrom accepts a null list and falls back to the default.
    const std::uint32_t maxBlock = maxBlockFrom(options, *map);

    // The callback is handed over before the record exists, so hostCallback must cope with a
    // record whose hostData is not yet set.
    EffectRecord* record = createEffect(&Lv2Adapter::hostCallback);
    if (record == nullptr)
        return nullptr;
    // The counts become unsigned sizes in layout_, so negative ones are refused along with a wrong
    // magic or a missing entry.
    if (record->magic != kEffectMagic || record->dispatchEntry == nullptr ||
        record->replacingEntry == nullptr || record->outputCount < 0 ||
        record->parameterCount < 0) {
        // A record with the right magic and a dispatcher is still closed through it, so the effect
        // can free itself; without these there is no way to reach it.
        if (record->magic == kEffectMagic && record->dispatchEntry != nullptr)
            record->dispatchEntry(record, reqClose, 0, 0, nullptr, 0.0f);
        return nullptr;
    }
    // The constructor's vectors can throw bad_alloc. Catching it keeps create noexcept and closes
    // the effect that would otherwise be left behind.
    try {
        return new Lv2Adapter(record, static_cast<float>(sampleRate), maxBlock, *map);
    } catch (...) {
        record->dispatchEntry(record, reqClose, 0, 0, nullptr, 0.0f);
        return nullptr;
    }
}

// Every port pointer starts null until connectPort. scratch_ holds maxBlock frames, which is
// enough because no render call is longer than maxBlock_.
Lv2Adapter::Lv2Adapter(EffectRecord* record, float sampleRate, std::uint32_t maxBlock,
                       const LV2_URID_Map& map)
    : record_(record), sampleRate_(sampleRate),
      maxBlock_(maxBlock), layout_{static_cast<std::uint32_t>(record->outputCount),
                                   static_cast<std::uint32_t>(record->parameterCount)},
      uris_{map.map(map.handle, LV2_ATOM__Chunk), map.map(map.handle, kStateBlockKey),
            map.map(map.handle, kProgramStateKey)},
      midiInput_(map.map(map.handle, LV2_ATOM__Sequence), map.map(map.handle, LV2_MIDI__MidiEvent)),
      outputPorts_(layout_.outputs, nullptr), controlPorts_(layout_.parameters, nullptr),
      applied_(layout_.parameters), batch_(kEventBatch), blockEvents_(kEventBatch),
      callOutputs_(layout_.outputs, nullptr), scratch_(maxBlock) {
    // Set before the first dispatch, so callbacks made during open already find sampleRate_ and
    // maxBlock_.
    record_->hostData = this;
    // Open comes first, then the rate, then the largest block the effect will be asked to render.
    dispatch(reqOpen);
    dispatch(reqSampleRate, 0, 0, nullptr, sampleRate_);
    dispatch(reqBlockSize, 0, maxBlock_);
    // The ports start from the effect's own values: only what the host changes is written.
    if (record_->parameterReadEntry != nullptr)
        for (std::uint32_t i = 0; i < layout_.parameters; ++i)
            applied_[i] = record_->parameterReadEntry(record_, static_cast<std::int32_t>(i));
}

// Runs from cleanup; once reqClose returns, record_ must not be used again.
Lv2Adapter::~Lv2Adapter() {
    // An editor the UI made lives in the UI's binary: it goes while the effect is whole.
    if (listener_ != nullptr)
        listener_->instanceClosing(listener_->context);
    dispatch(reqClose); // the record goes with the effect
}

// A static function, because the effect calls it through a plain function pointer. It finds the
// instance from hostData only when the magic matches.
std::intptr_t Lv2Adapter::hostCallback(EffectRecord* record, std::int32_t request,
                                       std::int32_t index, std::intptr_t value, void* ptr,
                                       float opt) noexcept {
    // While the effect is being made, its record does not yet lead back to us.
    const auto* self = record != nullptr && record->magic == kEffectMagic
                           ? static_cast<const Lv2Adapter*>(record->hostData)
                           : nullptr;
    const EditorListener* listener = self != nullptr ? self->listener_ : nullptr;
    switch (request) {
    // These editor requests go to the open UI; with no UI they are answered 0.
    case hostParameterChanged:
    case hostEditBegin:
    case hostEditEnd:
    case hostResizeEditor:
        return listener != nullptr
                   ? listener->request(listener->context, request, index, value, ptr, opt)
                   : 0;
    case hostVersion:
        return kHostProtocolVersion;
    // Always 1, so the effect expects events through reqEvents.
    case hostWantEvents:
        return 1;
    case hostSampleRate:
        // The rate is truncated to an integer: 44100.0 gives 44100.
        return self != nullptr ? static_cast<std::intptr_t>(self->sampleRate_) : 0;
    case hostBlockSize:
        return self != nullptr ? self->maxBlock_ : 0;
    // Only "sizeWindow" depends on the UI. The two event capabilities are always 1, and every
    // other text is 0.
    case hostCapability: {
        const char* text = static_cast<const char*>(ptr);
        if (isCapability(text, "sizeWindow"))
            return listener != nullptr
                       ? listener->request(listener->context, request, index, value, ptr, opt)
                       : 0;
        return isCapability(text, "sendKytEvents") || isCapability(text, "sendKytMidiEvent") ? 1
                                                                                             : 0;
    }
    // Any request not listed is answered 0.
    default:
        return 0;
    }
}

// create has already checked that dispatchEntry is non-null, so each request goes straight through
// it.
std::intptr_t Lv2Adapter::dispatch(std::int32_t request, std::int32_t index, std::intptr_t value,
                                   void* ptr, float opt) noexcept {
    return record_->dispatchEntry(record_, request, index, value, ptr, opt);
}

// An index outside the MIDI input, output and parameter ranges is ignored. Subtracting the first
// index of a range gives the slot in its vector.
void Lv2Adapter::connectPort(std::uint32_t port, void* data) noexcept {
    if (port == PortLayout::kMidiInput)
        midiPort_ = static_cast<const LV2_Atom_Sequence*>(data);
    else if (layout_.isOutput(port))
        outputPorts_[port - layout_.output(0)] = static_cast<float*>(data);
    else if (layout_.isParameter(port))
        controlPorts_[port - layout_.parameter(0)] = static_cast<const float*>(data);
}

// Value 1 turns audio processing on; deactivate sends 0.
void Lv2Adapter::activate() noexcept {
    dispatch(reqAudioActive, 0, 1);
}

void Lv2Adapter::deactivate() noexcept {
    dispatch(reqAudioActive, 0, 0);
}

// Only ports whose clamped value differs from applied_ reach the effect. For example, a port at
// 1.3 clamps to 1.0 and writes nothing if 1.0 was last applied. After a restore, one pass records
// the values without writing them.
void Lv2Adapter::applyControls() noexcept {
    const bool adopt = adoptPorts_;
    adoptPorts_ = false;
    for (std::uint32_t i = 0; i < layout_.parameters; ++i) {
        const float* port = controlPorts_[i];
        // A value that is not a number changes nothing; the ports' range is 0..1.
        if (port == nullptr || std::isnan(*port))
            continue;
        const float value = std::clamp(*port, 0.0f, 1.0f);
        if (value == applied_[i])
            continue;
        applied_[i] = value;
        if (!adopt && record_->parameterWriteEntry != nullptr)
            record_->parameterWriteEntry(record_, static_cast<std::int32_t>(i), value);
    }
}

// Controls are applied first, so a changed port takes effect from frame 0 of this run.
void Lv2Adapter::run(std::uint32_t frames) noexcept {
    applyControls();
    midiInput_.begin(midiPort_, frames);
    std::uint64_t start = 0;
    for (;;) {
        // Reads at most kEventBatch events per pass; later passes continue where this one stopped.
        const std::size_t count = midiInput_.read(batch_);
        const bool last = midiInput_.done();
        const std::span<const kyt::ScheduledEvent> events(batch_.data(), count);
        // Only a full batch leaves events unread, and those may share its last frame: audio is
        // rendered up to that frame only, so they still arrive before it sounds.
        const std::uint64_t end = last ? frames : events.back().frame;
        // Indexes into this batch only, so it restarts at 0 for each batch.
        std::size_t next = 0;
        // Call lengths come from kyt::callLength and are bounded by end - start and maxBlock_.
        // With no events, maxBlock 4096 and 10000 frames, the bounds are 4096, 4096 and 1808.
        while (start < end) {
            const std::uint32_t length = kyt::callLength(
                events, next, start,
                static_cast<std::uint32_t>(std::min<std::uint64_t>(end - start, maxBlock_)));
            // Events are delivered before the frames they fall in are rendered.
            deliver(events, next, start, length);
            render(start, length);
            // start carries over between batches, so the next batch resumes where rendering
            // stopped.
            start += length;
        }
        // The rest of a full batch, or every event of a run of no frames.
        if (next < count)
            deliver(events, next, start, 1);
        // The loop ends only after the input reports that it is done.
        if (last)
            break;
    }
}

// fill advances next past the events it takes.
void Lv2Adapter::deliver(std::span<const kyt::ScheduledEvent> events, std::size_t& next,
                         std::uint64_t at, std::uint32_t frames) noexcept {
    EventList& list = blockEvents_.fill(events, next, at, frames);
    // With no events in the span, no reqEvents request is sent.
    if (list.count == 0)
        return;
    // Program changes are followed only for an effect with more than one program.
    if (record_->programCount > 1)
        kyt::followProgramChanges(blockEvents_, list.count, [this](std::int32_t program) {
            dispatch(reqSelectProgram, 0, program);
        });
    dispatch(reqEvents, 0, 0, &list);
}

// Each connected output is offset by start, so a call starting at frame 4096 writes from port +
// 4096. Every unconnected output shares scratch_.
void Lv2Adapter::render(std::uint64_t start, std::uint32_t frames) noexcept {
    for (std::uint32_t o = 0; o < layout_.outputs; ++o) {
        float* port = outputPorts_[o];
        callOutputs_[o] = port != nullptr ? port + start : scratch_.data();
    }
    // Inputs are null because the instrument takes no audio in.
    record_->replacingEntry(record_, nullptr, callOutputs_.data(),
                            static_cast<std::int32_t>(frames));
}

// An effect with state blocks saves its own opaque chunk under the block key. Any other effect
// saves its program number and every parameter value, encoded as a chunk under a separate key.
LV2_State_Status Lv2Adapter::save(LV2_State_Store_Function store,
                                  LV2_State_Handle handle) noexcept {
    constexpr std::uint32_t kFlags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
    if (record_->flags & kFlagStateBlocks) {
        void* block = nullptr;
        const std::intptr_t size = dispatch(reqGetStateBlock, 0, 0, &block);
        // A zero or negative size, or a null block, stores nothing and reports an error.
        if (size <= 0 || block == nullptr)
            return LV2_STATE_ERR_UNKNOWN;
        return store(handle, uris_.stateBlock, block, static_cast<std::size_t>(size), uris_.chunk,
                     kFlags);
    }
    try {
        ProgramState state;
        state.program = static_cast<std::uint32_t>(dispatch(reqCurrentProgram));
        state.values.reserve(layout_.parameters);
        // With no read entry, every stored value is 0.
        for (std::uint32_t i = 0; i < layout_.parameters; ++i)
            state.values.push_back(
                record_->parameterReadEntry != nullptr
                    ? record_->parameterReadEntry(record_, static_cast<std::int32_t>(i))
                    : 0.0f);
        const std::vector<std::byte> blob = encodeProgramState(state);
        return store(handle, uris_.programState, blob.data(), blob.size(), uris_.chunk, kFlags);
    } catch (const std::bad_alloc&) {
        return LV2_STATE_ERR_UNKNOWN;
    }
}

// The key is chosen by the same flag as in save, so each kind of effect reads back only the kind
// of state it writes.
LV2_State_Status Lv2Adapter::restore(LV2_State_Retrieve_Function retrieve,
                                     LV2_State_Handle handle) noexcept {
    const bool blocks = (record_->flags & kFlagStateBlocks) != 0;
    std::size_t size = 0;
    std::uint32_t type = 0;
    std::uint32_t flags = 0;
    const void* data =
        retrieve(handle, blocks ? uris_.stateBlock : uris_.programState, &size, &type, &flags);
    // An absent property reports NO_PROPERTY, and a value that is not a chunk reports BAD_TYPE; in
    // both cases nothing is changed.
    if (data == nullptr)
        return LV2_STATE_ERR_NO_PROPERTY;
    if (type != uris_.chunk)
        return LV2_STATE_ERR_BAD_TYPE;
    if (!(blocks ? restoreStateBlock(data, size) : restoreProgramState(data, size)))
        return LV2_STATE_ERR_UNKNOWN;
    // Set only on success. The next run then takes the ports' values as they stand instead of
    // writing them over the restored state.
    adoptPorts_ = true;
    return LV2_STATE_SUCCESS;
}

bool Lv2Adapter::restoreStateBlock(const void* data, std::size_t size) noexcept {
    // Empty blocks, and sizes above INT32_MAX, are refused before anything is copied.
    if (size == 0 || size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        return false;
    try {
        // The request takes a writable block; the host's stays untouched.
        std::vector<std::byte> block(size);
        std::memcpy(block.data(), data, size);
        // A zero result from the effect counts as a failed restore.
        return dispatch(reqSetStateBlock, 0, static_cast<std::intptr_t>(size), block.data()) != 0;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool Lv2Adapter::restoreProgramState(const void* data, std::size_t size) noexcept {
    try {
        // Decoding is checked against the program count, with a negative count taken as 0, and
        // against the parameter count. A blob that does not fit them yields nothing.
        const std::optional<ProgramState> state = decodeProgramState(
            {static_cast<const std::byte*>(data), size},
            static_cast<std::uint32_t>(std::max(record_->programCount, 0)), layout_.parameters);
        // Without a write entry the values cannot be applied, so nothing is selected either.
        if (!state || record_->parameterWriteEntry == nullptr)
            return false;
        // The program is selected first, so the saved values written after it are the ones left in
        // place.
        dispatch(reqSelectProgram, 0, static_cast<std::intptr_t>(state->program));
        for (std::uint32_t i = 0; i < layout_.parameters; ++i)
            record_->parameterWriteEntry(record_, static_cast<std::int32_t>(i), state->values[i]);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace KytLv2
