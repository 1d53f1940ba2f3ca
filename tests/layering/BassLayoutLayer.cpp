// Links the bass's layout table on its own, so the link shows everything it brings along.
#include "bass-layout/OstrelsxLayout.h"

int main() {
    return Ostrelsx::bassControlTable[0].tag < 0 && Ostrelsx::kBackgroundBitmap.width == 0;
}
