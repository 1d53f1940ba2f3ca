/*
 * Checks createEffectRecord, the entry that turns a host callback into an EffectRecord. It must
 * return null for a null callback, for a host that answers version zero, and for an effect whose
 * constructor throws; otherwise it hands out a record whose close request destroys the effect.
 * versionHost logs every query it gets into queries and answers versionAnswer. CountedEffect's
 * static counters show builds and closes, and the fixture resets both before each test.
 */
#include "protocol/PluginEntry.h"
#include "tests/protocol/BareEffect.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

// Counts its lives, so tests see whether the entry built one and the close request freed it.
class CountedEffect : public BareEffect {
public:
    // Constructed minus destroyed instances; static so it can still be read after the record and
    // its effect are gone.
    static inline int alive = 0;
    // Calls of onInstanceClosing, which one close request must make exactly once.
    static inline int closing = 0;
    explicit CountedEffect(HostCallback callback) : BareEffect(callback) { ++alive; }
    ~CountedEffect() override { --alive; }
    void onInstanceClosing() noexcept override { ++closing; }
};

// Throws from its constructor, so the entry must catch the exception and answer null.
class ThrowingEffect : public BareEffect {
public:
    explicit ThrowingEffect(HostCallback callback) : BareEffect(callback) {
        throw std::runtime_error("no resources");
    }
};

struct VersionQuery {
    EffectRecord* record;
    std::int32_t request, index;
    std::intptr_t value;
    void* ptr;
    float opt;
};

// The entry asks before any record exists, so the answer lives here rather than in hostData.
std::intptr_t versionAnswer = 0;
std::vector<VersionQuery> queries;

// Answers every request with versionAnswer, whatever it asks.
std::intptr_t versionHost(EffectRecord* record, std::int32_t request, std::int32_t index,
                          std::intptr_t value, void* ptr, float opt) {
    queries.push_back({record, request, index, value, ptr, opt});
    return versionAnswer;
}

class PluginEntry : public testing::Test {
protected:
    void SetUp() override {
        queries.clear();
        CountedEffect::alive = 0;
        CountedEffect::closing = 0;
    }
};

// Exactly one query is made, with a null record and every other argument zero, before anything is
// built.
TEST_F(PluginEntry, CreatesNothingWhenTheHostAnswersVersionZero) {
    versionAnswer = 0;
    EXPECT_EQ(KytPlugin::createEffectRecord<CountedEffect>(versionHost), nullptr);
    EXPECT_EQ(CountedEffect::alive, 0);
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0].record, nullptr);
    EXPECT_EQ(queries[0].request, hostVersion);
    EXPECT_EQ(queries[0].index, 0);
    EXPECT_EQ(queries[0].value, 0);
    EXPECT_EQ(queries[0].ptr, nullptr);
    EXPECT_EQ(queries[0].opt, 0.0f);
}

TEST_F(PluginEntry, AnswersNullForANullCallback) {
    EXPECT_EQ(KytPlugin::createEffectRecord<CountedEffect>(nullptr), nullptr);
    EXPECT_EQ(CountedEffect::alive, 0);
}

TEST_F(PluginEntry, AnswersNullWhenConstructionFails) {
    versionAnswer = 2400;
    EXPECT_EQ(KytPlugin::createEffectRecord<ThrowingEffect>(versionHost), nullptr);
}

TEST_F(PluginEntry, HandsOutARecordThatCloseDestroys) {
    versionAnswer = -1; // any non-zero version will do
    EffectRecord* record = KytPlugin::createEffectRecord<CountedEffect>(versionHost);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(CountedEffect::alive, 1);
    EXPECT_EQ(record->magic, kEffectMagic);

    EXPECT_EQ(record->dispatchEntry(record, reqClose, 0, 0, nullptr, 0.0f), 1);
    EXPECT_EQ(CountedEffect::closing, 1);
    EXPECT_EQ(CountedEffect::alive, 0);
}

} // namespace
