#pragma once
// The lightmap baker: static lighting of placed mesh instances, baked into
// RGBA8 pictures. Every valid lumel of an instance's lumel map becomes a
// patch; patches are lit by omni and directional lights (with soft shadows),
// darkened by ambient occlusion and brightened by global-illumination passes
// between mutually visible patches; then the instances are packed into
// lightmaps and baked.
//
//     oCLmLightmapManager baker;
//     baker.SetTriangles(sceneTriangles);     // builds the octree
//     baker.UseOctreeRayCaster();             // or SetRayCaster(other), or none
//     baker.SetOmniLights(omnis);
//     if (oCLmLightmapCluster* c = baker.AddInstance(mesh.GetSubMeshes()[0]->m_pLumelMap, world)) ...
//     baker.ComputeLightmaps(settings);       // settings must outlive the call
//     baker.GetPictures();                    // row by row, 4 bytes per texel
//
// Samples draw from the C library's rand(): call srand first for a
// repeatable bake. Without a ray caster nothing ever blocks. An editor tool:
// nothing in play creates a manager. Single-threaded.

#include "Kernel/Containers/oVector.h"
#include "Kernel/Numbers/oColor.h"
#include "Math/Geometry/oRect.h"
#include "Math/Vectors/oMatrix.h"
#include "Render/Lightmap/oLmRayCast.h"
#include "Render/Lightmap/oLmRegion.h"

class oCLmLumelMap;
class oCLmSettings;

struct oCLmPatch
{
	oCVec3 m_v3Position;             // world
	oCVec3 m_v3Normal;               // world, unit
	float m_fPlaneDistance = 0.f;    // dot(normal, position)
	oCColor m_oColor;                // current lighting
	oCColor m_oGiColor;              // the running GI pass's result
	int m_iTriangle = -1;            // the source lumel's triangle; the id of every ray cast from the patch
	oCTVector<unsigned> m_oEmitters; // patches exchanging light with this one, ascending
	float m_fOccluderDistance = 0.f; // read only by ComputeAmbientOcclusion2
};

struct oCLmOmniLight
{
	oCColor m_oColor;
	float m_fBias = 0.f; // added to the light's term
	float m_fDiffuseFactor = 1.f;
	bool m_bCastShadows = false;
	oCVec3 m_v3Position;
	float m_fAttenuationStart = 0.f; // full light up to here
	float m_fAttenuationEnd = 10.f;  // none from here on
};

struct oCLmDirectLight
{
	oCColor m_oColor;
	float m_fBias = 0.f;
	float m_fDiffuseFactor = 1.f;
	bool m_bCastShadows = false;
	oCVec3 m_v3Direction; // the direction the light travels
};

// One placed instance.
struct oCLmLightmapCluster
{
	oCInt2 m_i2Position;                       // top-left texel in its lightmap
	oCLmLumelMap const* m_pLumelMap = nullptr; // not owned
	oCTVector<unsigned> m_oPatches;            // in lumel order, valid lumels only
	oCMatrix4 m_m4Matrix;
	int m_iPicture = -1;                      // −1 while not baked
	float m_fUOffset = 0.f, m_fVOffset = 0.f; // position over the lightmap size
};

// A lightmap of one computation, packing its clusters.
class oCLmLightmap
{
public:
	oCLmLightmap(unsigned width, unsigned height);
	// Places the cluster's lumel map; false when it finds no room.
	bool AddCluster(oCLmLightmapCluster& cluster);

	unsigned m_uWidth, m_uHeight;
	oCLmRegion2i m_oRegion;
	oCTVector<oCLmLightmapCluster*> m_oClusters;
};

struct oCLmPicture
{
	oCLmPicture(unsigned width, unsigned height, unsigned bytesPerTexel);

	unsigned m_uWidth, m_uHeight, m_uBytesPerTexel;
	oCTVector<uint8_t> m_oBytes; // row by row, zero-filled
};

