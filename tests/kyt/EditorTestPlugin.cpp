// A plug-in whose editor draws shapes of known colours, so that a screenshot of kyt's window
// can be checked pixel by pixel: a blue background, a red square and a green disc. A click on
// the square sets its one parameter, "Level", to how far right the click was, as one edit the
// host is told of; its state block is that value. Switches make the variants whose editor
// refuses to open and whose editor grows on its first idle. With KYT_TEST_TRACE set it appends
// its lifecycle requests to that file, one per line.
#include "protocol/AudioEffectX.h"
#include "protocol/PluginEntry.h"
#include "kytgui/CDrawContext.h"
#include "kytgui/CFrame.h"
#include "kytgui/CView.h"
#include "kytgui/editor/AEffGUIEditor.h"
#include "tests/kyt/EditorTestShapes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>

#ifndef KYT_TEST_EDITOR_REFUSES
// Both switches default to off; a build that defines one as nonzero gets the variant whose
// openEditor answers false, or whose editor grows on its first idle.
#define KYT_TEST_EDITOR_REFUSES 0
#endif
#ifndef KYT_TEST_EDITOR_GROWS
#define KYT_TEST_EDITOR_GROWS 0
#endif

namespace {

using namespace KYTGUI;
using namespace kyteditortest;

// The file is opened in append mode for each line and closed again, so lines from every instance
// add up in order and nothing stays open between requests; with KYT_TEST_TRACE unset, or the file
// not opening, nothing is written.
void trace(const char* line) {
    if (const char* path = std::getenv("KYT_TEST_TRACE")) {
        if (FILE* file = std::fopen(path, "a")) {
            std::fprintf(file, "%s\n", line);
            std::fclose(file);
        }
    }
}

// Every shape colour is drawn fully opaque, with alpha 255.
RgbaColor toolkitColor(Color color) {
    return {color.red, color.green, color.blue, 255};
}

ViewRect toolkitRect(Box box) {
    return {double(box.left), double(box.top), double(box.right), double(box.bottom)};
}

class ShapesView : public CView {
public:
    using Click = std::function<void(float)>;
    ShapesView(const ViewRect& size, Click onSquare)
        : CView(size), onSquare_(std::move(onSquare)) {}

    // Clicks outside the square are left unhandled. Inside it, the level is the click's share of
    // the square's width from its left edge: a square 100 wide starting at x 100, clicked at x
    // 150, gives 0.5.
    std::int32_t handleMouseDown(ViewPoint where, ButtonState) override {
        const ViewRect square = toolkitRect(kSquare);
        if (!square.contains(where))
            return kMouseNotHandled;
        onSquare_(static_cast<float>((where.x - square.left) / square.width()));
        return kMouseHandled;
    }

    // The background fills the whole view first, then the square and then the disc, so a later
    // shape paints over an earlier one where they overlap.
    void drawView(CDrawContext& context) override {
        context.setFillColor(toolkitColor(kBackground));
        context.drawRect(viewRect(), DrawStyle::filled);
        context.setFillColor(toolkitColor(kSquareColor));
        context.drawRect(toolkitRect(kSquare), DrawStyle::filled);
        context.setFillColor(toolkitColor(kDiscColor));
        context.drawEllipse(toolkitRect(kDiscBounds), DrawStyle::filled);
    }

private:
    Click onSquare_;
};

class ShapesEditor : public AEffGUIEditor {
public:
    // The size is set at construction, height third and width fourth, so it is known before
    // openEditor runs.
    explicit ShapesEditor(AudioEffectX* effect) noexcept : AEffGUIEditor(effect) {
        rect = {0, 0, static_cast<std::int16_t>(kEditorSize.height),
                static_cast<std::int16_t>(kEditorSize.width)};
    }
    // Destruction goes through the same close as a host request, trace line included.
    ~ShapesEditor() override { closeEditor(); }

