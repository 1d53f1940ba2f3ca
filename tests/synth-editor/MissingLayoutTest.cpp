// Tarsk built without its UI description: the synthesizer still plays, and the host is offered
// an editor of no size that does not open.
#include "tests/synth-editor/TarskEditorHost.h"

namespace Halvern {
namespace {

TEST(TarskWithoutLayout, OffersAnEditorOfNoSizeThatDoesNotOpen) {
    TarskEditorHost host;
    EditorRect* rect = nullptr;
    EXPECT_EQ(host.dispatch(reqEditorRect, 0, 0, 0.0f, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right, 0);
    EXPECT_EQ(rect->bottom, 0);
    EXPECT_EQ(host.dispatch(reqEditorOpen, 0, 0), 0);
    EXPECT_EQ(host.editor().frame(), nullptr);
    host.dispatch(reqEditorIdle, 0, 0);
    host.dispatch(reqEditorClose, 0, 0);
    host.midi(0x90, 60, 100);
    host.render();
    EXPECT_TRUE(host.synth().channelActive(0)) << "the synthesizer plays on";
}

} // namespace
} // namespace Halvern
