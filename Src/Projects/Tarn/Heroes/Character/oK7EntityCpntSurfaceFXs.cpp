#include "Tarn/Heroes/Character/oK7EntityCpntSurfaceFXs.h"

#include "Reflection/oMetaClass.h"

void oCK7EntityCpntSurfaceFXsSettings::StaticConstructor(oCMetaClass& meta) { meta.SetLabel("Tarn Surface FXs"); }
oREGISTER_CLASS(oCK7EntityCpntSurfaceFXsSettings)

oIMetaClass const* oCK7EntityCpntSurfaceFXsSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCK7EntityCpntSurfaceFXs>::MetaClass(); }

void oCK7EntityCpntSurfaceFXs::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntSurfaceFXs)
