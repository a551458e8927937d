// How a drawn picture meets the screen: the modes SetBlend takes and the renderer's kernels
// implement, one set of kernels a mode.
#pragma once

namespace platform {

enum BlendMode : int {
    kBlendMask = 1,      // final alpha >= 128/255 drawn opaque, the rest not at all
    kBlendSolid = 2,     // drawn opaque
    kBlendAlpha = 3,     // alpha blending
    kBlendLight = 4,     // additive light
    kBlendMultiply = 5,  // multiply
};

}  // namespace platform
