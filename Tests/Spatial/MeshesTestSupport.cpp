/*
 * Registers both mesh holders as reflected classes with empty static constructors.
 */
#include "MeshesTestSupport.h"

void oCMeshesTestHolder::StaticConstructor(oCMetaClass&) {}
void oCMeshesTestSetHolder::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCMeshesTestHolder)
oREGISTER_CLASS(oCMeshesTestSetHolder)
