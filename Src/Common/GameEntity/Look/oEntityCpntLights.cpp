/*
 * Drives the renderer's light nodes from entity components. Init hangs a hidden node under the
 * scene graph's root, activation shows it and connects the component to the last update, and each
 * last update copies the settings into the node again. The directional, omni and ambient lights
 * share a base for this, whereas the point light has its own path, with range, colour and
 * intensity read from values bound in Link. The directional light can also fit its shadow box to
 * the camera and move its own entity. Settings are stored by position, with a minor version per
 * class deciding which fields the data holds.
 */
#include "GameEntity/Look/oEntityCpntLights.h"

#include <cmath>

#include "Engine/App/oGame.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Cameras/oCameraSceneContext.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Render/Scene/oSceneGraph.h"
#include "Resource/oResourceRefSerialize.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"

namespace
{
	// Base and derived settings each pass their own class id, because each has its own minor in
	// the loaded data. Saving uses the current minor, so the tests in the Serialize methods pick
	// the newest layout.
	unsigned _LightMinor(oISerializer& s, unsigned classId, unsigned current)
	{
		return s.IsSaving() ? current : s.GetLoadedClassInfo(classId).GetMinorVersion();
	}

	void _SetLightClass(oCMetaClass& meta, char const* label, unsigned minor, oCTStr<char> const& icon)
	{
		meta.SetLabel(label);
		meta.SetVersion(oCVersion(1, minor));
		meta.SetIcon(icon);
		oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Graphic());
	}

	// Null when the entity has no scene context; callers must test the result.
	oCSceneGraph* _SceneGraphOf(oCEntity const& entity)
	{
		oCEntitySceneContext const* context = entity.GetEntityContext();
		return context ? context->GetSceneGraph() : nullptr;
	}

	// Does nothing for a node that already has a parent, so it can be called again. Without a
	// scene graph the node stays unattached, which is why the Destroy methods test for a parent
	// before detaching.
	void _AttachToRoot(oCEntity const& entity, oC3dLightBase& node)
	{
		if (node.GetParent())
			return;
		if (oCSceneGraph* graph = _SceneGraphOf(entity))
			graph->AttachToRootNode(node);
	}

	// Only the locator's position is used; its rotation and scale don't reach the node.
	void _PlaceFromLocator(oCWorldLocator const& locator, oCBasic3dGraphNode& node)
	{
		oCMatrix4 m = oCMatrix4::Identity;
		locator.ComputeWorldMatrix(m);
		node.SetTranslation(m.GetTranslation()); // marks the node only on a change
	}

	// The fractional part carrying the sign of its argument, in double.
	double _SignedFraction(double x) { return x - std::trunc(x); }
} // namespace

// --- light settings -----------------------------------------------------------------------------

void oIEntityCpntLightSettings::StaticConstructor(oCMetaClass& meta) { _SetLightClass(meta, "Light", c_uMinor, oIcons::Light); }
oREGISTER_CLASS(oIEntityCpntLightSettings)

bool oIEntityCpntLightSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	// Fields carry no names, so their order is the format. Each test below adds what its minor
	// brought: data of minor 3 gives the material and the priority, but leaves m_eRenderPipeline
	// and m_bShadowReuse at the values they had.
	unsigned const minor = _LightMinor(s, c_uClassId, c_uMinor);
	if (!oSTSerialize<oCColor>::Serialize(s, m_cColor, nullptr) || !s.Serialize(m_fIntensity, nullptr) || !s.Serialize(m_bCastShadow, nullptr) ||
		!s.Serialize(m_uShadowMapFactor, nullptr) || !oSTSerialize<oCTriBool>::Serialize(s, m_oShadowFaceCulling, nullptr) ||
		!s.Serialize(m_fShadowBiasRatio, nullptr))
		return false;
	if (minor >= 2 && !oSTSerialize<oCTResourceRef<oCMaterial>>::Serialize(s, m_rLightMaterial, nullptr))
		return false;
	if (minor >= 3 && !s.Serialize(m_iPriority, nullptr))
		return false;
	if (minor >= 4 && !oSerializeEnumInRange(s, m_eRenderPipeline, nullptr, 0, 4))
		return false;
	return minor < 5 || s.Serialize(m_bShadowReuse, nullptr);
}

