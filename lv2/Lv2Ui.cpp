// The editor of a Kyt instrument as an LV2 X11 UI on the DSP instance's effect.
#include "lv2/Lv2Ui.h"

#include "protocol/AudioEffect.h"
#include "kytgui/editor/AEffGUIEditor.h"
#include "lv2/Lv2Adapter.h"

#include <lv2/instance-access/instance-access.h>

#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

// Xlib last: its macros (None, Bool, Status) would break the headers above.
#include "kytgui/platform/x11/X11Window.h"

namespace KytLv2 {
namespace {

static_assert(std::is_standard_layout_v<UiDescriptor>);

void* findFeature(const LV2_Feature* const* features, const char* uri) {
    for (; features != nullptr && *features != nullptr; ++features)
        if (std::strcmp((*features)->URI, uri) == 0)
            return (*features)->data;
    return nullptr;
}

class Lv2Ui {
public:
    // Null without instance access or a parent window, for another plug-in's instance, or when
    // the editor cannot be made or opened; the host then shows its generic controls.
    static Lv2Ui* create(const UiInstrument& instrument, const char* pluginUri,
                         LV2UI_Write_Function write, LV2UI_Controller controller,
                         LV2UI_Widget* widget, const LV2_Feature* const* features) noexcept;
    ~Lv2Ui() { releaseEditor(); }
    Lv2Ui(const Lv2Ui&) = delete;
    Lv2Ui& operator=(const Lv2Ui&) = delete;

    // Non-zero once the editor is gone: its window was destroyed or the instance freed.
    int idle() noexcept;

private:
    Lv2Ui(const UiInstrument& instrument, Lv2Adapter& adapter, AEffGUIEditor& editor,
          LV2UI_Write_Function write, LV2UI_Controller controller, const LV2UI_Resize* resize,
          const LV2UI_Touch* touch)
        : instrument_(instrument), adapter_(&adapter), effect_(adapter.effect()), editor_(&editor),
          write_(write), controller_(controller), resize_(resize),
          touch_(touch), listener_{&Lv2Ui::request, &Lv2Ui::instanceClosing, this} {}

    static std::intptr_t request(void* context, std::int32_t request, std::int32_t index,
                                 std::intptr_t value, void* ptr, float opt) noexcept;
    static void instanceClosing(void* context) noexcept;
    bool open(void* parent, LV2UI_Widget* widget) noexcept;
    // Closes the editor and takes it off the effect, so none of the UI binary's code is left
    // behind in the instance.
    void releaseEditor() noexcept;
    [[nodiscard]] bool isParameter(std::int32_t index) const {
        return index >= 0 && static_cast<std::uint32_t>(index) < adapter_->layout().parameters;
    }

