#pragma once
// Lens flares on the render side: a settings group of flare elements
// (oCLensFlareSettingsGroup) is mirrored by a runtime pool
// (oCLensFlareRuntimePool) whose runtimes are quads of a lens render layer
// (oCLensRenderLayer). Each frame every runtime asks its pool where the flare
// comes from, which way it points and how bright it is; with an occlusion
// query primitive the pool fades it by the share of the primitive seen.
//
//     group.SynchronizeRuntimePool(pool);          // one runtime per element
//     pool.m_oEmissionCall = oCTCall1<oSLensFlareEmissionParam&>(this, &oCMyGo::_Emit);
//     pool.AddToLayer(layer, occlusion);           // the quads join their groups
//     pool.m_pQueryPrim = &prim;                   // when occlusion-tested
//     queryLayer.RegisterPrimitive(prim);
//     ...
//     pool.RemoveFromLayer();
//     pool.m_pQueryPrim = nullptr;
//     queryLayer.UnregisterPrimitive(prim);
//
// The lens layer groups its quads by material, texture and depth-test flag.
// Each frame every group refills one dynamic mesh from its quads (positions
// already in device coordinates) and draws it additively in one call, the
// newest group first; an orthographic camera draws no flare. A layer that
// goes away first takes its quads out, so no pool keeps a dead layer. Main
// thread only.

#include <cstdint>

#include "Basis/oSettingsGroup.h"
#include "Kernel/Runtime/oCall.h"
#include "Kernel/Containers/oVector.h"
#include "Math/Vectors/oVec.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Pipeline/oRenderLayer.h"
#include "Render/Materials/oTexture.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Shaders/oShaderParamSet.h"

class oCAdvancedLensRenderQuadParam;
class oCCamera;
class oCMatrix4;
class oCTextureShaderParam;
class oIRenderModule;
struct oSTriangleMesh;
class oCLensFlareRuntimePool;
class oCLensRenderLayer;
class oCQueryRenderLayerPrim;
struct oSLensQuadGroup;

// Where one flare comes from, which way it faces and how bright it is.
struct oSLensFlareEmissionParam
{
	oCVec3 m_v3Position = oCVec3(0.f, 0.f, 0.f);  // world
	oCVec3 m_v3Direction = oCVec3(0.f, 0.f, 1.f); // unit, world
	float m_fIntensity = 1.f;                     // 0 or less emits nothing
};

// The visibility factor of a visible share of a query primitive: 0 up to
// 0.25, 1 from 0.55, linear between.
float oLensFlareVisibilityFactor(float visibleRatio);

// The point through the matrix as a row vector (p.x * row0 + ... + row3),
// before the divide.
oCVec4 oLensFlareProject(oCMatrix4 const& matrix, oCVec3 const& point);

// One screen-space quad of a lens layer.
class oILensRenderQuad
{
public:
	oILensRenderQuad() = default;
	// A copy shares the resources and is in no layer.
	oILensRenderQuad(oILensRenderQuad const& other) : m_pMaterial(other.m_pMaterial), m_pTexture(other.m_pTexture) {}
	oILensRenderQuad& operator=(oILensRenderQuad const&) = delete;
	// The owner takes the quad out of its layer first.
	virtual ~oILensRenderQuad() = default;

	// Each moves the quad to the group of its new key while it is in a layer.
	void SetMaterial(oCTResourcePtr<oCMaterial> const& material);
	void SetTexture(oCTResourcePtr<oCTexture> const& texture);
	void SetMaterialAndTexture(oCTResourcePtr<oCMaterial> const& material, oCTResourcePtr<oCTexture> const& texture);
	oCMaterial* GetMaterial() const { return m_pMaterial.Get(); }
	oCTexture* GetTexture() const { return m_pTexture.Get(); }
	oCLensRenderLayer* GetLayer() const { return m_pLayer; }
	oSLensQuadGroup* GetGroup() const { return m_pGroup; }

	// Appends this frame's geometry, in device coordinates with a colour per
	// vertex; may append nothing. The flag is the group's depth-test flag.
	virtual void BuildMesh(oSTriangleMesh& mesh, oCMatrix4 const& viewProjection, oCCamera const& camera, float aspect,
		oCTResourcePtr<oCRenderTarget> const& depthBuffer, bool occlusionCheck) const;

private:
	friend class oCLensRenderLayer;
	oCTResourcePtr<oCMaterial> m_pMaterial;
	oCTResourcePtr<oCTexture> m_pTexture;
	oCLensRenderLayer* m_pLayer = nullptr;
	oSLensQuadGroup* m_pGroup = nullptr;
	unsigned m_uIndexInGroup = 0;
};

// The quads of one material, texture and depth-test flag.
struct oSLensQuadGroup
{
	oCMaterial* m_pMaterial = nullptr; // the key, by identity
	oCTexture* m_pTexture = nullptr;
	bool m_bOcclusionCheck = false;
	oCTVector<oILensRenderQuad*> m_apQuads; // not owned
	oCShaderParamSet m_oParams;             // "u_texture"
	oCTextureShaderParam* m_pTextureParam = nullptr;
	oCTResourcePtr<oCMeshBuffer> m_pMeshBuffer; // made on the first draw
	unsigned m_uSizedQuads = 0;                 // quads its mesh has room for

	// Refills the mesh from the quads, newest first, and draws it when it
	// holds a triangle and the group has a material whose program binds.
	void Render(oIRenderModule& module, oCMatrix4 const& viewProjection, oCCamera const& camera, float aspect,
		oCTResourcePtr<oCRenderTarget> const& depthBuffer);
};

