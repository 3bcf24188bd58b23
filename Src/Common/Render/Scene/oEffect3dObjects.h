#pragma once
// The scene-graph side of particles and trails: what the render cache calls
// when a view collects its renderables. These are the interfaces the effect
// objects grow from; until particles and trails draw, they insert nothing.
//
//   oITrailGraphic3dObject   a trail's ribbon: inserts its one primitive at once
//   oCPartHolder3dObject     carries a particle tank: its renderers insert at once
//   oCParticlesMerger        billboard particles of a whole scene, inserted
//                            after the objects
//
// Main thread only.

#include "Render/Scene/o3dObject.h"

class oIDrawPrimitiveHandler;

class oITrailGraphic3dObject : public oI3dObject
{
	oREFLECTED_VIRTUAL_CLASS(oITrailGraphic3dObject, oI3dObject, 82205956)
	oREFLECTED_ABSTRACT

		public :
		// When the trail mesh has vertices: one primitive, unlit, no lights.
		virtual void
		InsertToPipeline(oIDrawPrimitiveHandler& handler);

protected:
	oITrailGraphic3dObject() = default;
};

class oCPartHolder3dObject : public oI3dObject
{
	oREFLECTED_VIRTUAL_CLASS(oCPartHolder3dObject, oI3dObject, 7864456)
public:
	oCPartHolder3dObject() = default;
	// When its tank holds particles, each active renderer inserts its primitives.
	virtual void InsertToPipeline(oIDrawPrimitiveHandler& handler);
};

class oCParticlesMerger
{
public:
	void ClearParticles() {}
	void InsertPrimitives(oIDrawPrimitiveHandler& handler) {}
};
