/*
 * Renders voices into stereo blocks, folds channel groups up to the master, and keeps stream rings
 * filled. Mix drives it: each block it refreshes the groups' pause flags, has RenderVoice resample
 * each audible voice into the scratch buffer, adds that to the voice's group, then folds groups
 * into their parents. RebuildGroupOrder supplies the parents-first order those passes rely on.
 * FillStream and RenderVoice meet only through a sound's atomic counters, one side publishing
 * frames written and the end, the other frames read.
 */
#include "AudioRuntime/oAudioInternal.h"

#include <cmath>
#include <cstring>

namespace
{
	float Dot(oSAudioVec const& a, oSAudioVec const& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
	oSAudioVec Cross(oSAudioVec const& a, oSAudioVec const& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
	oSAudioVec Sub(oSAudioVec const& a, oSAudioVec const& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

	// A sound without its own group takes the master sound group's volume, or 1 when that is
	// missing too.
	float SoundGroupVolume(oSAudioSystemData const& sys, oSAudioSoundData const& sound)
	{
		oCAudioSoundGroup const* g = sound.m_pGroup != nullptr ? sound.m_pGroup : sys.m_pMasterSounds;
		return g != nullptr ? g->GetVolume() : 1.0f;
	}

	// One source frame of a sample sound at index i (0 past the end unless it wraps).
	inline void SampleFrame(oSAudioSoundData const& s, uint64_t i, bool wrap, float& l, float& r)
	{
		if (i >= s.m_uFrames)
		{
			if (!wrap || s.m_uFrames == 0)
			{
				l = r = 0.0f;
				return;
			}
			// With 100 frames, index 100 wraps to frame 0, which lets the last frame blend into
			// the first at a loop seam.
			i %= s.m_uFrames;
		}
		float const* p = s.m_aPcm.data() + i * s.m_iChannels;
		l = p[0];
		r = s.m_iChannels > 1 ? p[1] : p[0];
	}

	// Stream indices keep growing and are folded onto the ring by modulo; an index not yet written
	// reads as silence.
	inline void StreamFrame(oSAudioSoundData const& s, uint64_t i, uint64_t written, float& l, float& r)
	{
		if (i >= written)
		{
			l = r = 0.0f;
			return;
		}
		float const* p = s.m_aRing.data() + (i % s.m_uRingFrames) * s.m_iChannels;
		l = p[0];
		r = s.m_iChannels > 1 ? p[1] : p[0];
	}

	// Renders up to frames of one voice into src (stereo, unscaled), advancing
	// it; returns the frames rendered and sets ended when it reached its end.
	uint32_t RenderVoice(oSAudioVoice& v, float step, float* src, uint32_t frames, bool& ended)
	{
		oSAudioSoundData& s = *v.m_pSound;
		ended = false;
		uint32_t n = 0;
		if (s.IsStream())
		{
			// These acquire loads pair with the release stores in FillStream, so samples below the
			// written count are visible here.
			uint64_t written = s.m_uWritten.load(std::memory_order_acquire);
			uint64_t end = s.m_uEnd.load(std::memory_order_acquire);
			for (; n < frames; ++n)
			{
				uint64_t i = uint64_t(v.m_dPos);
				if (i >= end)
				{
					ended = true;
					break;
				}
				// Starved: hold the position until the loader catches up.
				if (i + 1 >= written && i + 1 < end) break;
				float f = float(v.m_dPos - double(i));
				float l0, r0, l1, r1;
				StreamFrame(s, i, written, l0, r0);
				// The last frame before the end passes a written count of 0, which makes its
				// neighbour silence rather than stale ring content.
				StreamFrame(s, i + 1, i + 1 < end ? written : 0, l1, r1);
				src[2 * n] = l0 + (l1 - l0) * f;
				src[2 * n + 1] = r0 + (r1 - r0) * f;
				v.m_dPos += step;
			}
			// Hands the frames before the position back to FillStream for overwriting; the frame
			// at the position is still needed.
			s.m_uRead.store(uint64_t(v.m_dPos), std::memory_order_release);
			for (uint32_t k = n; k < frames; ++k) src[2 * k] = src[2 * k + 1] = 0.0f;
			// A stream reports the full block even when starved or ended, since the tail was
			// zeroed above.
			return frames;
		}
		bool looping = (s.m_uMode & oAudioMode::c_uLoop) != 0;
		while (n < frames)
		{
			if (v.m_dPos >= double(s.m_uFrames))
			{
				if (looping && v.m_iLoopsLeft != 0)
				{
					// Subtracting keeps the fraction: with 100 frames, 100.25 becomes 0.25, so the
					// loop doesn't drift. A negative loop count is never decremented and repeats
					// forever.
					v.m_dPos -= double(s.m_uFrames);
					if (v.m_iLoopsLeft > 0) --v.m_iLoopsLeft;
					continue;
				}
				ended = true;
				break;
			}
			bool wrap = looping && v.m_iLoopsLeft != 0;
			// Frames before the interpolation needs the frame past the end.
			double room = (double(s.m_uFrames) - 1.0 - v.m_dPos) / double(step);
			// Counts the steps whose right-hand neighbour surely exists, so the inner loop needs
			// no bounds check. With 100 frames, position 97.5 and step 0.5, room is 3: positions
			// 97.5, 98 and 98.5 read at most frame 99.
			uint32_t fast = room > 0.0 ? uint32_t(std::fmin(room, double(frames - n))) : 0;
			float const* pcm = s.m_aPcm.data();
			int ch = s.m_iChannels;
			double pos = v.m_dPos;
			for (uint32_t k = 0; k < fast; ++k, ++n)
			{
				uint32_t i = uint32_t(pos);
				float f = float(pos - double(i));
				float const* p = pcm + size_t(i) * ch;
				if (ch == 1)
				{
					float x = p[0] + (p[1] - p[0]) * f;
					src[2 * n] = x;
					src[2 * n + 1] = x;
				}
				else
				{
					src[2 * n] = p[0] + (p[2] - p[0]) * f;
					src[2 * n + 1] = p[1] + (p[3] - p[1]) * f;
				}
				pos += step;
			}
			v.m_dPos = pos;
			if (n >= frames) break;
			if (v.m_dPos >= double(s.m_uFrames)) continue;
			// The last frame interpolates towards the wrap or silence.
			uint64_t i = uint64_t(v.m_dPos);
			float f = float(v.m_dPos - double(i));
			float l0, r0, l1, r1;
			SampleFrame(s, i, wrap, l0, r0);
			SampleFrame(s, i + 1, wrap, l1, r1);
			src[2 * n] = l0 + (l1 - l0) * f;
			src[2 * n + 1] = r0 + (r1 - r0) * f;
			++n;
			v.m_dPos += step;
		}
		return n;
	}
}

void oSAudioMixer::Compute3d(oSAudioSystemData const& sys, oSAudioVoice const& v, float& left, float& right, float& doppler)
{
	oSAudioVec rel = Sub(v.m_oPos, sys.m_oListenerPos);
	float d = std::sqrt(Dot(rel, rel));
	float minD = v.m_fMinDistance, maxD = v.m_fMaxDistance;
	float gain = 1.0f;
	if (d > minD)
	{
		// Linear falloff: with minimum 10, maximum 110 and rolloff 1, distance 60 gives 0.5. An
		// empty range is silent beyond the minimum.
		gain = maxD > minD ? 1.0f - sys.m_fRolloff * (d - minD) / (maxD - minD) : 0.0f;
		if (gain < 0.0f) gain = 0.0f;
	}
	float pan = 0.0f;
	doppler = 1.0f;
	// A source at the listener has no direction, so it stays centred with no Doppler shift.
	if (d > 1e-6f)
	{
		oSAudioVec dir = {rel.x / d, rel.y / d, rel.z / d};
		// The operand order makes r point to the listener's right: up (0,1,0) and forward (0,0,1)
		// give (1,0,0) in the left-handed case.
		oSAudioVec r = sys.m_bRightHanded ? Cross(sys.m_oListenerForward, sys.m_oListenerUp) : Cross(sys.m_oListenerUp, sys.m_oListenerForward);
		float rl = std::sqrt(Dot(r, r));
		if (rl > 1e-6f) pan = Dot(dir, r) / rl;
		if (pan > 1.0f) pan = 1.0f;
		if (pan < -1.0f) pan = -1.0f;
		if (sys.m_fDoppler > 0.0f)
		{
			// Listener moving towards the source raises the pitch; a source
			// moving away lowers it.
			float c = 340.0f * sys.m_fDistanceFactor;
			float toward = Dot(sys.m_oListenerVel, dir) * sys.m_fDoppler;
			float away = Dot(v.m_oVel, dir) * sys.m_fDoppler;
			float den = c + away;
			float num = c + toward;
			// Keeps the divisor positive when a source approaches at or above the speed of sound.
			// A listener moving at c/10 towards a still source gives 1.1.
			if (den < 0.01f * c) den = 0.01f * c;
			if (num < 0.0f) num = 0.0f;
			doppler = num / den;
		}
	}
	// Maps pan -1..1 to 0..90 degrees, so the squared gains sum to a constant; the centre gives
	// about 0.707 per side.
	float angle = (pan + 1.0f) * 0.78539816f;
	left = gain * std::cos(angle);
	right = gain * std::sin(angle);
}

void oSAudioMixer::EndVoice(oSAudioSystemData& sys, oSAudioVoice& v, bool stolen)
{
	// Ending a voice twice queues one notice and lowers the active count once.
	if (!v.m_bActive) return;
	oSAudioNoticeData n;
	n.m_eKind = oEAudioNotice::ChannelEnd;
	// The handle holds the generation above 12 bits of slot index plus one: generation 3, index 2
	// gives 12291. The voice must be an element of m_aVoices for the subtraction to hold.
	n.m_uChannel = (v.m_uGeneration << 12) | uint32_t(&v - sys.m_aVoices.data() + 1);
	n.m_pUserData = v.m_pUserData;
	n.m_bStolen = stolen;
	// The play reserved room: this never allocates.
	if (sys.m_aNotices.size() < sys.m_aNotices.capacity()) sys.m_aNotices.push_back(n);
	if (v.m_pSound != nullptr && v.m_pSound->IsStream()) v.m_pSound->m_bStreamBusy = false;
	v.m_bActive = false;
	v.m_pSound = nullptr;
	v.m_pUserData = nullptr;
	--sys.m_iActive;
}

void oSAudioMixer::RebuildGroupOrder(oSAudioSystemData& sys)
{
	// Breadth-first from the master: parents always come before children.
	std::vector<oCAudioChannelGroup*> all;
	all.swap(sys.m_aGroupOrder);
	sys.m_aGroupOrder.clear();
	sys.m_aGroupOrder.push_back(sys.m_pMaster);
	// The list grows while it is walked, hence the index. A group whose parent chain doesn't reach
	// the master drops out of the order.
	for (size_t i = 0; i < sys.m_aGroupOrder.size(); ++i)
		for (oCAudioChannelGroup* g : all)
			if (g->m_pParent == sys.m_aGroupOrder[i]) sys.m_aGroupOrder.push_back(g);
}

void oSAudioMixer::Mix(oSAudioSystemData& sys, float* out, uint32_t frames)
{
	uint32_t const block = oCAudioSystem::c_uMixBlock;
	float* src = sys.m_aScratch.data();
	sys.m_uMixedFrames.fetch_add(frames, std::memory_order_relaxed);
	while (frames > 0)
	{
		uint32_t n = frames < block ? frames : block;
		for (oCAudioChannelGroup* g : sys.m_aGroupOrder)
		{
			// Parents come first, so the parent's flag is already current for this block.
			g->m_bEffPaused = g->m_bPaused || (g->m_pParent != nullptr && g->m_pParent->m_bEffPaused);
			std::memset(g->m_pBuffer, 0, sizeof(float) * 2 * n);
		}
		float inv = 1.0f / float(n);
		for (oSAudioVoice& v : sys.m_aVoices)
		{
			// A skipped voice keeps its position and gains, and resumes from there.
			if (!v.m_bActive || v.m_bPaused || v.m_pGroup->m_bEffPaused) continue;
			oSAudioSoundData& s = *v.m_pSound;
			float vol = v.m_fVolume * SoundGroupVolume(sys, s);
			float tl = vol, tr = vol, doppler = 1.0f;
			bool is3d = (s.m_uMode & oAudioMode::c_u3d) != 0;
			if (is3d)
			{
				float l, r;
				Compute3d(sys, v, l, r, doppler);
				tl *= l;
				tr *= r;
			}
			if (v.m_bFresh)
			{
				v.m_fGainL = tl;
				v.m_fGainR = tr;
				v.m_bFresh = false;
			}
			// Source frames per output frame: 44100 Hz into 48000 Hz gives 0.91875.
			float step = v.m_fFrequency * doppler / float(sys.m_iRate);
			bool ended = false;
			uint32_t got = RenderVoice(v, step, src, n, ended);
			float gl = v.m_fGainL, gr = v.m_fGainR;
			// Gains ramp across the block to avoid clicks. From 0 to 1 over 4 frames they run 0,
			// 0.25, 0.5, 0.75, and the next block starts at 1.
			float dl = (tl - gl) * inv, dr = (tr - gr) * inv;
			float* dst = v.m_pGroup->m_pBuffer;
			if (is3d)
				for (uint32_t k = 0; k < got; ++k)
				{
					// 3D sounds are folded to mono first, so that panning alone decides the sides.
					float m = 0.5f * (src[2 * k] + src[2 * k + 1]);
					dst[2 * k] += m * (gl + dl * float(k));
					dst[2 * k + 1] += m * (gr + dr * float(k));
				}
			else
				for (uint32_t k = 0; k < got; ++k)
				{
					dst[2 * k] += src[2 * k] * (gl + dl * float(k));
					dst[2 * k + 1] += src[2 * k + 1] * (gr + dr * float(k));
				}
			v.m_fGainL = tl;
			v.m_fGainR = tr;
			// Comes after the mixing, because the final block may still hold audible frames.
			if (ended) EndVoice(sys, v, false);
		}
		// Children into parents, last first; each group's DSPs (tail to head)
		// then its ramped volume.
		for (size_t i = sys.m_aGroupOrder.size(); i-- > 0;)
		{
			// Walking backwards means a group's children have already added their output before
			// its DSPs and volume apply.
			oCAudioChannelGroup* g = sys.m_aGroupOrder[i];
			if (g->m_bEffPaused) continue;
			for (size_t d = sizeof g->m_apDsps / sizeof g->m_apDsps[0]; d-- > 0;)
				if (g->m_apDsps[d] != nullptr) ProcessDsp(*g->m_apDsps[d], g->m_pBuffer, n, sys.m_iRate);
			float gain = g->m_fGain, dg = (g->m_fVolume - gain) * inv;
			float* to = g->m_pParent != nullptr ? g->m_pParent->m_pBuffer : nullptr;
			if (to != nullptr)
				for (uint32_t k = 0; k < n; ++k)
				{
					float x = gain + dg * float(k);
					to[2 * k] += g->m_pBuffer[2 * k] * x;
					to[2 * k + 1] += g->m_pBuffer[2 * k + 1] * x;
				}
			else
				for (uint32_t k = 0; k < 2 * n; ++k) g->m_pBuffer[k] *= gain + dg * float(k / 2);
			g->m_fGain = g->m_fVolume;
		}
		if (sys.m_pMaster->m_bEffPaused)
			std::memset(out, 0, sizeof(float) * 2 * n);
		else
			std::memcpy(out, sys.m_pMaster->m_pBuffer, sizeof(float) * 2 * n);
		out += 2 * n;
		frames -= n;
	}
}

void oSAudioMixer::FillStream(oSAudioSoundData& s)
{
	if (s.m_pDecoder == nullptr || s.m_bStreamFailed.load()) return;
	uint64_t written = s.m_uWritten.load(std::memory_order_relaxed);
	if (s.m_uEnd.load(std::memory_order_relaxed) != ~0ull) return;
	uint64_t read = s.m_uRead.load(std::memory_order_acquire);
	// Two frames stay free: the reader may still interpolate from them.
	uint64_t room = s.m_uRingFrames - 2 - (written - read);
	int ch = s.m_iChannels;
	while (room > 0)
	{
		uint64_t at = written % s.m_uRingFrames;
		// A read stops at the ring's physical end. With 1000 ring frames, 1900 written and 1300
		// read, room is 398 and the slot is 900, giving reads of 100 then 298.
		uint32_t chunk = uint32_t(std::fmin(double(room), double(s.m_uRingFrames - at)));
		uint32_t got = s.m_pDecoder->Read(s.m_aRing.data() + at * ch, chunk);
		if (s.m_pDecoder->Failed())
		{
			// The failed read is discarded and the end set at the frames already published, so the
			// voice plays those out and then ends.
			s.m_sMessage = s.m_pDecoder->Error();
			s.m_bStreamFailed.store(true);
			s.m_uWritten.store(written, std::memory_order_release);
			s.m_uEnd.store(written, std::memory_order_release);
			return;
		}
		written += got;
		room -= got;
		// Published after the samples are in the ring, so the reader can't see a count ahead of
		// its data.
		s.m_uWritten.store(written, std::memory_order_release);
		if (got < chunk)
		{
			int passes = s.m_iPassesLeft.load();
			// A short read marks the end of a pass. Looping appends the next pass at continuing
			// indices, so the reader sees one long stream; the written check stops an empty source
			// from rewinding forever.
			if (passes != 0 && written > 0 && s.m_pDecoder->Rewind())
			{
				if (passes > 0) s.m_iPassesLeft.store(passes - 1);
				continue;
			}
			s.m_uEnd.store(written, std::memory_order_release);
			return;
		}
	}
}
