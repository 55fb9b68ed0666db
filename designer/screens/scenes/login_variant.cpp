/*
 * Holds the two fixed login-scene variants as function-local statics. Each is built once on first
 * call and returned by reference; TLoginScene's identity test relies on that stable address.
 */
#include "designer/screens/scenes/login_variant.h"

#include "designer/screens/scenes/scene_rows.h"

namespace uiforge::scenes {

const TLoginVariant& Login1024()
{
    // Positional aggregate initialisation, so the values must follow TLoginVariant's field order.
    // Here 1024 and 768 are Width and Height, and 490 is SceneFace. 570, 512 and 384 are the scene
    // animation's index and offsets, and 302, 135 and 426 are the door's left, top and size. 500
    // and 213 are the door animation, 296 and 225 the logo, and 253 LoginTop.
    static const TLoginVariant v {"_13_1024",
                                  "登录场景(1024*768)",
                                  "Logo位置(1024*768)",
                                  1024,
                                  768,
                                  TCoord::By(CentreOnScreenX<1024>),
                                  TCoord::By(CentreOnScreenY<768>),
                                  490,
                                  570,
                                  512,
                                  384,
                                  302,
                                  135,
                                  426,
                                  500,
                                  213,
                                  296,
                                  225,
                                  253};
    return v;
}

const TLoginVariant& Login800()
{
    // The same field order as Login1024, with the 800 x 600 values.
    static const TLoginVariant v {"_13_800",
                                  "登录场景(800*600)",
                                  "Logo位置(800*600)",
                                  800,
                                  600,
                                  TCoord::By(CentreOnScreenX<800>),
                                  TCoord::By(CentreOnScreenY<600>),
                                  520,
                                  550,
                                  400,
                                  300,
                                  236,
                                  106,
                                  332,
                                  530,
                                  166,
                                  182,
                                  141,
                                  198};
    return v;
}

} // namespace uiforge::scenes
