/*
 * Arranges timers in a tree and leaves the measuring to the render module. Start and Stop only
 * forward to it, and results are pulled on demand: a read asks the module while m_bResultReady is
 * false and otherwise returns the stored value.
 */
#include "Render/Module/oGpuTimer.h"

#include "Render/Module/oRenderModule.h"

oCGpuTimer oCGpuTimer::ms_oRoot(oCTStrLiteral<char>("Root"), nullptr);

oCGpuTimer::oCGpuTimer(oCTStr<char> const& name, oCGpuTimer* parent) : m_sName(name)
{
	if (parent)
		parent->_LinkLast(this);
}

oCGpuTimer::~oCGpuTimer()
{
	if (oCGpuTimer* parent = GetParent())
		parent->_Unlink(this);
	// Unlinking alters the child list, so the loop asks for the last child afresh each time
	// instead of stepping through siblings.
	while (oCGpuTimer* child = GetLastChild())
		_Unlink(child);
}

void oCGpuTimer::Start()
{
	if (oIRenderModule* module = oIRenderModule::GetSingleton())
		module->StartGpuTimer(*this);
}

void oCGpuTimer::Stop()
{
	if (oIRenderModule* module = oIRenderModule::GetSingleton())
		module->StopGpuTimer(*this);
}

float oCGpuTimer::GetResultMs()
{
	if (!m_bResultReady)
		if (oIRenderModule* module = oIRenderModule::GetSingleton())
			module->GetGpuTimerResults(*this);
	return float(m_dResult);
}

float oCGpuTimer::GetResultRecMs()
{
	float const own = GetResultMs();
	// A timer's own time wins, so nested children are not counted on top of it. With children of
	// 1.5 and 2 ms, an own result of 4 gives 4, and 0 gives 3.5.
	if (own != 0.f)
		return own;
	float sum = 0.f;
	for (oCGpuTimer* child = GetFirstChild(); child; child = child->GetNextSibling())
		sum += child->GetResultRecMs();
	return sum;
}

double oCGpuTimer::GetMeanTimeMicroSeconds() const
{
	// Reading fetches pending results: the measure itself is not changed.
	return double(const_cast<oCGpuTimer*>(this)->GetResultRecMs()) * 1000.0;
}

void oCGpuTimer::GetHierarchicalName(oCTString<char>& text) const
{
	if (GetParent())
	{
		// The recursion reaches the topmost timer first, and that one assigns rather than appends,
		// so earlier content of text is discarded.
		GetParent()->GetHierarchicalName(text);
		text += " > ";
		text += m_sName;
	}
	else
		text = m_sName;
}

void oCGpuTimer::Dump(unsigned depth) const
{
	for (oCGpuTimer* child = GetFirstChild(); child; child = child->GetNextSibling())
		child->Dump(depth + 1);
}
