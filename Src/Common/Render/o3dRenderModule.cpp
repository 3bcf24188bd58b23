/*
 * Registers the abstract 3D render module class, at version 1.0.
 */
#include "Render/o3dRenderModule.h"

void oI3dRenderModule::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oI3dRenderModule)
