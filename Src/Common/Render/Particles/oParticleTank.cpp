/*
 * Stores particle records, hands out and frees their slots, ages and moves them, and loads, saves
 * and installs the set as a resource. Births, kills, merges and the frame update all keep three
 * things in step: the record array, the living count and the bounding box. The compact flag
 * decides how living records are found, by a slot below the count or by a life above 0, so each
 * loop over the slots handles both layouts. Births and merges only grow the box, while the frame
 * update rebuilds it from the survivors. Growing the array can move the records, so pointers and
 * references into it should be fetched again after a birth or a merge.
 */
#include "Render/Particles/oParticleTank.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Kernel/Runtime/oConsole.h"
#include "Math/Vectors/oQuaternion.h"
#include "Reflection/oMetaClass.h"
#include "Render/Module/oRenderModule.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Threading/oScheduler.h"

oCTLibrary<oCParticleTank> g_oParticleTankLibrary(false);

void oCParticleTank::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Particle tank"));
	meta.SetVersion(oCVersion(1, 1));
	// Installed tanks go with a lost context and come back with it.
	g_oParticleTankLibrary.m_eHardwareContext = EHardwareRessourceContext::Graphics;
}
oREGISTER_CLASS(oCParticleTank)

namespace
{
	oCVec3 UnitOr(oCVec3 v, oCVec3 const& fallback)
	{
		// The negated test sends a NaN length to the fallback as well as a nearly zero one.
		float const sq = v.GetSquareNorm();
		if (!(sq > c_fVecNormalizeSqEpsilon))
			return fallback;
		return v * (1.f / std::sqrt(sq));
	}

	// A negative margin is "not set": it neither grows nor shrinks the box.
	float Margin(float size) { return size > 0.f ? size : 0.f; }

	void Widen(oCBox3& box, float by)
	{
		box.m_v3Min -= oCVec3(by);
		box.m_v3Max += oCVec3(by);
	}

	bool IsEmpty(oCBox3 const& box)
	{
		// A box of a single point is not empty, while one reversed or NaN on any axis is.
		return !(box.m_v3Min.m_fX <= box.m_v3Max.m_fX && box.m_v3Min.m_fY <= box.m_v3Max.m_fY && box.m_v3Min.m_fZ <= box.m_v3Max.m_fZ);
	}

	bool IsFiniteVec2(oCVec2 const& v) { return std::isfinite(v.m_fX) && std::isfinite(v.m_fY); }
} // namespace

// --- one particle --------------------------------------------------------------------------

bool oCParticleTankSprite::Serialize(oISerializer& s)
{
	// The order is the stored format, and the first failure stops the chain. In binary the four
	// 3-vectors take 48 bytes, the colour 16, the two 2-vectors 16, the five floats 20 and the
	// flag 1, which makes the 101 of c_uMinStoredParticleBytes.
	return oSTSerialize<oCVec3>::Serialize(s, m_v3Pos, nullptr) && oSTSerialize<oCVec3>::Serialize(s, m_v3Speed, nullptr) &&
		   oSTSerialize<oCVec3>::Serialize(s, m_v3Up, nullptr) && oSTSerialize<oCVec3>::Serialize(s, m_v3At, nullptr) &&
		   oSTSerialize<oCColor>::Serialize(s, m_oColor, nullptr) && oSTSerialize<oCVec2>::Serialize(s, m_v2HalfSize, nullptr) &&
		   oSTSerialize<oCVec2>::Serialize(s, m_v2Pivot, nullptr) && s.Serialize(m_fLife, nullptr) && s.Serialize(m_fTotalLife, nullptr) &&
		   s.Serialize(m_fRot, nullptr) && s.Serialize(m_fRotSpeed, nullptr) && s.Serialize(m_fSubImage, nullptr) &&
		   s.Serialize(m_bUserFlag, nullptr);
}

void oCParticleTankSprite::ComputeLocalMatrixWoSize(oCMatrix4& m) const
{
	oCVec3 const up = UnitOr(m_v3Up, oCVec3(0.f, 1.f, 0.f));
	oCVec3 const at = UnitOr(m_v3At, oCVec3(0.f, 0.f, 1.f));
	// With up and at both left at zero, the fallbacks give x = Y × Z = X and then Z × X = Y, so
	// the rotation part is the identity. x is not normalised again: its length is the sine of the
	// angle between up and at.
	oCVec3 const x = up.Cross(at);
	m.SetIdentity();
	m.SetRow(0, x);
	m.SetRow(1, at.Cross(x));
	m.SetRow(2, at);
	m.SetRow(3, m_v3Pos);
}

