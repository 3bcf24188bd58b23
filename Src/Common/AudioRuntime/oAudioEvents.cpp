#include "AudioRuntime/oAudioEvents.h"
#include "Files/oFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

bool oSAudioId::operator==(oSAudioId const& o) const { return std::memcmp(m_au, o.m_au, sizeof m_au) == 0; }

static uint32_t const c_uMagic = 0x4B4E4254; // "TBNK"
static uint32_t const c_uBankVersion = 1;
static uint32_t const c_uHeaderBytes = 28;
static uint32_t const c_uNone = 0xFFFFFFFFu;
static uint32_t const c_uTrackLoop = 1u << 0;
static uint32_t const c_uTrackGated = 1u << 2;

struct oSAudioIdHash
{
	size_t operator()(oSAudioId const& id) const
	{
		uint64_t a, b;
		std::memcpy(&a, id.m_au, 8);
		std::memcpy(&b, id.m_au + 8, 8);
		return size_t(a ^ (b * 0x9E3779B97F4A7C15ull));
	}
};
struct oSAudioVcaData;

struct oSAudioBusData
{
	oCAudioBus m_oPublic;
	oSAudioEventsData* m_pSys = nullptr;
	std::string m_sPath;
	oSAudioBusData* m_pParent = nullptr;
	oCAudioChannelGroup* m_pGroup = nullptr;
	float m_fVolume = 1.0f;
	bool m_bMute = false;
	bool m_bPaused = false;
	int m_iRefs = 0;
	std::vector<oSAudioVcaData*> m_aVcas;
};

struct oSAudioVcaData
{
	oCAudioVca m_oPublic;
	std::string m_sPath;
	float m_fVolume = 1.0f;
	std::vector<oSAudioBusData*> m_aBuses;
};

struct oSAudioTrack
{
	uint32_t m_uFlags = 0;
	float m_fVolume = 1.0f;
	uint32_t m_uGate = c_uNone;
	float m_fGateMin = 0.0f, m_fGateMax = 0.0f, m_fFadeMs = 0.0f;
	uint32_t m_uOffset = 0, m_uSize = 0;
	oCAudioSound* m_pSound = nullptr;
};

struct oSAudioParam
{
	std::string m_sName;
	float m_fMin = 0.0f, m_fMax = 0.0f, m_fDefault = 0.0f;
};

struct oSAudioEventData
{
	oCAudioEventDesc m_oPublic;
	oSAudioEventsData* m_pSys = nullptr;
	oSAudioId m_oId;
	std::string m_sPath;
	std::string m_sBus;
	uint32_t m_uFlags = 0;
	float m_fMin = 1.0f, m_fMax = 20.0f;
	uint32_t m_uLengthMs = 0;
	oSAudioBusData* m_pBus = nullptr;
	float m_fVolume = 1.0f, m_fFadeMs = 0.0f;
	std::vector<oSAudioParam> m_aParams;
	std::vector<oSAudioTrack> m_aTracks;
};

struct oSAudioBankData
{
	oCAudioBank m_oPublic;
	oSAudioEventsData* m_pSys = nullptr;
	std::string m_sPath;
	std::vector<std::unique_ptr<oSAudioEventData>> m_aEvents;
	std::vector<oSAudioBusData*> m_aOwnBuses; // defined here, in the bank's order
	std::vector<oSAudioBusData*> m_aRefs;     // every bus it holds, once each
	std::vector<std::unique_ptr<oSAudioVcaData>> m_aVcas;
};

struct oSAudioInstanceData
{
	oCAudioEventInstance m_oPublic;
	oSAudioEventsData* m_pSys = nullptr;
	oSAudioEventData* m_pEvent = nullptr;
	oEAudioPlayState m_eState = oEAudioPlayState::Stopped;
	bool m_bPaused = false;
	bool m_bReleased = false;
	float m_fVolume = 1.0f, m_fPitch = 1.0f, m_fMin = 1.0f, m_fMax = 20.0f;
	float m_fFade = 1.0f; // fade-out gain
	oSAudioVec m_oPos, m_oVel;
	void* m_pUser = nullptr;
	oTAudioEventPf m_pCallback = nullptr;
	uint32_t m_uKinds = 0;
	uint32_t m_uDue = 0; // kinds waiting for the next update
	std::vector<float> m_aValues;
	std::vector<float> m_aGains;
	std::vector<oTAudioChannel> m_aChannels;
};

struct oSAudioEventsData
{
	oCAudioEventSystem* m_pSelf = nullptr;
	oCAudioSystem* m_pLow = nullptr;
	bool m_bInit = false;
	uint64_t m_uLastFrames = 0;
	std::string m_sError;
	std::vector<std::unique_ptr<oSAudioBankData>> m_aBanks;
	std::unordered_map<std::string, std::unique_ptr<oSAudioBusData>> m_oBuses;
	std::unordered_map<std::string, oSAudioVcaData*> m_oVcas;
	// Looked up by the caller's text as it is: no string is made per look-up.
	struct oSPathHash
	{
		using is_transparent = void;
		size_t operator()(std::string_view path) const { return std::hash<std::string_view>()(path); }
	};
	std::unordered_map<std::string, oSAudioEventData*, oSPathHash, std::equal_to<>> m_oByPath;
	std::unordered_map<oSAudioId, oSAudioEventData*, oSAudioIdHash> m_oById;
	std::vector<std::unique_ptr<oSAudioInstanceData>> m_aInstances;
	std::vector<oSAudioInstanceData*> m_aDue; // scratch of Update, kept to allocate nothing
};

