// Compiled with the include root of the designer's lowest layer (drawing), which must not see the
// layers above it: the first include resolves, the second must not.
#include "designer/render/dx_canvas.h"
#include "designer/widgets/d_control.h"
