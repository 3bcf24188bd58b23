#pragma once
// The bases of an entity's animation components. Each owns a blend tree
// (oIAnimNode) and shows it to whoever plays it through the blendable
// interface (GameEntity/oEntityDefinitions.h); the 3D graphic object drives
// the root of the tree once a frame, usually an animation player that
// cross-fades between the leaves.
//
// - oIEntityCpntAnimNode: the links every animation component has (its
//   graphic object, its player, a component it takes its start time from),
//   the start-time rule and the hand-over to the player at activation, and
//   the playback queries the player and the clip ask.
// - oIEntityCpntAnimaticNode: an animation node that carries its own
//   cinematic and plays it on the animation's clock: named events of its
//   blocks are raised on the entity, and a float ramp named "MOVE_ANIM"
//   becomes forward root motion of the mesh.
//
//     activation:  t = ref's time | random (r mod 1000) * 0.001 * duration | 0
//                  SetCurAnimTime(t); player->BlendAnimNode(*this, blend)
//     per frame:   the graphic object updates GrabAnimNode(), then
//                  PlayerUpdate(t) moves the cinematic to the animation time
//
// Animation nodes are auto-deactivated (locked) and join no update phase:
// whoever plays them drives them. Main thread only.

#include "Cinematic/oCinematic.h"
#include "Engine/Objects/oGameObject.h"
#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntityDefinitions.h"

class oCBasicFloatRampCineBloc;
class oCEntityCpnt3dGraphicObject;
class oCEntityCpntAnimPlayer;

class oIEntityCpntAnimNodeSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oIEntityCpntAnimNodeSettings, oIEntityCpntSettings, 262770537)
	oREFLECTED_ABSTRACT
public:
	static constexpr unsigned c_uMinor = 2;
	static constexpr float c_fDefaultBlendDuration = 0.2f;

	oIEntityCpntAnimNodeSettings();
	bool GetDefaultAutoDeactivate() const override { return true; }
	bool IsAutoDeactivateLocked() const override { return true; }
	int GetDisplayPriority() const override { return 1050; }
	// The base, then (minor 1 on) graphic object, player, start-time
	// reference, (minor 2 on) random start, (minor 1 on) blend duration.
	bool Serialize(oISerializer& s) override;

	oCEntityCpntPicker m_oGraphicObject;        // unnamed: the first graphic object
	oCEntityCpntPicker m_oAnimaticPlayer;       // the player this node hands itself to
	oCEntityCpntPicker m_oAnimaticStartTimeRef; // whose animation time starts this one
	bool m_bRandomStartTime = false;
	float m_fBlendDuration = c_fDefaultBlendDuration; // [Limit: >= 0] [Units: s]
};

class oIEntityCpntAnimNode : public oIEntityCpnt, public oIEntityCpntBlendable
{
	oREFLECTED_VIRTUAL_CLASS(oIEntityCpntAnimNode, oIEntityCpnt, 262770535)
	oREFLECTED_ABSTRACT
public:
	oIEntityCpntAnimNodeSettings const& AnimNodeSettings() const { return GetSettingsAs<oIEntityCpntAnimNodeSettings>(); }

	void Link() override;
	void Unlink() override;

	// Playback queries; the base answers a looping node of no length.
	virtual float GetAnimTime() const { return 0.f; }
	virtual float GetAnimDuration() const { return 0.f; }
	// Whether a step of dt would end the animation.
	virtual bool IsAnimFinished(float dt) const { return false; }
	virtual bool IsAnimLoop() const { return true; }
	virtual bool IsAnimReverse() const { return false; }
	virtual void SetCurAnimTime(float t) {}
	void PlayerStart() override { m_bPlayerStarted = true; }
	void PlayerStop() override { m_bPlayerStarted = false; }
	void PlayerUpdate(oSTime const&) override {}
	bool IsPlayerStarted() const { return m_bPlayerStarted; }

