// Anchor of a precompiled header target (cmake/build_speed.cmake); it has no code.
