/*
 * Drives animation nodes of an entity, and cinematics that run in step with them. The settings
 * classes hold the stored references, and Link turns them into component pointers that stay set
 * until Unlink. Activation picks a start time and blends the node into the animation player. An
 * animatic node also owns a copy of the settings' cinematic: PlayerStart, PlayerUpdate and
 * PlayerStop move it along with the animation time, and a named ramp block in it can push the
 * graphic object forward.
 */
#include "GameEntity/Anim/oEntityCpntAnimNode.h"

#include <algorithm>

#include "Cinematic/oCinematicPlayer.h"
#include "Cinematic/oFloatRampCineBlocs.h"
#include "Engine/Objects/oGameNamedEvent.h"
#include "Engine/Scene/oGameScene.h"
#include "GameEntity/Anim/oEntityCpntAnimPlayer.h"
#include "GameEntity/Cinematic/oEntityCpntCinematic.h"
#include "GameEntity/Look/oEntityCpnt3dGraphicObject.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Kernel/Numbers/oRandom.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"

// --- animation node settings -------------------------------------------------------------------

void oIEntityCpntAnimNodeSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Anim Node");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::AnimSet);
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Anim());
}
oREGISTER_CLASS(oIEntityCpntAnimNodeSettings)

oIEntityCpntAnimNodeSettings::oIEntityCpntAnimNodeSettings()
{
	SetAutoDeactivate(true);
	m_oGraphicObject.SetOwner(*this);
	m_oGraphicObject.SetEmptyIsFirstFound(true);
	m_oAnimaticPlayer.SetOwner(*this);
	m_oAnimaticStartTimeRef.SetOwner(*this);
}

bool oIEntityCpntAnimNodeSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// Minor 0 holds only the base part, so the fields here keep their values. Minor 1 adds the
	// three references and the blend duration. Minor 2 puts the random-start flag between them, so
	// the order of the reads below must stay.
	if (minor < 1)
		return true;
	if (!s.Serialize(m_oGraphicObject, nullptr) || !s.Serialize(m_oAnimaticPlayer, nullptr) ||
		!s.Serialize(m_oAnimaticStartTimeRef, nullptr))
		return false;
	if (minor >= 2 && !s.Serialize(m_bRandomStartTime, nullptr))
		return false;
	return s.Serialize(m_fBlendDuration, nullptr);
}

// --- animation node ----------------------------------------------------------------------------

void oIEntityCpntAnimNode::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oIEntityCpntAnimNode)

void oIEntityCpntAnimNode::Link()
{
	oIEntityCpnt::Link();
	oIEntityCpntAnimNodeSettings const& s = AnimNodeSettings();
	oCEntity const& entity = GrabEntity();
	// The static casts here rest on the class handed to GetCpnt, so the two must be changed
	// together.
	m_pGraphicObjectCpnt = static_cast<oCEntityCpnt3dGraphicObject*>(
		s.m_oGraphicObject.GetCpnt(entity, *oCTRegisterClass<oCEntityCpnt3dGraphicObject>::MetaClass()));
	m_pAnimPlayer =
		static_cast<oCEntityCpntAnimPlayer*>(s.m_oAnimaticPlayer.GetCpnt(entity, *oCTRegisterClass<oCEntityCpntAnimPlayer>::MetaClass()));
	m_pStartTimeRef =
		static_cast<oIEntityCpntAnimNode*>(s.m_oAnimaticStartTimeRef.GetCpnt(entity, *oCTRegisterClass<oIEntityCpntAnimNode>::MetaClass()));
}

void oIEntityCpntAnimNode::Unlink()
{
	m_pGraphicObjectCpnt = nullptr;
	m_pAnimPlayer = nullptr;
	m_pStartTimeRef = nullptr;
	oIEntityCpnt::Unlink();
}

