#pragma once

// Shared by the resource script and the code.
#define VEL_APP_ICON 101
