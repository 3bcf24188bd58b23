#include "Tarn/App/oK7RootGs.h"

#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"

oREGISTER_CLASS(oCK7RootGs)
void oCK7RootGs::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Tarn root state")); }
