// The bundles' UIs as an X11 host runs them, on a private Xvfb: loaded from the UI binary with
// the instance of the DSP binary, embedded in a parent window the test makes, idled, driven
// through XTest and closed. What they ask the host (size, port writes, gestures) is recorded.
// GoogleTest (through the headers below) before Xlib, whose macros would break it.
#include "bass/engine/BassFactoryPrograms.h"
#include "bass/engine/BassParameterNumber.h"
#include "tests/kytgui/XvfbServer.h"
#include "tests/lv2/LilvHost.h"
#include "tests/synth-editor/TarskEditorHost.h"

#include <lv2/instance-access/instance-access.h>
#include <lv2/ui/ui.h>

#include <dlfcn.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include "tests/bass-editor/WindowPixels.h"

namespace {

using namespace std::chrono_literals;
using basspicture::Rgb;

const LilvHostWorld& world() {
    static const LilvHostWorld shared(std::string(KYT_LV2_DIR) + ":/usr/lib/lv2");
    return shared;
}

std::uint32_t portIndex(const char* pluginUri, const char* symbol) {
    const LilvPlugin* plugin = world().plugin(pluginUri);
    Node name(lilv_new_string(world().world(), symbol));
    const LilvPort* port = lilv_plugin_get_port_by_symbol(plugin, name.get());
    EXPECT_NE(port, nullptr) << symbol;
    return port != nullptr ? lilv_port_get_index(plugin, port) : 0;
}

int xErrors = 0;
int countXError(Display*, XErrorEvent*) {
    ++xErrors;
    return 0;
}

// What a UI asked of its host.
struct HostSide {
    struct Write {
        std::uint32_t port;
        float value;
    };
    std::vector<Write> writes;
    std::vector<std::pair<std::uint32_t, bool>> touches;
    std::optional<std::pair<int, int>> size;

    static void write(LV2UI_Controller controller, std::uint32_t port, std::uint32_t size,
                      std::uint32_t protocol, const void* buffer) {
        auto* host = static_cast<HostSide*>(controller);
        EXPECT_EQ(size, sizeof(float));
        EXPECT_EQ(protocol, 0u);
        float value = 0;
        std::memcpy(&value, buffer, sizeof value);
        host->writes.push_back({port, value});
    }
    static int resize(LV2UI_Feature_Handle handle, int width, int height) {
        static_cast<HostSide*>(handle)->size = {width, height};
        return 0;
    }
    static void touch(LV2UI_Feature_Handle handle, std::uint32_t port, bool grabbed) {
        static_cast<HostSide*>(handle)->touches.emplace_back(port, grabbed);
    }
};

// A UI binary's descriptor, loaded as a host loads it.
class UiBinary {
public:
    explicit UiBinary(const std::string& bundle) {
        const std::string path =
            std::string(KYT_LV2_DIR) + "/" + bundle + ".lv2/" + bundle + "_ui.so";
        library_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(library_, nullptr) << dlerror();
        if (library_ == nullptr)
            return;
        using Function = const LV2UI_Descriptor* (*)(std::uint32_t);
        const auto function = reinterpret_cast<Function>(dlsym(library_, "lv2ui_descriptor"));
        EXPECT_NE(function, nullptr);
        if (function != nullptr) {
            descriptor_ = function(0);
            EXPECT_EQ(function(1), nullptr);
        }
    }
    ~UiBinary() {
        if (library_ != nullptr)
            dlclose(library_);
    }
    UiBinary(const UiBinary&) = delete;
    UiBinary& operator=(const UiBinary&) = delete;

