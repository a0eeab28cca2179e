#pragma once

// The desktop's accent for controls. A grey accent (the application
// palette's highlight with next to no colour) is the graphite tint.
enum class ControlTint {
    Blue,
    Graphite,
};

ControlTint currentControlTint();