// Leaves the reference either loaded with a real material or unloaded. A failed load is reported
// but doesn't stop the registration.
void oIEntityCpntLightSettings::_LoadMaterial()
{
	// Unloads first, since the method also runs when the material is replaced.
	m_rLightMaterial.Unload();
	if (m_rLightMaterial.IsEmpty())
		return;
	oLoadTypedResourceRef(m_rLightMaterial);
	// The library's stand-in for a missing file is no light material: the
	// light takes the pipeline's own, as without a reference.
	if (!m_rLightMaterial.Get() || m_rLightMaterial.Get()->IsDefaultLoaded())
	{
		oReportError("GameEntity", "light %s: material %s does not load; the light goes without", GetCpntId().GetName().GetPtr(),
			m_rLightMaterial.GetPath().GetPtr());
		m_rLightMaterial.Unload();
	}
}

void oIEntityCpntLightSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	_LoadMaterial();
}

void oIEntityCpntLightSettings::OnGameUnregister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameUnregister(owner);
	m_rLightMaterial.Unload();
}

// Loads at once rather than waiting for the next registration. Running lights take the new
// material at their next _UpdateDatas, which asks the settings for it each time.
void oIEntityCpntLightSettings::SetLightMaterial(oCTResourceRef<oCMaterial> const& material)
{
	m_rLightMaterial = material;
	_LoadMaterial();
}

// --- directional settings -------------------------------------------------------------------

void oCEntityCpntDirectionalLightSettings::StaticConstructor(oCMetaClass& meta)
{
	_SetLightClass(meta, "Directional light", c_uMinor, oIcons::DirLight);
}
oREGISTER_CLASS(oCEntityCpntDirectionalLightSettings)

oIMetaClass const* oCEntityCpntDirectionalLightSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCEntityCpntDirectionalLight>::MetaClass();
}

bool oCEntityCpntDirectionalLightSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntLightSettings::Serialize(s))
		return false;
	bool const loading = !s.IsSaving();
	unsigned const minor = _LightMinor(s, c_uClassId, c_uMinor);
	if (!s.Serialize(m_fNear, nullptr) || !s.Serialize(m_fFar, nullptr))
		return false;
	// Before minor 7 the shadow box was square and stored as one side: a stored 30 becomes an
	// extent of (30, 30).
	if (minor >= 7)
	{
		if (!oSTSerialize<oCVec2>::Serialize(s, m_v2Extent, nullptr))
			return false;
	}
	else
	{
		float side = m_v2Extent.m_fX;
		if (!s.Serialize(side, nullptr))
			return false;
		m_v2Extent = oCVec2(side, side);
	}
	// Up to minor 9 one flag stood for what are now the border colour and the only-in-extent
	// choice. It must be read here, ahead of m_bFollowCamera, and is converted further down.
	bool legacyFlag = false;
	if (loading && minor <= 9 && !s.Serialize(legacyFlag, nullptr))
		return false;
	if (!s.Serialize(m_bFollowCamera, nullptr))
		return false;
	if (minor >= 3 && !s.Serialize(m_bDynamicExtent, nullptr))
		return false;
	if (minor >= 4 && !s.Serialize(m_bDynamicInEdition, nullptr))
		return false;
	// Minors 5 to 8 hold a float that is no longer used; reading it keeps the following fields in
	// step.
	float dropped = 0.f;
	if (loading && minor >= 5 && minor <= 8 && !s.Serialize(dropped, nullptr))
		return false;
	if (minor >= 8 && !s.Serialize(m_fRange, nullptr))
		return false;
	// A set flag of minor 9 gives a white border and light beyond the extent; a clear one gives
	// black and light only inside. Minor 10 has no such flag but stores both fields, so the values
	// set here are then replaced by the read below. That read must therefore stay after this
	// block.
	if (loading && minor <= 10)
	{
		m_eShadowMapBorderColor = legacyFlag ? oSColor::White : oSColor::Black;
		m_bLightOnlyInExtent = !legacyFlag;
	}
	if (minor >= 10 && (!oSerializeEnumInRange(s, m_eShadowMapBorderColor, nullptr, 0, 2) || !s.Serialize(m_bLightOnlyInExtent, nullptr)))
		return false;
	return minor < 11 || s.Serialize(m_bUseRangeAsFar, nullptr);
}

