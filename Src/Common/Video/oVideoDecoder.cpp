/*
 * Keeps a process-wide registry of decoder factories and wraps the virtual decoder hooks with the
 * state common to all decoders. Registration fills the registry until it is closed; creation then
 * picks one entry by the path's extension and calls its factory. The non-virtual Open, Close,
 * Start, Progress and Stop call the matching hook of the derived decoder and keep the open flags
 * and the clock in step with it.
 */
#include "Video/oVideoDecoder.h"

#include "Kernel/Containers/oVector.h"
#include "Kernel/Runtime/oConsole.h"
#include "Resource/oCooking.h"
#include "Threading/oScheduler.h"

#include <climits>

namespace
{
	// Three parallel arrays: index i means the same registration in each, so entries are added to
	// and cleared from all three together.
	struct oSVideoRegistry
	{
		oCTVector<oIVideoDecoder::oTFactory> m_apFactories;
		oCTVector<oCTString<char>> m_asExtensions;
		oCTVector<int32_t> m_aiPriorities;
		bool m_bClosed = false;
	};

	oSVideoRegistry& oVideoRegistry()
	{
		static oSVideoRegistry s_oRegistry;
		return s_oRegistry;
	}

	// "<extension>." inside the path, without regard to case.
	bool oContainsExtensionAndDot(oCTStr<char> const& path, oCTStr<char> const& extension)
	{
		// For ".ogv" the needle is ".ogv.", which is found in "intro.ogv.x" but not in
		// "intro.ogv".
		oCTString<char> needle(extension);
		needle += '.';
		return path.FindFirstIndexInsensitive(needle) != c_uStrNotFound;
	}

	// The index of the best registration the test accepts, -1 for none.
	template <class TTest>
	int oFindBest(TTest const& test)
	{
		oSVideoRegistry const& registry = oVideoRegistry();
		int best = -1;
		// Starting at INT32_MIN and comparing with >= lets even the lowest priority win when it
		// stands alone; with equal priorities at indices 0 and 3, index 3 is returned.
		int32_t bestPriority = INT32_MIN;
		for (unsigned i = 0; i < registry.m_apFactories.GetLength(); ++i)
			if (registry.m_aiPriorities[i] >= bestPriority && test(registry.m_asExtensions[i]))
			{
				best = int(i);
				bestPriority = registry.m_aiPriorities[i];
			}
		return best;
	}
}

bool oIVideoDecoder::Open(oCTStr<char> const& path, bool withAudio, oEVideoDecodeOutput::Type output)
{
	// Set before OpenFile so that the hook can already read the output type; it stays set even
	// when opening fails.
	m_eOutputType = output;
	if (!OpenFile(path, withAudio))
		return false;
	m_bOpen = true;
	m_bWithAudio = withAudio;
	return true;
}

void oIVideoDecoder::Close()
{
	CloseFile();
	m_bOpen = false;
	m_bWithAudio = false;
	m_fCurrentTime = c_fNotStarted;
}

void oIVideoDecoder::Start(float startTime)
{
	m_fCurrentTime = startTime;
	StartPlayback(startTime);
}

int oIVideoDecoder::Progress(float dt, oCColor4u* buffer)
{
	oSTime time;
	time.m_fDelta = dt;
	// During ProgressPlayback, m_fCurrentTime still holds the previous clock; the new one is in
	// time. Started at 1.0 with dt 0.04, the hook sees 1.04 there and 1.0 in the member.
	time.m_fCurrent = m_fCurrentTime + dt;
	int const result = ProgressPlayback(time, buffer);
	m_fCurrentTime = time.m_fCurrent;
	return result;
}

void oIVideoDecoder::Stop()
{
	StopPlayback();
	m_fCurrentTime = c_fNotStarted;
}

bool oIVideoDecoder::RegisterImplementation(oTFactory factory, oCTStr<char> const& extension, int32_t priority)
{
	oSVideoRegistry& registry = oVideoRegistry();
	if (registry.m_bClosed || !factory || extension.IsEmpty())
	{
		oReportError("Video", "decoder for '%s' not registered: %s", extension.GetPtr(),
			registry.m_bClosed ? "registration is closed" : "no factory or extension");
		return false;
	}
	registry.m_apFactories.AddCopy(factory);
	registry.m_asExtensions.AddCopy(oCTString<char>(extension));
	registry.m_aiPriorities.AddCopy(priority);
	return true;
}

oIVideoDecoder* oIVideoDecoder::CreateImplementation(oCTStr<char> const& path)
{
	int best = oFindBest([&](oCTString<char> const& extension) { return path.EndsWithInsensitive(extension); });
	// The search inside the path runs only when no registered extension ends it, so a direct match
	// beats an inner one whatever their priorities.
	if (best < 0 && path.EndsWithInsensitive(c_sGenCookExtension))
		best = oFindBest([&](oCTString<char> const& extension) { return oContainsExtensionAndDot(path, extension); });
	return best < 0 ? nullptr : oVideoRegistry().m_apFactories[unsigned(best)]();
}

oCTString<char> oIVideoDecoder::BuildExtensionPatterns()
{
	oCTString<char> patterns;
	for (oCTString<char> const& extension : oVideoRegistry().m_asExtensions)
	{
		// Entries ".ogv" and ".avi" give "*.ogv;*.avi"; an extension registered twice is listed
		// twice.
		if (patterns.IsNotEmpty())
			patterns += ';';
		patterns += '*';
		patterns += extension;
	}
	return patterns;
}

void oIVideoDecoder::_CloseRegistration() { oVideoRegistry().m_bClosed = true; }

void oIVideoDecoder::_ClearRegistry()
{
	// Clearing also lifts the closed flag, so registration can start over.
	oSVideoRegistry& registry = oVideoRegistry();
	registry.m_apFactories.Clear();
	registry.m_asExtensions.Clear();
	registry.m_aiPriorities.Clear();
	registry.m_bClosed = false;
}
