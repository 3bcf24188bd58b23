#include "Tarn/App/oK7PlayGs.h"

#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"

oREGISTER_CLASS(oCK7PlayGs)
void oCK7PlayGs::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Tarn play state")); }
oREGISTER_CLASS(oCK7ShopMenuGs)
void oCK7ShopMenuGs::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Tarn shop menu")); }