// --- omni and ambient settings ------------------------------------------------------------------

void oCEntityCpntOmniLightSettings::StaticConstructor(oCMetaClass& meta) { _SetLightClass(meta, "Omni Light", 0, oIcons::OmniLight); }
oREGISTER_CLASS(oCEntityCpntOmniLightSettings)

oIMetaClass const* oCEntityCpntOmniLightSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCEntityCpntOmniLight>::MetaClass(); }

bool oCEntityCpntOmniLightSettings::Serialize(oISerializer& s)
{
	return oIEntityCpntLightSettings::Serialize(s) && s.Serialize(m_oLocator, nullptr) && s.Serialize(m_fRadius, nullptr);
}

void oCEntityCpntOmniLightSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntLightSettings::OnGameRegister(owner);
	m_oLocator.OnGameRegister();
}

// Undoes the registration in reverse: the locator first, then the base, which also unloads the
// material.
void oCEntityCpntOmniLightSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oLocator.OnGameUnregister();
	oIEntityCpntLightSettings::OnGameUnregister(owner);
}

void oCEntityCpntAmbientLightSettings::StaticConstructor(oCMetaClass& meta) { _SetLightClass(meta, "Ambient Light", 0, oIcons::AmbientLight); }
oREGISTER_CLASS(oCEntityCpntAmbientLightSettings)

oIMetaClass const* oCEntityCpntAmbientLightSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCEntityCpntAmbientLight>::MetaClass();
}

// --- light family -------------------------------------------------------------------------------

void oIEntityCpntLight::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oIEntityCpntLight)

void oIEntityCpntLight::Init(oCEntity& entity)
{
	oIEntityCpnt::Init(entity);
	m_rNode.SetVisible(false);
	_AttachToRoot(entity, m_rNode);
}

void oIEntityCpntLight::Destroy()
{
	// The node must leave the graph before the component goes, or the graph would keep a child
	// whose light is gone.
	if (m_rNode.GetParent())
		m_rNode.DetachFromParent();
	oIEntityCpnt::Destroy();
}

void oIEntityCpntLight::Link()
{
	oIEntityCpnt::Link();
	// Visibility follows activation, not linking: a light linked while inactive stays hidden.
	m_rNode.SetVisible(IsActivated());
}

void oIEntityCpntLight::Unlink()
{
	m_rNode.SetVisible(IsActivated());
	oIEntityCpnt::Unlink();
}

void oIEntityCpntLight::InternActivate()
{
	m_rNode.SetVisible(true);
	ConnectToLastUpdate(c_iLastUpdatePriority);
}

void oIEntityCpntLight::InternDeactivate()
{
	if (IsConnectedToLastUpdate())
		DisconnectToLastUpdate(c_iLastUpdatePriority);
	m_rNode.SetVisible(false);
}

