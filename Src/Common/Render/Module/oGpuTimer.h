#pragma once
// oCGpuTimer: a named tree of GPU timers, measured by the render module with
// two GL timestamp queries when GPU timing is on ("-gputiming", or
// "EnableGpuTiming" of section "Render"). With timing off every operation is
// a no-op at the module and a timer reads 0.
//
//     static oCGpuTimer s_oFrame(oCTStrLiteral<char>("Frame"), &oCGpuTimer::ms_oRoot);
//     s_oFrame.Start();
//     DrawTheFrame();
//     s_oFrame.Stop();
//     ...                                      // a frame or more later
//     float const ms = s_oFrame.GetResultRecMs(); // waits for the stop query
//
// As an oITimer a GPU timer feeds oCTimerRecorder in microseconds and names
// itself "Root > Frame". Children are linked in creation order. Main thread
// only, with the render window's context current.

#include <cstdint>

#include "Kernel/Editor/oProfileTimer.h"
#include "Kernel/Strings/oString.h"

class oCGpuTimer : public oITimer, public oCTHierarchyNode<oCGpuTimer, 0u>
{
public:
	// Joins the parent when one is given.
	oCGpuTimer(oCTStr<char> const& name, oCGpuTimer* parent);
	// Leaves the parent; the children are detached, not destroyed.
	virtual ~oCGpuTimer();

	// The render module's StartGpuTimer / StopGpuTimer.
	void Start();
	void Stop();
	// Fetches the result from the module first when it is not ready.
	float GetResultMs();
	// Its own result, or when that is 0 the sum over the children's.
	float GetResultRecMs();
	// GetResultRecMs in microseconds.
	double GetMeanTimeMicroSeconds() const override;
	// The parent's name, " > ", then this name ("Root > Frame").
	void GetHierarchicalName(oCTString<char>& text) const override;
	// Walks the subtree; writes nothing.
	void Dump(unsigned depth) const;

	oCTString<char> const& GetName() const { return m_sName; }
	bool IsResultReady() const { return m_bResultReady; }

	// The process-wide root, "Root".
	static oCGpuTimer ms_oRoot;

	// Written by the render module only.
	uint64_t m_u64StartTime = 0; // nanoseconds
	uint64_t m_u64StopTime = 0;  // nanoseconds
	uint32_t m_uStartQuery = 0;  // GL query name, 0 when none
	uint32_t m_uStopQuery = 0;   // GL query name, 0 when none
	double m_dResult = 0.0;      // milliseconds
	bool m_bResultReady = false;

private:
	oCTString<char> m_sName;
};