void oCParticleTankSprite::ComputeWorldMatrixWoSize(oCMatrix4& m, oCMatrix4 const& parent) const
{
	oCMatrix4 local;
	ComputeLocalMatrixWoSize(local);
	m.Mul(parent, local);
}

void oCParticleTankSprite::ComputeWorldMatrix(oCMatrix4& m, oCMatrix4 const& parent) const
{
	ComputeWorldMatrixWoSize(m, parent);
	// Half sizes become full ones: a half width of 0.5 with a factor of 2 draws 2 units wide.
	float const width = 2.f * m_v2HalfSize.m_fX * m_v2SizeFactor.m_fX, height = 2.f * m_v2HalfSize.m_fY * m_v2SizeFactor.m_fY;
	m.SetRow(0, m.GetRow(0) * width);
	m.SetRow(1, m.GetRow(1) * height);
	m.SetRow(2, m.GetRow(2) * width);
}

void oCParticleTankSprite::ComputeBasic3dNodeWorldTransform(oCBasic3dGraphNode& node, oCMatrix4 const& parent) const
{
	oCMatrix4 m;
	ComputeWorldMatrixWoSize(m, parent);
	float const width = 2.f * m_v2HalfSize.m_fX * m_v2SizeFactor.m_fX, height = 2.f * m_v2HalfSize.m_fY * m_v2SizeFactor.m_fY;
	// The row lengths are taken before the rows are normalised, so that a scale in the parent ends
	// up in the node's scale.
	oCVec3 const scale(m.GetRow(0).GetNorm() * width, m.GetRow(1).GetNorm() * height, m.GetRow(2).GetNorm() * width);
	// The quaternion needs a rotation without scale, hence unit rows. A collapsed row falls back
	// to its own axis instead of dividing by zero.
	oCMatrix4 rows = m;
	for (int i = 0; i < 3; ++i)
		rows.SetRow(i, UnitOr(m.GetRow(i), oCVec3(i == 0 ? 1.f : 0.f, i == 1 ? 1.f : 0.f, i == 2 ? 1.f : 0.f)));
	oCQuaternion rotation;
	rotation.SetFromMatrix(rows);
	if (!(node.GetTranslation() == m.GetRow(3)))
		node.SetTranslation(m.GetRow(3));
	// The components are compared exactly, so the smallest change is written and an unmoved
	// particle leaves the node untouched.
	oCQuaternion const& had = node.GetRotation();
	if (had.m_fX != rotation.m_fX || had.m_fY != rotation.m_fY || had.m_fZ != rotation.m_fZ || had.m_fW != rotation.m_fW)
		node.SetRotation(rotation);
	if (!(node.GetScale() == scale))
		node.SetScale(scale);
}

// --- the tank --------------------------------------------------------------------------------

oCTResourcePtr<oCParticleTank> oCParticleTank::Request(oCResourceRef const& ref, oCRscRequest const& request)
{
	return g_oParticleTankLibrary.Request(ref, request);
}

// Finds or adds a slot, then marks it alive. A compact tank takes the slot just past the living
// ones at once, while a sparse one searches from the start for a dead slot, which costs time
// proportional to the slots.
unsigned oCParticleTank::_RequestParticle()
{
	unsigned const length = m_aParticles.GetLength();
	unsigned index = length;
	if (m_uParticleCount < length)
	{
		if (m_bCompact)
			index = m_uParticleCount;
		else
			for (unsigned i = 0; i < length; ++i)
				if (!(m_aParticles[i].m_fLife > 0.f))
				{
					index = i;
					break;
				}
	}
	// A full tank, or a sparse one whose count undercounts its living slots, grows.
	if (index == length)
		m_aParticles.Add();
	++m_uParticleCount;
	// The wrap comes before the increment, so id 0 is not handed out: after c_uMaxParticleId the
	// next id is 1.
	if (m_uNextId >= c_uMaxParticleId)
		m_uNextId = 0;
	// Taken only after the possible Add, which may have moved the array.
	oCParticleTankSprite& p = m_aParticles[index];
	p.m_uId = ++m_uNextId;
	p.m_fLife = 1.f;
	return index;
}

unsigned oCParticleTank::RequestParticle(oCVec3 const& position, float halfSize)
{
	unsigned const index = _RequestParticle();
	oCParticleTankSprite& p = m_aParticles[index];
	p.m_v3Pos = position;
	p.m_v2HalfSize = oCVec2(halfSize, halfSize);
	// This box uses halfSize alone, not the tank's margin.
	m_oBounds.Extend(position - oCVec3(halfSize), position + oCVec3(halfSize));
	return index;
}

