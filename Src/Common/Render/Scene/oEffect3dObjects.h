#pragma once
// The scene-graph side of particles: what the render cache calls when a view
// collects its renderables (trails: Render/Trails/oTrailGraphic3dObject.h).
//
//   oCPartHolder3dObject     carries a particle tank: its renderers insert at once
//   oCParticlesMerger        billboard particles of small effects of a whole
//                            scene, gathered per material and drawn after the
//                            objects
//
// A holder draws while it hangs under a node of a graph, has a render pool
// and holds living particles; its local bounds follow its tank's box:
//
//     holder.SetRenderPool(&effect.m_oRendererPool);
//     node.AttachObject(holder);
//     holder.GrabTank().RequestParticle(position, 0.5f);
//     holder.UpdateBounds();                 // renderable from now on
//
// The holder's particle calls may run on a job worker inside the owning
// effect's update; drawing and the merger run on the main thread.

#include "Kernel/Containers/oList.h"
#include "Kernel/Containers/oRefCount.h"
#include "Kernel/Runtime/oSignal.h"
#include "Math/Vectors/oMatrix.h"
#include "Render/Scene/o3dObject.h"

class oCMaterial;
class oCParticleTank;
class oCParticleTankSprite;
class oI3dParticleRenderer;
class oIDrawPrimitiveHandler;
class oISerializer;
template <class T>
class oCTRsRuntimePool;

class oCPartHolder3dObject : public oI3dObject
{
	oREFLECTED_VIRTUAL_CLASS(oCPartHolder3dObject, oI3dObject, 7864456)
public:
	typedef oCTRsRuntimePool<oI3dParticleRenderer> oTRendererPool;

	// With a fresh dynamic tank of its own.
	oCPartHolder3dObject();
	// Lets go of the tank (the library frees it when it was the last holder).
	~oCPartHolder3dObject() override;

	// Not owned; null stops all drawing.
	void SetRenderPool(oTRendererPool* pool) { m_pRenderPool = pool; }
	oTRendererPool* GetRenderPool() const { return m_pRenderPool; }
	// Each active renderer of the pool in order inserts its primitives; those
	// that drew the holder themselves go to the rendered signal. Nothing
	// without a pool or without a living particle.
	virtual void InsertToPipeline(oIDrawPrimitiveHandler& handler);

	oCParticleTank& GrabTank() { return *m_pTank.Get(); }
	oCParticleTank const& GetTank() const { return *m_pTank.Get(); }
	unsigned RequestParticle();
	unsigned RequestParticle(oCVec3 const& position, float halfSize);
	// The record of a slot, null beyond the slots.
	oCParticleTankSprite* GrabParticle(unsigned index);
	oCParticleTankSprite const* GetParticle(unsigned index) const;
	// A tank left empty empties the local bounds; beyond the slots, nothing.
	void KillParticle(unsigned index);
	void ClearParticles();
	unsigned GetLivingParticleCount() const;
	void SetMaxParticleSize(float size);
	// The local bounds become the tank's box, only when one of its six values
	// differs (unchanged bounds never mark the object dirty). Under the
	// graph's root, whose transform no update recomputes, the world bounds
	// follow at once.
	void UpdateBounds();

	// A format word, an empty resource reference (dropped on reading), the
	// tank; the local bounds then take the tank's box. A failed read leaves
	// the bounds as they were.
	bool Serialize(oISerializer& s, char const* name);

	oCTCallSignal1<oI3dParticleRenderer&> m_oRenderedSignal;

private:
	void _SetBounds(oCBox3 const& box);

	oTRendererPool* m_pRenderPool = nullptr;
	oCTRefCountPointer<oCParticleTank, oCRefCounted> m_pTank;
};

// The key of a merge group: material, orientation and the draw flags.
// Groups match on all but the receive-shadow flag.
struct oSBillboardParticleMergeInfo
{
	oCMaterial* m_pMaterial = nullptr;
	unsigned m_eOrientType = 0;
	bool m_bDrawFlag = true; // the material's unlit option
	bool m_bReceivesShadow = false;
	bool m_bCastsShadow = false;

	bool operator==(oSBillboardParticleMergeInfo const& o) const
	{
		return m_pMaterial == o.m_pMaterial && m_bDrawFlag == o.m_bDrawFlag && m_bCastsShadow == o.m_bCastsShadow &&
			   m_eOrientType == o.m_eOrientType;
	}
};

// One merge group: its key and a dynamic tank of its own, in world space.
class oCBillboardParticleMerge
{
public:
	oSBillboardParticleMergeInfo m_oKey;
	oCTRefCountPointer<oCParticleTank, oCRefCounted> m_pTank;
	// The slots of the tanks merged since the group was last emptied.
	unsigned m_uSourceSlots = 0;
};

// The billboards of a scene graph's small effects, gathered in a few shared
// tanks: groups are made on demand, newest first, and kept until the merger
// goes; only their particles are emptied between views, so steady frames
// allocate nothing. Main thread only.
class oCParticlesMerger
{
public:
	// A group never holds this many particles or more.
	static constexpr unsigned c_uGroupParticlesLimit = 0x3FFF;

	oCParticlesMerger() = default;
	oCParticlesMerger(oCParticlesMerger const&) = delete;
	oCParticlesMerger& operator=(oCParticlesMerger const&) = delete;
	~oCParticlesMerger();

	void Initialize() {}
	// Lets the groups and their tanks go (before the render module goes,
	// which holds their buffers).
	void Terminate();
	// The tank's particles into the first group of an equal key with room
	// for them (a new one otherwise): as they are under the identity matrix,
	// else placed by world (positions, axes, half sizes).
	void AddParticles(oSBillboardParticleMergeInfo const& key, oCParticleTank const& tank, oCMatrix4 const& world);
	// Empties every group's tank; the groups stay.
	void ClearParticles();
	// One primitive per group that holds particles, in list order.
	void InsertPrimitives(oIDrawPrimitiveHandler& handler);

	oCTFreeList<oCBillboardParticleMerge> const& GetGroups() const { return m_oGroups; }

private:
	oCBillboardParticleMerge& _FindOrCreate(oSBillboardParticleMergeInfo const& key, unsigned incoming);

	oCTFreeList<oCBillboardParticleMerge> m_oGroups;
};
