// The host side of the black-box plug-in tests: the built library opened with dlopen, an instance
// switched on as a host switches it on, and event lists that are filled without allocating, so
// the tests may count or time everything the plug-in does.
#pragma once

#include "protocol/KytProtocol.h"

#include <dlfcn.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Under AddressSanitizer a plug-in stays loaded after dlclose: what the libraries it brought in
// (pixman) allocate when they load then stays reachable, and the leak check at exit can still
// name the plug-in's own frames.
#ifdef __SANITIZE_ADDRESS__
inline constexpr int kStayLoaded = RTLD_NODELETE;
#else
inline constexpr int kStayLoaded = 0;
#endif

// Owns a dlopen handle.
class Library {
public:
    explicit Library(const char* path)
        : handle(dlopen(path, RTLD_NOW | RTLD_LOCAL | kStayLoaded)) {}
    ~Library() {
        if (handle)
            dlclose(handle);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    explicit operator bool() const { return handle != nullptr; }
    PluginMainFunction entry(const char* name = "KytPluginMain") const {
        return reinterpret_cast<PluginMainFunction>(dlsym(handle, name));
    }
    [[nodiscard]] void* symbol(const char* name) const { return dlsym(handle, name); }

private:
    void* handle;
};

// A host callback that answers the version request and nothing else.
inline std::intptr_t quietHost(EffectRecord*, std::int32_t request, std::int32_t, std::intptr_t,
                               void*, float) {
    return request == hostVersion ? 2400 : 0;
}

// MIDI events for one request 25, laid out as the protocol's event list with room for
// kCapacity events.
class EventQueue {
public:
    static constexpr std::size_t kCapacity = 512;

    // An event beyond the capacity is dropped and marks the queue as overflowed.
    void add(std::uint8_t status, std::uint8_t first, std::uint8_t second, std::int32_t delta = 0) {
        if (count_ == kCapacity) {
            overflowed_ = true;
            return;
        }
        events_[count_] = midiEvent(status, first, second, delta);
        ++count_;
    }
    void clear() {
        count_ = 0;
        overflowed_ = false;
    }
    [[nodiscard]] std::size_t size() const { return count_; }
    [[nodiscard]] const MidiEvent& event(std::size_t i) const { return events_[i]; }
    [[nodiscard]] bool overflowed() const { return overflowed_; }
    [[nodiscard]] EventList* list() {
        list_.count = static_cast<std::int32_t>(count_);
        for (std::size_t i = 0; i < count_; ++i)
            list_.events[i] = reinterpret_cast<KytEvent*>(&events_[i]);
        return reinterpret_cast<EventList*>(&list_);
    }

private:
    // EventList's layout with room for kCapacity pointers.
    struct Layout {
        std::int32_t count = 0;
        std::intptr_t reserved = 0;
        std::array<KytEvent*, kCapacity> events{};
    };
    static_assert(offsetof(Layout, events) == offsetof(EventList, events));

    std::array<MidiEvent, kCapacity> events_{};
    std::size_t count_ = 0;
    bool overflowed_ = false;
    Layout list_;
};

// One instance, opened, given its rate and largest block and switched on as a host does before
// playing; switched off and closed again when it goes.
class PlayingInstance {
public:
    // bufferFrames: the longest block the test will render, which may exceed the announced one.
    PlayingInstance(PluginMainFunction entry, float rate, std::int32_t announcedBlock,
                    std::int32_t bufferFrames)
        : record_(entry ? entry(quietHost) : nullptr) {
        if (!record_)
            return;
        request(reqOpen);
        request(reqSampleRate, 0, 0, nullptr, rate);
        request(reqBlockSize, 0, announcedBlock);
        request(reqAudioActive, 0, 1);
        request(reqProcessingStart);
        buffers_.assign(static_cast<std::size_t>(record_->outputCount),
                        std::vector<float>(static_cast<std::size_t>(bufferFrames)));
        for (std::vector<float>& buffer : buffers_)
            pointers_.push_back(buffer.data());
    }
    ~PlayingInstance() {
        if (!record_)
            return;
        request(reqProcessingStop);
        request(reqAudioActive, 0, 0);
        request(reqClose);
    }
    PlayingInstance(const PlayingInstance&) = delete;
    PlayingInstance& operator=(const PlayingInstance&) = delete;

    [[nodiscard]] bool ready() const { return record_ != nullptr; }
    [[nodiscard]] std::size_t outputCount() const { return buffers_.size(); }

    std::intptr_t request(std::int32_t number, std::int32_t index = 0, std::intptr_t value = 0,
                          void* ptr = nullptr, float opt = 0.0f) {
        return record_->dispatchEntry(record_, number, index, value, ptr, opt);
    }
    void send(EventQueue& events) { request(reqEvents, 0, 0, events.list()); }
    // Renders frames (at most bufferFrames) into the instance's output buffers.
    void render(std::int32_t frames) {
        record_->replacingEntry(record_, nullptr, pointers_.data(), frames);
    }
    [[nodiscard]] const float* output(std::size_t index) const { return buffers_[index].data(); }

private:
    EffectRecord* record_;
    std::vector<std::vector<float>> buffers_;
    std::vector<float*> pointers_;
};