namespace
{
	bool GateOpen(oSAudioTrack const& t, std::vector<float> const& values)
	{
		if ((t.m_uFlags & c_uTrackGated) == 0) return true;
		float v = values[t.m_uGate];
		return v >= t.m_fGateMin && v <= t.m_fGateMax;
	}

	void ApplyBus(oSAudioBusData& bus)
	{
		float v = bus.m_bMute ? 0.0f : bus.m_fVolume;
		for (oSAudioVcaData* vca : bus.m_aVcas) v *= vca->m_fVolume;
		bus.m_pGroup->SetVolume(v);
	}

	void Apply(oSAudioInstanceData& inst)
	{
		oCAudioSystem* low = inst.m_pSys->m_pLow;
		oSAudioEventData const* ev = inst.m_pEvent;
		if (ev == nullptr) return;
		for (size_t i = 0; i < inst.m_aChannels.size(); ++i)
		{
			oTAudioChannel ch = inst.m_aChannels[i];
			if (ch == 0) continue;
			oSAudioTrack const& t = ev->m_aTracks[i];
			low->SetVolume(ch, inst.m_fVolume * ev->m_fVolume * t.m_fVolume * inst.m_aGains[i] * inst.m_fFade);
			low->SetFrequency(ch, t.m_pSound->GetDefaultFrequency() * inst.m_fPitch);
			low->SetPaused(ch, inst.m_bPaused);
			if ((ev->m_uFlags & 1u) != 0)
			{
				low->Set3dDistances(ch, inst.m_fMin, inst.m_fMax);
				low->Set3dAttributes(ch, inst.m_oPos, inst.m_oVel);
			}
		}
	}

	void StopChannels(oSAudioInstanceData& inst)
	{
		for (oTAudioChannel& ch : inst.m_aChannels)
			if (ch != 0)
			{
				inst.m_pSys->m_pLow->Stop(ch);
				ch = 0;
			}
	}

	// Ends a playing instance now; its stopped callback waits for an update.
	void EndNow(oSAudioInstanceData& inst)
	{
		StopChannels(inst);
		if (inst.m_eState != oEAudioPlayState::Stopped) inst.m_uDue |= oAudioEventKind::c_uStopped;
		inst.m_eState = oEAudioPlayState::Stopped;
	}

	void StopInstance(oSAudioInstanceData& inst, oEAudioStopMode mode)
	{
		if (inst.m_eState == oEAudioPlayState::Stopped) return;
		if (mode == oEAudioStopMode::Immediate || inst.m_pEvent == nullptr || inst.m_pEvent->m_fFadeMs <= 0.0f)
			EndNow(inst);
		else
			inst.m_eState = oEAudioPlayState::Stopping;
	}

	bool UnderBus(oSAudioBusData const* bus, oSAudioBusData const* top)
	{
		for (; bus != nullptr; bus = bus->m_pParent)
			if (bus == top) return true;
		return false;
	}

	void DropBusRef(oSAudioEventsData& sys, oSAudioBusData* bus)
	{
		while (bus != nullptr && --bus->m_iRefs == 0)
		{
			oSAudioBusData* parent = bus->m_pParent;
			bus->m_pGroup->Release();
			sys.m_oBuses.erase(bus->m_sPath);
			bus = parent;
		}
	}

	void UnloadBank(oSAudioEventsData& sys, oSAudioBankData* bank)
	{
		for (std::unique_ptr<oSAudioInstanceData>& inst : sys.m_aInstances)
			if (inst->m_pEvent != nullptr)
				for (std::unique_ptr<oSAudioEventData> const& ev : bank->m_aEvents)
					if (inst->m_pEvent == ev.get())
					{
						EndNow(*inst);
						inst->m_pEvent = nullptr;
						break;
					}
		for (std::unique_ptr<oSAudioEventData> const& ev : bank->m_aEvents)
		{
			sys.m_oByPath.erase(ev->m_sPath);
			sys.m_oById.erase(ev->m_oId);
			for (oSAudioTrack& t : ev->m_aTracks)
				if (t.m_pSound != nullptr) t.m_pSound->Release();
		}
		for (std::unique_ptr<oSAudioVcaData> const& vca : bank->m_aVcas)
		{
			sys.m_oVcas.erase(vca->m_sPath);
			for (oSAudioBusData* bus : vca->m_aBuses)
			{
				bus->m_aVcas.erase(std::find(bus->m_aVcas.begin(), bus->m_aVcas.end(), vca.get()));
				ApplyBus(*bus);
			}
		}
		for (oSAudioBusData* bus : bank->m_aRefs) DropBusRef(sys, bus);
		for (size_t i = 0; i < sys.m_aBanks.size(); ++i)
			if (sys.m_aBanks[i].get() == bank)
			{
				sys.m_aBanks.erase(sys.m_aBanks.begin() + long(i));
				break;
			}
	}

	// Bounded little-endian reads over one section; any read past its end
	// sets the failure and answers zeros.
	struct oSReader
	{
		uint8_t const* m_p = nullptr;
		uint32_t m_uSize = 0, m_uPos = 0;
		bool m_bOk = true;
		uint32_t U32()
		{
			if (m_uSize - m_uPos < 4 || !m_bOk)
			{
				m_bOk = false;
				return 0;
			}
			uint32_t v = uint32_t(m_p[m_uPos]) | uint32_t(m_p[m_uPos + 1]) << 8 | uint32_t(m_p[m_uPos + 2]) << 16 | uint32_t(m_p[m_uPos + 3]) << 24;
			m_uPos += 4;
			return v;
		}
		float F32()
		{
			uint32_t u = U32();
			float f;
			std::memcpy(&f, &u, 4);
			return f;
		}
		// A count of records of at least minBytes each that the rest can hold.
		uint32_t Count(uint32_t minBytes)
		{
			uint32_t n = U32();
			if (m_bOk && uint64_t(n) * minBytes > uint64_t(m_uSize - m_uPos)) m_bOk = false;
			return m_bOk ? n : 0;
		}
	};