bool oCParticleTank::KillParticle(unsigned index)
{
	// Only a living particle: a compact slot past the count, or a dead
	// sparse one, would take the count below the living particles.
	if (m_uParticleCount == 0 || index >= m_aParticles.GetLength())
		return false;
	oCParticleTankSprite* const slots = m_aParticles.GetData();
	uint32_t const id = slots[index].m_uId;
	if (m_bCompact)
	{
		if (index >= m_uParticleCount)
			return false;
		unsigned const last = m_uParticleCount - 1;
		// With ids 1, 2, 3, killing slot 0 leaves 3, 2 living and 1 in the freed slot. The
		// particle that was last now has another index, so a loop that kills as it goes should run
		// from the end. Killing the last slot copies it onto itself.
		slots[index] = slots[last];
		slots[last].m_fLife = 0.f;
		slots[last].m_uId = id;
	}
	else
	{
		if (!(slots[index].m_fLife > 0.f))
			return false;
		slots[index].m_fLife = 0.f;
	}
	// False also covers a refused kill, so it does not tell whether a particle died. The box keeps
	// its size until the last particle is gone.
	if (--m_uParticleCount != 0)
		return false;
	m_oBounds = oCBox3::Empty;
	return true;
}

void oCParticleTank::ClearParticles()
{
	// The block stays: a merge group's tank refills every frame.
	m_aParticles.Truncate(0);
	// The id counter is left alone, so particles born after a clear continue the numbering.
	m_uParticleCount = 0;
	m_oBounds = oCBox3::Empty;
}

void oCParticleTank::SetMaxParticleSize(float size)
{
	// Must run before the new size is stored, since it needs both. Going from -1 to 2 widens by 2,
	// and from 2 to 3 by 1.
	if (m_uParticleCount != 0 && Margin(size) > Margin(m_fMaxParticleSize))
		Widen(m_oBounds, Margin(size) - Margin(m_fMaxParticleSize));
	m_fMaxParticleSize = size;
}

void oCParticleTank::AddParticles(oCParticleTank const& source) { AddParticles(source, oCMatrix4::Identity); }

// Copies the source's living records in one block or one by one, then places them. The copies keep
// their ids, so a merged tank can hold the same id twice, and this tank's own id counter does not
// move.
void oCParticleTank::AddParticles(oCParticleTank const& source, oCMatrix4 const& matrix)
{
	unsigned const n = source.m_uParticleCount;
	if (n == 0)
		return;
	// Appended after the living particles of a compact tank, after every slot of a sparse one.
	unsigned const at = m_bCompact ? m_uParticleCount : m_aParticles.GetLength();
	if (m_aParticles.GetLength() < at + n)
		m_aParticles.SetLength(at + n);
	oCParticleTankSprite* const to = m_aParticles.GetData() + at;
	if (source.m_bCompact)
		std::memcpy(static_cast<void*>(to), source.m_aParticles.GetData(), size_t(std::min(n, source.m_aParticles.GetLength())) * sizeof(oCParticleTankSprite));
	else
	{
		unsigned k = 0;
		// Living records of a sparse source are packed together, so they land in consecutive slots
		// whichever layout the source has.
		for (unsigned i = 0; i < source.m_aParticles.GetLength() && k < n; ++i)
			if (source.m_aParticles[i].m_fLife > 0.f)
				to[k++] = source.m_aParticles[i];
	}
	unsigned const copied = source.m_bCompact ? std::min(n, source.m_aParticles.GetLength()) : n;
	m_uParticleCount += copied;
	// A bitwise test: a matrix that holds -0 takes the longer path below.
	bool const identity = std::memcmp(&matrix, &oCMatrix4::Identity, sizeof(oCMatrix4)) == 0;
	if (identity)
	{
		m_oBounds.Extend(source.m_oBounds);
		return;
	}
	// One factor serves both half sizes, so a matrix with unequal scales does not stretch the
	// particles.
	float const scale = matrix.GetRow(1).GetNorm();
	for (unsigned i = 0; i < copied; ++i)
	{
		oCParticleTankSprite& p = to[i];
		p.m_v3Pos = matrix.TransformPoint(p.m_v3Pos);
		p.m_v3At = matrix.TransformVector(p.m_v3At);
		p.m_v3Up = matrix.TransformVector(p.m_v3Up);
		p.m_v2HalfSize = p.m_v2HalfSize * scale;
	}
	// An empty source box adds nothing to the bounds.
	if (!IsEmpty(source.m_oBounds))
		m_oBounds.Extend(matrix, source.m_oBounds);
}

