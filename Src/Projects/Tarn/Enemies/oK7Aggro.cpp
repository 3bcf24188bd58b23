#include "Tarn/Enemies/oK7Aggro.h"

#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"

void oCK7AggroSceneContext::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7AggroSceneContext)
