#pragma once
// Entity templates and live entities.
//
// oCEntitySettings is a template: its own component settings, in order,
// and its models (templates held by oCEntitySettingsGo level objects),
// whose entries it inherits unless it holds an entry of the same name. The
// all list (own entries, then inherited ones: depth first through the
// models, a name taken earlier hiding later ones, unnamed entries always
// taken) is what an entity builds its components from.
//
// oCEntity is one live entity, owned by a spawner; the spawner's spawn
// context is the scene's oCEntitySceneContext:
//
//     oCEntity* entity = context.CreateNewEntity(settings);
//     oCEntitySpawnData data;              // position, orientation, scale, records
//     context.GrabOwnSpawner().AddSpawnableObject(*entity, data);   // Init
//     ...                                  // ready: components run
//     entity->DestroyEntity();             // torn down at the next dispatch,
//                                          // freed at the next despawn pass
//
// States: waiting (the template is not all resolved: no components), ready
// (components exist and run), destroyed (waiting for the despawn pass). A
// destruction asked while waiting still destroys the entity. Main thread.

#include "Basis/oMessenger.h"
#include "Engine/Pointers/oGoPtr.h"
#include "Game/Objects/oPosRotGo.h"
#include "Game/Objects/oSpawner.h"
#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntityModifiers.h"
#include "Math/Vectors/oQuaternion.h"
#include "Render/Scene/o3dGraphNode.h"

class oCEntity;
class oCEntitySceneContext;
class oCEntitySettingsGo;
class oCGameNamedEvent;

class oCBasicDamage;
class oCBasicDamageFeedback;

// One hit as an entity hands it to its hit handlers, built on the
// attacker's stack; the callee never keeps it. Damage records and their
// components: GameEntity/Combat/oEntityDamage.h.
class oCEntityHitData
{
public:
	oCBasicDamage* m_pDamage = nullptr;               // set by every attacker; handlers skip a hit without one
	oCBasicDamageFeedback* m_pFeedback = nullptr;     // may be null: every writer tests it
	oIEntityCpnt* m_pAttacker = nullptr;              // the attacking component (its entity attacks); may be null
	oCVec3 m_v3Position = oCVec3(0.f, 0.f, 0.f);      // world point of impact
	oCVec3 m_v3Normal = oCVec3(0.f, 0.f, 0.f);        // world normal there; a push goes along its reverse
	oCMatrix4 m_m4AttackMatrix = oCMatrix4::Identity; // world matrix of the attack
};

// The serialized reference of a template to one of its models.
class oCEntitySettingsGoPtr : public oISerializable, public oCGoPtrOwnerRelay
{
	oREFLECTED_VIRTUAL_CLASS(oCEntitySettingsGoPtr, oISerializable, 231683788)
public:
	oCEntitySettingsGoPtr();
	oCEntitySettingsGoPtr(oCEntitySettingsGoPtr const&) = delete;
	oCEntitySettingsGoPtr& operator=(oCEntitySettingsGoPtr const&) = delete;

	// The go pointer.
	bool Serialize(oISerializer& s) override;
	// The bare name of the target, without its context.
	void BuildShortName(oCTString<char>& out) const override;

	void SetGoOwner(oCGameObject& owner);
	void OnGameRegister();
	void OnPostGameRegister();
	void OnGameUnregister();
	// Basic check: the pointer's own check, then "<label> Entity settings"
	// when empty or not found.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oCTStr<char> const& label) const;

	bool IsResolved() const { return m_oPtr.IsResolved(); }
	bool IsNotEmpty() const { return m_oPtr.IsNotEmpty(); }
	oCEntitySettingsGo* GetEntitySettingsGo() const { return m_oPtr.Get(); }
	// Resolved pointers only.
	oCEntitySettings const& GetEntitySettings() const;
	oCEntitySettings& GrabEntitySettings() const;
	oCTGoPtr<oCEntitySettingsGo>& GrabGoPtr() { return m_oPtr; }

private:
	oCTGoPtr<oCEntitySettingsGo> m_oPtr;
};