class oCLensRenderLayer : public oCDependantRenderLayer
{
	oREFLECTED_VIRTUAL_CLASS(oCLensRenderLayer, oCDependantRenderLayer, 75659930)
public:
	// "Lens render layer".
	oCLensRenderLayer();
	// Quads still in the layer leave it, and their pools forget it.
	~oCLensRenderLayer() override;
	oCLensRenderLayer(oCLensRenderLayer const&) = delete;
	oCLensRenderLayer& operator=(oCLensRenderLayer const&) = delete;

	// Into the group of (material, texture, flag), made when missing. The quad
	// must be in no layer.
	void AddQuad(oILensRenderQuad& quad, bool occlusionCheck);
	// A group left empty goes. Nothing for a quad of another layer.
	void RemoveQuad(oILensRenderQuad& quad);
	oCTVector<oSLensQuadGroup*> const& GetGroups() const { return m_apGroups; }
	unsigned GetQuadCount() const;

	void SetDepthBuffer(oCTResourcePtr<oCRenderTarget> const& depth) { m_pDepthBuffer = depth; }
	oCRenderTarget* GetDepthBuffer() const { return m_pDepthBuffer.Get(); }
	oCCamera* m_pCamera = nullptr; // not owned; set by the layer's creator

	// Every group, newest first, between one PrepareRender and its EndRender.
	void Render(oCRenderPipeline& pipeline, oCGfxView const& view) override;

	// A quad's key changed: it moves to the group of its new key.
	void _QuadMaterialOrTextureChanged(oILensRenderQuad& quad);

private:
	oSLensQuadGroup& _FindOrCreateGroup(oCMaterial* material, oCTexture* texture, bool occlusionCheck);
	void _Unlink(oILensRenderQuad& quad);
	void _Link(oILensRenderQuad& quad, oSLensQuadGroup& group);

	oCTVector<oSLensQuadGroup*> m_apGroups; // owned
	oCTResourcePtr<oCRenderTarget> m_pDepthBuffer;
};

// The settings of one flare element; each kind names its runtime.
class oILensFlareRsSettings : public oIRsSettings
{
	oREFLECTED_VIRTUAL_CLASS(oILensFlareRsSettings, oIRsSettings, 79609642)
	oREFLECTED_ABSTRACT
public:
	oILensFlareRsSettings() = default;
};

// The runtime of one flare element: a quad of the pool's layer.
class oILensFlareRsRuntime : public oIRsRuntime, public oILensRenderQuad
{
	oREFLECTED_VIRTUAL_CLASS(oILensFlareRsRuntime, oIRsRuntime, 79609643)
	oREFLECTED_ABSTRACT
public:
	oILensFlareRsRuntime() = default;

	// Set by the pool while it holds the runtime.
	oCLensFlareRuntimePool* m_pPool = nullptr;

	// Whether the depth target hides the point from the camera: projected for
	// the target's size, a point behind the eye is hidden and one outside the
	// target is not (neither reads the GPU); otherwise hidden when the depth
	// there is not beyond it (an unreadable depth hides it too).
	bool _IsPointOccluded(oCVec3 const& position, oCMatrix4 const& viewProjection, oCCamera const& camera,
		oCTResourcePtr<oCRenderTarget> const& depthBuffer) const;
	// Takes back what the element appended after the given counts when a
	// depth buffer is given and hides the emission point.
	void _CheckOcclusionOnMesh(oSLensFlareEmissionParam const& param, oSTriangleMesh& mesh, oCMatrix4 const& viewProjection,
		oCCamera const& camera, oCTResourcePtr<oCRenderTarget> const& depthBuffer, unsigned vertexCountBefore,
		unsigned triangleCountBefore) const;
	// The pool's emission for one frame, pre-filled; unchanged without a pool.
	oSLensFlareEmissionParam _ComputeEmission() const;
};

// The ordered flare elements; saved as the settings group it is (it has no
// class of its own).
class oCLensFlareSettingsGroup : public oIRsSettingsGroup
{
public:
	oIMetaClass const* GetSettingsBaseClass() const override;
	// The quad parameters of every advanced element, in group order; other
	// kinds are skipped.
	void IterateQuadParams(oCTCall1<oCAdvancedLensRenderQuadParam&, void> const& call) const;
};

class oCLensFlareRuntimePool : public oCRsRuntimePool
{
public:
	oCLensFlareRuntimePool() = default;
	// The hooks are gone by the base destructor.
	~oCLensFlareRuntimePool() override { Clear(); }

	// A runtime joining an attached pool enters its layer with the flag false.
	void RuntimeAdd(oIRsRuntime& runtime) override;
	void RuntimeRemove(oIRsRuntime& runtime) override;

	// Every quad in pool order, with the flag. The pool must be detached.
	void AddToLayer(oCLensRenderLayer& layer, bool occlusionCheck);
	// The pool must be attached.
	void RemoveFromLayer();
	oCLensRenderLayer* GetLayer() const { return m_pLayer; }
	// The layer went away with the quads still in it.
	void _LayerGone() { m_pLayer = nullptr; }

	// The record pre-filled as a runtime does, then the owner's call, then the
	// query's fade (see the header comment). Only while attached.
	void ComputeEmissionPositionAndDirection(oSLensFlareEmissionParam& param) const;

	oCQueryRenderLayerPrim* m_pQueryPrim = nullptr; // not owned
	oCTCall1<oSLensFlareEmissionParam&> m_oEmissionCall;

private:
	oCLensRenderLayer* m_pLayer = nullptr; // not owned
};