void oIEntityCpntAnimNode::InternActivate()
{
	oIEntityCpntAnimNodeSettings const& s = AnimNodeSettings();
	float t = 0.f;
	// A linked reference node wins over the random start, so this node begins at the time the
	// other has reached. With neither, it begins at 0.
	if (m_pStartTimeRef)
		t = m_pStartTimeRef->GetAnimTime();
	else if (s.m_bRandomStartTime)
	{
		// A draw of a hook may be negative: its magnitude is what counts.
		int const r = oRand();
		// Negating as unsigned is defined even for the lowest int, where negating the int would
		// overflow. A draw of -2500 gives 2500, then 500 after the modulo, so a 4 second animation
		// starts at 2 seconds. The factor stops at 0.999, short of the end.
		unsigned const u = r < 0 ? 0u - unsigned(r) : unsigned(r);
		t = float(u % 1000u) * 0.001f * GetAnimDuration();
	}
	// The time is set before the blend, so the player receives a node that already stands at its
	// start time.
	SetCurAnimTime(t);
	if (m_pAnimPlayer)
		m_pAnimPlayer->BlendAnimNode(*this, s.m_fBlendDuration);
}

// --- animatic node settings --------------------------------------------------------------------

void oIEntityCpntAnimaticNodeSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Animatic Node");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::AnimSet);
}
oREGISTER_CLASS(oIEntityCpntAnimaticNodeSettings)

bool oIEntityCpntAnimaticNodeSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntAnimNodeSettings::Serialize(s))
		return false;
	// Minor 0 stores the graphic object, the player and the blend duration here; minor 1 adds the
	// start time reference before the duration. Later minors have them in the base part, so only
	// the cinematic remains to be read. A save writes just that later form.
	if (!s.IsSaving())
	{
		unsigned const minor = s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
		// The animation node's fields before they moved into its part.
		if (minor <= 1 && (!s.Serialize(m_oGraphicObject, nullptr) || !s.Serialize(m_oAnimaticPlayer, nullptr) ||
							  (minor == 1 && !s.Serialize(m_oAnimaticStartTimeRef, nullptr)) || !s.Serialize(m_fBlendDuration, nullptr)))
			return false;
	}
	return s.Serialize(m_oCinematic, nullptr);
}

bool oIEntityCpntAnimaticNodeSettings::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	// The base class gets its turn only when the new intermediate class does not account for the
	// change.
	return info.HandleNewIntermediateClass(oIEntityCpntAnimNodeSettings::ClassName(), oIEntityCpntAnimaticNodeSettings::ClassName(), false, 1, 0) ||
		   oIEntityCpntAnimNodeSettings::OnLoadingChangedClassHierarchy(info);
}

// The qualified calls bypass virtual dispatch, so a derived Serialize can use this without calling
// itself again. The legacy form has the animation node part and one more graphic object reference,
// and no cinematic.
bool oIEntityCpntAnimaticNodeSettings::SerializeBasePart(oISerializer& s, bool legacy)
{
	if (!legacy)
		return oIEntityCpntAnimaticNodeSettings::Serialize(s);
	return oIEntityCpntAnimNodeSettings::Serialize(s) && s.Serialize(m_oGraphicObject, nullptr);
}

void oIEntityCpntAnimaticNodeSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntAnimNodeSettings::OnGameRegister(owner);
	oCCinematicContext& context = m_oCinematic.GrabContext();
	context.AddUser(*this);
	if (oCGameObject const* go = owner.GetGoOwner())
	{
		// The context is filled before the blocks load, so they find the scene, level and
		// placement in it. The matrix is rebuilt from identity with rotation and position only.
		// Without a game object as owner it keeps what it had, and the blocks still load.
		context.m_pScene = go->GetScene();
		context.m_pLevel = go->GetLevel();
		context.m_m4Transform = oCMatrix4::Identity;
		context.m_m4Transform.SetOrientation(go->GetRot());
		context.m_m4Transform.SetTranslation(go->GetPos());
	}
	m_oCinematic.LoadBlocsData();
}

