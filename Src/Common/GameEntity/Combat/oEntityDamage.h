#pragma once
// Every blow travels as one hit. The attacker makes a damage record and a
// feedback record (through a basic-damage component, the designer's damage
// factory), wraps them with the place of impact in an oCEntityHitData and
// hands that to the target's oCEntity::OnHit:
//
//     oCBasicDamage* damage = basic->NewDamage();
//     oCBasicDamageFeedback* feedback = basic->NewDamageFeedback();
//     oCEntityHitData hit;          // damage, feedback, attacker, position, normal, matrix
//     target.OnHit(hit);            // -> the target's hittable -> its hit listeners
//     basic->ProcessDamageFeedback(*feedback);   // what the hit did: on-damage, on-kill
//     basic->DeleteDamageFeedback(*feedback);
//     basic->DeleteDamage(*damage);
//
// The target's hittable publishes the hit (position, normal, the two hit
// values), calls its hit listeners in subscription order (hit points, basic
// dynamic, the game's controllers), publishes the damage, marks the feedback
// hit and activates its on-hit sibling. Listeners write their results into
// the feedback. A hittable that is not active takes nothing; a hit whose
// damage is missing or not a number is refused with an error.
//
// A basic-damage component activated on its own damages its own entity
// once (the settings lock auto-deactivation on): through the entity's hit
// entry, so only an active hittable takes it. Main thread only.

#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityCpnt.h"

class oCGlobalPositioningNode;

class oCBasicDamage
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oCBasicDamage, 266681793)
public:
	oCBasicDamage() = default;
	virtual ~oCBasicDamage() = default;

	float m_fDamage = 0.f;               // hit points the target loses
	float m_fPushForce = 0.f;            // no push unless above 0
	float m_fPushDuration = 0.f;         // [Units: s] above 0: a force for that long, else one change of velocity
	float m_fPushAttackerDirRatio = 0.f; // [Limit: 0..1] push along the reversed normal (0) .. the attacker's facing (1)
	float m_fHitValue1 = 0.f;            // carried to the hittable's signal 279045416
	float m_fHitValue2 = 0.f;            // carried to the hittable's signal 279045417
};

class oCBasicDamageFeedback
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oCBasicDamageFeedback, 267981886)
public:
	oCBasicDamageFeedback() = default;
	virtual ~oCBasicDamageFeedback() = default;

	bool m_bHit = false;          // the target's hittable took the hit
	bool m_bKilled = false;       // the target's hit points were 0 after it
	float m_fLostHitPoints = 0.f; // the points actually removed
};

class oCEntityCpntBasicDamageSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntBasicDamageSettings, oIEntityCpntSettings, 266681790)
public:
	static constexpr unsigned c_uMinor = 8;

	oCEntityCpntBasicDamageSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool GetDefaultAutoDeactivate() const override { return true; }
	bool IsAutoDeactivateLocked() const override { return true; }
	// By position, each field from the minor that brought it; minor 6
	// carries a picker after the kill picker, read and dropped.
	bool Serialize(oISerializer& s) override;

	float m_fDamage = 0.f;
	float m_fPushScale = 100.f; // multiplies m_fPushForce into the record
	float m_fPushForce = 0.f;
	float m_fPushDuration = 0.f;         // [Units: s]
	float m_fPushAttackerDirRatio = 0.f; // [Limit: 0..1]
	float m_fHitValue1 = 10.f;
	float m_fHitValue2 = 5.f;
	oCEntityCpntPicker m_oActivateOnDamageDealt; // any component
	oCEntityCpntPicker m_oActivateOnKill;        // any component
};

class oCEntityCpntBasicDamage : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntBasicDamage, oIEntityCpnt, 266681789)
public:
	oCEntityCpntBasicDamageSettings const& Settings() const { return GetSettingsAs<oCEntityCpntBasicDamageSettings>(); }

	void Link() override;
	void Unlink() override;

	// A record filled as SetupBasicDamage does; freed by DeleteDamage.
	virtual oCBasicDamage* NewDamage() const;
	// A cleared record; freed by DeleteDamageFeedback.
	virtual oCBasicDamageFeedback* NewDamageFeedback() const;
	virtual void DeleteDamage(oCBasicDamage& damage) const;
	virtual void DeleteDamageFeedback(oCBasicDamageFeedback& feedback) const;
	// Points lost: the on-damage-dealt sibling; killed: the on-kill one.
	virtual void ProcessDamageFeedback(oCBasicDamageFeedback& feedback);

	// The damage, the push force times the push scale, the rest as set.
	void SetupBasicDamage(oCBasicDamage& damage) const;

	oIEntityCpnt* GetOnDamageDealt() const { return m_pOnDamageDealt; }
	oIEntityCpnt* GetOnKill() const { return m_pOnKill; }

protected:
	// One hit of the own entity, through its hit entry.
	void InternActivate() override;
	void InternDeactivate() override {}

private:
	oIEntityCpnt* m_pOnDamageDealt = nullptr;
	oIEntityCpnt* m_pOnKill = nullptr;
};

class oCEntityCpntHittableSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntHittableSettings, oIEntityCpntSettings, 266337261)
public:
	oCEntityCpntHittableSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	int GetDisplayPriority() const override { return 700; }
	bool Serialize(oISerializer& s) override;

	oCEntityCpntPicker m_oActivateOnHit;
};

class oCEntityCpntHittable : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntHittable, oIEntityCpnt, 266337263)
public:
	static constexpr int c_iHitPositionSignalId = 267443180;
	static constexpr int c_iHitNormalSignalId = 267443177;
	static constexpr int c_iHitValue1SignalId = 279045416;
	static constexpr int c_iHitValue2SignalId = 279045417;
	static constexpr int c_iDamageSignalId = 279045418;

	oCEntityCpntHittableSettings const& Settings() const { return GetSettingsAs<oCEntityCpntHittableSettings>(); }

	void Link() override;
	void Unlink() override;
	oTEntityValueSignal* GrabValueSignal(int id) override;

	// The listeners, then the damage value, the feedback's hit mark and the
	// on-hit sibling. The game's hittable filters and calls this one.
	virtual void Hit(oCEntityHitData const& hit);

	// The hit listeners: each adds its call at its own activation and
	// removes it at its deactivation.
	oCTCallSafeSignal1<oCEntityHitData const&> m_oHitSignal;

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _OnEntityHit(oCEntityHitData const& hit);

	oTEntityValueSignal m_oHitPositionSignal;
	oTEntityValueSignal m_oHitNormalSignal;
	oTEntityValueSignal m_oHitValue1Signal;
	oTEntityValueSignal m_oHitValue2Signal;
	oTEntityValueSignal m_oDamageSignal;
	oIEntityCpnt* m_pOnHit = nullptr;
};

// The entity behind a positioning node published by an entity component;
// null for a node of anything else.
oCEntity* oGetGpnEntity(oCGlobalPositioningNode const& node);

// A hit the record may carry: a record that is present and a finite damage.
// Otherwise an error names the attacker and the hit is not to be delivered.
bool oCheckHitDamage(oCEntityHitData const& hit);

// Every coordinate finite: what impulses and launches must be to move
// anything.
bool oIsFiniteVec3(oCVec3 const& v);
