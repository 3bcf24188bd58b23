/*
 * Saves and loads the grass settings, and keeps a grass field drawing at its entity's position.
 * Init creates the field's renderer objects only when the entity is in a game scene that has a
 * scene graph. Activation then merely connects the component to the last update, and _Update does
 * the work there. It reads the settings afresh each time, so a change to them shows at the next
 * last update without a new Init.
 */
#include "GameEntity/Look/oEntityCpntGrassField.h"

#include "Basis/oCamera.h"
#include "Basis/oWeatherSceneContext.h"
#include "Engine/Pointers/oGoPtr.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Look/oMainViewPipeline.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Pipeline/oRenderLayer.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Render/Scene/oSceneGraph.h"
#include "Resource/oResourceRefSerialize.h"
#include "Serialization/oSerializer.h"

void oCEntityCpntGrassFieldSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Grass field");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::Grass);
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Graphic());
}
oREGISTER_CLASS(oCEntityCpntGrassFieldSettings)

oIMetaClass const* oCEntityCpntGrassFieldSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCEntityCpntGrassField>::MetaClass(); }

// Saving writes the current layout, while loading goes by the minor stored for this class. A field
// added later needs its own minor and a matching test here, or older data would be read out of
// step.
bool oCEntityCpntGrassFieldSettings::Serialize(oISerializer& s)
{
	bool const saving = s.IsSaving();
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!oIEntityCpntSettings::Serialize(s) || !s.Serialize(m_oFieldSettings, "m_oFieldSettings") ||
		!oSTSerialize<oCTResourceRef<oCMaterial>>::Serialize(s, m_rMaterial, "m_rMaterial") || !s.Serialize(m_fMaxHeight, "m_fMaxHeight") ||
		!s.Serialize(m_fWidthRatio, "m_fWidthRatio") || !s.Serialize(m_fHeightNoiseRatio, "m_fHeightNoiseRatio") ||
		!s.Serialize(m_bCameraOriented, "m_bCameraOriented"))
		return false;
	// The old pointer sits between m_bCameraOriented and m_bUseWind, so it must be read at this
	// point for the fields after it to line up. Saving never writes it.
	if (!saving && minor <= 2)
	{
		// A pointer to a level object older fields used; nothing reads it now.
		oCTGoPtr<oCGameObject> dropped(*this, static_cast<oCGameObject*>(nullptr), oSGoPtrContext::Default);
		if (!dropped.Serialize(s, "m_oDropped"))
			return false;
	}
	// Data of minor 0 ends after the wind flag, so m_uNbQuad keeps its initial 1 there.
	return s.Serialize(m_bUseWind, "m_bUseWind") && (minor < 1 || s.Serialize(m_uNbQuad, "m_uNbQuad"));
}

// --- component --------------------------------------------------------------------------------

void oCEntityCpntGrassField::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntGrassField)

void oCEntityCpntGrassField::Init(oCEntity& entity)
{
	oIEntityCpnt::Init(entity);
	oCEntitySceneContext* context = entity.GetEntityContext();
	oCGameScene* scene = context ? context->GetGameScene() : nullptr;
	// Outside a game scene there is nothing to draw into: the field stays inert.
	if (!scene || !context->GetSceneGraph())
		return;
	m_oField.Init(*scene);
	if (m_oField.GetNode())
		context->GetSceneGraph()->AttachToRootNode(*m_oField.GetNode());
	// Reached only when both the scene and its graph exist. _Update tests this flag before it
	// touches the field's node.
	m_bInited = true;
}

void oCEntityCpntGrassField::Destroy()
{
	m_oField.Deinit();
	m_bInited = false;
	oIEntityCpnt::Destroy();
}

void oCEntityCpntGrassField::InternActivate() { ConnectToLastUpdate(c_iLastUpdatePriority); }

void oCEntityCpntGrassField::InternDeactivate()
{
	// Deactivation may come without a connection, so only an existing one is removed.
	if (IsConnectedToLastUpdate())
		DisconnectToLastUpdate(c_iLastUpdatePriority);
}

void oCEntityCpntGrassField::LastUpdate(oSTime const&) { _Update(); }

void oCEntityCpntGrassField::_Update()
{
	if (!m_bInited)
		return;
	oCEntityCpntGrassFieldSettings const& s = _Settings();
	m_oField.SetMaterialRef(s.m_rMaterial);
	m_oField.SetMaxHeight(s.m_fMaxHeight);
	m_oField.SetWidthRatio(s.m_fWidthRatio);
	m_oField.SetHeightNoiseRatio(s.m_fHeightNoiseRatio);
	m_oField.SetNbQuad(s.m_uNbQuad);
	m_oField.SetCameraOriented(s.m_bCameraOriented);

	oCBasic3dGraphNode& node = *m_oField.GetNode();
	oCVec3 const position = GrabEntity().GetPosition();
	// An entity that stands still leaves the node's world transform untouched. Only the position
	// is copied, not the entity's orientation.
	if (node.GetTranslation() != position)
	{
		node.SetTranslation(position);
		node._SetWorldTransformDirty();
	}
	m_oField.Update(s.m_oFieldSettings);

	oCWeatherSceneContext const* weather = nullptr;
	if (oCEntitySceneContext const* context = GrabEntity().GetEntityContext())
		if (context->GetScene())
			weather = oCWeatherSceneContext::Find(*context->GetScene());
	// All three conditions are needed for wind: a weather context in the scene, active wind and a
	// component that uses it. The other branch sends zeros instead of skipping the call, so that
	// wind switched off replaces the values sent before.
	if (weather && weather->m_oEnvironment.m_bWindActive && s.m_bUseWind)
		m_oField.UpdateWindShaderParams(weather->m_oEnvironment.m_v3WindDirection, weather->m_oEnvironment.m_fWindForce,
			weather->m_oEnvironment.m_fWindAngularFrequency);
	else
		m_oField.UpdateWindShaderParams(oCVec3(0.f, 0.f, 0.f), 0.f, 0.f);

	oCRenderPipeline const* pipeline = oFindMainViewPipeline();
	oIRenderLayer const* layer = pipeline ? oCGrassShaderParams::FindTopViewLayer(*pipeline) : nullptr;
	oCCamera const* camera = layer ? oCGrassShaderParams::GetLayerCamera(*layer) : nullptr;
	oCRenderTarget const* target = layer ? layer->GetRenderTarget() : nullptr;
	// A missing pipeline, layer, camera or target all end here through the chain of nulls above.
	// The matrix is the last step, so nothing else is lost; a step that doesn't need the top view
	// belongs before this test.
	if (!camera || !target)
		return;
	oCMatrix4 m;
	camera->ComputeViewProjectionMatrix(target->GetSize(), m, false, false);
	m_oField.UpdateTopViewMatrixShaderParam(m);
}
