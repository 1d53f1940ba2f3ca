// Small views, controls, listeners and editors that record what reaches them, and a frame
// opened offscreen for each test.
#pragma once

#include "kytgui/CControl.h"
#include "kytgui/CDrawContext.h"
#include "kytgui/CFrame.h"
#include "kytgui/CViewContainer.h"
#include "kytgui/platform/PlatformWindowFactory.h"
#include "kytgui/platform/offscreen/OffscreenWindow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace KYTGUI::Test {

using Log = std::vector<std::string>;

// %g drops trailing zeros, giving log text such as 60,10 or 45.5,15.5; snprintf truncates rather
// than writing past the 48 bytes.
inline std::string pointText(ViewPoint p) {
    char text[48];
    std::snprintf(text, sizeof text, "%g,%g", p.x, p.y);
    return text;
}

// Answers events as configured and writes "<name> <event> <x,y>" lines to a shared log.
template <class Base> class Probe : public Base {
public:
    // Everything after the log and the name goes to Base's constructor. The log is held by
    // reference, so it must outlive the probe.
    template <class... Args>
    Probe(Log& log, std::string name, Args&&... args)
        : Base(std::forward<Args>(args)...), log_(log), name_(std::move(name)) {}

    // The answers below are what the probe returns wherever Base leaves the choice to it; tests
    // change them case by case.
    std::int32_t downAnswer = kMouseHandled;
    std::int32_t moveAnswer = kMouseHandled;
    std::int32_t keyAnswer = kKeyNotHandled;
    bool wheelAnswer = true;
    // When this is set, the destructor writes true through it, so a test can see when the probe is
    // destroyed.
    bool* destroyed = nullptr;
    // draws counts drawView calls. drawnAlpha keeps the context's global alpha from the latest
    // call and stays −1 until the first one.
    int draws = 0;
    float drawnAlpha = -1;

    // Base handles the press first and its answer wins, unless that answer is
    // kMouseNotImplemented, in which case downAnswer is returned. The log line is written either
    // way.
    std::int32_t handleMouseDown(ViewPoint where, ButtonState state) override {
        const std::int32_t inherited = Base::handleMouseDown(where, state);
        log_.push_back(name_ + " down " + pointText(where));
        return inherited == kMouseNotImplemented ? downAnswer : inherited;
    }
    // Base's answer is discarded, so moveAnswer alone decides the result.
    std::int32_t handleMouseMoved(ViewPoint where, ButtonState state) override {
        Base::handleMouseMoved(where, state);
        log_.push_back(name_ + " moved " + pointText(where));
        return moveAnswer;
    }
    // The release is always reported as handled, whatever Base does with it.
    std::int32_t handleMouseUp(ViewPoint where, ButtonState state) override {
        Base::handleMouseUp(where, state);
        log_.push_back(name_ + " up " + pointText(where));
        return kMouseHandled;
    }
    // A wheel event that Base handles returns true without a log line; only the events Base
    // declines are recorded.
    bool handleWheel(ViewPoint where, float distance, ButtonState state) override {
        if (Base::handleWheel(where, distance, state))
            return true;
        log_.push_back(name_ + " wheel " + pointText(where));
        return wheelAnswer;
    }
    // Keys never reach Base; both key handlers log the key and return keyAnswer.
    std::int32_t handleKeyDown(const EditorKeyCode&) override {
        log_.push_back(name_ + " key");
        return keyAnswer;
    }
    std::int32_t handleKeyUp(const EditorKeyCode&) override {
        log_.push_back(name_ + " keyup");
        return keyAnswer;
    }
    void focusGained() override { log_.push_back(name_ + " focus"); }
    void focusLost() override { log_.push_back(name_ + " blur"); }
    void drawView(CDrawContext& context) override {
        ++draws;
        // The alpha is read before Base draws, so it is the alpha the view was asked to draw with.
        drawnAlpha = context.globalAlpha();
        Base::drawView(context);
    }

protected:
    // The destructor is protected, so code outside the class hierarchy cannot delete a probe or
    // keep one as a local object.
    ~Probe() override {
        if (destroyed)
            *destroyed = true;
    }

private:
    Log& log_;
    std::string name_;
};