    bool openEditor(void* parent) noexcept override {
        // The base call runs before the refusal check, so the refusing variant still passes
        // through it.
        AEffEditor::openEditor(parent);
        if (KYT_TEST_EDITOR_REFUSES)
            return false;
        frame_ = new CFrame({0, 0, double(kEditorSize.width), double(kEditorSize.height)}, parent,
                            this, windowFactory());
        // A frame without a platform window is closed and dropped, and the open reports failure.
        if (!frame_->platformWindow()) {
            frame_->closeFrame();
            frame_ = nullptr;
            return false;
        }
        // Beginning and ending an edit of parameter 0 around the write makes each click one edit
        // for the host.
        shapes_ = new ShapesView(frame_->viewRect(), [this](float level) {
            beginParameterEdit(0);
            effect()->writeParameterAndNotify(0, level);
            endParameterEdit(0);
        });
        frame_->addChild(shapes_);
        // Reset on every open, so the growing variant grows again after each reopening.
        grown_ = false;
        trace("editor open");
        return true;
    }

    void closeEditor() noexcept override {
        // Only a close with a frame open writes a line, so a second close, or one after a refused
        // open, leaves the trace alone. The frame owns the view, so only the pointer is cleared.
        if (frame_)
            trace("editor close");
        shapes_ = nullptr;
        AEffGUIEditor::closeEditor();
    }

    void idleEditor() noexcept override {
        // Grows at most once per opening; the view takes the frame's new rect only when the resize
        // succeeded.
        if (KYT_TEST_EDITOR_GROWS && frame_ && !grown_) {
            grown_ = true;
            if (frame_->setFrameSize(kGrownSize.width, kGrownSize.height))
                shapes_->setViewRect(frame_->viewRect());
        }
        AEffGUIEditor::idleEditor();
    }

private:
    ShapesView* shapes_ = nullptr; // owned by the frame
    bool grown_ = false;
};

class ShapesEffect : public AudioEffectX {
public:
    explicit ShapesEffect(HostCallback callback) : AudioEffectX(callback, 1, 1) {
        assignOutputCount(2);
        declareInstrument(true);
        declareStateBlocks(true);
        // The nothrow editor is not kept here; if allocation fails, the effect runs without an
        // editor.
        new (std::nothrow) ShapesEditor(this);
    }

    // Only index 0 is stored; other indices are ignored and read back as 0.
    void writeParameter(std::int32_t index, float value) noexcept override {
        if (index == 0)
            level_ = value;
    }
    float readParameter(std::int32_t index) noexcept override { return index == 0 ? level_ : 0; }
    void copyParameterTitle(std::int32_t index, char* text) noexcept override {
        std::snprintf(text, kParameterTextSize, "%s", index == 0 ? "Level" : "");
    }
    // Hands out a pointer to level_ itself, valid while the effect lives.
    std::int32_t exportStateBlock(void** data, bool) noexcept override {
        *data = &level_;
        return sizeof level_;
    }
    std::int32_t importStateBlock(void* data, std::int32_t bytes, bool) noexcept override {
        // Any block whose size is not exactly one float is refused with 0; otherwise the byte
        // count is answered.
        if (bytes != sizeof level_)
            return 0;
        std::memcpy(&level_, data, sizeof level_);
        return bytes;
    }

    // Inputs are ignored; both outputs are filled with silence.
    void renderReplacing(float**, float** outputs, std::int32_t frames) noexcept override {
        for (std::int32_t f = 0; f < frames; ++f)
            outputs[0][f] = outputs[1][f] = 0.0f;
    }
    bool copyEffectName(char* name) noexcept override {
        std::snprintf(name, kNameTextSize, "%s", kEffectName);
        return true;
    }
    // Each lifecycle request writes its own trace line: "open", "close", "audio on" or "audio
    // off".
    void onInstanceOpened() noexcept override { trace("open"); }
    void onInstanceClosing() noexcept override { trace("close"); }
    void activateAudio() noexcept override {
        trace("audio on");
        AudioEffectX::activateAudio();
    }
    void deactivateAudio() noexcept override { trace("audio off"); }

private:
    float level_ = 0.5f;
};

} // namespace

// C linkage and default visibility let a host find the entry point by name in the loaded file.
extern "C" [[gnu::visibility("default")]] EffectRecord*
KytPluginMain(HostCallback callback) noexcept {
    return KytPlugin::createEffectRecord<ShapesEffect>(callback);
}
