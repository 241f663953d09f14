#include "engine/ui/ui_image.h"

// UiImage is plain data read by the renderer; this file keeps one translation unit per element type.
