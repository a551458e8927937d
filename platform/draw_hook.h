// The hook around drawing calls (see SetDrawHook). Internal to the platform layer.
#pragma once
#include "platform/draw.h"

namespace platform {

extern DrawHook drawHook;
extern bool drawCallsEmptied;  // see SetDrawCallsEmptied

// Reports entering on construction and leaving on destruction, when a hook is set.
class DrawHookScope {
public:
    explicit DrawHookScope(DrawCall call) : call_(call)
    {
        if (drawHook) drawHook(call_, true);
    }
    ~DrawHookScope()
    {
        if (drawHook) drawHook(call_, false);
    }
    DrawHookScope(const DrawHookScope&) = delete;
    DrawHookScope& operator=(const DrawHookScope&) = delete;

private:
    DrawCall call_;
};

}  // namespace platform
