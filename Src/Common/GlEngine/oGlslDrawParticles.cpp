// The particle draw of the GLSL module.
#include "GlEngine/oGlslRenderModule.h"

void oCGlslRenderModule::DrawParticles(oCDrawPrimitiveEx const&, oCRenderContext*) {}