// Copies everything the light kinds have in common. Derived versions call this first and then
// overwrite what they place or size themselves.
void oIEntityCpntLight::_UpdateDatas()
{
	oCEntity const& entity = GrabEntity();
	m_rNode.SetTranslation(entity.GetPosition());
	oCQuaternion const rotation = entity.GetOrientation();
	// The rotation is written only when it differs from the last one written here.
	// m_bRotationWritten forces the first write, when m_qWrittenRotation has nothing to compare
	// with yet.
	if (!m_bRotationWritten || !(rotation == m_qWrittenRotation))
	{
		m_rNode.SetRotation(rotation);
		m_qWrittenRotation = rotation;
		m_bRotationWritten = true;
	}
	oIEntityCpntLightSettings const& s = LightSettings();
	m_rNode.m_cColor = s.m_cColor;
	m_rNode.m_fDiffuseIntensity = s.m_fIntensity;
	m_rNode.m_bCastsShadows = s.m_bCastShadow;
	m_rNode.m_uShadowMapSizeFactor = s.m_uShadowMapFactor;
	m_rNode.m_oShadowFrontFaceCulling = s.m_oShadowFaceCulling;
	m_rNode.m_fSmallThreshold = c_fShadowBiasBase;
	m_rNode.m_fShadowBias = s.m_fShadowBiasRatio;
	m_rNode.SetLightMaterial(s.GetLoadedMaterial());
	// Only the low eight bits survive: -1 is stored as 255, and 300 as 44. Priorities outside the
	// range of a signed byte therefore wrap.
	m_rNode.m_u8Priority = uint8_t(int8_t(s.m_iPriority & 0xFF));
	m_rNode.m_eRenderPipeline = s.m_eRenderPipeline;
	// Shadow reuse exists only on directional nodes; for the other kinds the setting has no
	// effect.
	if (oC3dDirectionalLight* directional = dynamic_cast<oC3dDirectionalLight*>(&m_rNode))
		directional->m_bHoldShadowParams = s.m_bShadowReuse;
}

// --- directional light -----------------------------------------------------------------------

void oCEntityCpntDirectionalLight::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntDirectionalLight)

void oCEntityCpntDirectionalLight::LastUpdate(oSTime const&)
{
	// The settings go in first because _CameraTracking overrides some of them: near, far and
	// extent with dynamic extent, the position with follow camera. The opposite order would undo
	// the tracking in every update.
	_UpdateDatas();
	oCEntityCpntDirectionalLightSettings const& s = Settings();
	if (s.m_bDynamicExtent || s.m_bFollowCamera)
		_CameraTracking();
}

void oCEntityCpntDirectionalLight::_UpdateDatas()
{
	oIEntityCpntLight::_UpdateDatas();
	oCEntityCpntDirectionalLightSettings const& s = Settings();
	m_oNode.m_fNear = s.m_fNear;
	m_oNode.m_fFar = s.m_fFar;
	m_oNode.SetExtent(s.m_v2Extent);
	m_oNode.m_fRange = s.m_fRange;
	// White alone sets the flag; any other border colour counts as black here.
	m_oNode.m_iClampFlag = s.m_eShadowMapBorderColor == oSColor::White ? 1 : 0;
	m_oNode.m_bBounded = s.m_bLightOnlyInExtent;
	m_oNode.m_bUseRangeAsDepth = s.m_bUseRangeAsFar;
}

