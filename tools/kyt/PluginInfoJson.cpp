// A plug-in's description as JSON, for scripts: the same facts as the text of `kyt info`.
#include "tools/kyt/PluginInfoJson.h"

#include "tools/kyt/JsonWriter.h"

namespace kyt {
namespace {

// Writes one object per pin, in the vector's order, holding its index, label and flags; an empty
// vector gives an empty array. Inputs and outputs both go through here, so both have the same
// shape.
void printPinsJson(JsonWriter& json, const std::vector<PluginInfo::Pin>& pins) {
    json.beginArray();
    for (const PluginInfo::Pin& pin : pins) {
        json.beginObject();
        json.key("index");
        json.value(pin.index);
        json.key("label");
        json.value(pin.label);
        json.key("flags");
        json.value(pin.flags);
        json.endObject();
    }
    json.endArray();
}

// Builds one object from the host activity: the counted requests, then the single otherRequests
// number, then the parameter changes and the edit gestures, each in the order the activity returns
// them.
void printActivityJson(JsonWriter& json, const HostActivity& activity) {
    json.beginObject();
    json.key("requests");
    json.beginArray();
    // Only request numbers below kCountedRequests are checked, and any counted zero times are left
    // out. For example, counts of 0, 3 and 0 for requests 0 to 2 give a single entry: request 1,
    // its name, count 3.
    for (std::int32_t request = 0; request < HostActivity::kCountedRequests; ++request) {
        if (activity.count(request) == 0)
            continue;
        json.beginObject();
        json.key("request");
        json.value(request);
        json.key("name");
        json.value(callbackRequestName(request));
        json.key("count");
        json.value(activity.count(request));
        json.endObject();
    }
    json.endArray();
    json.key("otherRequests");
    json.value(activity.otherRequests());
    json.key("parameterChanges");
    json.beginArray();
    // Each recorded change is its own entry, so several changes to the same index appear several
    // times.
    for (const auto& change : activity.parameterChanges()) {
        json.beginObject();
        json.key("index");
        json.value(change.index);
        json.key("value");
        json.value(change.value);
        json.endObject();
    }
    json.endArray();
    json.key("editGestures");
    json.beginArray();
    for (const auto& gesture : activity.editGestures()) {
        json.beginObject();
        json.key("index");
        json.value(gesture.index);
        json.key("kind");
        // The begins flag becomes the word "begin" or "end" rather than a boolean.
        json.value(gesture.begins ? "begin" : "end");
        json.endObject();
    }
    json.endArray();
    json.endObject();
}

} // namespace

// The key order in the output follows the order of the calls below. The top-level object opened
// here is closed by the final endObject, after hostActivity.
void printJson(std::ostream& out, const PluginInfo& info) {
    const EffectRecord& r = info.record;
    JsonWriter json(out);
    json.beginObject();
    // Pairs a key with its value so that each scalar takes one call. The value is generic, so
    // strings, numbers and capability answers all pass through the same lambda.
    const auto field = [&json](const char* name, const auto& value) {
        json.key(name);
        json.value(value);
    };
    field("path", info.path);
    field("effectName", info.effectName);
    field("makerName", info.makerName);
    field("productName", info.productName);
    field("makerVersion", info.makerVersion);
    // The number and its readable text are written side by side, so scripts can use either form.
    field("makerVersionText", versionText(info.makerVersion));
    field("uniqueId", r.uniqueId);
    field("uniqueIdHex", hex(r.uniqueId));
    const std::string id = uniqueIdText(r.uniqueId);
    // A non-empty text is written as its characters 1 to 4, dropping the first. An empty text is
    // written as it is, because substr(1, 4) on an empty string would throw out_of_range.
    field("uniqueIdText", id.empty() ? id : id.substr(1, 4));
    field("category", info.category);
    field("categoryText", categoryText(info.category));
    field("interfaceVersion", info.interfaceVersion);
    field("effectVersion", r.effectVersion);
    field("programCount", r.programCount);
    field("parameterCount", r.parameterCount);
    field("inputCount", r.inputCount);
    field("outputCount", r.outputCount);
    field("latencyFrames", r.latencyFrames);
    field("flags", r.flags);
    json.key("flagNames");
    json.beginArray();
    for (const std::string& name : flagNames(r.flags))
        json.value(name);
    json.endArray();
    json.key("capabilities");
    json.beginObject();
    // Each capability becomes a key of its own, named by its text. c_str is needed because field
    // takes a const char* name.
    for (const PluginInfo::Capability& c : info.capabilities)
        field(c.text.c_str(), c.answer);
    json.endObject();
    field("currentProgram", info.currentProgram);
    json.key("programs");
    json.beginArray();
    // Only the names of the programs are written; byIndex is left out.
    for (const HostProgram& p : info.programs)
        json.value(p.name);
    json.endArray();
    json.key("midiPrograms");
    json.beginArray();
    for (const std::string& name : info.midiPrograms)
        json.value(name);
    json.endArray();
    json.key("parameters");
    json.beginArray();
    // A parameter's index is not written; its position in the array stands for it.
    for (const PluginInfo::Parameter& p : info.parameters) {
        json.beginObject();
        field("title", p.title);
        field("unit", p.unit);
        field("value", p.value);
        field("valueText", p.valueText);
        json.endObject();
    }
    json.endArray();
    // Inputs and outputs share printPinsJson, so both arrays have the same shape.
    json.key("inputs");
    printPinsJson(json, info.inputs);
    json.key("outputs");
    printPinsJson(json, info.outputs);
    json.key("hostActivity");
    printActivityJson(json, info.activity);
    json.endObject();
}

} // namespace kyt
