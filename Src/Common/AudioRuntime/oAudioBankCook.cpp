// The bank cooker: a bank source (oAudioEvents.h) into the cooked bytes.

#include "AudioRuntime/oAudioEvents.h"
#include "Files/oFile.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

namespace
{
	// 64-bit FNV-1a over the text's bytes. A non-zero extra is hashed as one more byte at the end,
	// so Fnv("ab", '#') equals the hash of "ab#"; 0 adds nothing.
	uint64_t Fnv(char const* text, char extra)
	{
		uint64_t h = 0xCBF29CE484222325ull;
		for (char const* c = text; *c != 0; ++c) h = (h ^ uint8_t(*c)) * 0x100000001B3ull;
		if (extra != 0) h = (h ^ uint8_t(extra)) * 0x100000001B3ull;
		return h;
	}

	// One track line. m_uFlags holds 1 for loop, 2 for stream and 4 for gated; m_uGate is an index
	// into the event's parameters, with 0xFFFFFFFF for no gate.
	struct oSCookTrack
	{
		std::string m_sData;
		uint32_t m_uFlags = 0;
		float m_fVolume = 1.0f;
		uint32_t m_uGate = 0xFFFFFFFFu;
		float m_fGateMin = 0.0f, m_fGateMax = 0.0f, m_fFade = 0.0f;
	};
	struct oSCookParam
	{
		std::string m_sName;
		float m_fMin, m_fMax, m_fDefault;
	};
	struct oSCookEvent
	{
		std::string m_sPath, m_sBus = "bus:/";
		oSAudioId m_oId;
		uint32_t m_uFlags = 0, m_uLength = 0;
		float m_fMin = 1.0f, m_fMax = 20.0f, m_fVolume = 1.0f, m_fFade = 0.0f;
		std::vector<oSCookParam> m_aParams;
		std::vector<oSCookTrack> m_aTracks;
	};

	// Appends values to whichever section it is given, while all text gathers in the one pool
	// m_sStrings.
	struct oSWriter
	{
		std::string m_sStrings;
		void U32(std::string& out, uint32_t v)
		{
			// Shifting puts the lowest byte first on any host: 0x01020304 becomes 04 03 02 01.
			for (int i = 0; i < 4; ++i) out.push_back(char(uint8_t(v >> (8 * i))));
		}
		void F32(std::string& out, float f)
		{
			uint32_t v;
			std::memcpy(&v, &f, 4);
			U32(out, v);
		}
		void Str(std::string& out, std::string const& s)
		{
			// The section gets only the text's offset in the pool, taken before the append. With
			// an empty pool "ab" is stored at 0 and the next text at 3, after the terminator.
			// Equal texts are stored again each time.
			U32(out, uint32_t(m_sStrings.size()));
			m_sStrings += s;
			m_sStrings.push_back('\0');
		}
	};

	// Accepts a word only if strtof consumes all of it and the value is finite, so "1.5x", "inf"
	// and "nan" are refused.
	bool Number(std::string const& word, float& out)
	{
		char* end = nullptr;
		out = std::strtof(word.c_str(), &end);
		return !word.empty() && end != nullptr && *end == 0 && std::isfinite(out);
	}
}

oSAudioId oAudioIdFromPath(char const* path)
{
	oSAudioId id;
	// Bytes 0 to 7 come from the plain hash and 8 to 15 from the one with '#', each lowest byte
	// first. Changing either would change the id of each event that has no id line.
	uint64_t h[2] = {Fnv(path, 0), Fnv(path, '#')};
	for (int i = 0; i < 16; ++i) id.m_au[i] = uint8_t(h[i / 8] >> (8 * (i % 8)));
	return id;
}

