/*
 * Draws a tank's particles as copies of a geometry, either as one instanced primitive or as one
 * primitive per particle and mesh. The settings load the geometry and the material, build the
 * shader parameter identifiers and decide through WantsOverrides which of the two ways is open.
 * Render takes a set of arrays from _NextArrays, fills it per particle and hands the handler
 * primitives that point into it, so a set must stay untouched while those primitives are in use.
 * Update makes the sets available again, and ClearAll frees the material overrides but not the
 * sets.
 */
#include "Render/ParticleRenderers/oMeshParticleRenderer.h"

#include <algorithm>

#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Render/Draw/oDrawPrimitiveHandler.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Particles/oParticleEffectorHelpers.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Render/Scene/oEffect3dObjects.h"
#include "Render/Scene/oGraphic3dObject.h"
#include "Render/Shaders/oShaderParam.h"
#include "Render/Shaders/oShaderParamSet.h"
#include "Resource/oResourceRefSerialize.h"
#include "Serialization/oValueTypeSerialize.h"

void oI3dMeshParticleRendererSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Mesh spawner renderer"));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/16-rend-mesh.png"));
}
oREGISTER_CLASS(oI3dMeshParticleRendererSettings)

void oI3dMeshParticleRenderer::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oI3dMeshParticleRenderer)

oI3dMeshParticleRendererSettings::oI3dMeshParticleRendererSettings() = default;
oI3dMeshParticleRendererSettings::~oI3dMeshParticleRendererSettings() = default;

oIMetaClass const* oI3dMeshParticleRendererSettings::GetRuntimeClass() const { return oCTRegisterClass<oI3dMeshParticleRenderer>::MetaClass(); }

namespace
{
	bool DropBool(oISerializer& s)
	{
		bool dropped = false;
		return s.Serialize(dropped, nullptr);
	}

	bool Vec3(oISerializer& s, oCVec3& v) { return oSTSerialize<oCVec3>::Serialize(s, v, nullptr); }

	// Goes through a local copy that is stored only after a successful read, so a failed read
	// leaves the caller's reference as it was and a save never writes to it.
	bool Ref(oISerializer& s, oCResourceRef& ref)
	{
		oCResourceRef value = ref;
		if (!oSTSerialize<oCResourceRef>::Serialize(s, value, nullptr))
			return false;
		if (!s.IsSaving())
			ref = value;
		return true;
	}

	// A resource that did not load stands in as default content: reported,
	// and none kept, so nothing is drawn with a placeholder.
	template <class T>
	oCTResourcePtr<T> Loaded(oCResourceRef const& ref, oCRscRequest const& request, char const* what)
	{
		if (ref.IsEmpty())
			return oCTResourcePtr<T>();
		oCTResourcePtr<T> loaded = T::Request(ref, request);
		// A request can succeed and still return default content, so the pointer alone does not
		// prove that the resource was loaded.
		if (loaded && !loaded->IsDefaultLoaded())
			return loaded;
		oReportError("Particles", "a mesh particle renderer's %s '%s/%s' cannot be loaded: it draws nothing", what, ref.m_sArchiveId.GetPtr(),
			ref.m_sPath.GetPtr());
		return oCTResourcePtr<T>();
	}

	bool IsOne(oCVec3 const& v) { return v.m_fX == 1.f && v.m_fY == 1.f && v.m_fZ == 1.f; }
	bool IsZero(oCVec3 const& v) { return v.m_fX == 0.f && v.m_fY == 0.f && v.m_fZ == 0.f; }
} // namespace

void oI3dMeshParticleRendererSettings::Ui_SetGeometryRef(oCResourceRef const& ref)
{
	m_rGeometry = ref;
	m_pGeometry = Loaded<oCGeometry>(m_rGeometry, oCRscRequest(oCRscRequest::Default), "geometry");
}

// The pointer is null both for an empty reference and for a failed load. Render tells them apart
// by m_rMaterial: when it is empty the meshes' own materials are used, otherwise nothing is drawn.
void oI3dMeshParticleRendererSettings::Ui_SetMaterialRef(oCResourceRef const& ref)
{
	m_rMaterial = ref;
	m_pMaterial = Loaded<oCMaterial>(m_rMaterial, oCRscRequest(oCRscRequest::DefaultMaterial), "material");
}

