/*
 * Blends the settings of several sources into one current object per settings class and hands the
 * results to the pipeline. A user links a source to a stack and carries its intensity; the stack
 * lists the pushed users and owns the current objects. Pushes, pops and intensity changes merely
 * set the dirty flag, and the work happens when the pipeline calls the stack's ApplyToPipeline,
 * which calls back into each user's ApplyToStack.
 */
#include "Render/Pipeline/oRenderPipelineSettings.h"

#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Render/Pipeline/oRenderPipeline.h"

// --- settings ------------------------------------------------------------------------------

void oIRenderPipelineSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 2));
	meta.SetLabel(oCTStrLiteral<char>("Render pipeline settings"));
	oREGISTER_PROPERTY(meta, oIRenderPipelineSettings, GetActive, SetActive, 256747208)
	->SetLabel(oCTStrLiteral<char>("Active"));
	oREGISTER_PROPERTY(meta, oIRenderPipelineSettings, GetOverrideDefaultValues, SetOverrideDefaultValues, 256747209)
	->SetLabel(oCTStrLiteral<char>("Override default values"));
}
oREGISTER_CLASS(oIRenderPipelineSettings)

bool oIRenderPipelineSettings::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	// Saving writes both flags, matching the minor version 2 declared in StaticConstructor; the
	// two must change together. Loading minor 0 reads neither flag and minor 1 just the first, and
	// the order of the reads is the stored layout.
	unsigned const minor = s.IsSaving() ? 2u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (minor >= 1 && !s.Serialize(m_bOverrideDefaultValues, nullptr))
		return false;
	if (minor >= 2 && !s.Serialize(m_bActive, nullptr))
		return false;
	return true;
}

void oReportSettingsRefused(oIRenderPipelineSettings const& settings, oISerializer const& s, char const* why)
{
	oIMetaClass const* meta = settings.GetMetaClass();
	oReportError("Render settings", "'%s': the %s are refused, %s; they keep their values", s.GetDebugDataSourceName().GetPtr(),
		meta ? meta->GetName().GetPtr() : "settings", why);
}

// --- user ----------------------------------------------------------------------------------

oCRenderPipelineSettingsUser::~oCRenderPipelineSettingsUser()
{
	// A user destroyed while pushed must not stay on the stack.
	if (m_pStack)
		m_pStack->PopSettings(*this);
}

void oCRenderPipelineSettingsUser::ApplyToPipeline(oCRenderPipeline& pipeline, bool push)
{
	oCRenderPipelineSettingsStack& stack = pipeline.GrabSettingsStack();
	if (push)
	{
		// m_pStack is what keeps a user from being listed twice, since PushSettings itself adds
		// without looking.
		if (!m_pStack)
			stack.PushSettings(*this);
	}
	else if (m_pStack == &stack)
		stack.PopSettings(*this);
}

float oCRenderPipelineSettingsUser::SetIntensity(float intensity)
{
	// Written so that a NaN on either side counts as a change.
	if (!(intensity == m_fIntensity))
	{
		m_fIntensity = intensity;
		SetDirty();
	}
	return intensity;
}

void oCRenderPipelineSettingsUser::SetDirty()
{
	if (m_pStack)
		m_pStack->SetDirty();
}

void oCRenderPipelineSettingsUser::ApplyToStack(oCRenderPipelineSettingsStack& stack) const
{
	if (!m_pSource)
		return;
	for (oIRenderPipelineSettings const* settings : m_pSource->GetSettings())
	{
		if (!settings)
			continue;
		// Creates the stack's object for this class on first use, so it may lengthen the stack's
		// current list during the blend.
		oIRenderPipelineSettings* current = stack.GetCurSettingsOfType(*settings);
		if (!current)
			continue;
		// Blends start from what earlier users left, so push order counts. From a default of 0.1,
		// a user with 0.5 at intensity 1 gives 0.5, and a later one with 0.1 at intensity 0.5
		// brings it to 0.3; the reverse order ends at 0.5.
		if (settings->m_bOverrideDefaultValues)
			current->LerpTo(*settings, m_fIntensity);
		// Copied whole, whatever the intensity: the last pushed user with this class decides, even
		// at intensity 0.
		current->m_bActive = settings->m_bActive;
	}
}

// --- stack ---------------------------------------------------------------------------------

oCRenderPipelineSettingsStack::~oCRenderPipelineSettingsStack()
{
	// Users may outlive the stack; without this their destructors would pop themselves from a
	// destroyed one.
	for (oCRenderPipelineSettingsUser* user : m_apUsers)
		user->SetStack(nullptr);
	for (oIRenderPipelineSettings* settings : m_apCurrent)
		oISerializable::DestroyObject(settings);
}

void oCRenderPipelineSettingsStack::PushSettings(oCRenderPipelineSettingsUser& user)
{
	m_apUsers.AddCopy(&user);
	user.SetStack(this);
	m_bDirty = true;
}

void oCRenderPipelineSettingsStack::PopSettings(oCRenderPipelineSettingsUser& user)
{
	m_apUsers.FindAndRemove(&user);
	user.SetStack(nullptr);
	m_bDirty = true;
}

oIRenderPipelineSettings* oCRenderPipelineSettingsStack::GetCurSettingsOfType(oIRenderPipelineSettings const& example)
{
	// The example supplies its class and none of its values. Matching by class id keeps a single
	// current object per class.
	unsigned const classId = example.GetClassId();
	for (oIRenderPipelineSettings* settings : m_apCurrent)
		if (settings->GetClassId() == classId)
			return settings;
	oIMetaClass const* meta = example.GetMetaClass();
	oISerializable* object = meta ? oISerializable::CreateObjectOfClass(*meta) : nullptr;
	// An object of the wrong kind fails the cast and is destroyed here rather than leaked; callers
	// must handle the null.
	oIRenderPipelineSettings* created = object ? dynamic_cast<oIRenderPipelineSettings*>(object) : nullptr;
	if (!created)
	{
		oISerializable::DestroyObject(object);
		return nullptr;
	}
	m_apCurrent.AddCopy(created);
	m_bDirty = true;
	return created;
}

bool oCRenderPipelineSettingsStack::SetDisableAll(bool disable)
{
	// Returning the old value lets a caller put it back later; setting the same value again causes
	// no new blend.
	bool const previous = m_bDisableAll;
	if (disable != previous)
	{
		m_bDisableAll = disable;
		m_bDirty = true;
	}
	return previous;
}

void oCRenderPipelineSettingsStack::ApplyToPipeline(oCRenderPipeline& pipeline)
{
	for (oIRenderPipelineSettings* settings : m_apCurrent)
	{
		// Starting from defaults keeps a rebuild from adding to the previous result, and lets a
		// popped user's influence vanish. The active flag is set after the reset, so it holds
		// whatever ResetToDefault does.
		settings->ResetToDefault();
		settings->m_bActive = !m_bDisableAll;
	}
	if (!m_bDisableAll)
		for (oCRenderPipelineSettingsUser const* user : m_apUsers)
			user->ApplyToStack(*this);
	// By index: the blending above may have appended objects of new classes.
	for (unsigned i = 0; i < m_apCurrent.GetLength(); ++i)
		pipeline.ApplySettings(*m_apCurrent[i]);
}
