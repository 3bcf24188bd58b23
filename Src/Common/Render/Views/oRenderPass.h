#pragma once
// Render passes: the steps of a view layer that draw its primitives.
//
// oCRenderPass holds what every pass has: the render context of the frame
// (the layer assigns it each update), the fixed-function states it applies,
// a name ("Layer.Pass" is how materials force a pass) and whether an object
// it accepts automatically is kept from the passes after it.
// oCMaterialRenderPass batches its primitives per shader variant; batches
// draw in the order of their variants' addresses, primitives inside a batch
// in insertion order or by distance. oCAutoMaterialRenderPass accepts by the
// material's alpha mode; oCOverrideMaterialRenderPass draws everything it
// receives with its own material.
//
//     oCAutoMaterialRenderPass* opaque = layer.AddDefaultOpaquePass();  // alpha modes 0 and 1
//     opaque->AddObject(primitive, false, nullptr);   // variant chosen, batched
//     opaque->_Render();                              // states, every batch, then emptied
//
// An alpha mode outside 0..4 is accepted by no pass, so its primitive is not
// drawn. Main thread only.

#include <cstdint>

#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"
#include "Render/Draw/oDrawPrimitive.h"
#include "Render/Module/oRenderContext.h"
#include "Render/Module/oRenderStates.h"
#include "Resource/oLibrary.h"

class oCMaterial;
class oCRenderLightConfig;
class oCShaderVariant;
class oCViewRenderLayer;

class oIRenderPass
{
public:
	virtual ~oIRenderPass() = default;
};

class oCRenderPass : public oIRenderPass
{
public:
	explicit oCRenderPass(oCTStr<char> const& name);
	~oCRenderPass() override = default;
	oCRenderPass(oCRenderPass const&) = delete;
	oCRenderPass& operator=(oCRenderPass const&) = delete;

	// False: only forced primitives reach the pass.
	virtual bool CanAddObject(oCDrawPrimitive const&) const { return false; }
	virtual bool AddObject(oCDrawPrimitive const& primitive, bool forShadows, oCMaterial const* material) = 0;
	// Applies the pass's states on the render module.
	virtual void Render();
	virtual void PostRender() {}
	void _Render()
	{
		Render();
		PostRender();
	}
	void Reset() { m_oStates.Reset(); }

	// Depth test less; opaque: writes depth, no blending; transparent: alpha
	// blending; additive: additive blending (neither writes depth).
	void ConfigureOpaqueStates() { _ConfigureStates(true, oSBlendMode::None); }
	void ConfigureTransparentStates() { _ConfigureStates(false, oSBlendMode::Alpha); }
	void ConfigureAdditiveStates() { _ConfigureStates(false, oSBlendMode::Additive); }

	void SetName(oCTStr<char> const& name) { m_sName = name; }
	oCTString<char> const& GetName() const { return m_sName; }
	oCViewRenderLayer* GetLayer() const { return m_pLayer; }
	// The owning layer and the lights its primitives take when they bring none.
	void _SetLayer(oCViewRenderLayer* layer, oCRenderLightConfig const* lights)
	{
		m_pLayer = layer;
		m_pLayerLights = lights;
	}

	oCRenderContext m_oContext;
	oCRenderStates m_oStates;
	// An automatic pass that received a primitive keeps it from the later ones.
	bool m_bExclusive = true;

private:
	void _ConfigureStates(bool depthWrite, unsigned blend);

	oCViewRenderLayer* m_pLayer = nullptr;
	oCTString<char> m_sName;

protected:
	oCRenderLightConfig const* m_pLayerLights = nullptr;
};

class oCMaterialRenderPass : public oCRenderPass
{
public:
	explicit oCMaterialRenderPass(oCTStr<char> const& name = oCTStrLiteral<char>("Material"));
	~oCMaterialRenderPass() override;

	// Copies the primitive (no variant, no lights yet), draws it with the
	// given material when there is one and with the layer's lights when it
	// brings none, chooses its variant and files it in that variant's batch.
	// A primitive whose variant cannot be drawn (no material, no shader, no
	// program) is drawn with the render module's error material, chosen
	// again without the shadow flag; with no error material it is dropped
	// (false), as it is when the entry pool has no memory left.
	bool AddObject(oCDrawPrimitive const& primitive, bool forShadows, oCMaterial const* material) override;
	// Sorts every batch (unless the sort type is None), applies the states
	// and renders each batch that holds primitives; nothing without batches.
	void Render() override;
	// Every batch drops its primitives; the batches stay for the next frame.
	void PostRender() override { ForceClearObjectLists(); }
	void ForceClearObjectLists();

	// The eye distance order inside each batch; None keeps insertion order.
	oERenderSortType::EType m_eSortType = oERenderSortType::None;

	unsigned GetBatchCount() const { return m_aBatches.GetLength(); }
	oCShaderVariant const* GetBatchVariant(unsigned i) const { return m_aBatches[i].m_pVariant; }
	oCDrawPrimitiveBatch const& GetBatch(unsigned i) const { return *m_aBatches[i].m_pBatch; }
	// The entries of every batch of the pass, in blocks of 200.
	static constexpr unsigned c_uEntriesPerBlock = 200;
	oCFreeAllocator const& GetEntryPool() const { return m_oEntryPool; }

protected:
	// False when the pool could not hold the entry.
	bool _AddToBatch(oCDrawPrimitiveEx const& primitive);

private:
	struct oSBatchEntry
	{
		oCShaderVariant const* m_pVariant;
		oCDrawPrimitiveBatch* m_pBatch; // owned
	};
	// Ordered by variant address.
	oCTVector<oSBatchEntry> m_aBatches;
	oCFreeAllocator m_oEntryPool;
};

class oCAutoMaterialRenderPass : public oCMaterialRenderPass
{
public:
	static constexpr unsigned c_uAlphaModeCount = 5;

	explicit oCAutoMaterialRenderPass(oCTStr<char> const& name = oCTStrLiteral<char>("Auto-material"));

	// The accept flag of the primitive material's alpha mode; false without a
	// material or for a mode outside 0..4.
	bool CanAddObject(oCDrawPrimitive const& primitive) const override;
	// Accepts exactly that mode (those two modes); a mode outside 0..4 is ignored.
	void Set(unsigned mode);
	void Set(unsigned modeA, unsigned modeB);
	bool Accepts(unsigned mode) const { return mode < c_uAlphaModeCount && m_abAccept[mode]; }

private:
	bool m_abAccept[c_uAlphaModeCount] = {};
};

class oCOverrideMaterialRenderPass : public oCAutoMaterialRenderPass
{
public:
	using oCAutoMaterialRenderPass::oCAutoMaterialRenderPass;
	// Always with the override material (none: the primitive's own).
	bool AddObject(oCDrawPrimitive const& primitive, bool forShadows, oCMaterial const* material) override;

	oCTResourcePtr<oCMaterial> m_pOverrideMaterial;
};
