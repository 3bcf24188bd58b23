/*
 * Registers the test emitter, effector, renderer and their settings with the class registry
 * through empty static constructors, so tests can create settings records and runtime objects from
 * them.
 */
#include "ParticleTestSupport.h"

void oCTestEmitter::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestEmitter)
void oCTestEmitterSettings::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestEmitterSettings)
void oCTestEffector::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestEffector)
void oCTestEffectorSettings::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestEffectorSettings)
void oCTestRenderer::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestRenderer)
void oCTestRendererSettings::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestRendererSettings)
