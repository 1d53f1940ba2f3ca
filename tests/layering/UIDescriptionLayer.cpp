// Reads a description and builds its views, as the synthesizer's editor does.
#include "kytgui/CView.h"
#include "kytgui/uidescription/UIDescription.h"

int main(int argc, char**) {
    // Never run: the check reads only what the program needs from the dynamic linker.
    if (argc > 1000) {
        auto* description = new KYTGUI::UIDescription(KYTGUI::ResourceRef("tarsk.uidesc"));
        if (description->parseDescription())
            if (KYTGUI::CView* view = description->instantiateTemplate("view", nullptr))
                view->dropReference();
        description->dropReference();
    }
    return 0;
}
