#include "fuzz/designer_engine.h"

#include "designer/render/hge_utils.h"
#include "designer/render/kv_base_images.h"
#include "designer/render/soft_engine.h"

#include <string_view>

namespace fuzzing {

void EnsureDesignerEngine()
{
    static uiforge::TSoftEngine* engine = [] {
        auto* e = new uiforge::TSoftEngine(64, 64); // lives as long as the process
        uiforge::SetEngineInstance(e);
        uiforge::AttachTextureEngine();
        uiforge::SetImageLog([](std::string_view) {}); // broken pictures are the normal case here
        return e;
    }();
    (void)engine;
}

} // namespace fuzzing