// Name and identifier are set together because Serialize stores the name while the renderer looks
// only at the identifier.
void oI3dMeshParticleRendererSettings::SetColorParam(oCTStr<char> const& name)
{
	m_sColorParam = name;
	m_oColorParamId.SetName(name);
}

void oI3dMeshParticleRendererSettings::SetLifeParam(oCTStr<char> const& name)
{
	m_sLifeParam = name;
	m_oLifeParamId.SetName(name);
}

void oI3dMeshParticleRendererSettings::SetSizeParam(oCTStr<char> const& name)
{
	m_sSizeParam = name;
	m_oSizeParamId.SetName(name);
}

bool oI3dMeshParticleRendererSettings::WantsOverrides() const
{
	if (m_oColorParamId.GetId() != 0 || m_oLifeParamId.GetId() != 0 || m_oSizeParamId.GetId() != 0)
		return true;
	// A flag set to false counts as well: it asks for overrides although _GrowOverrides sets no
	// bit for it.
	for (oCTriBool const& flag : m_aUserFlags)
		if (!flag.IsUndefined())
			return true;
	return false;
}

// The largest component decides, since the margin is one number for all axes: a margin of 2 with a
// scale of (1, 3, 1) gives 2 * 0.5 * 3 = 3.
float oI3dMeshParticleRendererSettings::ModifyParticlesHalfSizeMargin(float margin) const
{
	return margin * 0.5f * std::max(m_v3Scale.m_fX, std::max(m_v3Scale.m_fY, m_v3Scale.m_fZ));
}

bool oI3dMeshParticleRendererSettings::Serialize(oISerializer& s)
{
	unsigned minor = 0;
	if (!oI3dParticleRendererSetting::Serialize(s) || !oParticleEffectorMinor(s, c_uClassId, c_uMinor, minor))
		return false;
	bool const loading = !s.IsSaving();
	if (!Ref(s, m_rGeometry))
		return false;
	// Old data has up to two bools that are no longer kept: one after the geometry up to minor 4,
	// and another after the size name in minor 4 alone. Each must be consumed at its own place or
	// the fields behind it are read from the wrong position.
	if (loading && minor <= 4 && !DropBool(s))
		return false;
	if (minor >= 1 && (!Vec3(s, m_v3RotationAxis) || !Ref(s, m_rMaterial)))
		return false;
	if (minor >= 2 && !s.Serialize(m_sColorParam, nullptr))
		return false;
	if (minor >= 3)
		for (oCTriBool& flag : m_aUserFlags)
			if (!oSTSerialize<oCTriBool>::Serialize(s, flag, nullptr))
				return false;
	if (minor >= 4 && (!s.Serialize(m_sLifeParam, nullptr) || !s.Serialize(m_sSizeParam, nullptr)))
		return false;
	if (loading && minor == 4 && !DropBool(s))
		return false;
	// The stream holds only references and names. The setters derive the resource pointers and the
	// parameter identifiers from them, also for fields that older data did not contain.
	if (loading)
	{
		Ui_SetGeometryRef(m_rGeometry);
		Ui_SetMaterialRef(m_rMaterial);
		SetColorParam(m_sColorParam);
		SetLifeParam(m_sLifeParam);
		SetSizeParam(m_sSizeParam);
	}
	return minor < 6 || Vec3(s, m_v3Scale);
}

// The base gets the first chance to handle the change; the renamed class is tried only when it did
// not.
bool oI3dMeshParticleRendererSettings::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	return oI3dParticleRendererSetting::OnLoadingChangedClassHierarchy(info) ||
		   info.HandleClassNameChange("oI3dParticleRendererMeshSettings", "oI3dMeshParticleRendererSettings");
}

// --- runtime -----------------------------------------------------------------------------------

oI3dMeshParticleRenderer::oI3dMeshParticleRenderer() = default;

oI3dMeshParticleRenderer::~oI3dMeshParticleRenderer()
{
	ClearAll();
	// The array sets outlive ClearAll, so they are freed here.
	for (oSArrays* arrays : m_apArrays)
		oDelete(arrays);
}