// Parses the source into buses, vcas and events, then writes the sections. The output is filled
// only after the last line has parsed, so it stays empty on failure, and error names the source
// and, for a bad line, its number.
bool oAudioCookBank(char const* sourcePath, std::string& bytes, std::string& error)
{
	bytes.clear();
	error.clear();
	oCTVector<uint8_t> source;
	if (!oGetBinaryFileContent(oCTStr<char>(sourcePath), source))
	{
		error = std::string(sourcePath) + ": cannot read the bank source";
		return false;
	}
	std::string folder(sourcePath);
	size_t slash = folder.find_last_of('/');
	// Keeps the trailing slash so a track's file name can simply be appended: "a/b/x" gives
	// "a/b/", and a path without a slash gives an empty folder.
	folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);

	std::vector<std::pair<std::string, std::string>> buses;
	std::vector<std::vector<std::string>> vcas;
	std::vector<oSCookEvent> events;
	std::istringstream in(std::string(reinterpret_cast<char const*>(source.GetData()), source.GetLength()));
	std::string line;
	int lineNo = 0;
	auto fail = [&](std::string const& why) {
		error = std::string(sourcePath) + ":" + std::to_string(lineNo) + ": " + why;
		return false;
	};
	while (std::getline(in, line))
	{
		++lineNo;
		size_t hash = line.find('#');
		if (hash != std::string::npos) line.resize(hash);
		std::istringstream ws(line);
		std::vector<std::string> w;
		for (std::string word; ws >> word;) w.push_back(word);
		if (w.empty()) continue;
		// Runs parallel to w: f[i] is the value of word w[i], valid only once nums has accepted
		// that index.
		std::vector<float> f(w.size(), 0.0f);
		auto nums = [&](size_t from, size_t count) {
			if (w.size() < from + count) return false;
			for (size_t i = from; i < from + count; ++i)
				if (!Number(w[i], f[i])) return false;
			return true;
		};
		// Fetched anew for each line because adding an event can move the vector's storage. Null
		// means no event has begun, which is what separates the bank-wide lines from the event
		// lines.
		oSCookEvent* ev = events.empty() ? nullptr : &events.back();
		std::string const& k = w[0];
		if (k == "event")
		{
			if (w.size() != 2) return fail("event needs one path");
			events.emplace_back();
			events.back().m_sPath = w[1];
			events.back().m_oId = oAudioIdFromPath(w[1].c_str());
		}
		else if (k == "bus" && ev == nullptr)
		{
			// The word bus has two meanings: before the first event it declares a bus, and inside
			// an event it chooses the bus the event plays on.
			if (w.size() < 2 || w.size() > 3) return fail("bus needs a path and at most a parent");
			buses.push_back({w[1], w.size() == 3 ? w[2] : std::string()});
		}
		else if (k == "vca")
		{
			if (ev != nullptr) return fail("vca lines come before the events");
			if (w.size() < 3) return fail("vca needs a path and its buses");
			vcas.emplace_back(w.begin() + 1, w.end());
		}
		else if (ev == nullptr)
			return fail("'" + k + "' outside an event");
		else if (k == "bus" && w.size() == 2)
			ev->m_sBus = w[1];
		else if (k == "id")
		{
			if (w.size() != 2 || w[1].size() != 32 || w[1].find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return fail("id needs 32 hex digits");
			// Replaces the id derived from the path, two hex digits per byte in reading order:
			// "0aff..." gives 0x0A, then 0xFF.
			for (int i = 0; i < 16; ++i) ev->m_oId.m_au[i] = uint8_t(std::strtoul(w[1].substr(size_t(2 * i), 2).c_str(), nullptr, 16));
		}
		else if (k == "3d" && w.size() == 1)
			ev->m_uFlags |= 1u;
		else if (k == "distance")
		{
			// nums has to come first, since it fills f. The maximum needs no sign check of its own
			// because it may not be below the minimum.
			if (!nums(1, 2) || f[1] < 0.0f || f[1] > f[2]) return fail("distance needs 0 <= min <= max");
			ev->m_fMin = f[1];
			ev->m_fMax = f[2];
		}
		else if (k == "length" || k == "volume" || k == "fadeout")
		{
			if (!nums(1, 1) || f[1] < 0.0f) return fail(k + " needs a number of at least 0");
			(k == "length" ? void(ev->m_uLength = uint32_t(f[1])) : void((k == "volume" ? ev->m_fVolume : ev->m_fFade) = f[1]));
		}
		else if (k == "param")
		{
			if (w.size() != 5 || !nums(2, 3) || f[2] > f[3] || f[4] < f[2] || f[4] > f[3]) return fail("param needs a name and min <= default <= max");
			ev->m_aParams.push_back({w[1], f[2], f[3], f[4]});
		}
		else if (k == "track")
		{
			if (w.size() < 2) return fail("track needs a sound file");
			oSCookTrack t;
			oCTVector<uint8_t> data;
			std::string file = folder + w[1];
			if (!oGetBinaryFileContent(oCTStr<char>(file.c_str()), data) || data.GetLength() == 0) return fail("missing sound file " + w[1]);
			t.m_sData.assign(reinterpret_cast<char const*>(data.GetData()), data.GetLength());
			// Options come in any order. Each one steps i over the values it used; a missing or
			// bad value fails the condition and ends in the error branch.
			for (size_t i = 2; i < w.size(); ++i)
			{
				if (w[i] == "loop")
					t.m_uFlags |= 1u;
				else if (w[i] == "stream")
					t.m_uFlags |= 2u;
				else if (w[i] == "volume" && nums(i + 1, 1) && f[i + 1] >= 0.0f)
					t.m_fVolume = f[++i];
				else if (w[i] == "fade" && nums(i + 1, 1) && f[i + 1] >= 0.0f)
					t.m_fFade = f[++i];
				else if (w[i] == "gate" && i + 3 < w.size() && nums(i + 2, 2) && f[i + 2] <= f[i + 3])
				{
					// Only parameters declared above this track are found. The reset keeps an
					// earlier gate option on the same line from hiding an unknown name.
					t.m_uGate = 0xFFFFFFFFu;
					for (size_t p = 0; p < ev->m_aParams.size(); ++p)
						if (ev->m_aParams[p].m_sName == w[i + 1]) t.m_uGate = uint32_t(p);
					if (t.m_uGate == 0xFFFFFFFFu) return fail("gate names an unknown parameter " + w[i + 1]);
					t.m_uFlags |= 4u;
					t.m_fGateMin = f[i + 2];
					t.m_fGateMax = f[i + 3];
					i += 3;
				}
				else
					return fail("bad track option '" + w[i] + "'");
			}
			ev->m_aTracks.push_back(std::move(t));
		}
		else
			return fail("unknown statement '" + k + "'");
	}

	// Each section is built in its own string, because the text pool grows while the others are
	// written and the header needs all the sizes first.
	oSWriter wr;
	std::string bus, vca, evs, data;
	wr.U32(bus, uint32_t(buses.size()));
	for (auto const& b : buses)
	{
		wr.Str(bus, b.first);
		if (b.second.empty())
			wr.U32(bus, 0xFFFFFFFFu);
		else
			wr.Str(bus, b.second);
	}
	wr.U32(vca, uint32_t(vcas.size()));
	for (std::vector<std::string> const& v : vcas)
	{
		wr.Str(vca, v[0]);
		wr.U32(vca, uint32_t(v.size() - 1));
		for (size_t i = 1; i < v.size(); ++i) wr.Str(vca, v[i]);
	}
	wr.U32(evs, uint32_t(events.size()));
	for (oSCookEvent const& e : events)
	{
		evs.append(reinterpret_cast<char const*>(e.m_oId.m_au), 16);
		wr.Str(evs, e.m_sPath);
		wr.U32(evs, e.m_uFlags);
		wr.F32(evs, e.m_fMin);
		wr.F32(evs, e.m_fMax);
		wr.U32(evs, e.m_uLength);
		wr.Str(evs, e.m_sBus);
		wr.F32(evs, e.m_fVolume);
		wr.F32(evs, e.m_fFade);
		wr.U32(evs, uint32_t(e.m_aParams.size()));
		for (oSCookParam const& p : e.m_aParams)
		{
			wr.Str(evs, p.m_sName);
			wr.F32(evs, p.m_fMin);
			wr.F32(evs, p.m_fMax);
			wr.F32(evs, p.m_fDefault);
		}
		wr.U32(evs, uint32_t(e.m_aTracks.size()));
		for (oSCookTrack const& t : e.m_aTracks)
		{
			wr.U32(evs, t.m_uFlags);
			wr.F32(evs, t.m_fVolume);
			wr.U32(evs, t.m_uGate);
			wr.F32(evs, t.m_fGateMin);
			wr.F32(evs, t.m_fGateMax);
			wr.F32(evs, t.m_fFade);
			// Offset in the data section, taken before the append, then the size: sounds of 100
			// and 50 bytes are recorded as (0, 100) and (100, 50).
			wr.U32(evs, uint32_t(data.size()));
			wr.U32(evs, uint32_t(t.m_sData.size()));
			data += t.m_sData;
		}
	}
	bytes = "TBNK";
	wr.U32(bytes, 1);
	// Five sizes bring the header to 28 bytes, where the text pool starts. Both loops must list
	// the sections in the same order, as a section's start follows from the sizes before it.
	for (std::string const* s : {&wr.m_sStrings, &bus, &vca, &evs, &data}) wr.U32(bytes, uint32_t(s->size()));
	for (std::string const* s : {&wr.m_sStrings, &bus, &vca, &evs, &data}) bytes += *s;
	return true;
}