    const UiInstrument& instrument_;
    Lv2Adapter* adapter_;
    AudioEffect* effect_;
    AEffGUIEditor* editor_;
    LV2UI_Write_Function write_;
    LV2UI_Controller controller_;
    const LV2UI_Resize* resize_;
    const LV2UI_Touch* touch_;
    EditorListener listener_;
    std::vector<float> shown_;
};

Lv2Ui* Lv2Ui::create(const UiInstrument& instrument, const char* pluginUri,
                     LV2UI_Write_Function write, LV2UI_Controller controller, LV2UI_Widget* widget,
                     const LV2_Feature* const* features) noexcept {
    auto* adapter = static_cast<Lv2Adapter*>(findFeature(features, LV2_INSTANCE_ACCESS_URI));
    void* parent = findFeature(features, LV2_UI__parent);
    // The handle is only ours to cast when the instance is of our plug-in.
    if (adapter == nullptr || parent == nullptr || write == nullptr || widget == nullptr ||
        pluginUri == nullptr || std::strcmp(pluginUri, instrument.pluginUri) != 0)
        return nullptr;
    AudioEffect* effect = adapter->effect();
    // An effect holds one editor: a second UI on the same instance would take the first one's.
    if (effect == nullptr || effect->editorInstance() != nullptr)
        return nullptr;
    AEffGUIEditor* editor = instrument.createEditor(*effect);
    if (editor == nullptr)
        return nullptr;
    auto* ui = new (std::nothrow)
        Lv2Ui(instrument, *adapter, *editor, write, controller,
              static_cast<const LV2UI_Resize*>(findFeature(features, LV2_UI__resize)),
              static_cast<const LV2UI_Touch*>(findFeature(features, LV2_UI__touch)));
    if (ui == nullptr) {
        effect->attachEditor(nullptr);
        return nullptr;
    }
    if (!ui->open(parent, widget)) {
        delete ui;
        return nullptr;
    }
    return ui;
}

bool Lv2Ui::open(void* parent, LV2UI_Widget* widget) noexcept {
    adapter_->setEditorListener(&listener_);
    if (!editor_->openEditor(parent) || editor_->frame() == nullptr)
        return false;
    if (instrument_.followEffect != nullptr) {
        try {
            shown_.resize(adapter_->layout().parameters);
        } catch (const std::bad_alloc&) {
            return false;
        }
        for (std::size_t i = 0; i < shown_.size(); ++i)
            shown_[i] = effect_->readParameter(static_cast<std::int32_t>(i));
    }
    const auto* window = dynamic_cast<const KYTGUI::X11Window*>(editor_->frame()->platformWindow());
    if (window == nullptr)
        return false;
    *widget = reinterpret_cast<LV2UI_Widget>(static_cast<std::uintptr_t>(window->window()));
    // The size the host reads, scaled to the screen.
    EditorRect* rect = nullptr;
    if (resize_ != nullptr && editor_->editorRect(&rect) && rect != nullptr)
        resize_->ui_resize(resize_->handle, rect->right - rect->left, rect->bottom - rect->top);
    return true;
}

void Lv2Ui::releaseEditor() noexcept {
    if (editor_ == nullptr)
        return;
    adapter_->setEditorListener(nullptr);
    editor_->closeEditor();
    effect_->attachEditor(nullptr);
    editor_ = nullptr;
}

int Lv2Ui::idle() noexcept {
    if (editor_ == nullptr)
        return 1;
    const KYTGUI::CFrame* frame = editor_->frame();
    if (frame == nullptr || frame->platformWindow() == nullptr ||
        !frame->platformWindow()->isAlive())
        return 1;
    if (instrument_.followEffect != nullptr)
        instrument_.followEffect(*editor_, *effect_, shown_);
    editor_->idleEditor();
    return 0;
}

std::intptr_t Lv2Ui::request(void* context, std::int32_t request, std::int32_t index,
                             std::intptr_t value, void*, float opt) noexcept {
    auto* ui = static_cast<Lv2Ui*>(context);
    switch (request) {
    case hostParameterChanged:
        if (ui->isParameter(index)) {
            const std::uint32_t port =
                ui->adapter_->layout().parameter(static_cast<std::uint32_t>(index));
            ui->write_(ui->controller_, port, sizeof opt, 0, &opt);
        }
        return 0;
    case hostEditBegin:
    case hostEditEnd:
        if (ui->touch_ == nullptr || !ui->isParameter(index))
            return 0;
        ui->touch_->touch(ui->touch_->handle,
                          ui->adapter_->layout().parameter(static_cast<std::uint32_t>(index)),
                          request == hostEditBegin);
        return 1;
    case hostCapability: // "sizeWindow", the only one the adapter passes on
        return ui->resize_ != nullptr ? 1 : 0;
    case hostResizeEditor:
        // Width in index, height in value.
        return ui->resize_ != nullptr && index > 0 && value > 0 && value <= INT32_MAX &&
                       ui->resize_->ui_resize(ui->resize_->handle, index,
                                              static_cast<int>(value)) == 0
                   ? 1
                   : 0;
    default:
        return 0;
    }
}

void Lv2Ui::instanceClosing(void* context) noexcept {
    static_cast<Lv2Ui*>(context)->releaseEditor();
}

LV2UI_Handle instantiate(const LV2UI_Descriptor* descriptor, const char* pluginUri, const char*,
                         LV2UI_Write_Function write, LV2UI_Controller controller,
                         LV2UI_Widget* widget, const LV2_Feature* const* features) {
    const auto* ui = reinterpret_cast<const UiDescriptor*>(descriptor);
    return Lv2Ui::create(ui->instrument, pluginUri, write, controller, widget, features);
}

void cleanup(LV2UI_Handle handle) {
    delete static_cast<Lv2Ui*>(handle);
}

int idle(LV2UI_Handle handle) {
    return static_cast<Lv2Ui*>(handle)->idle();
}

constexpr LV2UI_Idle_Interface kIdleInterface = {&idle};

const void* extensionData(const char* uri) {
    return std::strcmp(uri, LV2_UI__idleInterface) == 0 ? &kIdleInterface : nullptr;
}

} // namespace

UiDescriptor describeUi(const char* uiUri, UiInstrument instrument) {
    // No port_event: the instance applies a port's new value to the effect at its next run, and
    // the idle shows the effect's values.
    return {{uiUri, &instantiate, &cleanup, nullptr, &extensionData}, instrument};
}

} // namespace KytLv2