class oCEntitySettings : public oCSpawnableSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntitySettings, oCSpawnableSettings, 205233578)
public:
	oCEntitySettings() = default;
	oCEntitySettings(oCEntitySettings const&) = delete;
	oCEntitySettings& operator=(oCEntitySettings const&) = delete;
	// Deletes the models and the own entries.
	~oCEntitySettings() override;

	// The spawnable-settings part, the models, the own entries.
	bool Serialize(oISerializer& s) override;
	// "NoModel", or the first model's short name ("&<n>M" for n more), then
	// "+<n>Cpnt" when there are own entries.
	void BuildShortName(oCTString<char>& out) const override;

	void SetGoOwner(oCGameObject& owner) override;
	oCSpawnable* NewSpawnable() const override;
	oCSpawnData* NewSpawnData() const override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;
	void GameCheck(oSGameCheck::EType type, oCGameReport& report) const;

	// --- building ----------------------------------------------------------------------
	// Takes the entry (oNew), names it uniquely (its own name, or the
	// default one) and appends it; returns it.
	oIEntityCpntSettings& AddEntityCpntSettings(oIEntityCpntSettings& entry);
	// A new model pointer, owned, with the template's owner (editor use).
	oCEntitySettingsGoPtr& AddEntityModel();
	oCTVector<oIEntityCpntSettings*> const& GetOwnEntityCpntSettings() const { return m_apOwn; }
	oCTVector<oCEntitySettingsGoPtr*> const& GetModels() const { return m_apModels; }

	// --- lists ----------------------------------------------------------------------------
	oCTVector<oIEntityCpntSettings const*> const& GetAllEntityCpntSettings() const;
	oCTVector<oIEntityCpntSettings const*> const& GetSavableEntityCpntSettings() const;
	oCTVector<oIEntityCpntSettings const*> const& GetInheritedEntityCpntSettings() const;
	// The first own entry of the class (or derived) and name (any for id 0),
	// then with inherited the same in the inherited list.
	oIEntityCpntSettings const* FindFirstEntityCpntSettings(oCHashId const& name, oIMetaClass const& cls, bool inherited) const;
	oIEntityCpntSettings const* FindFirstEntityCpntSettings(oCHashId const& name, bool inherited) const;
	void FindEntityCpntSettings(
		oCTVector<oIEntityCpntSettings const*>& out, oCHashId const& name, oIMetaClass const& cls, bool inherited) const;
	// The can-init signal, then every resolved model.
	bool CanInitCpntSettings(oIEntityCpntSettings const& entry, oCEntity const& entity) const;
	bool IsOverridingParentComponent(oIEntityCpntSettings const& entry) const;
	bool IsComponentPresentInModel(oIEntityCpntSettings const& entry) const;
	void GetOverriddenCpntSettings(oIEntityCpntSettings const& entry, oCTVector<oIEntityCpntSettings const*>& out) const;

	bool IsAllResolved() const { return m_bAllResolved; }
	bool IsRegistered() const { return m_bRegistered; }
	void MarkListsDirty() { m_bListsDirty = true; }
	// Recomputes the all-resolved flag; signals a change.
	void _UpdateAllResolvedStatus();

	oCTCallSignal3<oIEntityCpntSettings const&, oCEntity const&, bool&> m_oCanInitSignal;
	// Mutable: entities follow the templates they are built from.
	mutable oCTCallSafeSignal2<oCEntitySettings const&, bool> m_oAllResolvedSignal;

private:
	void _RebuildLists() const;
	void _TakeModelEntries(oCEntitySettings const& model, oCTVector<oCEntitySettings const*>& path) const;
	void _OnModelResolved(oCEntitySettings const& model, bool resolved);
	void _Subscribe(oCEntitySettingsGoPtr& model);
	void _Unsubscribe(oCEntitySettingsGoPtr& model);
	bool _ComputeAllResolved() const;

	bool m_bAllResolved = false;
	mutable bool m_bListsDirty = true;
	bool m_bRegistered = false;
	oCTVector<oCEntitySettingsGoPtr*> m_apModels; // owned
	oCTVector<oIEntityCpntSettings*> m_apOwn;     // owned
	mutable oCTVector<oIEntityCpntSettings const*> m_apInherited;
	mutable oCTVector<oIEntityCpntSettings const*> m_apAll;
	mutable oCTVector<oIEntityCpntSettings const*> m_apSavable;
};

// What a spawner hands a new entity.
class oCEntitySpawnData : public oCSpawnData
{
	oREFLECTED_VIRTUAL_CLASS(oCEntitySpawnData, oCSpawnData, 45198176)
public:
	typedef oCTCall0<oCTVector<oCEntityCpntPersistentData*> const&> oTRecordProvider;
	oCEntitySpawnData() = default;

	// Position, orientation (minor 2 on; a vector before, dropped), a dropped
	// vector of minor 0, dropped records of minors 0 to 2, scale (minor 4 on;
	// 1, 1, 1 before).
	bool Serialize(oISerializer& s) override;