    [[nodiscard]] const LV2UI_Descriptor* descriptor() const { return descriptor_; }

private:
    void* library_ = nullptr;
    const LV2UI_Descriptor* descriptor_ = nullptr;
};

class Lv2UiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server = new KYTGUI::Test::XvfbServer("1024x768x24");
        ::setenv("DISPLAY", server->display().c_str(), 1);
        XSetErrorHandler(&countXError);
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }

    void SetUp() override {
        ASSERT_FALSE(server->display().empty());
        display = XOpenDisplay(server->display().c_str());
        ASSERT_NE(display, nullptr);
        parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 800, 400, 0, 0,
                                     WhitePixel(display, DefaultScreen(display)));
        XMapWindow(display, parent);
        XSync(display, False);
        xErrors = 0;
    }
    // Hosts close a UI before they unload its binary.
    void TearDown() override {
        if (ui != nullptr)
            closeUi();
        binary.reset();
        XDestroyWindow(display, parent);
        XCloseDisplay(display);
        EXPECT_EQ(xErrors, 0);
    }

    // The features a full X11 host gives, without those named in `missing`.
    std::vector<const LV2_Feature*> features(HostedPlugin& instance,
                                             std::initializer_list<std::string_view> missing = {}) {
        parentFeature = {LV2_UI__parent, reinterpret_cast<void*>(parent)};
        instanceFeature = {LV2_INSTANCE_ACCESS_URI, lilv_instance_get_handle(instance.handle())};
        resize = {&host, &HostSide::resize};
        resizeFeature = {LV2_UI__resize, &resize};
        touch = {&host, &HostSide::touch};
        touchFeature = {LV2_UI__touch, &touch};
        std::vector<const LV2_Feature*> list;
        for (const LV2_Feature* f : std::initializer_list<const LV2_Feature*>{
                 &parentFeature, &instanceFeature, &resizeFeature, &touchFeature,
                 instance.features()[0]})
            if (std::find(missing.begin(), missing.end(), f->URI) == missing.end())
                list.push_back(f);
        list.push_back(nullptr);
        return list;
    }

    LV2UI_Handle instantiate(const UiBinary& binary, const char* pluginUri,
                             const std::vector<const LV2_Feature*>& list) {
        descriptor = binary.descriptor();
        widget = nullptr;
        return descriptor->instantiate(descriptor, pluginUri, "", &HostSide::write, &host, &widget,
                                       list.data());
    }
    const UiBinary& load(const std::string& bundle) {
        binary.emplace(bundle);
        return *binary;
    }
    void openUi(const char* pluginUri, HostedPlugin& instance) {
        ASSERT_NE(binary->descriptor(), nullptr);
        ui = instantiate(*binary, pluginUri, features(instance));
        ASSERT_NE(ui, nullptr);
        idleInterface = static_cast<const LV2UI_Idle_Interface*>(
            descriptor->extension_data(LV2_UI__idleInterface));
        ASSERT_NE(idleInterface, nullptr);
    }
    int idle() { return idleInterface->idle(ui); }
    void closeUi() {
        descriptor->cleanup(ui);
        ui = nullptr;
    }

    // Idles the UI until what the parent window shows passes, for up to ten seconds.
    bool idleUntil(const std::function<bool(const basspicture::PixelReader&)>& passes) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < deadline) {
            if (idle() != 0)
                return false;
            if (passes(capture()))
                return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    void idleFor(int times) {
        for (int i = 0; i < times; ++i) {
            EXPECT_EQ(idle(), 0);
            std::this_thread::sleep_for(5ms);
        }
    }

    basspicture::PixelReader capture() { return basspicture::windowPixels(display, parent); }

    // A user's drag in the parent window, the UI idled between the steps as a host idles it.
    void drag(int fromX, int fromY, int toX, int toY, int steps = 8) {
        XTestFakeMotionEvent(display, -1, fromX, fromY, CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XSync(display, False);
        idleFor(3);
        for (int i = 1; i <= steps; ++i) {
            XTestFakeMotionEvent(display, -1, fromX + (toX - fromX) * i / steps,
                                 fromY + (toY - fromY) * i / steps, CurrentTime);
            XSync(display, False);
            idleFor(3);
        }
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XSync(display, False);
        idleFor(3);
    }

    static KYTGUI::Test::XvfbServer* server;
    std::optional<UiBinary> binary;
    Display* display = nullptr;
    Window parent = 0;
    HostSide host;
    LV2_Feature parentFeature{}, instanceFeature{}, resizeFeature{}, touchFeature{};
    LV2UI_Resize resize{};
    LV2UI_Touch touch{};
    const LV2UI_Descriptor* descriptor = nullptr;
    const LV2UI_Idle_Interface* idleInterface = nullptr;
    LV2UI_Widget widget = nullptr;
    LV2UI_Handle ui = nullptr;
};

KYTGUI::Test::XvfbServer* Lv2UiTest::server = nullptr;

constexpr const char* kTarsk = "urn:halvern:lv2:tarsk";
constexpr const char* kOstrel = "urn:halvern:lv2:ostrel";

bool sameColor(Rgb a, Rgb b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

TEST_F(Lv2UiTest, OstrelShowsItsProgramWritesThroughTheHostAndFollowsItsPorts) {
    HostedPlugin instance(world(), world().plugin(kOstrel), 48000);
    load("ostrel");
    openUi(kOstrel, instance);
    ASSERT_TRUE(host.size.has_value());
    EXPECT_EQ(*host.size, std::make_pair(413, 256));
    ASSERT_NE(widget, nullptr);

    // The first program's pickup and knobs, drawn inside the parent.
    const FactoryValues& first = kFactoryProgramValues[0];
    const auto showsKnob = [](int left, int top, float value) {
        return [=](const basspicture::PixelReader& pixel) {
            const auto angle = basspicture::knobDotAngle(pixel, left, top);
            return angle &&
                   basspicture::angleBetween(*angle, basspicture::expectedKnobAngle(value)) <= 15;
        };
    };
    const Ostrelsx::BassControlRow& shape = Ostrelsx::bassControlTable[0];
    ASSERT_EQ(shape.tag, BassParameterNumber::kShape);
    ASSERT_TRUE(idleUntil([&](const basspicture::PixelReader& pixel) {
        const auto pickup = basspicture::pickupCentre(pixel);
        return pickup &&
               std::abs(*pickup - basspicture::expectedPickupCentre(
                                      first[BassParameterNumber::kPickUp])) <= 3 &&
               showsKnob(shape.x, shape.y, first[BassParameterNumber::kShape])(pixel);
    })) << "the first program is shown";

    // The pickup dragged 60 pixels to the left is written to its port, inside a gesture.
    const int from = static_cast<int>(basspicture::expectedPickupCentre(0.75f));
    drag(from, 110, from - 60, 110);
    const std::uint32_t pickupPort = portIndex(kOstrel, "pickup");
    ASSERT_FALSE(host.writes.empty());
    for (const HostSide::Write& write : host.writes)
        EXPECT_EQ(write.port, pickupPort);
    EXPECT_NEAR(host.writes.back().value, (from - 60 - 125) / 127.0f, 0.01f);
    ASSERT_GE(host.touches.size(), 2u);
    EXPECT_EQ(host.touches.front(), std::make_pair(pickupPort, true));
    EXPECT_EQ(host.touches.back(), std::make_pair(pickupPort, false));

    // The host's port (automation, its generic control) moves the knob once the instance ran;
    // the value the UI wrote reaches the effect again without coming back to the host.
    instance.control("pickup") = host.writes.back().value; // as the host took the write
    host.writes.clear();
    instance.control("shape") = 0.9f;
    instance.run(64);
    EXPECT_TRUE(idleUntil(showsKnob(shape.x, shape.y, 0.9f))) << "the knob follows the port";
    EXPECT_TRUE(host.writes.empty());
    closeUi();
}

TEST_F(Lv2UiTest, TarskShowsItsPanelWritesThroughTheHostAndFollowsItsPorts) {
    HostedPlugin instance(world(), world().plugin(kTarsk), 48000);
    load("tarsk");
    openUi(kTarsk, instance);
    ASSERT_TRUE(host.size.has_value());
    EXPECT_EQ(*host.size, std::make_pair(765, 338));

    // The panel as the same editor draws it offscreen.
    Halvern::TarskEditorHost reference;
    ASSERT_TRUE(reference.editor().openEditor(nullptr));
    reference.editor().idleEditor();
    cairo_surface_t* drawn = reference.editor().frame()->platformWindow()->backingImage();
    ASSERT_EQ(cairo_image_surface_get_format(drawn), CAIRO_FORMAT_ARGB32);
    cairo_surface_flush(drawn);
    const auto drawnAt = [&](int x, int y) {
        const unsigned char* row =
            cairo_image_surface_get_data(drawn) + y * cairo_image_surface_get_stride(drawn);
        std::uint32_t p = 0;
        std::memcpy(&p, row + 4 * x, sizeof p);
        return Rgb{int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)};
    };
    const auto showsPanel = [&](const basspicture::PixelReader& pixel) {
        for (int y = 0; y < 338; y += 3)
            for (int x = 0; x < 765; x += 3)
                if (!sameColor(pixel(x, y), drawnAt(x, y)))
                    return false;
        return true;
    };
    EXPECT_TRUE(idleUntil(showsPanel)) << "the panel is drawn in the parent";

    // The amplifier's sustain knob (38 x 38 at 708, 203) turned from its top to its left.
    constexpr int kSustainX = 708 + 19;
    constexpr int kSustainY = 203 + 19;
    drag(kSustainX, kSustainY - 16, kSustainX - 16, kSustainY);
    const std::uint32_t sustainPort = portIndex(kTarsk, "p1_vcasustn");
    ASSERT_FALSE(host.writes.empty());
    EXPECT_EQ(host.writes.back().port, sustainPort);
    EXPECT_LT(host.writes.back().value, 0.25f);
    ASSERT_GE(host.touches.size(), 2u);
    EXPECT_EQ(host.touches.front(), std::make_pair(sustainPort, true));
    EXPECT_EQ(host.touches.back(), std::make_pair(sustainPort, false));
    EXPECT_FALSE(showsPanel(capture())) << "the knob turned";

    // The host's port back at the first program's value: the panel shows it as drawn before.
    instance.control("p1_vcasustn") = host.writes.back().value; // as the host took the write
    instance.run(64);
    host.writes.clear();
    instance.control("p1_vcasustn") = reference.synth().readParameter(25);
    instance.run(64);
    EXPECT_TRUE(idleUntil(showsPanel)) << "the knob follows the port";
    EXPECT_TRUE(host.writes.empty());
    reference.editor().closeEditor();
    closeUi();
}

TEST_F(Lv2UiTest, WithoutInstanceAccessOrAParentTheHostKeepsItsGenericControls) {
    HostedPlugin instance(world(), world().plugin(kOstrel), 48000);
    const UiBinary& binary = load("ostrel");
    ASSERT_NE(binary.descriptor(), nullptr);
    for (const char* missing : {LV2_INSTANCE_ACCESS_URI, LV2_UI__parent}) {
        EXPECT_EQ(instantiate(binary, kOstrel, features(instance, {missing})), nullptr) << missing;
    }
    // Another plug-in's instance is not ours to reach into.
    EXPECT_EQ(instantiate(binary, kTarsk, features(instance)), nullptr);
    // Without the optional features it opens, as one UI per instance.
    LV2UI_Handle plain =
        instantiate(binary, kOstrel, features(instance, {LV2_UI__resize, LV2_UI__touch}));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(instantiate(binary, kOstrel, features(instance)), nullptr);
    descriptor->cleanup(plain);
    EXPECT_FALSE(host.size.has_value());
}

// Hosts close the UI first, but one that frees the instance first must not leave the editor
// behind in it; one whose parent window goes sees the UI report itself closed.
TEST_F(Lv2UiTest, TheUiClosesCleanlyWhicheverGoesFirst) {
    load("ostrel");
    {
        HostedPlugin instance(world(), world().plugin(kOstrel), 48000);
        openUi(kOstrel, instance);
        idleFor(2);
    }
    EXPECT_NE(idle(), 0) << "the instance is gone";
    closeUi();

    HostedPlugin instance(world(), world().plugin(kOstrel), 48000);
    openUi(kOstrel, instance);
    idleFor(2);
    XDestroyWindow(display, parent);
    XSync(display, False);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (idle() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    EXPECT_NE(idle(), 0) << "the window is gone";
    closeUi();
    XSync(display, False);
    parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
}

} // namespace
