// Every control that follows drags makes one edit of a drag, however far the pointer wanders.
#include "kytgui/CCheckBox.h"
#include "kytgui/CKickButton.h"
#include "kytgui/CKnob.h"
#include "kytgui/CSlider.h"
#include "kytgui/CVerticalSwitch.h"
#include "tests/kytgui/ControlFixture.h"

namespace KYTGUI::Test {
namespace {

TEST_F(ControlTest, ReleaseFarOutsideEndsTheEditOnceForEveryDraggingControl) {
    CControl* controls[] = {
        add(new CKnob({0, 0, 40, 40}, &listener, 1)),
        add(new CSlider({50, 0, 150, 10}, &listener, 2)),
        add(new CVerticalSwitch({0, 50, 10, 70}, &listener, 3, 2, 20, 2, nullptr)),
        add(new CKickButton({20, 50, 30, 60}, &listener, 4)),
        add(new CCheckBox({50, 50, 150, 70}, &listener, 5, "box")),
    };
    const ViewPoint far{500, -300}; // outside the control and the frame
    for (CControl* control : controls) {
        const ViewRect r = control->viewRect();
        log.clear();
        drag({(r.left + r.right) / 2, (r.top + r.bottom) / 2}, {far});
        Log edits;
        for (const std::string& line : reports()) {
            if (line.rfind("valueChanged", 0) != 0)
                edits.push_back(line);
        }
        const std::string tag = std::to_string(control->tag());
        EXPECT_EQ(edits, (Log{"editBegins", "hostBegin " + tag, "hostEnd " + tag, "editEnds"}))
            << tag;
        // The drag is over: a stray release ends nothing more.
        log.clear();
        EXPECT_EQ(control->handleMouseMoved(far, kLeftButton), kMouseNotHandled) << tag;
        EXPECT_EQ(control->handleMouseUp(far, kLeftButton), kMouseNotHandled) << tag;
        EXPECT_TRUE(reports().empty()) << tag;
    }
}

} // namespace
} // namespace KYTGUI::Test
