/*
 * Registers the arena camera class for reflection, with no metadata added.
 */
#include "Tarn/Cameras/oK7Cameras.h"

#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"

void oCK7CameraArenaGo::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7CameraArenaGo)