	oCEntityCpnt3dGraphicObject* GetGraphicObjectCpnt() const { return m_pGraphicObjectCpnt; }
	oCEntityCpntAnimPlayer* GetAnimPlayer() const { return m_pAnimPlayer; }
	oIEntityCpntAnimNode* GetStartTimeRef() const { return m_pStartTimeRef; }

protected:
	// Start time (see the header), then the hand-over to the player.
	void InternActivate() override;
	void InternDeactivate() override {}

	oCEntityCpnt3dGraphicObject* m_pGraphicObjectCpnt = nullptr; // sibling
	oCEntityCpntAnimPlayer* m_pAnimPlayer = nullptr;             // sibling
	oIEntityCpntAnimNode* m_pStartTimeRef = nullptr;             // sibling
	bool m_bPlayerStarted = false;
};

class oIEntityCpntAnimaticNodeSettings : public oIEntityCpntAnimNodeSettings
{
	oREFLECTED_VIRTUAL_CLASS(oIEntityCpntAnimaticNodeSettings, oIEntityCpntAnimNodeSettings, 264351039)
	oREFLECTED_ABSTRACT
public:
	static constexpr unsigned c_uMinor = 2;

	int GetDisplayPriority() const override { return 1055; }
	// The animation node part; a stream of minor 1 or less then holds that
	// part's fields in the older layout; then the cinematic.
	bool Serialize(oISerializer& s) override;
	// Streams written before this class existed name the animation node
	// settings as the direct base of its subclasses.
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
	// The base; these settings join the cinematic's context, which takes
	// the owner object's scene, level and placement; the block data loads.
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	// The base check, then the cinematic's.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const override;

	oCCinematic m_oCinematic;

protected:
	// A subclass's base part: these settings, or for a stream older than
	// this class the animation node part and the graphic-object picker that
	// opened the subclass's own section then.
	bool SerializeBasePart(oISerializer& s, bool legacy);
};

class oIEntityCpntAnimaticNode : public oIEntityCpntAnimNode, public oIGameNamedEventReceiver
{
	oREFLECTED_VIRTUAL_CLASS(oIEntityCpntAnimaticNode, oIEntityCpntAnimNode, 264351043)
	oREFLECTED_ABSTRACT
public:
	// The name of the ramp block whose rise moves the mesh forward.
	static oCTStr<char> const& MoveAnimBlocName();

	oIEntityCpntAnimaticNode() = default;
	~oIEntityCpntAnimaticNode() override;

	// Copies the settings' cinematic; the context names this component as
	// user and named-event receiver, in the entity's scene.
	void Init(oCEntity& entity) override;
	void Link() override;
	void Unlink() override;
	// Raised on the entity.
	void OnGameNamedEvent(oCGameNamedEvent const& event) override;

	float GetAnimDuration() const override { return m_oCinematic.GetDuration(); }
	// The cinematic's time, without entering or leaving blocks.
	void SetCurAnimTime(float t) override;
	// The cinematic restarts at the animation time, looping as the animation.
	void PlayerStart() override;
	// The cinematic stops (its blocks exit).
	void PlayerStop() override;
	// The cinematic moves to the animation time (from the end in reverse
	// play; a looping wrap steps forward across the end), then a rise of the
	// "MOVE_ANIM" ramp becomes root motion along the mesh's local +Z.
	void PlayerUpdate(oSTime const& time) override;

	oCCinematic const& GetCinematic() const { return m_oCinematic; }
	oCCinematic& GrabCinematic() { return m_oCinematic; }
	oCBasicFloatRampCineBloc const* GetMoveAnimBloc() const { return m_pMoveAnimBloc; }

private:
	void _UpdateCineContextTransform();
	void _EntityPositionUpdated(oCVec3 const&) { _UpdateCineContextTransform(); }
	void _EntityOrientationUpdated(oCQuaternion const&) { _UpdateCineContextTransform(); }
	void _GfxObjectAttachmentUpdated(oCEntityCpnt3dGraphicObject&) { _UpdateCineContextTransform(); }

	oCCinematic m_oCinematic;
	oCBasicFloatRampCineBloc* m_pMoveAnimBloc = nullptr; // a block of m_oCinematic
	oCEntityCpnt3dGraphicObject* m_pSubscribedGfx = nullptr;
	bool m_bSubscribed = false;
};