	struct oSLoad
	{
		oSAudioEventsData& m_oSys;
		uint8_t const* m_pStrings = nullptr;
		uint32_t m_uStrings = 0;
		std::string m_sError;

		bool Fail(std::string const& error)
		{
			if (m_sError.empty()) m_sError = error;
			return false;
		}
		bool Str(uint32_t offset, std::string& out)
		{
			if (offset >= m_uStrings) return Fail("a string offset lies past the string table");
			void const* end = std::memchr(m_pStrings + offset, 0, m_uStrings - offset);
			if (end == nullptr) return Fail("a string runs past the string table");
			out.assign(reinterpret_cast<char const*>(m_pStrings + offset), static_cast<uint8_t const*>(end) - (m_pStrings + offset));
			return true;
		}
	};

	bool RangeOk(float a, float b) { return std::isfinite(a) && std::isfinite(b) && a <= b; }

	struct oSBusDef
	{
		std::string m_sPath, m_sParent;
	};
	struct oSVcaDef
	{
		std::string m_sPath;
		std::vector<std::string> m_aBuses;
	};
}

// --- loading ------------------------------------------------------------------------

oEAudioResult oCAudioEventSystem::LoadBankMemory(void const* data, uint32_t bytes, char const* name, oCAudioBank*& out)
{
	out = nullptr;
	oSAudioEventsData& sys = *m_pData;
	if (!sys.m_bInit) return oEAudioResult::NotInitialized;
	if (data == nullptr && bytes != 0) return oEAudioResult::InvalidArgument;
	std::string bankName = name != nullptr ? name : "";
	oSLoad ld{sys};
	auto refuse = [&](std::string const& why) {
		sys.m_sError = "bank " + bankName + ": " + why;
		return oEAudioResult::BadData;
	};
	uint8_t const* p = static_cast<uint8_t const*>(data);
	oSReader head{p, bytes < c_uHeaderBytes ? bytes : c_uHeaderBytes};
	uint32_t magic = head.U32();
	if (!head.m_bOk || magic != c_uMagic) return refuse("not a bank (wrong magic)");
	uint32_t version = head.U32();
	if (!head.m_bOk) return refuse("truncated header");
	if (version != c_uBankVersion) return refuse("unsupported bank version " + std::to_string(version));
	uint32_t sizes[5];
	for (uint32_t& s : sizes) s = head.U32();
	if (!head.m_bOk) return refuse("truncated header");
	uint64_t total = c_uHeaderBytes;
	for (uint32_t s : sizes) total += s;
	if (total != bytes) return refuse(total > bytes ? "truncated: the sections run past the file's end" : "bytes after the last section");
	uint32_t at[5];
	at[0] = c_uHeaderBytes;
	for (int i = 1; i < 5; ++i) at[i] = at[i - 1] + sizes[i - 1];
	ld.m_pStrings = p + at[0];
	ld.m_uStrings = sizes[0];
	uint8_t const* blob = p + at[4];
	uint32_t blobSize = sizes[4];

	// Buses.
	std::vector<oSBusDef> buses;
	oSReader r{p + at[1], sizes[1]};
	uint32_t n = r.Count(8);
	for (uint32_t i = 0; i < n && r.m_bOk; ++i)
	{
		oSBusDef b;
		uint32_t path = r.U32(), parent = r.U32();
		if (!ld.Str(path, b.m_sPath) || (parent != c_uNone && !ld.Str(parent, b.m_sParent))) break;
		if ((parent == c_uNone) != (b.m_sPath == "bus:/")) return refuse("only the master bus \"bus:/\" has no parent: " + b.m_sPath);
		buses.push_back(b);
	}
	if (!r.m_bOk || r.m_uPos != r.m_uSize) ld.Fail("bus section damaged");
	if (!ld.m_sError.empty()) return refuse(ld.m_sError);

	// VCAs.
	std::vector<oSVcaDef> vcas;
	r = oSReader{p + at[2], sizes[2]};
	n = r.Count(8);
	for (uint32_t i = 0; i < n && r.m_bOk && ld.m_sError.empty(); ++i)
	{
		oSVcaDef v;
		if (!ld.Str(r.U32(), v.m_sPath)) break;
		uint32_t k = r.Count(4);
		for (uint32_t j = 0; j < k && r.m_bOk; ++j)
		{
			std::string s;
			if (!ld.Str(r.U32(), s)) break;
			v.m_aBuses.push_back(s);
		}
		vcas.push_back(v);
	}
	if (!r.m_bOk || r.m_uPos != r.m_uSize) ld.Fail("VCA section damaged");
	if (!ld.m_sError.empty()) return refuse(ld.m_sError);

	// Events.
	std::unique_ptr<oSAudioBankData> bank(new oSAudioBankData());
	bank->m_pSys = &sys;
	bank->m_sPath = bankName;
	bank->m_oPublic.m_pData = bank.get();
	r = oSReader{p + at[3], sizes[3]};
	// An event without parameters or tracks is 56 bytes: id, eight words, two counts.
	n = r.Count(56);
	for (uint32_t i = 0; i < n && r.m_bOk && ld.m_sError.empty(); ++i)
	{
		std::unique_ptr<oSAudioEventData> ev(new oSAudioEventData());
		ev->m_pSys = &sys;
		ev->m_oPublic.m_pData = ev.get();
		for (uint8_t& b : ev->m_oId.m_au)
		{
			if (r.m_uPos >= r.m_uSize)
			{
				r.m_bOk = false;
				break;
			}
			b = r.m_p[r.m_uPos++];
		}
		ld.Str(r.U32(), ev->m_sPath);
		ev->m_uFlags = r.U32();
		ev->m_fMin = r.F32();
		ev->m_fMax = r.F32();
		ev->m_uLengthMs = r.U32();
		ld.Str(r.U32(), ev->m_sBus);
		ev->m_fVolume = r.F32();
		ev->m_fFadeMs = r.F32();
		if (!r.m_bOk) break;
		if (!RangeOk(ev->m_fMin, ev->m_fMax) || ev->m_fMin < 0.0f || !std::isfinite(ev->m_fVolume) || !std::isfinite(ev->m_fFadeMs) || ev->m_fFadeMs < 0.0f)
			ld.Fail("event " + ev->m_sPath + " has a bad distance, volume or fade");
		uint32_t k = r.Count(16);
		for (uint32_t j = 0; j < k && r.m_bOk; ++j)
		{
			oSAudioParam pa;
			ld.Str(r.U32(), pa.m_sName);
			pa.m_fMin = r.F32();
			pa.m_fMax = r.F32();
			pa.m_fDefault = r.F32();
			if (r.m_bOk && (!RangeOk(pa.m_fMin, pa.m_fMax) || !(pa.m_fDefault >= pa.m_fMin && pa.m_fDefault <= pa.m_fMax))) ld.Fail("event " + ev->m_sPath + ": parameter " + pa.m_sName + " has a bad range");
			ev->m_aParams.push_back(pa);
		}
		k = r.Count(32);
		for (uint32_t j = 0; j < k && r.m_bOk; ++j)
		{
			oSAudioTrack t;
			t.m_uFlags = r.U32();
			t.m_fVolume = r.F32();
			t.m_uGate = r.U32();
			t.m_fGateMin = r.F32();
			t.m_fGateMax = r.F32();
			t.m_fFadeMs = r.F32();
			t.m_uOffset = r.U32();
			t.m_uSize = r.U32();
			if (!r.m_bOk) break;
			if (t.m_uSize == 0 || t.m_uOffset > blobSize || t.m_uSize > blobSize - t.m_uOffset) ld.Fail("event " + ev->m_sPath + ": track data past the data section");
			if ((t.m_uFlags & c_uTrackGated) != 0 && (t.m_uGate >= ev->m_aParams.size() || !RangeOk(t.m_fGateMin, t.m_fGateMax)))
				ld.Fail("event " + ev->m_sPath + ": a track's gate is bad");
			if (!std::isfinite(t.m_fVolume) || !std::isfinite(t.m_fFadeMs) || t.m_fFadeMs < 0.0f) ld.Fail("event " + ev->m_sPath + ": a track's volume or fade is bad");
			ev->m_aTracks.push_back(t);
		}
		bank->m_aEvents.push_back(std::move(ev));
	}
	if (!r.m_bOk || r.m_uPos != r.m_uSize) ld.Fail("event section damaged");
	if (!ld.m_sError.empty()) return refuse(ld.m_sError);

	// Against itself and what is loaded.
	auto busKnown = [&](std::string const& path) {
		if (sys.m_oBuses.count(path) != 0) return true;
		for (oSBusDef const& b : buses)
			if (b.m_sPath == path) return true;
		return false;
	};
	std::unordered_map<std::string, int> seen;
	for (oSBusDef const& b : buses)
	{
		if (sys.m_oBuses.count(b.m_sPath) != 0 || seen[b.m_sPath]++ != 0) return refuse("duplicate bus " + b.m_sPath);
		if (b.m_sParent == b.m_sPath) return refuse("bus " + b.m_sPath + " is its own parent");
		if (!b.m_sParent.empty() && !busKnown(b.m_sParent)) return refuse("bus " + b.m_sPath + " names a missing parent " + b.m_sParent);
	}
	// Parents before children, so a bus can be made once its parent is.
	for (size_t i = 0; i < buses.size(); ++i)
		for (size_t j = i + 1; j < buses.size(); ++j)
			if (buses[i].m_sParent == buses[j].m_sPath) return refuse("bus " + buses[i].m_sPath + " comes before its parent");
	for (oSVcaDef const& v : vcas)
	{
		if (sys.m_oVcas.count(v.m_sPath) != 0 || seen[v.m_sPath]++ != 0) return refuse("duplicate VCA " + v.m_sPath);
		for (std::string const& b : v.m_aBuses)
			if (!busKnown(b)) return refuse("VCA " + v.m_sPath + " names a missing bus " + b);
	}
	std::unordered_map<oSAudioId, int, oSAudioIdHash> ids;
	for (std::unique_ptr<oSAudioEventData> const& ev : bank->m_aEvents)
	{
		if (ev->m_sPath.compare(0, 6, "event:") != 0) return refuse("event path " + ev->m_sPath + " does not start with event:");
		if (sys.m_oByPath.count(ev->m_sPath) != 0 || seen[ev->m_sPath]++ != 0) return refuse("duplicate event path " + ev->m_sPath);
		if (sys.m_oById.count(ev->m_oId) != 0 || ids[ev->m_oId]++ != 0) return refuse("duplicate event id of " + ev->m_sPath);
		if (!busKnown(ev->m_sBus)) return refuse("event " + ev->m_sPath + " names a missing bus " + ev->m_sBus);
	}

	// Sounds: a track that is no audio refuses the bank.
	for (std::unique_ptr<oSAudioEventData> const& ev : bank->m_aEvents)
		for (oSAudioTrack& t : ev->m_aTracks)
		{
			uint32_t mode = ((t.m_uFlags & c_uTrackLoop) != 0 ? oAudioMode::c_uLoop : 0u) | ((ev->m_uFlags & 1u) != 0 ? oAudioMode::c_u3d : 0u);
			oEAudioResult res = sys.m_pLow->CreateSoundFromMemory(blob + t.m_uOffset, t.m_uSize, mode, t.m_pSound);
			if (res != oEAudioResult::Ok)
			{
				for (std::unique_ptr<oSAudioEventData> const& e : bank->m_aEvents)
					for (oSAudioTrack& u : e->m_aTracks)
						if (u.m_pSound != nullptr) u.m_pSound->Release();
				return refuse("event " + ev->m_sPath + ": track data is no usable audio (" + oAudioResultText(res) + ")");
			}
		}

	// Nothing can fail from here on.
	auto ref = [&](oSAudioBusData* bus) {
		if (std::find(bank->m_aRefs.begin(), bank->m_aRefs.end(), bus) != bank->m_aRefs.end()) return;
		++bus->m_iRefs;
		bank->m_aRefs.push_back(bus);
	};
	for (oSBusDef const& b : buses)
	{
		std::unique_ptr<oSAudioBusData> bus(new oSAudioBusData());
		bus->m_pSys = &sys;
		bus->m_oPublic.m_pData = bus.get();
		bus->m_sPath = b.m_sPath;
		sys.m_pLow->CreateChannelGroup(b.m_sPath.c_str(), bus->m_pGroup);
		if (!b.m_sParent.empty())
		{
			bus->m_pParent = sys.m_oBuses[b.m_sParent].get();
			++bus->m_pParent->m_iRefs; // a child holds its parent
			bus->m_pParent->m_pGroup->AddGroup(bus->m_pGroup);
		}
		oSAudioBusData* raw = bus.get();
		sys.m_oBuses[b.m_sPath] = std::move(bus);
		bank->m_aOwnBuses.push_back(raw);
		ref(raw);
	}
	for (oSVcaDef const& v : vcas)
	{
		std::unique_ptr<oSAudioVcaData> vca(new oSAudioVcaData());
		vca->m_oPublic.m_pData = vca.get();
		vca->m_sPath = v.m_sPath;
		for (std::string const& b : v.m_aBuses)
		{
			oSAudioBusData* bus = sys.m_oBuses[b].get();
			ref(bus);
			vca->m_aBuses.push_back(bus);
			bus->m_aVcas.push_back(vca.get());
		}
		sys.m_oVcas[v.m_sPath] = vca.get();
		bank->m_aVcas.push_back(std::move(vca));
	}
	for (std::unique_ptr<oSAudioEventData> const& ev : bank->m_aEvents)
	{
		ev->m_pBus = sys.m_oBuses[ev->m_sBus].get();
		ref(ev->m_pBus);
		sys.m_oByPath[ev->m_sPath] = ev.get();
		sys.m_oById[ev->m_oId] = ev.get();
	}
	out = &bank->m_oPublic;
	sys.m_aBanks.push_back(std::move(bank));
	sys.m_sError.clear();
	return oEAudioResult::Ok;
}