void oIEntityCpntAnimaticNodeSettings::OnGameUnregister(oCEntitySettings& owner)
{
	// Mirrors OnGameRegister: the blocks go while the context still has its user, and the base
	// class comes last.
	m_oCinematic.UnloadBlocsData();
	m_oCinematic.GrabContext().RemoveUser(*this);
	oIEntityCpntAnimNodeSettings::OnGameUnregister(owner);
}

void oIEntityCpntAnimaticNodeSettings::GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const
{
	oIEntityCpntAnimNodeSettings::GameCheck(type, report, owner);
	m_oCinematic.GameCheck(type, report, owner.GetGoOwner());
}

// --- animatic node -----------------------------------------------------------------------------

void oIEntityCpntAnimaticNode::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oIEntityCpntAnimaticNode)

oCTStr<char> const& oIEntityCpntAnimaticNode::MoveAnimBlocName()
{
	static oCTStr<char> const s_sName = oCTStrLiteral<char>("MOVE_ANIM");
	return s_sName;
}

oIEntityCpntAnimaticNode::~oIEntityCpntAnimaticNode() { oReleaseEntityCinematic(m_oCinematic); }

void oIEntityCpntAnimaticNode::Init(oCEntity& entity)
{
	oIEntityCpntAnimNode::Init(entity);
	// The node plays its own copy, so its time and blocks are separate from the cinematic in the
	// settings. The destructor releases this copy.
	oCopyEntityCinematic(m_oCinematic, GetSettingsAs<oIEntityCpntAnimaticNodeSettings>().m_oCinematic, *this, entity);
	m_oCinematic.GrabContext().AddUser(*this);
}

void oIEntityCpntAnimaticNode::Link()
{
	// The base Link must come first: it finds m_pGraphicObjectCpnt, which the transform update and
	// the subscription below both use.
	oIEntityCpntAnimNode::Link();
	m_oCinematic.LoadBlocsData();
	m_pMoveAnimBloc = nullptr;
	oICineBloc* bloc = m_oCinematic.FindBlocByName(MoveAnimBlocName());
	// A block of that name but of another class is ignored. The pointer then stays null and
	// PlayerUpdate produces no root motion.
	if (bloc && bloc->GetMetaClass()->IsKindOf(*oCTRegisterClass<oCBasicFloatRampCineBloc>::MetaClass()))
		m_pMoveAnimBloc = static_cast<oCBasicFloatRampCineBloc*>(bloc);
	_UpdateCineContextTransform();
	oCEntity& entity = GrabEntity();
	entity.m_oPositionSignal.Add(this, &oIEntityCpntAnimaticNode::_EntityPositionUpdated);
	entity.m_oOrientationSignal.Add(this, &oIEntityCpntAnimaticNode::_EntityOrientationUpdated);
	// Remembers which component was subscribed to, so that Unlink removes the handler from that
	// same one.
	m_pSubscribedGfx = m_pGraphicObjectCpnt;
	if (m_pSubscribedGfx)
		m_pSubscribedGfx->m_oAttachmentUpdatedSignal.Add(this, &oIEntityCpntAnimaticNode::_GfxObjectAttachmentUpdated);
	m_bSubscribed = true;
}

void oIEntityCpntAnimaticNode::Unlink()
{
	// An Unlink with no Link before it has no handlers to remove. The removal must also come
	// before the base Unlink, which belongs last as the reverse of Link.
	if (m_bSubscribed)
	{
		oCEntity& entity = GrabEntity();
		entity.m_oPositionSignal.Remove(this, &oIEntityCpntAnimaticNode::_EntityPositionUpdated);
		entity.m_oOrientationSignal.Remove(this, &oIEntityCpntAnimaticNode::_EntityOrientationUpdated);
		if (m_pSubscribedGfx)
			m_pSubscribedGfx->m_oAttachmentUpdatedSignal.Remove(this, &oIEntityCpntAnimaticNode::_GfxObjectAttachmentUpdated);
		m_pSubscribedGfx = nullptr;
		m_bSubscribed = false;
	}
	m_pMoveAnimBloc = nullptr;
	m_oCinematic.UnloadBlocsData();
	oIEntityCpntAnimNode::Unlink();
}

