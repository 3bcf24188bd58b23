#pragma once
// Everything drawn in 3D reaches a render pass as a draw primitive: one
// geometry with one material, its world bounds, its lights and its flags.
// Graphic objects produce oCDrawPrimitive records; passes copy them into
// oCDrawPrimitiveEx records, which add the chosen shader variant and the
// light selection; a pass keeps one oCDrawPrimitiveBatch per shader variant
// and renders it with as few material changes as possible.
//
//     oCDrawPrimitiveEx p;
//     p.m_pMaterial = material; p.m_pMeshBuffer = buffer; p.m_m4World = world;
//     p.SetWorldBounds(&object.GetWorldBounds());
//     p.SelectShaderVariant(context, false, nullptr);   // the word of the primitive
//     batch.AddObject(p);
//     batch.SortByDistance(eye, oERenderSortType::FarthestFirst);
//     batch.Render(context);                            // and empties the batch
//
// Main thread only.

#include <cstdint>

#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Containers/oVector.h"
#include "Math/Geometry/oBox.h"
#include "Math/Vectors/oMatrix.h"
#include "Render/Scene/oLightsParams.h"
#include "Render/Shaders/oShaderCompileParams.h"

class oCMaterial;
class oCMaterialOverride;
class oCMeshBuffer;
class oCMeshToSkeletonMapping;
class oCSkeleton;
class oCParticleTank;
class oCRenderContext;
class oCRenderLightConfig;
class oCColor;
class oCShaderVariant;

// Per-primitive shader-parameter block: what it asks of variant choice and
// of the batch beyond its values.
class oCDrawPrimitiveParamBlock
{
public:
	// The primitive takes the UserFlags0 permutation.
	bool m_bUserFlag0 = false;
	// The next primitive of the same material applies the material again.
	bool m_bReapplyMaterial = false;
};

struct oERenderSortType
{
	enum EType : unsigned
	{
		NearestFirst = 0,
		None = 1,
		FarthestFirst = 2,
	};
};

class oCDrawPrimitive
{
public:
	// The box belongs to the object; null: no bounds (sorted at the eye).
	void SetWorldBounds(oCBox3 const* box) { m_pWorldBounds = box; }
	oCBox3 const* GetWorldBounds() const { return m_pWorldBounds; }

	// What is drawn (a mesh buffer or a sub-mesh); with the material it
	// tells instances apart.
	void const* m_pGeometry = nullptr;
	// Particle primitives: the tank (its sort and sheet come from the material).
	oCParticleTank* m_pParticleData = nullptr;
	oCDrawPrimitiveParamBlock const* m_pParamBlock = nullptr;
	oCMaterial* m_pMaterial = nullptr;

	// Drawing data of the render module.
	oCMeshBuffer* m_pMeshBuffer = nullptr;
	oCMaterialOverride* m_pMaterialOverride = nullptr;
	unsigned m_uOrientType = 0;                   // particle quads: 0 face camera .. 4 look at camera
	unsigned m_uFirstTriangle = 0;                // the triangles drawn
	unsigned m_uTriangleCount = 0;                // 0: all of the mesh buffer
	oCMatrix4 const* m_pInstanceWorlds = nullptr; // m_uInstancing world matrices
	oCColor const* m_pInstanceColors = nullptr;   // m_uInstancing colours, null: white
	oCVec4 const* m_pInstanceVectors = nullptr;   // m_uInstancing vectors, null: zero
	alignas(16) oCMatrix4 m_m4World;

	// Skinned primitives: the pose's matrices (count bones).
	oCMatrix4 const* m_pBoneData = nullptr;
	unsigned m_uBoneCount = 0;
	// Per skinning slot of the mesh, the pose's bone (0xFFFFFFFF: none), and
	// the skeleton whose bind pose the slots are skinned from.
	uint32_t const* m_pBoneRemap = nullptr;
	unsigned m_uBoneRemapCount = 0;
	// The mesh's bones to the skeleton's, and the skeleton (skinned only).
	oCMeshToSkeletonMapping const* m_pSkinMapping = nullptr;
	oCSkeleton const* m_pSkeleton = nullptr;
	// Non-zero: drawn with that many per-instance world matrices.
	uint32_t m_uInstancing = 0;
	// Takes no lights (a self-illuminated node).
	bool m_bUnlit = false;
	bool m_bReceivesShadows = false;
	bool m_bCastsShadows = false;

