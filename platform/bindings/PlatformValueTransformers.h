#pragma once

// Registers the converters of this layer under their names; the registry does
// it before its first answer. Idempotent.
void registerPlatformValueTransformers();
