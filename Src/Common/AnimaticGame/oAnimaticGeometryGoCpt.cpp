/*
 * Ties an animatics player to the life of a geometry component. Registration gives the player its
 * context, loads the set and passes on the skeleton; unregistration undoes this in reverse,
 * starting with what plays. GameStart and GameStop join and leave the per-frame step, and
 * m_pStepScene records which scene's scheduler holds the component. In between, the step drives
 * the player and the pose.
 */
#include "AnimaticGame/oAnimaticGeometryGoCpt.h"

#include "Engine/Objects/oGameObject.h"
#include "Engine/Scene/oGameScene.h"
#include "Kernel/Runtime/oConsole.h"
#include "Game/Meshes/oGoCptGeometryAnim.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Render/Animation/oAnimGraphic3dObject.h"
#include "Render/Meshes/oSkeleton.h"
#include "Threading/oScheduler.h"

int _oForceLoadAnimaticGame() { return 0; }

namespace
{
	typedef oCTGameAtomArrayScheduleStep<oCAnimaticGeometryGoCpt, &oCAnimaticGeometryGoCpt::_GameUpdate,
		oCAnimaticGeometryGoCpt::c_iStepPriority, oCAnimaticGeometryGoCpt::c_uStepId, false>
		oTAnimaticGeometryStep;
	constexpr char const* c_szOldName = "oCGoCptGeometryAnm";
} // namespace

void oCAnimaticGeometryGoCpt::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Animatic geometry component");
	meta.SetVersion(oCVersion(1, 1));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/icon_geometry.png"));
	oREGISTER_ATTRIBUTE(meta, oCAnimaticGeometryGoCpt, m_oPlayer, 194887258);
}
oREGISTER_CLASS(oCAnimaticGeometryGoCpt)

oCAnimaticGeometryGoCpt::~oCAnimaticGeometryGoCpt()
{
	// Still set when GameStop did not run; without this the scheduler would keep a component that
	// is gone.
	if (m_pStepScene)
		oTAnimaticGeometryStep::Unregister(m_pStepScene->GrabScheduler(), *this);
}

bool oCAnimaticGeometryGoCpt::Serialize(oISerializer& s)
{
	// The player is read only after the geometry part succeeded, since it follows that part in the
	// stream.
	return oCGoCptGeometry::Serialize(s) && s.Serialize(static_cast<oISerializable&>(m_oPlayer), nullptr);
}

bool oCAnimaticGeometryGoCpt::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	if (info.m_sLoadedName == c_szOldName)
	{
		// A record of the animated geometry component holds no player.
		if (info.m_uStoredId == oCGoCptGeometryAnim::c_uClassId)
		{
			oReportError("Animatic", "'%s': an %s record of the animated geometry component (%u) read as an animatic geometry component",
				info.m_oSerializer.GetDebugDataSourceName().GetPtr(), c_szOldName, info.m_uStoredId);
			return false;
		}
		if (info.HandleClassNameChange(c_szOldName, ClassName()))
			return true;
	}
	return oCGoCptGeometry::OnLoadingChangedClassHierarchy(info);
}

void oCAnimaticGeometryGoCpt::OnGameRegister()
{
	oCGoCptGeometry::OnGameRegister();
	oCGameObject const* owner = GetOwnerGo();
	// The context goes in before Load, which copies scene and level into the cinematics. A
	// component without an owner gets a null level.
	m_oPlayer.SetCinematicContext(GetScene(), owner ? owner->GetLevel() : nullptr);
	m_oPlayer.GrabSet().Load(oCRscRequest(oCRscRequest::Default));
	if (oCAnimGraphic3dObject* object = GetAnim3dObject())
		m_oPlayer.GrabBlendNode().GrabNode().SetSkeleton(object->GetSkeleton());
}

void oCAnimaticGeometryGoCpt::OnGameUnregister()
{
	// The cinematic of what plays exits its blocks while the scene is there.
	m_oPlayer.ClearCurrentAnimaticsGroup();
	m_oPlayer.GrabSet().Unload();
	m_oPlayer.GrabSet().ClearCinematicContext();
	oCGoCptGeometry::OnGameUnregister();
}

void oCAnimaticGeometryGoCpt::GameStart()
{
	oCGoCptGeometry::GameStart();
	oCGameScene* scene = GetScene();
	// The m_pStepScene test keeps a second GameStart from registering the component twice.
	if (IsAnimated() && scene && !m_pStepScene)
	{
		oTAnimaticGeometryStep::Register(scene->GrabScheduler(), *this);
		m_pStepScene = scene;
	}
}

void oCAnimaticGeometryGoCpt::GameStop()
{
	if (m_pStepScene)
	{
		oTAnimaticGeometryStep::Unregister(m_pStepScene->GrabScheduler(), *this);
		// Cleared so that neither the destructor nor a second GameStop unregisters again, and a
		// later GameStart can join anew.
		m_pStepScene = nullptr;
	}
	oCGoCptGeometry::GameStop();
}

void oCAnimaticGeometryGoCpt::_GameUpdate(oSTime const& time)
{
	if (oCGameObject const* owner = GetOwnerGo())
	{
		// Built from rotation and position only; the owner's scale does not reach the cinematic.
		oCMatrix4 matrix = oCMatrix4::Identity;
		matrix.SetOrientation(owner->GetRot());
		matrix.SetTranslation(owner->GetPos());
		m_oPlayer.UpdateCinematicContext(matrix);
	}
	m_oPlayer.Update(time);
	if (m_bUpdateWorldPose)
		_UpdateWorldPose();
}

void oCAnimaticGeometryGoCpt::_UpdateWorldPose()
{
	oCAnimGraphic3dObject* object = GetAnim3dObject();
	oCSkeleton const* skeleton = object ? object->GetSkeleton().Get() : nullptr;
	if (!skeleton)
		return;
	m_oPlayer.GetBlendNode().GetNode().GetResultPose().ComputeWorldPose(m_oWorldPose, *skeleton);
	// With an empty pose the graphic object keeps the last one it was given.
	if (!m_oWorldPose.IsEmpty())
		object->UpdateManualWorldPose(m_oWorldPose);
}