// Containers pass mouse events to their children; only what reaches the container itself
// as a key is recorded for them.
class ProbeContainer : public CViewContainer {
public:
    ProbeContainer(Log& log, std::string name, const ViewRect& size)
        : CViewContainer(size), log_(log), name_(std::move(name)) {}
    std::int32_t keyAnswer = kKeyNotHandled;
    bool* destroyed = nullptr;

    // Only key presses are overridden; mouse and other events keep CViewContainer's behaviour.
    std::int32_t handleKeyDown(const EditorKeyCode&) override {
        log_.push_back(name_ + " key");
        return keyAnswer;
    }

protected:
    ~ProbeContainer() override {
        if (destroyed)
            *destroyed = true;
    }

private:
    Log& log_;
    std::string name_;
};

using ProbeView = Probe<CView>;
using ProbeControl = Probe<CControl>;

class RecordingListener : public CControlListener {
public:
    explicit RecordingListener(Log& log) : log_(log) {}
    std::int32_t modifierClickAnswer = 0;

    // Logs the tag and the value with %g, so 1 appears as "valueChanged 7 1" and 0.5 as "0.5".
    void controlValueChanged(CControl* control) override {
        char text[64];
        std::snprintf(text, sizeof text, "valueChanged %d %g", control->tag(),
                      control->currentValue());
        log_.push_back(text);
    }
    // Returns modifierClickAnswer, which stays 0 unless a test sets it.
    std::int32_t controlClickedWithModifiers(CControl*, ButtonState) override {
        log_.push_back("clickedWithModifiers");
        return modifierClickAnswer;
    }
    void controlEditBegins(CControl*) override { log_.push_back("editBegins"); }
    void controlEditEnds(CControl*) override { log_.push_back("editEnds"); }
    void controlTagChanging(CControl* c) override {
        log_.push_back("tagChanging " + std::to_string(c->tag()));
    }
    void controlTagChanged(CControl* c) override {
        log_.push_back("tagChanged " + std::to_string(c->tag()));
    }

private:
    Log& log_;
};

class RecordingDependent : public IDependent {
public:
    explicit RecordingDependent(Log& log) : log_(log) {}
    void dependencyChanged(IDependency&, std::string_view message) override {
        // The message is copied into the log, so the entry stays valid after the message's own
        // storage is gone.
        log_.emplace_back(message);
    }

private:
    Log& log_;
};

class RecordingEditor : public KYTGUIEditorInterface {
public:
    explicit RecordingEditor(Log& log) : log_(log) {}
    bool approve = true;
    void beginParameterEdit(std::int32_t index) override {
        log_.push_back("hostBegin " + std::to_string(index));
    }
    void endParameterEdit(std::int32_t index) override {
        log_.push_back("hostEnd " + std::to_string(index));
    }
    // Answers every size change with approve, whatever the rectangles are.
    bool approveSizeChange(const ViewRect&, const ViewRect&) override { return approve; }

private:
    Log& log_;
};

// A frame of 200 x 100 in an offscreen window, closed after the test.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The window comes from createPlatformWindow; window() below assumes that window is an
        // OffscreenWindow.
        frame = new CFrame({0, 0, 200, 100}, nullptr, &editor, KYTGUI::createPlatformWindow);
    }
    void TearDown() override {
        // frame may be null when a test has closed the frame itself and cleared the pointer.
        if (frame)
            frame->closeFrame();
    }
    OffscreenWindow& window() const {
        return *static_cast<OffscreenWindow*>(frame->platformWindow());
    }
    // Adds a new view to a container and answers it; the container owns it.
    template <class T> T* add(CViewContainer* container, T* view) {
        // A refused child only fails the expectation; the view is still returned.
        EXPECT_TRUE(container->addChild(view));
        return view;
    }

    Log log;
    RecordingEditor editor{log};
    CFrame* frame = nullptr;
};

} // namespace KYTGUI::Test