	oCVec3 m_v3Position = oCVec3(0.f, 0.f, 0.f);
	oCQuaternion m_qOrientation = oCQuaternion::Identity;
	oCVec3 m_v3Scale = oCVec3(1.f, 1.f, 1.f);
	oTRecordProvider m_oRecordProvider; // not saved
};

class oCEntity : public oCSpawnable
{
	oREFLECTED_VIRTUAL_CLASS(oCEntity, oCSpawnable, 85222487)
public:
	typedef void (oCEntity::*oTState)(int event);
	enum EStateEvent
	{
		Enter = 0,
		Exit = 1,
	};
	static constexpr int c_iVelocityStepPriority = 500;

	explicit oCEntity(oCEntitySettings const& settings);
	oCEntity(oCEntity const&) = delete;
	oCEntity& operator=(oCEntity const&) = delete;
	~oCEntity() override;

	// Node under the scene graph's root, the spawn transform, the records,
	// the velocity holder, then ready or waiting.
	void Init(oCSpawnData& data) override;
	// Leaves everything: state, messages, velocity step, scene graph.
	void Destroy() override;
	// Whole-entity switch while spawned (sectors).
	void Activate() override;
	void Deactivate() override;

	// --- transform ---------------------------------------------------------------------------
	virtual oCVec3 GetPosition() const { return m_v3Position; }
	virtual void SetPosition(oCVec3 const& position);
	virtual oCQuaternion GetOrientation() const { return m_qOrientation; }
	virtual void SetOrientation(oCQuaternion const& orientation);
	virtual oCVec3 GetScale() const { return m_v3Scale; }
	virtual void SetScale(oCVec3 const& scale);
	// The move signal may change the target first.
	void MoveTo(oCVec3 const& target);
	void Teleport(oCVec3 const& position, oCQuaternion const& orientation);

	// --- events ------------------------------------------------------------------------------
	void OnImpulse(oCVec3 const& force, oCVec3 const& point) { m_oImpulseSignal.Call(force, point); }
	// The hit signal; a hit raised while one is being delivered to this
	// entity is dropped (development builds say so on the standard output).
	void OnHit(oCEntityHitData const& hit);
	void TriggerEvent(oCGameNamedEvent const& event) { m_oNamedEventSignal.Call(event); }
	// Posts the destruction; the entity goes at the next dispatch.
	void DestroyEntity();

	// --- components ------------------------------------------------------------------------
	oIEntityCpnt* FindFirstEntityCpnt(oIMetaClass const& cls, oCHashId const& name, bool activeOnly) const;
	oIEntityCpnt* FindFirstEntityCpnt(oCHashId const& name, bool activeOnly) const;
	void FindAllEntityCpnt(oCTVector<oIEntityCpnt*>& out, oIMetaClass const& cls, bool activeOnly) const;
	oIEntityCpnt* FindComponentFromSettings(oIEntityCpntSettings const& entry) const;
	oCEntityCpntPersistentData* FindEntityCpntPersistentData(oCHashId const& name) const;
	oCEntityCpntPersistentData* FindEntityCpntPersistentData(oIMetaClass const& cls, oCHashId const& name) const;
	oCEntityCpntPersistentData* FindEntityCpntPersistentData(oIEntityCpnt& cpnt) const;
	oCTVector<oIEntityCpnt*> const& GetComponents() const { return m_apCpnts; }

	// --- state -----------------------------------------------------------------------------
	oCEntitySettings const& GetEntitySettings() const { return static_cast<oCEntitySettings const&>(*GetSettings()); }
	oCEntitySceneContext* GetEntityContext() const;
	bool IsStarting() const { return m_bStarting; }
	bool IsStopping() const { return m_bStopping; }
	bool IsDeactivated() const { return m_bDeactivated; }
	bool IsReady() const { return m_pState == &oCEntity::_StateReady; }
	bool IsWaiting() const { return m_pState == &oCEntity::_StateWaitForResolved; }
	bool IsDestroyed() const { return m_pState == &oCEntity::_StateDestroyed; }
	bool IsRestoredFromSave() const { return m_bRestoredFromSave; }
	void SetRestoredFromSave(bool on) { m_bRestoredFromSave = on; }
	float GetTimeScale() const { return m_fTimeScale; }
	// Also handed to every component.
	void SetTimeScale(float scale);
	oCEntityModifiersHolder& GrabVelocityModifiers() { return m_oVelocity; }
	bool IsInVelocityStep() const { return m_bVelocityStep; }
	oCVec3 ComputeCurVelocity() const;
	oCBasic3dGraphNode& GrabNode() { return m_oNode; }
	oCBasic3dGraphNode const& GetNode() const { return m_oNode; }