oEAudioResult oCAudioEventSystem::LoadBankFile(char const* path, oCAudioBank*& out)
{
	out = nullptr;
	if (path == nullptr) return oEAudioResult::InvalidArgument;
	if (!m_pData->m_bInit) return oEAudioResult::NotInitialized;
	oCTVector<uint8_t> bytes;
	if (!oGetBinaryFileContent(oCTStr<char>(path), bytes))
	{
		m_pData->m_sError = std::string("cannot read bank ") + path;
		return oEAudioResult::FileNotFound;
	}
	return LoadBankMemory(bytes.GetData(), uint32_t(bytes.GetLength()), path, out);
}

// --- system -------------------------------------------------------------------------

oCAudioEventSystem* oCAudioEventSystem::Create()
{
	oCAudioEventSystem* es = new oCAudioEventSystem();
	es->m_pData = new oSAudioEventsData();
	es->m_pData->m_pSelf = es;
	es->m_pData->m_pLow = oCAudioSystem::Create();
	return es;
}

void oCAudioEventSystem::Release()
{
	oSAudioEventsData* sys = m_pData;
	for (std::unique_ptr<oSAudioInstanceData>& inst : sys->m_aInstances) StopChannels(*inst);
	while (!sys->m_aBanks.empty()) UnloadBank(*sys, sys->m_aBanks.back().get());
	sys->m_aInstances.clear();
	sys->m_pLow->Release();
	delete sys;
	delete this;
}