// Advances the living particles by one frame and rebuilds the box around the survivors. A particle
// dies as soon as the frame would leave it no more than a sliver of life, and it is then neither
// moved nor counted in the box.
void oCParticleTank::UpdateParticlePositionAndLife(oSTime const& time)
{
	if (m_uParticleCount == 0)
		return;
	float const dt = time.m_fDelta;
	// The small extra keeps a survivor's life above 0 after the subtraction, which is what marks
	// it alive. At dt = 0.016 a life of 0.05 goes to 0.034, 0.018 and 0.002, then the particle
	// dies on the next frame.
	float const threshold = dt + 1e-4f;
	oCBox3 bounds = oCBox3::Empty;
	oCParticleTankSprite* const slots = m_aParticles.GetData();
	auto live = [&](oCParticleTankSprite& p) {
		p.m_fLife -= dt;
		p.m_fRot += p.m_fRotSpeed * dt;
		p.m_v3Pos.m_fX += p.m_v3Speed.m_fX * dt;
		p.m_v3Pos.m_fY += p.m_v3Speed.m_fY * dt;
		p.m_v3Pos.m_fZ += p.m_v3Speed.m_fZ * dt;
		bounds.Extend(p.m_v3Pos);
	};
	if (m_bCompact)
	{
		unsigned count = std::min(m_uParticleCount, m_aParticles.GetLength());
		// Going backwards matters: the record moved into a freed slot comes from the part already
		// handled. Going forwards, it would land in a slot already passed and miss this frame's
		// ageing.
		for (unsigned i = count; i-- > 0;)
		{
			oCParticleTankSprite& p = slots[i];
			if (p.m_fLife > threshold)
			{
				live(p);
				continue;
			}
			// The last living particle, already aged this frame, takes the slot;
			// the freed last slot keeps the dying particle's id.
			unsigned const last = --count;
			uint32_t const id = p.m_uId;
			p = slots[last];
			slots[last].m_fLife = 0.f;
			slots[last].m_uId = id;
		}
		m_uParticleCount = count;
	}
	else
	{
		unsigned seen = 0;
		// A copy, because the count drops inside the loop. With three alive and the first two
		// dying, the live count would be 1 after two were seen, and the third would be skipped.
		unsigned const alive = m_uParticleCount;
		for (unsigned i = 0; i < m_aParticles.GetLength() && seen < alive; ++i)
		{
			oCParticleTankSprite& p = slots[i];
			if (!(p.m_fLife > 0.f))
				continue;
			++seen;
			if (p.m_fLife > threshold)
				live(p);
			else
			{
				p.m_fLife = 0.f;
				--m_uParticleCount;
			}
		}
	}
	if (m_uParticleCount != 0)
		Widen(bounds, Margin(m_fMaxParticleSize));
	m_oBounds = bounds;
}

// Rebuilds the box from the current positions without ageing anything, for a tank whose records
// were replaced as a whole.
void oCParticleTank::_ComputeParticlesBounds()
{
	oCBox3 bounds = oCBox3::Empty;
	unsigned seen = 0;
	for (unsigned i = 0; i < m_aParticles.GetLength() && seen < m_uParticleCount; ++i)
		if (m_bCompact || m_aParticles[i].m_fLife > 0.f)
		{
			bounds.Extend(m_aParticles[i].m_v3Pos);
			++seen;
		}
	if (m_uParticleCount != 0)
		Widen(bounds, Margin(m_fMaxParticleSize));
	m_oBounds = bounds;
}

// --- resource --------------------------------------------------------------------------------

void oCParticleTank::Lock()
{
	oIResource::Lock();
	m_bLockFlagsInvalid = false;
	m_uLockedReservedCount = m_uReservedCount;
}

void oCParticleTank::Unlock()
{
	if (IsInstalled())
	{
		// An ordinary uninstall: the buffers are still ours to delete.
		UninstallResource(false);
		InstallResource();
		m_bLockFlagsInvalid = false;
	}
	oIResource::Unlock();
}

void oCParticleTank::EstimateMemorySize(unsigned long& ram, unsigned long& vram) const
{
	oIResource::EstimateMemorySize(ram, vram);
	// Memory is counted by capacity, since reserved slots take space too, while the video part
	// below goes by slots, dead ones included.
	ram += (unsigned long)m_aParticles.GetCapacity() * sizeof(oCParticleTankSprite);
	if (IsInstalled())
		vram += (unsigned long)m_aParticles.GetLength() * 160u;
}

