#pragma once
// The trail particle renderer: a particle renderer that draws a ribbon
// behind every living particle of its effect. It owns a trail object with
// one emit point per living particle, found by the particle's serial id; at
// each draw every head moves to its particle, takes its width across the
// particle's own frame and its colour, and the heads of particles gone are
// let go, so their ribbons fade over the persistence:
//
//     oC3dTrailParticleRendererSettings& trails = ...;    // a record the group owns
//     trails.Ui_SetMaterial(oCResourceRef("samples", "Materials/spark_trail.mat.ot"));
//     trails.m_fPersistence = 0.25f;                     // seconds a trail point lives
//     effectSettings.m_oRenderers.AddSetting(trails);
//
// The trail object hangs under the holder's node from the first
// RenderToSceneGraph and ages, feeds and meshes in its own step (-12100),
// once a frame. Main thread only: the renderer never runs on workers.

#include <cstdint>

#include "Kernel/Containers/oVector.h"
#include "Render/Materials/oMaterial.h"
#include "Render/ParticleRenderers/oParticleIdIndex.h"
#include "Render/Particles/oParticleBases.h"
#include "Render/Trails/oTrailGraphic3dObject.h"

class oC3dTrailParticleRendererSettings : public oI3dParticleRendererSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dTrailParticleRendererSettings, oI3dParticleRendererSetting, 133007409)
public:
	oC3dTrailParticleRendererSettings() = default;
	oC3dTrailParticleRendererSettings(oC3dTrailParticleRendererSettings const&) = delete;

	oIMetaClass const* GetRuntimeClass() const override;
	// The base part, the material (loaded at once), the segment length, the
	// front, the persistence, then the size factor from minor 1 (older data
	// keeps 1). A read refuses a persistence that is not a positive number
	// (it divides the ribbon's U) and values that are not finite.
	bool Serialize(oISerializer& s) override;

	oCResourceRef Ui_GetMaterial() const { return m_rMaterial; }
	// The reference, and the material loaded through it; an empty one
	// releases it.
	void Ui_SetMaterial(oCResourceRef const& ref);

	oCTResourceRef<oCMaterial> m_rMaterial;
	oCTResourcePtr<oCMaterial> m_pMaterial;        // not saved
	float m_fSegmentLengthMax = 1.f;               // metres: every head's segment length
	oCVec3 m_v3TrailFront = oCVec3(0.f, 1.f, 0.f); // the half-width in the particle's frame
	float m_fPersistence = 1.f;                    // seconds a trail point lives
	float m_fSizeFactor = 1.f;                     // times the particle's size: the ribbon's half-width
};

class oC3dTrailParticleRenderer : public oI3dParticleRenderer
{
	oREFLECTED_VIRTUAL_CLASS(oC3dTrailParticleRenderer, oI3dParticleRenderer, 133007405)
public:
	oC3dTrailParticleRenderer() = default;
	oC3dTrailParticleRenderer(oC3dTrailParticleRenderer const&) = delete;
	oC3dTrailParticleRenderer& operator=(oC3dTrailParticleRenderer const&) = delete;
	~oC3dTrailParticleRenderer() override;

	// The heads follow the living particles (see the source); false, and
	// nothing moved, without a loaded material. Inserts no primitive: the
	// trail object is drawn like every trail object.
	bool Render(oIDrawPrimitiveHandler& handler, oCPartHolder3dObject& holder) override;
	// The trail object under the holder's node; false when it hangs there
	// already.
	bool RenderToSceneGraph(oCPartHolder3dObject& holder) override;
	// An empty tank clears everything at once. Otherwise the trail object's
	// frame runs here only while it has no step of its own, so points age
	// once a frame.
	void Update(oCParticleTank const& tank, oSTime const& time) override;
	// The mesh, and a sphere of radius 0.1 at each head.
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info, oI3dGraphNode& node) const override;
	bool UpdateCanBeMultithreaded() const override { return false; }
	void OnDeactivated() override { ClearAll(); }
	// A head per particle (at most c_uMaxReservedHeads), a trail for each
	// and one fading behind each head let go, each of the points a
	// persistence holds at 60 frames a second, the index and the mesh: the
	// births up to that count then allocate nothing. Nothing without
	// settings.
	void ReserveParticles(unsigned count) override;
	static constexpr unsigned c_uMaxReservedHeads = 1024;

	// Every head let go and every trail emptied (their storage kept), the
	// trail object off its node.
	void ClearAll();

	oC3dTrailParticleRendererSettings const* GetTrailSettings() const
	{
		return static_cast<oC3dTrailParticleRendererSettings const*>(GetSettings());
	}
	oCTrailGraphic3dObject& GrabGraphicObject() { return m_oGraphicObject; }
	oCTrailGraphic3dObject const& GetGraphicObject() const { return m_oGraphicObject; }
	// The head of a particle id, or null.
	oCTrailEmitPoint* FindEmitPoint(uint32_t id) const;
	unsigned GetEmitPointCount() const { return m_oHeads.GetCount(); }

private:
	// The head of a particle and the draw in which it was last seen alive.
	struct oSHead
	{
		oCTrailEmitPoint* m_pPoint = nullptr;
		uint32_t m_uSeen = 0;
	};
	// The head let go (its trail fades) and its id removed.
	void _Release(uint32_t id, oSHead const& head);

	oCTrailGraphic3dObject m_oGraphicObject;
	oCTParticleIdIndex<oSHead> m_oHeads;
	uint32_t m_uDraw = 0;
	oCTVector<uint32_t> m_aStale; // ids to release after a draw's walk
};