oCAudioSystem* oCAudioEventSystem::GetLowLevel() const { return m_pData->m_pLow; }

oEAudioResult oCAudioEventSystem::Initialize(int channels, uint32_t lowLevelFlags)
{
	if (m_pData->m_bInit) return oEAudioResult::AlreadyInitialized;
	oEAudioResult res = m_pData->m_pLow->Init(channels, lowLevelFlags);
	if (res != oEAudioResult::Ok) return res;
	m_pData->m_bInit = true;
	m_pData->m_uLastFrames = m_pData->m_pLow->GetMixedFrames();
	m_pData->m_aDue.reserve(256);
	return oEAudioResult::Ok;
}

oEAudioResult oCAudioEventSystem::SetListener(oSAudioVec const& position, oSAudioVec const& velocity, oSAudioVec const& forward, oSAudioVec const& up)
{
	return m_pData->m_pLow->SetListener(position, velocity, forward, up);
}

oEAudioResult oCAudioEventSystem::Update()
{
	oSAudioEventsData& sys = *m_pData;
	if (!sys.m_bInit) return oEAudioResult::NotInitialized;
	uint64_t now = sys.m_pLow->GetMixedFrames();
	float dtMs = float(double(now - sys.m_uLastFrames) * 1000.0 / double(sys.m_pLow->GetMixRate()));
	sys.m_uLastFrames = now;
	for (std::unique_ptr<oSAudioInstanceData>& p : sys.m_aInstances)
	{
		oSAudioInstanceData& inst = *p;
		if (inst.m_eState == oEAudioPlayState::Stopped || inst.m_pEvent == nullptr) continue;
		oSAudioEventData const& ev = *inst.m_pEvent;
		bool paused = inst.m_bPaused;
		for (oSAudioBusData const* b = ev.m_pBus; b != nullptr && !paused; b = b->m_pParent) paused = b->m_bPaused;
		float dt = paused ? 0.0f : dtMs;
		if (inst.m_eState == oEAudioPlayState::Stopping)
		{
			inst.m_fFade -= dt / ev.m_fFadeMs;
			if (inst.m_fFade <= 0.0f)
			{
				EndNow(inst);
				continue;
			}
		}
		bool alive = false;
		for (size_t i = 0; i < inst.m_aChannels.size(); ++i)
		{
			if (inst.m_aChannels[i] != 0 && !sys.m_pLow->IsPlaying(inst.m_aChannels[i])) inst.m_aChannels[i] = 0;
			alive = alive || inst.m_aChannels[i] != 0;
			oSAudioTrack const& t = ev.m_aTracks[i];
			float target = GateOpen(t, inst.m_aValues) ? 1.0f : 0.0f;
			float step = t.m_fFadeMs > 0.0f ? dt / t.m_fFadeMs : 1.0f;
			float& g = inst.m_aGains[i];
			g = g < target ? std::min(target, g + step) : std::max(target, g - step);
		}
		if (!alive)
			EndNow(inst);
		else
			Apply(inst);
	}
	oEAudioResult res = sys.m_pLow->Update();
	// Callbacks: who is due is taken first, each kind re-read at delivery so
	// that a callback cleared or an instance released by an earlier callback
	// is honoured.
	sys.m_aDue.clear();
	for (std::unique_ptr<oSAudioInstanceData>& p : sys.m_aInstances)
		if (p->m_uDue != 0) sys.m_aDue.push_back(p.get());
	for (oSAudioInstanceData* inst : sys.m_aDue)
		for (uint32_t kind : {oAudioEventKind::c_uStartFailed, oAudioEventKind::c_uStopped})
		{
			if ((inst->m_uDue & kind) == 0) continue;
			inst->m_uDue &= ~kind;
			if (inst->m_pCallback != nullptr && (inst->m_uKinds & kind) != 0) inst->m_pCallback(kind, &inst->m_oPublic, inst->m_pUser);
		}
	for (size_t i = 0; i < sys.m_aInstances.size();)
	{
		oSAudioInstanceData& inst = *sys.m_aInstances[i];
		if (inst.m_bReleased && inst.m_eState == oEAudioPlayState::Stopped)
			sys.m_aInstances.erase(sys.m_aInstances.begin() + long(i));
		else
			++i;
	}
	return res;
}