oCTString<char> oCParticleTank::DumpInfo() const
{
	oCTString<char> text;
	text.Print("%u parts", m_aParticles.GetLength());
	return text;
}

bool oCParticleTank::ReinstallAfterHardwareContextRestored()
{
	// The installation comes first, and the base class is told only when it worked.
	if (!InstallResource())
		return false;
	return oIResource::ReinstallAfterHardwareContextRestored();
}

bool oCParticleTank::Install()
{
	oIRenderModule* module = oIRenderModule::GetSingleton();
	// Without a render module there is nothing to build, and the tank reports success so that it
	// can still be used.
	return module ? module->InstallParticleTank(*this) : true;
}

bool oCParticleTank::Uninstall()
{
	oIRenderModule* module = oIRenderModule::GetSingleton();
	return module ? module->UninstallParticleTank(*this) : true;
}

void oCParticleTank::LoadDefault()
{
	// Nothing to load: an empty tank is the only default there is.
	oIResource::LoadDefault();
	ClearParticles();
}

// Saves or loads through one shared header. A read fills locals and a separate array, so after the
// base part a failure leaves the tank's own fields and particles as they were.
bool oCParticleTank::Serialize(oISerializer& s)
{
	if (!oIResource::Serialize(s))
		return false;
	// The format word is written as 0, and its value is not looked at on a read.
	uint32_t format = 0, reserved = m_uReserved, reservedCount = m_uReservedCount, count = m_uParticleCount;
	float margin = m_fMaxParticleSize;
	int mode = m_eRebuildMode, compact = m_bCompact;
	if (!s.Serialize(format, nullptr) || !s.Serialize(reserved, nullptr) || !s.Serialize(margin, nullptr) || !s.Serialize(mode, nullptr) ||
		!s.Serialize(compact, nullptr) || !s.Serialize(reservedCount, nullptr) || !s.Serialize(count, nullptr))
		return false;
	if (s.IsSaving())
		return _SaveParticles(s);
	// Checked before the array is allocated, so a wrong count cannot ask for a huge block. A count
	// of 1000 needs at least 101000 bytes left.
	if (count > c_uMaxStoredParticles || uint64_t(count) * c_uMinStoredParticleBytes > s.GetBytesLeftHint())
	{
		oReportError("Particle tank", "'%s' announces %u particles: more than the file holds or a tank takes (%u)",
			s.GetDebugDataSourceName().GetPtr(), count, c_uMaxStoredParticles);
		return false;
	}
	oCTVector<oCParticleTankSprite> particles;
	particles.SetLength(count);
	// Not default records: the fields that are not stored read 0.
	if (count)
		std::memset(static_cast<void*>(particles.GetData()), 0, size_t(count) * sizeof(oCParticleTankSprite));
	for (oCParticleTankSprite& p : particles)
	{
		if (!p.Serialize(s))
			return false;
		// One life, size or total that is not finite rejects the whole tank.
		if (!std::isfinite(p.m_fLife) || !std::isfinite(p.m_fTotalLife) || !IsFiniteVec2(p.m_v2HalfSize))
		{
			oReportError("Particle tank", "'%s' holds a particle of a life or size that is not a number", s.GetDebugDataSourceName().GetPtr());
			return false;
		}
	}
	m_uReserved = reserved;
	m_fMaxParticleSize = margin;
	m_eRebuildMode = mode;
	m_bCompact = compact;
	m_uReservedCount = reservedCount;
	m_uParticleCount = count;
	// The margin, layout, count and records must all be in place before the bounds are computed
	// from them.
	m_aParticles.Swap(particles);
	// The loaded array ends at the count: no slot up to the reserved count to mark.
	_ComputeParticlesBounds();
	// Moves the rebuild counter, so that a tank rebuilt only on demand also shows the new
	// particles.
	DemandReInstantiation();
	return true;
}

bool oCParticleTank::_SaveParticles(oISerializer& s)
{
	unsigned written = 0;
	for (unsigned i = 0; i < m_aParticles.GetLength() && written < m_uParticleCount; ++i)
		if (m_bCompact || m_aParticles[i].m_fLife > 0.f)
		{
			if (!m_aParticles[i].Serialize(s))
				return false;
			++written;
		}
	// The header has already announced the count, so finding fewer living records means the data
	// does not match it and the save fails.
	return written == m_uParticleCount;
}
