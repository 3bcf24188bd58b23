#pragma once
// The render pipeline's settings stack: post effects are configured by one
// settings class per effect kind (bloom, depth of field, shadows...), all
// derived from oIRenderPipelineSettings. Several sources may want the same
// effect at once (level objects, zones, components, cinematic blocks): each
// holds an oCRenderPipelineSettingsUser that it pushes on the pipeline's
// stack with an intensity. When anything changed, the stack rebuilds one
// current object per settings class from its defaults, blending in every
// pushed user in push order with the user's intensity, and hands each result
// to the pipeline, which passes it to every bloc.
//
//     class oCFogSettings : public oIRenderPipelineSettings
//     {   void ResetToDefault() override { m_fDensity = 0.1f; }
//         void LerpTo(oIRenderPipelineSettings const& to, float t) override
//         {   m_fDensity += (static_cast<oCFogSettings const&>(to).m_fDensity - m_fDensity) * t; }
//         float m_fDensity = 0.1f; };
//
//     user.SetSource(&owner);              // owner.GetSettings() lists an oCFogSettings
//     user.ApplyToPipeline(pipeline, true); // pushed: the stack is dirty
//     user.SetIntensity(0.5f);              // the next pipeline update re-blends
//     ...
//     user.ApplyToPipeline(pipeline, false); // popped
//
// Re-blending happens only when the stack is dirty (a push, a pop, an
// intensity change, a new settings class, a disable-all change). Main thread
// only.

#include <cstdint>

#include "Basis/oGameAtom.h"
#include "Kernel/Containers/oVector.h"
#include "Serialization/oSerializer.h"

class oCGameReport;
class oCRenderPipeline;
class oCRenderPipelineSettingsStack;

// The fraction a LerpTo moves by: t within [0, 1], a NaN counting as 0 (a
// user's intensity is not checked when it is set).
inline float oClampRenderSettingsBlend(float t) { return !(t > 0.0f) ? 0.0f : t > 1.0f ? 1.0f
																					   : t; }

class oIRenderPipelineSettings : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oIRenderPipelineSettings, oISerializable, 256747207)
	oREFLECTED_ABSTRACT
public:
	oIRenderPipelineSettings() = default;
	oIRenderPipelineSettings(oIRenderPipelineSettings const&) = default;
	oIRenderPipelineSettings& operator=(oIRenderPipelineSettings const&) = default;

	// Without names: overrideDefaultValues from minor 1, active from minor 2;
	// older data keeps the defaults (true).
	bool Serialize(oISerializer& s) override;

	virtual void OnGameRegister() {}
	virtual void OnGameUnregister() {}
	// Every value back to its default.
	virtual void ResetToDefault() = 0;
	// Every value moved from its current value towards target's by the fraction
	// t; target is of the same class.
	virtual void LerpTo(oIRenderPipelineSettings const& target, float t) = 0;
	// A validation pass over the settings of a source: findings go to report,
	// attached to atom with value; name is how the source calls them. Base:
	// nothing to report.
	virtual void GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom, uint64_t value, oCTString<char> name) const {}

	bool GetActive() const { return m_bActive; }
	void SetActive(bool active) { m_bActive = active; }
	bool GetOverrideDefaultValues() const { return m_bOverrideDefaultValues; }
	void SetOverrideDefaultValues(bool value) { m_bOverrideDefaultValues = value; }

	bool m_bActive = true;
	// False: the values are not blended in, only the active flag is copied.
	bool m_bOverrideDefaultValues = true;
};

// A settings source: a level object, a component, a cinematic block.
class oIRenderPipelineSettingsOwner
{
public:
	virtual ~oIRenderPipelineSettingsOwner() = default;
	virtual oCTVector<oIRenderPipelineSettings*> const& GetSettings() const = 0;
};

class oCRenderPipelineSettingsUser
{
public:
	oCRenderPipelineSettingsUser() = default;
	// Popped from its stack first.
	virtual ~oCRenderPipelineSettingsUser();
	oCRenderPipelineSettingsUser(oCRenderPipelineSettingsUser const&) = delete;
	oCRenderPipelineSettingsUser& operator=(oCRenderPipelineSettingsUser const&) = delete;

	// Push: onto the pipeline's stack unless already on a stack. Pop: off it
	// when on that pipeline's stack; otherwise nothing.
	void ApplyToPipeline(oCRenderPipeline& pipeline, bool push);
	// Marks the stack dirty when the value differs (a NaN always differs).
	float SetIntensity(float intensity);
	float GetIntensity() const { return m_fIntensity; }
	void SetDirty();
	// The stack pointer only; the stack's push and pop call it.
	void SetStack(oCRenderPipelineSettingsStack* stack) { m_pStack = stack; }
	oCRenderPipelineSettingsStack* GetStack() const { return m_pStack; }
	void SetSource(oIRenderPipelineSettingsOwner const* source) { m_pSource = source; }
	oIRenderPipelineSettingsOwner const* GetSource() const { return m_pSource; }
	// Blends the source's settings into the stack's current objects.
	void ApplyToStack(oCRenderPipelineSettingsStack& stack) const;

private:
	oCRenderPipelineSettingsStack* m_pStack = nullptr;
	oIRenderPipelineSettingsOwner const* m_pSource = nullptr;
	float m_fIntensity = 0.0f;
};

class oCRenderPipelineSettingsStack
{
public:
	oCRenderPipelineSettingsStack() = default;
	// Deletes the current objects; users still pushed forget the stack.
	virtual ~oCRenderPipelineSettingsStack();
	oCRenderPipelineSettingsStack(oCRenderPipelineSettingsStack const&) = delete;
	oCRenderPipelineSettingsStack& operator=(oCRenderPipelineSettingsStack const&) = delete;

	void PushSettings(oCRenderPipelineSettingsUser& user);
	// The user must be on this stack; the others keep their order.
	void PopSettings(oCRenderPipelineSettingsUser& user);
	// The current object of example's class, created with its defaults (and
	// the stack marked dirty) on first use. Null only when the class cannot
	// be created.
	oIRenderPipelineSettings* GetCurSettingsOfType(oIRenderPipelineSettings const& example);
	// The previous value.
	bool SetDisableAll(bool disable);
	bool GetDisableAll() const { return m_bDisableAll; }
	// Resets every current object, blends every user in (unless disabled) and
	// hands each object to the pipeline's ApplySettings. The caller clears
	// the dirty flag.
	void ApplyToPipeline(oCRenderPipeline& pipeline);

	bool IsDirty() const { return m_bDirty; }
	void SetDirty(bool dirty = true) { m_bDirty = dirty; }
	oCTVector<oIRenderPipelineSettings*> const& GetCurrentSettings() const { return m_apCurrent; }
	oCTVector<oCRenderPipelineSettingsUser*> const& GetUsers() const { return m_apUsers; }

private:
	bool m_bDisableAll = false;
	bool m_bDirty = true;
	oCTVector<oIRenderPipelineSettings*> m_apCurrent; // owned, one per class id
	oCTVector<oCRenderPipelineSettingsUser*> m_apUsers;
};