int oCAudioEventSystem::GetBankCount() const { return int(m_pData->m_aBanks.size()); }

int oCAudioEventSystem::GetBankList(oCAudioBank** out, int capacity) const
{
	int n = int(m_pData->m_aBanks.size());
	for (int i = 0; i < n && i < capacity && out != nullptr; ++i) out[i] = &m_pData->m_aBanks[size_t(i)]->m_oPublic;
	return n;
}

oEAudioResult oCAudioEventSystem::UnloadAll()
{
	while (!m_pData->m_aBanks.empty()) UnloadBank(*m_pData, m_pData->m_aBanks.back().get());
	return oEAudioResult::Ok;
}

oEAudioResult oCAudioEventSystem::GetEvent(char const* path, oCAudioEventDesc*& out) const
{
	out = nullptr;
	if (path == nullptr) return oEAudioResult::InvalidArgument;
	auto it = m_pData->m_oByPath.find(std::string_view(path));
	if (it == m_pData->m_oByPath.end()) return oEAudioResult::NotFound;
	out = &it->second->m_oPublic;
	return oEAudioResult::Ok;
}

oEAudioResult oCAudioEventSystem::GetEventById(oSAudioId const& id, oCAudioEventDesc*& out) const
{
	out = nullptr;
	auto it = m_pData->m_oById.find(id);
	if (it == m_pData->m_oById.end()) return oEAudioResult::NotFound;
	out = &it->second->m_oPublic;
	return oEAudioResult::Ok;
}

oEAudioResult oCAudioEventSystem::GetBus(char const* path, oCAudioBus*& out) const
{
	out = nullptr;
	if (path == nullptr) return oEAudioResult::InvalidArgument;
	auto it = m_pData->m_oBuses.find(path);
	if (it == m_pData->m_oBuses.end()) return oEAudioResult::NotFound;
	out = &it->second->m_oPublic;
	return oEAudioResult::Ok;
}

oEAudioResult oCAudioEventSystem::GetVca(char const* path, oCAudioVca*& out) const
{
	out = nullptr;
	if (path == nullptr) return oEAudioResult::InvalidArgument;
	auto it = m_pData->m_oVcas.find(path);
	if (it == m_pData->m_oVcas.end()) return oEAudioResult::NotFound;
	out = &it->second->m_oPublic;
	return oEAudioResult::Ok;
}

std::string const& oCAudioEventSystem::GetLastError() const { return m_pData->m_sError; }
int oCAudioEventSystem::_GetInstanceCount() const { return int(m_pData->m_aInstances.size()); }

// --- bank, bus, VCA -----------------------------------------------------------------