	oCTCallSignal2<oCVec3 const&, oCVec3&> m_oMoveSignal;
	oCTCallSignal1<oCVec3 const&> m_oPositionSignal;
	oCTCallSignal1<oCQuaternion const&> m_oOrientationSignal;
	oCTCallSignal1<oCVec3 const&> m_oScaleSignal;
	oCTCallSignal1<oCEntity&> m_oTeleportedSignal;
	oCTCallSignal2<oCVec3 const&, oCVec3 const&> m_oImpulseSignal;
	oCTCallSafeSignal1<oCEntityHitData const&> m_oHitSignal;
	oCTCallSafeSignal1<oCGameNamedEvent const&> m_oNamedEventSignal;
	oCTCallSafeSignal1<oCEntity&> m_oDestroyedSignal;
	oCTCallSafeSignal1<oCEntity&> m_oLeavingReadySignal;
	oCTCallSafeSignal1<oCEntity&> m_oCpntsStoppedSignal;
	oCTCallSafeSignal1<oCEntity&> m_oCpntsStartedSignal;
	oCTCallSignal1<oCEntity&> m_oReadySignal;

	void _VelocityUpdate(oSTime const& time);

private:
	void _ChangeState(oTState state, bool force = false);
	void _StateWaitForResolved(int event);
	void _StateReady(int event);
	void _StateDestroyed(int event);
	void _CreateCpnts();
	void _DestroyCpnts();
	void _StartingPass();
	void _StoppingPass();
	void _OnAllResolved(oCEntitySettings const& settings, bool resolved);
	void _OnVelocityChanged(oCEntityModifiersHolder const& holder);
	void _OnDestructionMessage(oCNativeUnion const&);
	void _AttachNode();

	// A name id and the position of the component (or record) of that name;
	// sorted by id, then position, so that the first of a name is found by a
	// binary search instead of a walk: spawning links n components by name.
	struct oSNamedSlot
	{
		uint32_t m_uId;
		uint32_t m_uIndex;
		bool operator<(oSNamedSlot const& o) const { return m_uId != o.m_uId ? m_uId < o.m_uId : m_uIndex < o.m_uIndex; }
	};
	typedef oCTVector<oSNamedSlot> oTNamedSlots;

	float m_fTimeScale = 1.f; // read by every component update: kept near the start
	oTState m_pState = nullptr;
	oCTVector<oIEntityCpnt*> m_apCpnts; // owned, in the order of the all list
	oCEntitySpawnData::oTRecordProvider m_oRecordProvider;
	// Kept while the components are created, linked and started only (a
	// rename later must not meet a stale index); each lookup checks that
	// its list has not changed since.
	oTNamedSlots m_aoCpntsByName;
	oTNamedSlots m_aoRecordsByName;
	oCTVector<oCEntityCpntPersistentData*> const* m_pIndexedRecords = nullptr;
	bool m_bRestoredFromSave = false;
	bool m_bStarting = false;
	bool m_bStopping = false;
	bool m_bDeactivated = false;
	bool m_bVelocityStep = false;
	bool m_bSubscribed = false;
	oCVec3 m_v3Position = oCVec3(0.f, 0.f, 0.f);
	oCQuaternion m_qOrientation = oCQuaternion::Identity;
	oCVec3 m_v3Scale = oCVec3(0.f, 0.f, 0.f);
	oCBasic3dGraphNode m_oNode;
	oCEntityModifiersHolder m_oVelocity;
	oCMessageRelay m_oRelay;
};

// A level object that only holds a template: an entity model.
class oCEntitySettingsGo : public oCPosRotGo
{
	oREFLECTED_VIRTUAL_CLASS(oCEntitySettingsGo, oCPosRotGo, 207501650)
public:
	oCEntitySettingsGo() = default;
	oCEntitySettingsGo(oCEntitySettingsGo const&) = delete;
	oCEntitySettingsGo& operator=(oCEntitySettingsGo const&) = delete;

	// The position-rotation part, then the template.
	bool Serialize(oISerializer& s) override;
	// Registration, then owner and registration of the template.
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	// The template first.
	void OnGameUnregister() override;
	void GameCheck(oSGameCheck::EType type, oCGameReport& report) const override;
	void GetWorldOBox(oCOBox3&) const override {}

	oCEntitySettings& GrabEntitySettings() { return m_oEntitySettings; }
	oCEntitySettings const& GetEntitySettings() const { return m_oEntitySettings; }

private:
	oCEntitySettings m_oEntitySettings;
};
