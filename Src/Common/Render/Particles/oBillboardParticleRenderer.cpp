/*
 * Loading or an edit of the settings goes through Ui_SetMaterialRef, so the material pointer that
 * Render needs always follows the stored reference. Render first turns settings and node into a
 * merge key, then either gives tank and key to the scene graph's merger or copies the key into a
 * draw primitive of its own. Because both paths read the same key, an effect keeps its material,
 * orientation and shadow options when its particle count crosses the threshold.
 */
#include "Render/Particles/oBillboardParticleRenderer.h"

#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Render/Draw/oDrawPrimitiveHandler.h"
#include "Render/Module/oRenderCommon.h"
#include "Render/Module/oRenderSettings.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Render/Scene/oRenderCuller.h"
#include "Render/Scene/oSceneGraph.h"
#include "Resource/oResourceRefSerialize.h"

void oI3dBillboardParticleRendererSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 2));
	meta.SetLabel(oCTStrLiteral<char>("Billboard"));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/16-rend-billboard.png"));
	// The material is registered through its getter and setter, so that a change made by
	// reflection also loads or releases the material; the orientation needs no such step and is a
	// plain attribute.
	oREGISTER_PROPERTY(meta, oI3dBillboardParticleRendererSettings, Ui_GetMaterialRef, Ui_SetMaterialRef, 79648007)
	->SetLabel(oCTStrLiteral<char>("Material"));
	oREGISTER_ATTRIBUTE(meta, oI3dBillboardParticleRendererSettings, m_eOrientType, 278935990);
}
oREGISTER_CLASS(oI3dBillboardParticleRendererSettings)

void oI3dBillboardParticleRenderer::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oI3dBillboardParticleRenderer)

oIMetaClass const* oI3dBillboardParticleRendererSettings::GetRuntimeClass() const
{
	return oCTRegisterClass<oI3dBillboardParticleRenderer>::MetaClass();
}

void oI3dBillboardParticleRendererSettings::Ui_SetMaterialRef(oCResourceRef const& ref)
{
	m_rMaterial = ref;
	if (m_rMaterial.IsEmpty())
		m_pMaterial.Clear();
	else
		m_pMaterial = oCMaterial::Request(m_rMaterial, oCRscRequest(oCRscRequest::DefaultMaterial));
}

bool oI3dBillboardParticleRendererSettings::Serialize(oISerializer& s)
{
	if (!oI3dParticleRendererSetting::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const v = saving ? 2u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// The texture reference of minor 0 has to be read although nothing uses it, or the base's next
	// reader would start in the middle of it.
	if (!saving && v == 0)
	{
		oCResourceRef texture;
		if (!oSTSerialize<oCResourceRef>::Serialize(s, texture, nullptr))
			return false;
	}
	if (saving || v >= 1)
	{
		// A copy is serialized, so a failed read leaves the current reference and its material as
		// they were.
		oCResourceRef ref = m_rMaterial;
		if (!oSTSerialize<oCResourceRef>::Serialize(s, ref, nullptr))
			return false;
		if (!saving)
			Ui_SetMaterialRef(ref);
	}
	// Data of minor 0 or 1 has no orientation and keeps the member's present value, FaceCamera on
	// a new object.
	if (saving || v >= 2)
	{
		int orient = int(m_eOrientType);
		if (saving)
			return _oSaveEnumValue(s, orient, nullptr, 0, oSParticleOrientType::Count);
		if (!_oLoadEnumValue(s, orient, nullptr, 0, oSParticleOrientType::Count))
		{
			oReportError("Particles", "'%s': a billboard renderer's orientation is none of the five", s.GetDebugDataSourceName().GetPtr());
			return false;
		}
		m_eOrientType = oSParticleOrientType::Type(orient);
	}
	return true;
}

bool oI3dBillboardParticleRendererSettings::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	return info.HandleClassNameChange("oI3dParticleRendererBillboardSettings", "oI3dBillboardParticleRendererSettings") ||
		   oI3dParticleRendererSetting::OnLoadingChangedClassHierarchy(info);
}

// The settings must hold a loaded material, since it is dereferenced untested; Render checks this
// before it calls.
oSBillboardParticleMergeInfo oI3dBillboardParticleRenderer::ComputeMergeInfo(oI3dBillboardParticleRendererSettings const& settings,
	oI3dGraphNode const& node)
{
	oCMaterial* material = settings.m_pMaterial.Get();
	oSBillboardParticleMergeInfo key;
	key.m_pMaterial = material;
	key.m_eOrientType = settings.m_eOrientType;
	key.m_bDrawFlag = !material->m_oUnlit.IsFalse();
	key.m_bReceivesShadow = material->GetReceivesShadow().ApplyAnd(node.ReceivesShadow(), true);
	// The node can only forbid shadows. Where it allows them the material's own option decides,
	// and without one only the Opaque alpha mode casts.
	key.m_bCastsShadow = node.CastsShadow() && material->GetCastsShadows().GetOrDefault(material->GetAlphaMode() == oCMaterial::AlphaMode::Opaque);
	return key;
}

bool oI3dBillboardParticleRenderer::Render(oIDrawPrimitiveHandler& handler, oCPartHolder3dObject& holder)
{
	oI3dBillboardParticleRendererSettings const* settings = static_cast<oI3dBillboardParticleRendererSettings const*>(GetSettings());
	oCParticleTank& tank = holder.GrabTank();
	oI3dGraphNode* node = holder.GetNode();
	if (!settings || !settings->m_pMaterial || !node || tank.GetParticleCount() == 0)
		return false;
	oSBillboardParticleMergeInfo const key = ComputeMergeInfo(*settings, *node);
	oCRenderSettings const& render = oCRenderSettings::Get();
	oCSceneGraph* graph = holder.GetSceneGraph();
	// The comparison is strict: with a threshold of 100, a tank of 99 particles may merge and one
	// of 100 inserts its own primitive.
	if (graph && m_bMergeAllowed && render.m_bBillboard && tank.GetParticleCount() < render.m_uBillboardParticleThreshold)
	{
		// Culling is tested here only for the merge path, as particles given to the merger are no
		// longer tied to this holder's bounds; without a culler they are added untested.
		if (oIRenderCuller* culler = handler.GetCuller())
			if (culler->IsBoxCulled(holder.GetWorldBounds()))
				return false;
		graph->GrabParticlesMerger().AddParticles(key, tank, node->GetWorldTransform());
		return false;
	}
	oCDrawPrimitive primitive;
	// The tank serves as both geometry and particle data, and the primitive holds pointers to it,
	// not a copy.
	primitive.m_pGeometry = &tank;
	primitive.m_pParticleData = &tank;
	primitive.m_uOrientType = key.m_eOrientType;
	primitive.m_pMaterial = key.m_pMaterial;
	primitive.m_m4World = node->GetWorldTransform();
	primitive.SetWorldBounds(&holder.GetWorldBounds());
	primitive.m_bUnlit = key.m_bDrawFlag;
	primitive.m_bReceivesShadows = key.m_bReceivesShadow;
	primitive.m_bCastsShadows = key.m_bCastsShadow;
	return handler.InsertPrimitive(primitive);
}