// Light from patch q reaching patch p, scaled by emissive; 0 beyond the
// squared cut-off distance, for patches not facing each other, or with a
// falloff that reached 0 (it starts at falloffScale · cut-off).
float oComputeFormFactor(oCLmPatch const& p, oCLmPatch const& q, float falloffScale, float emissive, float unused, float cutOff2);
// A unit direction with dot(normal, sample) ≥ 0.0001, uniform over the
// hemisphere (the normal itself after 1000 failed draws, for a normal that
// has no hemisphere).
oCVec3 oGetHemiSphereSample(oCVec3 const& normal);
// A point uniform in the ball.
oCVec3 oGetSphereSample(oCVec3 const& centre, float radius);
void oSelfAdd(oCColor& c, oCColor const& add);
// The largest of red, green and blue.
float oGetMaxIntensity(oCColor const& c);

class oCLmLightmapManager
{
public:
	oCLmLightmapManager();
	~oCLmLightmapManager();
	oCLmLightmapManager(oCLmLightmapManager const&) = delete;
	oCLmLightmapManager& operator=(oCLmLightmapManager const&) = delete;

	// Scene input. The triangles are copied and the octree built from them.
	void SetOmniLights(oCTVector<oCLmOmniLight> const& lights) { m_oOmniLights = lights; }
	void SetDirectLights(oCTVector<oCLmDirectLight> const& lights) { m_oDirectLights = lights; }
	void SetTriangles(oCTVector<oCLmTriangleObject> const& triangles);
	// Null: nothing blocks. The service must outlive the computation.
	void SetRayCaster(oILmRayCaster const* caster) { m_pRayCaster = caster; }
	// Visibility answered from the octree of the triangles set.
	void UseOctreeRayCaster() { m_pRayCaster = &m_oOctreeCaster; }
	bool RayCast(oLmIntersectData& query) const { return m_pRayCaster && m_pRayCaster->RayCast(query); }

	// One patch per valid lumel, in lumel order. Null (nothing added) for a
	// null map, a matrix that cannot be inverted, or a lumel that the
	// matrix carries out of finite space. The map stays the caller's.
	oCLmLightmapCluster* AddInstance(oCLmLumelMap const* map, oCMatrix4 const& matrix);

	void ComputeLightmaps(oCLmSettings const& settings);

	// The steps of ComputeLightmaps, with the settings it remembered.
	void IlluminsPatchs();
	void IlluminPatch(oCLmPatch& patch) const;
	void Illumin(oCLmPatch& patch, oCLmOmniLight const& light) const;
	void Illumin(oCLmPatch& patch, oCLmDirectLight const& light) const;
	void ComputeAmbientOcclusion(oCLmPatch& patch) const;
	void ComputeAmbientOcclusion2(oCLmPatch& patch) const;
	// The pairs within the GI distance, found through a grid of cells of
	// that size, in the order a walk over every pair i < j would give.
	void BuildPatchsEmitters();
	void ComputeGlobalIllum(oCLmPatch& patch, unsigned pass);
	void PlaceClustersToLightMaps(oCTVector<oCLmLightmapCluster*> const& clusters, oCTVector<oCLmLightmap*>& lightmaps) const;
	void BakeLightmapsToPictures(oCTVector<oCLmLightmap*> const& lightmaps, oCTVector<oCLmPicture*>& pictures) const;
	void BakeLightmapCluster(oCLmLightmapCluster const& cluster, oCLmPicture& picture) const;

	// Settings for the steps run on their own; ComputeLightmaps sets them.
	void SetSettings(oCLmSettings const* settings) { m_pSettings = settings; }

	oCTVector<oCLmLightmapCluster*> const& GetClusters() const { return m_oClusters; }
	oCTVector<oCLmPicture*> const& GetPictures() const { return m_oPictures; }
	oCTVector<oCLmPatch>& GetPatches() { return m_oPatches; }
	oCTVector<oCLmPatch> const& GetPatches() const { return m_oPatches; }
	oCLmOctree const& GetOctree() const { return m_oOctree; }

private:
	oCTVector<oCLmLightmapCluster*> m_oClusters; // owned
	oCTVector<oCLmPicture*> m_oPictures;         // owned
	oCTVector<oCLmTriangleObject> m_oTriangles;
	oCTVector<oCLmOmniLight> m_oOmniLights;
	oCTVector<oCLmDirectLight> m_oDirectLights;
	oCTVector<oCLmPatch> m_oPatches;
	oILmRayCaster const* m_pRayCaster = nullptr;
	oCLmSettings const* m_pSettings = nullptr;
	oCLmOctree m_oOctree;
	oCLmOctreeRayCaster m_oOctreeCaster;
};
