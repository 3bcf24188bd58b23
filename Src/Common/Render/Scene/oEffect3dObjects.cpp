#include "Render/Scene/oEffect3dObjects.h"

void oITrailGraphic3dObject::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oITrailGraphic3dObject)

void oCPartHolder3dObject::StaticConstructor(oCMetaClass& meta)
{}
oREGISTER_CLASS(oCPartHolder3dObject)

void oITrailGraphic3dObject::InsertToPipeline(oIDrawPrimitiveHandler&)
{
}

void oCPartHolder3dObject::InsertToPipeline(oIDrawPrimitiveHandler&) {}
