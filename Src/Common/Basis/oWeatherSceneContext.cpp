#include "Basis/oWeatherSceneContext.h"

#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"

void oCWeatherSceneContext::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCWeatherSceneContext)