// 1. The reference height is the camera context's stored target's y.
// 2. With dynamic extent: the active camera (the game's during a cinematic,
//    else the context's final one) meets a ground plane 2.5 below its
//    look-at along one side edge of its 16:9 frustum; the box's side is the
//    eye's distance to that point, at most the larger forced extent unless
//    forcing is on (then the forced extent and distances are taken). The
//    centre sits 50 back along the light from the look-at at that height.
// 3. With follow camera: the centre's projections on the light's X and Y
//    axes are snapped toward zero to whole shadow texels, so that the map
//    does not shimmer as the camera moves; the entity moves there.
void oCEntityCpntDirectionalLight::_CameraTracking()
{
	oCEntitySceneContext const* entities = GrabEntity().GetEntityContext();
	oCGameScene* scene = entities ? entities->GetGameScene() : nullptr;
	oCCameraSceneContext const* cameras = oCCameraSceneContext::FindInScene(scene);
	// Without a camera context the reference height is 0.
	float const height = cameras ? cameras->m_v3StoredTarget.m_fY : 0.f;
	oCQuaternion const q = GrabEntity().GetOrientation();
	oCVec3 b0, b1, b2;
	q.ComputeBase(b0, b1, b2);
	// b0 and b1 span the shadow map's plane and b2 is the direction the light shines in. c will be
	// the centre of the box.
	oCVec3 c(0.f, 0.f, 0.f);
	bool const forced = oCCameraSceneContext::s_bForceExtentValues || oCCameraSceneContext::s_iForceExtentValuesCounter > 0;
	bool const inCinematic = scene && scene->GetCinematicCount() > 0;

	if (Settings().m_bDynamicExtent)
	{
		oIGame* game = scene ? scene->GetGame() : nullptr;
		oCCamera camera;
		oCVec3 lookAt(0.f, 0.f, 0.f);
		// During a cinematic the look-at comes from the game camera's own target, so that eye and
		// look-at belong to the same camera.
		if (inCinematic && game)
		{
			camera = game->GrabGameCamera();
			lookAt = camera.GetTarget();
		}
		else if (cameras)
		{
			camera = cameras->GetFinalCamera();
			lookAt = cameras->GetLookAt();
		}
		oCVec3 const eye = camera.GetPosition();
		oCVec3 const toward = lookAt - eye;
		// Eye and look-at closer than about 1.7 mm give no usable direction. The node then keeps
		// the near, far and extent that _UpdateDatas wrote.
		if (toward.GetSquareNorm() > 0.000003f)
		{
			oCVec3 dir = toward;
			dir.Normalize();
			oSImDrawFrustum const frustum(eye, dir, camera.GetHeightFovInDegree() * 0.017453292f, 0.f, camera.GetNear(), camera.GetFar());
			oSImDrawFrustumPoints corners;
			oCVec3 ground(0.f, 0.f, 0.f);
			if (frustum.ComputePoints(corners))
			{
				// The two ends of one side edge of the frustum; da and db are their signed heights
				// above the ground plane.
				oCVec3 const& a = corners.m_av3Points[1];
				oCVec3 const& b = corners.m_av3Points[5];
				float const planeY = lookAt.m_fY - c_fGroundBelowLookAt;
				float const da = a.m_fY - planeY;
				float const db = b.m_fY - planeY;
				// The edge meets the plane only if its ends lie on different sides, which also
				// keeps the divisor from being zero. With da = 8 and db = -24 the factor is 8 / 32
				// = 0.25, a quarter of the way from a to b.
				if ((da >= 0.f) != (db >= 0.f) && da != db)
					ground = a + (b - a) * (da / (da - db));
			}
			// The height comes from the stored target, not from the look-at, so a look-at that
			// bobs up and down doesn't lift the box. For a light shining straight down, b2 = (0,
			// -1, 0), a height of 3 and a look-at of (10, 1, 20) give (10, 53, 20).
			c = oCVec3(lookAt.m_fX - c_fCentreBack * b2.m_fX, height - c_fCentreBack * b2.m_fY, lookAt.m_fZ - c_fCentreBack * b2.m_fZ);
			if (oCCameraSceneContext::s_bForcePosOffset)
			{
				c.m_fX += oCCameraSceneContext::s_v2PosOffset.m_fX;
				c.m_fY += oCCameraSceneContext::s_v2PosOffset.m_fY;
			}
			float size = (eye - ground).GetNorm();
			if (!forced)
			{
				oCVec2 const& limit = oCCameraSceneContext::s_v2Extent;
				// The forced extent serves as an upper limit even when forcing is off: with (40,
				// 60), a distance of 85 gives 60, while 35 stays 35.
				size = std::fmin(std::fmax(limit.m_fX, limit.m_fY), size);
			}
			if (forced)
			{
				// These last for this update only: _UpdateDatas writes the settings' values again
				// in the next one, so the light returns to them once forcing ends.
				m_oNode.m_fNear = oCCameraSceneContext::s_v2NearFar.m_fX;
				m_oNode.m_fFar = oCCameraSceneContext::s_v2NearFar.m_fY;
				m_oNode.SetExtent(oCCameraSceneContext::s_v2Extent);
			}
			else
			{
				m_oNode.m_fNear = Settings().m_fNear;
				m_oNode.m_fFar = Settings().m_fFar;
				m_oNode.SetExtent(oCVec2(size, size));
			}
			// Computes the centre anew without the forced position offset, which therefore has no
			// effect during a cinematic.
			if (inCinematic)
				c = oCVec3(lookAt.m_fX - c_fCentreBack * b2.m_fX, height - c_fCentreBack * b2.m_fY, lookAt.m_fZ - c_fCentreBack * b2.m_fZ);
		}
	}

	if (Settings().m_bFollowCamera)
	{
		// The texel size is taken from the node, not from the settings, so this block must follow
		// the dynamic extent, which may have just changed it.
		double const n = double(m_oNode.GetShadowMapSize());
		double const tx = double(m_oNode.GetExtent().m_fX) / n;
		double const ty = double(m_oNode.GetExtent().m_fY) / n;
		// An extent of 64 on a map of 1024 gives texels of 0.0625. A projection of 10.1 is then
		// 161.6 texels; the fraction 0.6 is 0.0375 units, and taking it off leaves 10.0625,
		// exactly 161 texels. For -10.1 the fraction is -0.6 and the result -10.0625. Double keeps
		// the fraction precise when the centre lies many texels from the origin.
		double const f0 = _SignedFraction(double(b0.Dot(c)) / tx);
		double const f1 = _SignedFraction(double(b1.Dot(c)) / ty);
		c = c - b0 * float(f0 * tx) - b1 * float(f1 * ty);
		// The entity moves along with the node because _UpdateDatas copies the entity's position
		// to the node; moving the node alone would last only until the next update.
		GrabEntity().SetPosition(c);
		m_oNode.SetTranslation(c);
	}
	m_oNode.SetRotation(q);
}