void oI3dMeshParticleRenderer::OnSettingsChanged()
{
	oI3dParticleRenderer::OnSettingsChanged();
	// Without settings the current geometry stays. With settings, a geometry given through
	// SetGeometry is replaced by theirs.
	if (auto const* settings = static_cast<oI3dMeshParticleRendererSettings const*>(GetSettings()))
		m_pGeometry = settings->m_pGeometry;
}

void oI3dMeshParticleRenderer::SetGeometry(oCTResourcePtr<oCGeometry> const& geometry) { m_pGeometry = geometry; }

void oI3dMeshParticleRenderer::Stop(bool immediate)
{
	if (immediate)
		ClearAll();
}

// The parameter pointers come from the overrides' own parameter sets, so the four arrays are
// emptied together; a pointer kept past its override would dangle.
void oI3dMeshParticleRenderer::ClearAll()
{
	for (oCMaterialOverride* o : m_apOverrides)
		oDelete(o);
	m_apOverrides.Clear();
	m_aColorParams.Clear();
	m_aLifeParams.Clear();
	m_aSizeParams.Clear();
}

// From here on the next Render writes into the first set again, so primitives collected before
// this call must no longer be read.
void oI3dMeshParticleRenderer::Update(oCParticleTank const&, oSTime const&) { m_uArraysUsed = 0; }

oI3dMeshParticleRenderer::oSArrays& oI3dMeshParticleRenderer::_NextArrays()
{
	// A holder drawn by more views than kept between two updates reuses the first set.
	if (m_uArraysUsed >= c_uMaxCollections)
		m_uArraysUsed = 0;
	// The count in use never exceeds the number of sets, so equality means that all are taken. The
	// vector holds pointers, so adding a set does not move the earlier ones that primitives point
	// into.
	if (m_uArraysUsed == m_apArrays.GetLength())
		m_apArrays.AddCopy(oNew<oSArrays>());
	return *m_apArrays[m_uArraysUsed++];
}

// Makes sure the first count particles each have an override. The override and its three parameter
// pointers share one index, and a null pointer means that the parameter has not been added.
void oI3dMeshParticleRenderer::_GrowOverrides(oI3dMeshParticleRendererSettings const& s, unsigned count)
{
	while (m_apOverrides.GetLength() < count)
	{
		oCMaterialOverride* o = oNew<oCMaterialOverride>();
		for (unsigned j = 0; j < oI3dMeshParticleRendererSettings::c_uUserFlags; ++j)
			if (s.m_aUserFlags[j].IsTrue())
				o->m_uUserFlag |= 1u << j;
		m_apOverrides.AddCopy(o);
		m_aColorParams.AddCopy(nullptr);
		m_aLifeParams.AddCopy(nullptr);
		m_aSizeParams.AddCopy(nullptr);
	}
	// Every array grows with the overrides; a name set after an override was
	// made gets its parameter now (the hot path: three pointer tests each).
	for (unsigned i = 0; i < count; ++i)
	{
		oCShaderParamSet& params = m_apOverrides[i]->m_oPxParams;
		if (!m_aColorParams[i] && s.m_oColorParamId.GetId() != 0)
			m_aColorParams[i] = params.AddParamVec4(s.m_oColorParamId);
		if (!m_aLifeParams[i] && s.m_oLifeParamId.GetId() != 0)
			m_aLifeParams[i] = params.AddParamFloat(s.m_oLifeParamId);
		if (!m_aSizeParams[i] && s.m_oSizeParamId.GetId() != 0)
			m_aSizeParams[i] = params.AddParamFloat(s.m_oSizeParamId);
	}
}