	// The lights of the view; null when drawn without lights.
	oCRenderLightConfig const* m_pLightConfig = nullptr;

private:
	oCBox3 const* m_pWorldBounds = nullptr;
};

class oCDrawPrimitiveEx : public oCDrawPrimitive
{
public:
	oCDrawPrimitiveEx() = default;
	explicit oCDrawPrimitiveEx(oCDrawPrimitive const& primitive) : oCDrawPrimitive(primitive) {}

	// Builds the primitive's permutation word and asks the material's shader
	// for its variant (null without a material or shader); stores and returns it.
	oCShaderVariant* SelectShaderVariant(oCRenderContext const& context, bool shadowPass, bool* compiled);
	// The word alone, as SelectShaderVariant builds it.
	oCShaderCompileParam ComputePermutation(oCRenderContext const& context, bool shadowPass);
	void ClearVariant() { m_pVariant = nullptr; }
	oCShaderVariant* GetVariant() const { return m_pVariant; }
	oCLightsParams const& GetLightsParams() const { return m_oLights; }
	oCLightsParams& GrabLightsParams() { return m_oLights; }

	// By material (pointer order), then by light selection.
	static int CompareForBatchSort(oCDrawPrimitiveEx const& a, oCDrawPrimitiveEx const& b);

private:
	oCShaderVariant* m_pVariant = nullptr;
	oCLightsParams m_oLights;
	oCShaderCompileParam m_oWord;
};

// Entries come from a pool of fixed-size blocks (the pass's, shared by its
// batches, or the batch's own): emptied entries go back to it, so refilling
// the batch each frame does not allocate and an entry never moves while it
// is in the batch. The draw order is a list of indices that SortByDistance
// rewrites.
class oCDrawPrimitiveBatch
{
public:
	// Entries per block of a batch's own pool.
	static constexpr unsigned c_uOwnPoolBlockLength = 64;

	// With a pool, the pool must outlive the batch; without, the batch has one.
	explicit oCDrawPrimitiveBatch(oCFreeAllocator* pool = nullptr);
	~oCDrawPrimitiveBatch();
	oCDrawPrimitiveBatch(oCDrawPrimitiveBatch const&) = delete;
	oCDrawPrimitiveBatch& operator=(oCDrawPrimitiveBatch const&) = delete;

	// Appends a copy, last in the draw order; false (nothing added) when the
	// pool has no memory left.
	bool AddObject(oCDrawPrimitiveEx const& primitive);
	// The first entry of the same geometry and material, or null; it stays
	// where it is until the batch is emptied.
	oCDrawPrimitiveEx* FindInstance(oCDrawPrimitiveEx const& primitive);
	// FarthestFirst: farthest from the eye first; any other type nearest
	// first. The distance is the eye's to the centre of the world bounds (0
	// for an entry without bounds); equal distances keep their order.
	void SortByDistance(oCVec3 const& eye, oERenderSortType::EType type);
	// Binds the first entry's variant and draws every entry in draw order,
	// switching materials only between runs of different materials; empties
	// the batch in every case (nothing is drawn when the variant does not bind).
	void Render(oCRenderContext& context);
	// Gives every entry back to the pool.
	void Clear();
	void ClearPrimitives() { Clear(); }

	unsigned GetLength() const { return m_apPrimitives.GetLength(); }
	bool IsEmpty() const { return m_apPrimitives.IsEmpty(); }
	// The i-th entry in draw order.
	oCDrawPrimitiveEx const& GetPrimitive(unsigned i) const { return *m_apPrimitives[m_auOrder[i]]; }

private:
	struct oSSortKey
	{
		uint32_t m_uKey; // the distance's float bits, made to sort as unsigned
		uint32_t m_uIndex;
	};

	oCFreeAllocator m_oOwnPool;
	oCFreeAllocator* m_pPool;
	oCTVector<oCDrawPrimitiveEx*> m_apPrimitives;
	oCTVector<uint32_t> m_auOrder;
	// Reused by every sort.
	oCTVector<oSSortKey> m_aSortKeys;
	oCTVector<oSSortKey> m_aSortScratch;
	oCMaterial const* m_pAppliedMaterial = nullptr;
	oCDrawPrimitiveParamBlock const* m_pLastParamBlock = nullptr;
};