int oCAudioBank::GetBusCount() const { return int(m_pData->m_aOwnBuses.size()); }

int oCAudioBank::GetBusList(oCAudioBus** out, int capacity) const
{
	int n = int(m_pData->m_aOwnBuses.size());
	for (int i = 0; i < n && i < capacity && out != nullptr; ++i) out[i] = &m_pData->m_aOwnBuses[size_t(i)]->m_oPublic;
	return n;
}

int oCAudioBank::GetEventCount() const { return int(m_pData->m_aEvents.size()); }

int oCAudioBank::GetEventList(oCAudioEventDesc** out, int capacity) const
{
	int n = int(m_pData->m_aEvents.size());
	for (int i = 0; i < n && i < capacity && out != nullptr; ++i) out[i] = &m_pData->m_aEvents[size_t(i)]->m_oPublic;
	return n;
}

char const* oCAudioBank::GetPath() const { return m_pData->m_sPath.c_str(); }
void oCAudioBank::Unload() { UnloadBank(*m_pData->m_pSys, m_pData); }

char const* oCAudioBus::GetPath() const { return m_pData->m_sPath.c_str(); }

oEAudioResult oCAudioBus::SetVolume(float volume)
{
	if (!std::isfinite(volume) || volume < 0.0f) return oEAudioResult::InvalidArgument;
	m_pData->m_fVolume = volume;
	ApplyBus(*m_pData);
	return oEAudioResult::Ok;
}

float oCAudioBus::GetVolume() const { return m_pData->m_fVolume; }

oEAudioResult oCAudioBus::SetPaused(bool paused)
{
	m_pData->m_bPaused = paused;
	return m_pData->m_pGroup->SetPaused(paused);
}

bool oCAudioBus::GetPaused() const { return m_pData->m_bPaused; }

oEAudioResult oCAudioBus::SetMute(bool mute)
{
	m_pData->m_bMute = mute;
	ApplyBus(*m_pData);
	return oEAudioResult::Ok;
}

bool oCAudioBus::GetMute() const { return m_pData->m_bMute; }

oEAudioResult oCAudioBus::StopAllEvents(oEAudioStopMode mode)
{
	for (std::unique_ptr<oSAudioInstanceData>& inst : m_pData->m_pSys->m_aInstances)
		if (inst->m_pEvent != nullptr && UnderBus(inst->m_pEvent->m_pBus, m_pData)) StopInstance(*inst, mode);
	return oEAudioResult::Ok;
}

char const* oCAudioVca::GetPath() const { return m_pData->m_sPath.c_str(); }

oEAudioResult oCAudioVca::SetVolume(float volume)
{
	if (!std::isfinite(volume) || volume < 0.0f) return oEAudioResult::InvalidArgument;
	m_pData->m_fVolume = volume;
	for (oSAudioBusData* bus : m_pData->m_aBuses) ApplyBus(*bus);
	return oEAudioResult::Ok;
}

float oCAudioVca::GetVolume() const { return m_pData->m_fVolume; }

// --- description --------------------------------------------------------------------

oSAudioId oCAudioEventDesc::GetId() const { return m_pData->m_oId; }
char const* oCAudioEventDesc::GetPath() const { return m_pData->m_sPath.c_str(); }
bool oCAudioEventDesc::Is3d() const { return (m_pData->m_uFlags & 1u) != 0; }
float oCAudioEventDesc::GetMinDistance() const { return m_pData->m_fMin; }
float oCAudioEventDesc::GetMaxDistance() const { return m_pData->m_fMax; }
uint32_t oCAudioEventDesc::GetLengthMs() const { return m_pData->m_uLengthMs; }
int oCAudioEventDesc::GetParameterCount() const { return int(m_pData->m_aParams.size()); }

oEAudioResult oCAudioEventDesc::GetParameter(int index, oSAudioParameterInfo& info) const
{
	if (index < 0 || size_t(index) >= m_pData->m_aParams.size()) return oEAudioResult::InvalidArgument;
	oSAudioParam const& p = m_pData->m_aParams[size_t(index)];
	info.m_pName = p.m_sName.c_str();
	info.m_fMin = p.m_fMin;
	info.m_fMax = p.m_fMax;
	info.m_fDefault = p.m_fDefault;
	return oEAudioResult::Ok;
}

oEAudioResult oCAudioEventDesc::CreateInstance(oCAudioEventInstance*& out)
{
	oSAudioEventData& ev = *m_pData;
	std::unique_ptr<oSAudioInstanceData> inst(new oSAudioInstanceData());
	inst->m_oPublic.m_pData = inst.get();
	inst->m_pSys = ev.m_pSys;
	inst->m_pEvent = &ev;
	inst->m_fMin = ev.m_fMin;
	inst->m_fMax = ev.m_fMax;
	for (oSAudioParam const& p : ev.m_aParams) inst->m_aValues.push_back(p.m_fDefault);
	inst->m_aGains.assign(ev.m_aTracks.size(), 0.0f);
	inst->m_aChannels.assign(ev.m_aTracks.size(), 0);
	out = &inst->m_oPublic;
	ev.m_pSys->m_aInstances.push_back(std::move(inst));
	return oEAudioResult::Ok;
}

// --- instance -----------------------------------------------------------------------