bool oI3dMeshParticleRenderer::Render(oIDrawPrimitiveHandler& handler, oCPartHolder3dObject& holder)
{
	auto const* s = static_cast<oI3dMeshParticleRendererSettings const*>(GetSettings());
	oCParticleTank& tank = holder.GrabTank();
	oI3dGraphNode* node = holder.GetNode();
	// The arrays are sized by n and the tank's data is read from 0 to n - 1, so n is held to the
	// slot count as well.
	unsigned const n = std::min(tank.GetParticleCount(), tank.GetSlotCount());
	if (!s || !node || n == 0 || !m_pGeometry)
		return false;
	// A replacement material that did not load draws nothing rather than the meshes' own.
	if (!s->m_rMaterial.IsEmpty() && !s->m_pMaterial)
		return false;
	oCTVector<oCTResourcePtr<oCMesh>> const& meshes = m_pGeometry->GetMeshes();
	unsigned const k = meshes.GetLength();
	if (k == 0)
		return false;
	oCMatrix4 const& world = node->GetWorldTransform();
	oSArrays& a = _NextArrays();
	// All lengths are set before the first primitive is built, because primitives keep addresses
	// into these arrays and a later growth could move them.
	a.m_aMatrices.SetLength(n);
	a.m_aColors.SetLength(n);
	a.m_aUvOffsets.SetLength(n);
	a.m_aBoxes.SetLength(k * n);

	bool const overrides = s->WantsOverrides();
	if (overrides)
		_GrowOverrides(*s, n);
	else
		ClearAll();
	// One instanced primitive carries a single material override and a single mesh, so
	// per-particle parameters or a second mesh rule it out. Ten particles of a one-mesh geometry
	// give one primitive; with two meshes they give twenty.
	bool const instanced = !overrides && n > 1 && k == 1;
	oCRenderLightConfig const* const lights = handler.GetLightConfig();
	// Fills in the material and what depends on it. A missing material falls back to the handler's
	// error material, and if there is none either, the shadow flags come from the node alone.
	auto flags = [&](oCDrawPrimitive& p, oCMaterial* material) {
		p.m_pMaterial = material ? material : handler.GetErrorMaterial();
		if (p.m_pMaterial)
		{
			p.m_bUnlit = p.m_pMaterial->m_oUnlit.IsTrue();
			p.m_bCastsShadows = oCGraphic3dObject::ComputeCastsShadows(*node, *p.m_pMaterial);
			p.m_bReceivesShadows = oCGraphic3dObject::ComputeReceivesShadows(*node, *p.m_pMaterial);
		}
		else
		{
			p.m_bCastsShadows = node->CastsShadow();
			p.m_bReceivesShadows = node->ReceivesShadow();
		}
	};

	bool const turns = !IsZero(s->m_v3RotationAxis);
	oCVec3 const& scale = s->m_v3Scale;
	oCParticleTankSprite const* const particles = tank.GetData();
	bool accepted = false;
	for (unsigned i = 0; i < n; ++i)
	{
		oCParticleTankSprite const& p = particles[i];
		a.m_aColors[i] = p.m_oColor;
		a.m_aUvOffsets[i] = oCVec4(p.m_v2UvOffset.m_fX, p.m_v2UvOffset.m_fY, 0.f, 0.f);
		oCMatrix4& m = a.m_aMatrices[i];
		p.ComputeWorldMatrixWoSize(m, world);
		if (turns)
		{
			// The position is taken out while the spin is applied and put back afterwards, so a
			// particle turns about its own origin and does not move.
			oCVec3 const at = m.GetTranslation();
			m.SetTranslation(oCVec3(0.f, 0.f, 0.f));
			if (p.m_fRot != 0.f)
			{
				oCMatrix4 spin;
				spin.SetRotation(s->m_v3RotationAxis * p.m_fRot);
				m.Mul(m, spin); // the spin first, then the particle's frame
			}
			m.SetTranslation(at);
		}
		// The tank stores half sizes, hence the factor 2: a half width of 0.25 with a size factor
		// of 1 gives a width of 0.5, and an x scale of 2 makes the first axis 1 long.
		float const w = 2.f * p.m_v2HalfSize.m_fX * p.m_v2SizeFactor.m_fX;
		float const h = 2.f * p.m_v2HalfSize.m_fY * p.m_v2SizeFactor.m_fY;
		// The size goes in after the spin and scales the matrix's rows, which are the mesh's own
		// axes, so a turned mesh is stretched along itself and not along the world. A particle has
		// no depth, so z takes the width.
		m.SetRow(0, m.GetRow(0) * (scale.m_fX * w));
		m.SetRow(1, m.GetRow(1) * (scale.m_fY * h));
		m.SetRow(2, m.GetRow(2) * (scale.m_fZ * w));
		if (overrides)
		{
			if (oCVec4ShaderParam* colour = m_aColorParams[i])
				colour->SetValueColor(p.m_oColor);
			if (oCFloatShaderParam* life = m_aLifeParams[i])
				life->SetValue(p.m_fLife / p.m_fTotalLife);
			// This is the stored half width, without the size factor that the matrix includes.
			if (oCFloatShaderParam* size = m_aSizeParams[i])
				size->SetValue(p.m_v2HalfSize.m_fX);
		}
		// The instanced case needs only the arrays filled so far; its single primitive is built
		// after the loop.
		if (instanced)
			continue;
		for (unsigned j = 0; j < k; ++j)
		{
			oCMesh const* mesh = meshes[j].Get();
			oCMeshBuffer* buffer = mesh ? mesh->UiGetMeshBuffer() : nullptr;
			if (!buffer)
				continue;
			// The boxes of one particle lie side by side: with three meshes, mesh 1 of particle 2
			// has box 2 * 3 + 1 = 7. The box lives in the set because the primitive is given its
			// address.
			oCBox3& box = a.m_aBoxes[i * k + j];
			box.Transform(m, buffer->GetBBox().m_v3Min, buffer->GetBBox().m_v3Max);
			oCDrawPrimitive primitive;
			primitive.m_pMeshBuffer = buffer;
			primitive.m_pGeometry = buffer;
			primitive.m_m4World = m;
			primitive.m_pLightConfig = lights;
			primitive.SetWorldBounds(&box);
			if (overrides)
				primitive.m_pMaterialOverride = m_apOverrides[i];
			flags(primitive, s->m_pMaterial ? s->m_pMaterial.Get() : mesh->UiGetMaterial());
			// The call stands on the right of |=, so each primitive is offered even after one was
			// accepted.
			accepted |= handler.InsertPrimitive(primitive);
		}
	}
	if (!instanced)
		return accepted;
	oCMesh const* mesh = meshes[0].Get();
	oCMeshBuffer* buffer = mesh ? mesh->UiGetMeshBuffer() : nullptr;
	if (!buffer)
		return false;
	oCDrawPrimitive primitive;
	primitive.m_pMeshBuffer = buffer;
	primitive.m_pGeometry = buffer;
	primitive.m_pLightConfig = lights;
	// At scale 1 the holder's bounds serve as they are. Otherwise a scaled copy is kept in the
	// set, since a local box would be gone by the time the primitive is read.
	if (IsOne(scale))
		primitive.SetWorldBounds(&holder.GetWorldBounds());
	else
	{
		a.m_oScaledBounds = holder.GetWorldBounds();
		a.m_oScaledBounds.Scale(scale);
		primitive.SetWorldBounds(&a.m_oScaledBounds);
	}
	flags(primitive, s->m_pMaterial ? s->m_pMaterial.Get() : mesh->UiGetMaterial());
	// The instances are read straight from the set, n entries in each array, with the same index
	// for a particle's matrix, colour and offset.
	primitive.m_pInstanceWorlds = a.m_aMatrices.GetData();
	primitive.m_pInstanceColors = a.m_aColors.GetData();
	primitive.m_pInstanceVectors = a.m_aUvOffsets.GetData();
	primitive.m_uInstancing = n;
	return handler.InsertPrimitive(primitive);
}

// --- geometry traverser ------------------------------------------------------------------------

oC3dMeshParticleRendererGeomTraverser::oC3dMeshParticleRendererGeomTraverser(oCTResourcePtr<oCGeometry> const& geometry) : m_pGeometry(geometry)
{
}

oC3dMeshParticleRendererGeomTraverser::~oC3dMeshParticleRendererGeomTraverser() = default;

bool oC3dMeshParticleRendererGeomTraverser::OnRuntime(oIRsRuntime& runtime)
{
	// The class id is compared before the cast because the traverser is handed runtimes of other
	// kinds too; those are passed over. The geometry set here lasts until the renderer's settings
	// change again.
	if (runtime.GetClassId() == oI3dMeshParticleRenderer::c_uClassId)
		static_cast<oI3dMeshParticleRenderer&>(runtime).SetGeometry(m_pGeometry);
	return true;
}