void oIEntityCpntAnimaticNode::OnGameNamedEvent(oCGameNamedEvent const& event) { GrabEntity().TriggerEvent(event); }

// Only sets the player's clock; unlike PlayerUpdate, it does not advance the cinematic through a
// step.
void oIEntityCpntAnimaticNode::SetCurAnimTime(float t) { m_oCinematic.GrabPlayer()._SetTime(t); }

void oIEntityCpntAnimaticNode::PlayerStart()
{
	m_bPlayerStarted = true;
	// Starts at the animation's present time rather than 0, so a node activated partway through
	// has its cinematic in step.
	m_oCinematic.GrabPlayer().Restart(IsAnimLoop(), GetAnimTime(), false);
}

void oIEntityCpntAnimaticNode::PlayerStop()
{
	m_oCinematic.GrabPlayer().Stop();
	m_bPlayerStarted = false;
}

void oIEntityCpntAnimaticNode::PlayerUpdate(oSTime const&)
{
	oCCinematicPlayer& player = m_oCinematic.GrabPlayer();
	float const a = GetAnimTime();
	float const d = m_oCinematic.GetDuration();
	// The player's time before the step is kept, since both the delta and the root motion are
	// measured from it.
	float const p = player.GetTime();
	// At or past the end gives the end; 0 or below (a NaN too) gives 0.
	float const c = a >= d ? d : (a > 0.f ? a : 0.f);
	// In reverse the cinematic time is mirrored: with a duration of 2, an animation time of 0.5
	// maps to 1.5.
	float const e = IsAnimReverse() ? d - c : c;
	float delta = e - p;
	// For a forward loop of 2 seconds going from 1.9 to 0.1, the difference is -1.8 and becomes
	// 0.2. Without a loop a negative delta is passed on as it is.
	if (IsAnimLoop() && delta < 0.f)
		delta += d; // the animation wrapped: the short way across the end
	oSTime step;
	step.m_fDelta = delta;
	step.m_fCurrent = e;
	// Sampled before Update, which may stop the player; comparing both states shows that it ended
	// during this step.
	bool const playing = player.IsPlaying();
	player.Update(step);
	// A cinematic that ran to its end stops there (its blocks exit); its
	// time stays with the animation's rather than going back to 0.
	if (playing && !player.IsPlaying() && m_bPlayerStarted)
		player._SetTime(e);
	if (!m_pMoveAnimBloc || !m_pGraphicObjectCpnt)
		return;
	// The ramp gives a total distance, so the step is the difference between its two ends. A ramp
	// at 1.2 before and 1.5 after moves the object by 0.3.
	float const m = m_pMoveAnimBloc->EvaluateAtCinematicTime(e) - m_pMoveAnimBloc->EvaluateAtCinematicTime(p);
	// A falling ramp (the frame of a wrap too) moves nothing.
	if (!(m > 0.f))
		return;
	oCMatrix4 move = oCMatrix4::Identity;
	// The distance is applied along the local Z axis, with no rotation.
	move.SetTranslation(oCVec3(0.f, 0.f, m));
	m_pGraphicObjectCpnt->ManualRootMotion(move);
}

void oIEntityCpntAnimaticNode::_UpdateCineContextTransform()
{
	// With no graphic component or attach node, the context keeps the transform it already had.
	if (!m_pGraphicObjectCpnt || !m_pGraphicObjectCpnt->GetAttachNode())
		return;
	oCBasic3dGraphNode& node = *m_pGraphicObjectCpnt->GetAttachNode();
	// A node in a scene graph may have a world transform that is not yet up to date, so it is
	// refreshed before being copied.
	if (node.GetSceneGraph())
		node.ForceUpdateWorldTransformRec();
	m_oCinematic.GrabContext().m_m4Transform = node.GetWorldTransform();
}