// --- omni and ambient lights ------------------------------------------------------------------

void oCEntityCpntOmniLight::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntOmniLight)

void oCEntityCpntOmniLight::Link()
{
	oIEntityCpntLight::Link();
	// The locator must be bound before _UpdateDatas, which places the node by it. Calling that
	// here gives the node its values without waiting for the first last update.
	Settings().m_oLocator.SetupLocator(GrabEntity(), m_oLocator);
	m_oNode.m_fDistMin = 0.f;
	_UpdateDatas();
}

void oCEntityCpntOmniLight::Unlink()
{
	m_oLocator.Destroy();
	oIEntityCpntLight::Unlink();
}

void oCEntityCpntOmniLight::LastUpdate(oSTime const&) { _UpdateDatas(); }

void oCEntityCpntOmniLight::_UpdateDatas()
{
	// The base puts the node at the entity, then the locator's position replaces that. Swapped,
	// the locator would have no effect.
	oIEntityCpntLight::_UpdateDatas();
	_PlaceFromLocator(m_oLocator, m_oNode);
	m_oNode.m_fRange = Settings().m_fRadius;
	m_oNode.m_fDistMax = Settings().m_fRadius;
}

void oCEntityCpntAmbientLight::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntAmbientLight)

void oCEntityCpntAmbientLight::LastUpdate(oSTime const&) { _UpdateDatas(); }

// --- point light -------------------------------------------------------------------------------

void oCEntityCpntPointLightSettings::StaticConstructor(oCMetaClass& meta) { _SetLightClass(meta, "Point Light", c_uMinor, oIcons::OmniLight); }
oREGISTER_CLASS(oCEntityCpntPointLightSettings)

oCEntityCpntPointLightSettings::oCEntityCpntPointLightSettings()
{
	m_oRange.SetOwnerAndDefaultValue(*this, 1.f);
	m_oColor.SetOwnerAndDefaultValue(*this, oCColor(1.f, 1.f, 1.f, 1.f));
	m_oLocator.SetOwner(*this);
	m_oIntensity.SetOwnerAndDefaultValue(*this, 1.f);
}

oIMetaClass const* oCEntityCpntPointLightSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCEntityCpntPointLight>::MetaClass(); }

bool oCEntityCpntPointLightSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	unsigned const minor = _LightMinor(s, c_uClassId, c_uMinor);
	if (!s.Serialize(m_oRange, nullptr) || !s.Serialize(m_oColor, nullptr) || !s.Serialize(m_oLocator, nullptr))
		return false;
	if (minor >= 1 && !s.Serialize(m_uMaterialSortGroup, nullptr))
		return false;
	// Data older than minor 2 has no intensity. The picker then keeps the constructor's 1, which
	// leaves the colour as it was stored.
	return minor < 2 || s.Serialize(m_oIntensity, nullptr);
}

// Every picker and the locator registered here has its counterpart in OnGameUnregister; a new one
// must be added to both.
void oCEntityCpntPointLightSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oRange.OnGameRegister();
	m_oColor.OnGameRegister();
	m_oLocator.OnGameRegister();
	m_oIntensity.OnGameRegister();
}

void oCEntityCpntPointLightSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oRange.OnGameUnregister();
	m_oColor.OnGameUnregister();
	m_oLocator.OnGameUnregister();
	m_oIntensity.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCEntityCpntPointLight::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntPointLight)

void oCEntityCpntPointLight::Init(oCEntity& entity)
{
	oIEntityCpnt::Init(entity);
	m_oNode.SetVisible(false);
	// Keeps the low eight bits, so group 260 ends up in slot 4. This is read only in Init: a later
	// change of the setting doesn't reach a light that already exists.
	m_oNode.m_u8MaterialSlot = uint8_t(Settings().m_uMaterialSortGroup & 0xFF);
	_AttachToRoot(entity, m_oNode);
}

void oCEntityCpntPointLight::Destroy()
{
	if (m_oNode.GetParent())
		m_oNode.DetachFromParent();
	oIEntityCpnt::Destroy();
}

void oCEntityCpntPointLight::Link()
{
	oIEntityCpnt::Link();
	// The locator and the three listeners are bound before _ApplyValues reads the listeners.
	// Unlink releases all four before it calls the base.
	Settings().m_oLocator.SetupLocator(GrabEntity(), m_oLocator);
	m_oRange.Init(GrabEntity(), Settings().m_oRange);
	m_oColor.Init(GrabEntity(), Settings().m_oColor);
	m_oIntensity.Init(GrabEntity(), Settings().m_oIntensity);
	m_oNode.m_fDistMin = 0.f;
	_ApplyValues();
}

void oCEntityCpntPointLight::Unlink()
{
	m_oRange.Destroy();
	m_oColor.Destroy();
	m_oIntensity.Destroy();
	m_oLocator.Destroy();
	oIEntityCpnt::Unlink();
}

// The range is used both as the node's range and as its outer distance, so the two can't drift
// apart. The intensity is multiplied into a local copy of the colour, and the node's separate
// diffuse intensity isn't written here.
void oCEntityCpntPointLight::_ApplyValues()
{
	float const range = m_oRange.GetValue().GetFloat();
	m_oNode.m_fRange = range;
	m_oNode.m_fDistMax = range;
	oCColor colour = m_oColor.GetValue().GetColor();
	colour.Multiply(m_oIntensity.GetValue().GetFloat());
	m_oNode.m_cColor = colour;
}

void oCEntityCpntPointLight::_Place() { _PlaceFromLocator(m_oLocator, m_oNode); }

void oCEntityCpntPointLight::InternActivate()
{
	// The node is placed before it becomes visible, so it doesn't appear where it stood when it
	// was last active.
	_Place();
	m_oNode.SetVisible(true);
	_ApplyValues();
	ConnectToLastUpdate(c_iLastUpdatePriority);
}

void oCEntityCpntPointLight::LastUpdate(oSTime const&)
{
	// Locator and values are read again in each update, so a moving locator or a changing value is
	// followed while the light is active.
	_Place();
	_ApplyValues();
}

// Mirrors InternActivate: following stops first, then the node is hidden. It stays attached to the
// graph until Destroy, ready for the next activation.
void oCEntityCpntPointLight::InternDeactivate()
{
	if (IsConnectedToLastUpdate())
		DisconnectToLastUpdate(c_iLastUpdatePriority);
	m_oNode.SetVisible(false);
}