oEAudioResult oCAudioEventInstance::Start()
{
	oSAudioInstanceData& inst = *m_pData;
	if (inst.m_bReleased) return oEAudioResult::InvalidHandle;
	StopChannels(inst);
	oSAudioEventData const* ev = inst.m_pEvent;
	if (ev == nullptr)
	{
		inst.m_eState = oEAudioPlayState::Stopped;
		inst.m_uDue |= oAudioEventKind::c_uStartFailed;
		return oEAudioResult::NotFound;
	}
	for (size_t i = 0; i < ev->m_aTracks.size(); ++i)
	{
		oSAudioTrack const& t = ev->m_aTracks[i];
		oEAudioResult res = inst.m_pSys->m_pLow->Play(t.m_pSound, ev->m_pBus->m_pGroup, true, inst.m_aChannels[i]);
		if (res != oEAudioResult::Ok)
		{
			StopChannels(inst);
			inst.m_eState = oEAudioPlayState::Stopped;
			inst.m_uDue |= oAudioEventKind::c_uStartFailed;
			return res;
		}
		inst.m_aGains[i] = GateOpen(t, inst.m_aValues) ? 1.0f : 0.0f;
	}
	inst.m_fFade = 1.0f;
	inst.m_eState = oEAudioPlayState::Playing;
	bool paused = inst.m_bPaused;
	inst.m_bPaused = false;
	Apply(inst);
	inst.m_bPaused = paused;
	if (paused) Apply(inst);
	return oEAudioResult::Ok;
}

oEAudioResult oCAudioEventInstance::Stop(oEAudioStopMode mode)
{
	StopInstance(*m_pData, mode);
	return oEAudioResult::Ok;
}

oEAudioPlayState oCAudioEventInstance::GetPlayState() const { return m_pData->m_eState; }

oEAudioResult oCAudioEventInstance::SetPaused(bool paused)
{
	m_pData->m_bPaused = paused;
	Apply(*m_pData);
	return oEAudioResult::Ok;
}

oEAudioResult oCAudioEventInstance::SetVolume(float volume)
{
	if (!std::isfinite(volume) || volume < 0.0f) return oEAudioResult::InvalidArgument;
	m_pData->m_fVolume = volume;
	Apply(*m_pData);
	return oEAudioResult::Ok;
}

oEAudioResult oCAudioEventInstance::SetPitch(float pitch)
{
	if (!std::isfinite(pitch) || pitch <= 0.0f) return oEAudioResult::InvalidArgument;
	m_pData->m_fPitch = pitch;
	Apply(*m_pData);
	return oEAudioResult::Ok;
}

float oCAudioEventInstance::GetPitch() const { return m_pData->m_fPitch; }
bool oCAudioEventInstance::GetPaused() const { return m_pData->m_bPaused; }
float oCAudioEventInstance::GetVolume() const { return m_pData->m_fVolume; }

oEAudioResult oCAudioEventInstance::SetProperty(oEAudioEventProperty property, float value)
{
	if (!std::isfinite(value) || value < 0.0f) return oEAudioResult::InvalidArgument;
	(property == oEAudioEventProperty::MinDistance ? m_pData->m_fMin : m_pData->m_fMax) = value;
	Apply(*m_pData);
	return oEAudioResult::Ok;
}

float oCAudioEventInstance::GetProperty(oEAudioEventProperty property) const
{
	return property == oEAudioEventProperty::MinDistance ? m_pData->m_fMin : m_pData->m_fMax;
}

oEAudioResult oCAudioEventInstance::SetParameter(char const* name, float value)
{
	oSAudioInstanceData& inst = *m_pData;
	if (name == nullptr || std::isnan(value)) return oEAudioResult::InvalidArgument;
	if (inst.m_pEvent == nullptr) return oEAudioResult::NotFound;
	for (size_t i = 0; i < inst.m_pEvent->m_aParams.size(); ++i)
	{
		oSAudioParam const& p = inst.m_pEvent->m_aParams[i];
		if (p.m_sName != name) continue;
		inst.m_aValues[i] = std::min(p.m_fMax, std::max(p.m_fMin, value));
		return oEAudioResult::Ok;
	}
	return oEAudioResult::NotFound;
}

oEAudioResult oCAudioEventInstance::GetParameter(char const* name, float& value) const
{
	oSAudioInstanceData const& inst = *m_pData;
	if (name == nullptr) return oEAudioResult::InvalidArgument;
	if (inst.m_pEvent == nullptr) return oEAudioResult::NotFound;
	for (size_t i = 0; i < inst.m_pEvent->m_aParams.size(); ++i)
		if (inst.m_pEvent->m_aParams[i].m_sName == name)
		{
			value = inst.m_aValues[i];
			return oEAudioResult::Ok;
		}
	return oEAudioResult::NotFound;
}

oEAudioResult oCAudioEventInstance::Set3dAttributes(oSAudioVec const& position, oSAudioVec const& velocity)
{
	m_pData->m_oPos = position;
	m_pData->m_oVel = velocity;
	Apply(*m_pData);
	return oEAudioResult::Ok;
}

oEAudioResult oCAudioEventInstance::Get3dAttributes(oSAudioVec& position, oSAudioVec& velocity) const
{
	position = m_pData->m_oPos;
	velocity = m_pData->m_oVel;
	return oEAudioResult::Ok;
}

void oCAudioEventInstance::SetUserData(void* data) { m_pData->m_pUser = data; }
void* oCAudioEventInstance::GetUserData() const { return m_pData->m_pUser; }

void oCAudioEventInstance::SetCallback(oTAudioEventPf callback, uint32_t kinds)
{
	m_pData->m_pCallback = callback;
	m_pData->m_uKinds = callback != nullptr ? kinds : 0u;
}

void oCAudioEventInstance::Release()
{
	m_pData->m_bReleased = true;
	m_pData->m_pCallback = nullptr;
	m_pData->m_uKinds = 0;
}

oCAudioEventDesc* oCAudioEventInstance::GetDescription() const { return m_pData->m_pEvent != nullptr ? &m_pData->m_pEvent->m_oPublic : nullptr; }
